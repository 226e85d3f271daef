#pragma once

// The live widgets of one form on a graphics scene: each widget is shown through a proxy
// item stacked by its placement's z, laid out on the form grid over the scene rectangle,
// optionally under grid lines. The screen editor edits a form on it, the form viewer shows
// each screen on one, and the kiosk screen controllers look widgets up on it and start
// their show animations.

#include "basewidgetscontroller.h"
#include "pelmarknamespace.h"
#include "widgettransformator.h"

#include <QList>
#include <QObject>
#include <QPen>
#include <QSize>

class QGraphicsLineItem;
class QGraphicsScene;

PELMARK_BEGIN_NAMESPACE

class WidgetsController : public QObject, public BaseWidgetsController
{
    Q_OBJECT
public:
    // Note the order: rows before columns. The scene rectangle is 0, 0, width, height.
    WidgetsController(SessionManager* session, int gridRows, int gridCols, bool editing, int width,
                      int height, QObject* parent = nullptr);
    ~WidgetsController() override;

    // Loads the form and adds every loaded placement in record order; refused records
    // are left out and their widgets deleted.
    void loadFromMap(const QVariantMap& form) override;
    bool addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required) override;
    // The scene width (cut to a whole number) over gridCols; 1.0 for an empty scene or grid.
    double columnWidth() const override;
    double rowHeight() const override;

    QGraphicsScene* scene() const { return m_scene; }
    bool isEditing() const { return m_editing; }
    // The scene rectangle's size, cut to whole numbers; 0 by 0 without a scene.
    QSize sceneSize() const;
    // Lays the widgets out over the new rectangle; the grid lines keep their spacing until
    // drawGrid.
    void setSceneSize(int width, int height);
    void setSceneSize(const QSize& size);

    // Rescales every placement to the new grid (kept within 1 .. MaxGridSize), then
    // redraws the grid lines and lays the widgets out again.
    void setGridSize(int rows, int cols);

    // gridCols + 1 vertical and gridRows + 1 horizontal lines over the scene with gridPen.
    void drawGrid();
    void removeGrid();
    // Forgets the lines without deleting them (the scene is about to be cleared).
    void clearGridLineLists();
    QList<QGraphicsLineItem*> verticalGridLines() const { return m_verticalLines; }
    QList<QGraphicsLineItem*> horizontalGridLines() const { return m_horizontalLines; }
    // Gives the pen to the lines that bound the rectangle and remembers it as activeRect.
    void highlightGridRect(int x, int y, int x1, int y1, const QPen& pen);
    // highlightGridRect of the remembered rectangle with the pen.
    void setActiveRectPen(const QPen& pen);
    const WidgetPlacement& activeRect() const { return m_activeRect; }

    bool hasWidget(const QString& name) const;
    // The largest number that follows the prefix in an object name, -1 for none.
    int maxNameIndex(const QString& prefix) const;
    // A copy of the first placement of the widget, or an empty one.
    WidgetPlacement widgetPlacement(QWidget* widget) const;
    // Deletes the widget and its placement; false for a widget the form does not hold or a
    // required one.
    bool removeWidget(QWidget* widget);
    void bringToFront(QWidget* widget);
    void bringToBack(QWidget* widget);
    double minZ() const { return m_minZ; }
    double maxZ() const { return m_maxZ; }
    QList<WidgetTransformator*> transformators() const { return m_transformators; }

    // While a viewer runs with animations on: plays each widget's on-show animation, the
    // background widget's bindings serving as defaults.
    void startShowAnimations();

    QPen gridPen;
    QPen highlightPen;

protected:
    void releaseWidgets(const QList<QWidget*>& widgets) override;

private:
    void dropTransformatorOf(QWidget* widget);

    WidgetPlacement m_activeRect;
    QGraphicsScene* m_scene = nullptr;
    bool m_editing = false;
    QList<QGraphicsLineItem*> m_horizontalLines;
    QList<QGraphicsLineItem*> m_verticalLines;
    QList<WidgetTransformator*> m_transformators;
    double m_minZ = 0;
    double m_maxZ = 0;
};

PELMARK_END_NAMESPACE
