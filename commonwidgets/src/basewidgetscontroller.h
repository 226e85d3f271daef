#pragma once

// The form holder that every kiosk form lives in: a grid of gridCols x gridRows equal
// cells over a drawing area, the placements of the form's widgets on that grid, the form's
// view and subclass ids and its own properties. It reads a form document (a *.pmf file or
// the same JSON as a map) into new widgets through the widget factory and writes the
// placed widgets back. Pixel geometry is never stored: it follows the cells and the size
// of the drawing area.
//
// The concrete holders host the widgets: WidgetsController on a graphics scene,
// NativeWidgetController as child widgets. Used from the GUI thread only.

#include "backgroundwidget.h"
#include "pelmarknamespace.h"
#include "widgetplacement.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QGraphicsProxyWidget;
class QWidget;

PELMARK_BEGIN_NAMESPACE

class CustomDigitalKeyboard;
class CustomFullKeyboard;
class ProviderQuickSearchWidget;
class SessionManager;

class BaseWidgetsController
{
public:
    // Grid sizes read from a form are kept within 1 .. MaxGridSize rows and columns.
    static constexpr int MaxGridSize = 1000;
    // A form lists at most this many widget records; further records are left out.
    static constexpr int MaxFormWidgets = 10000;
    // Forms load forms of their own (keyboards, popups, quick searches); past this depth,
    // or when a form being loaded is asked for again, the load is refused.
    static constexpr int MaxFormNesting = 8;

    explicit BaseWidgetsController(SessionManager* session);
    virtual ~BaseWidgetsController();

    BaseWidgetsController(const BaseWidgetsController&) = delete;
    BaseWidgetsController& operator=(const BaseWidgetsController&) = delete;

    // Reads the form document into the members and into loadedPlacements (the background
    // first, then one placement per record, in record order); places nothing itself. The
    // widgets of the previous load are deleted (through the event loop). Concrete forms
    // call this first and then add every loaded placement.
    virtual void loadFromMap(const QVariantMap& form);
    // Places the widget over columns x .. x1-1 and rows y .. y1-1 at the stacking value
    // z and hosts it; false when the widget is null, x is not below gridCols, y not below
    // gridRows or the rectangle is empty or inverted.
    virtual bool addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required) = 0;
    // Pixel size of one cell; 1.0 for a grid dimension of 0 or an empty drawing area.
    virtual double columnWidth() const = 0;
    virtual double rowHeight() const = 0;

    // The form document of the placed widgets (without the background), bringing the
    // stored z values up to date with the scene first.
    QVariantMap saveToMap();
    // Writes the document as indented UTF-8 JSON, replacing the file atomically. False,
    // with the reason in errorString(), when the file could not be written or when it
    // would replace a form file that did not parse.
    bool saveToFile(const QString& fileName);
    // saveToFile with the name given to the last loadFromFile.
    bool save();
    // Remembers the name, reads the file and loads it through the virtual loadFromMap.
    // False when the name is empty, the file is missing or unreadable, or the load is
    // refused because the form is already being loaded (a form that embeds itself) or
    // forms nest deeper than MaxFormNesting. Text that is no JSON object loads as an empty
    // document and still gives true; the file is then kept from being overwritten.
    bool loadFromFile(const QString& fileName);
    // Reads a form file as loadFromFile does, without loading it: for callers that load one
    // form into many holders. False, with an empty map, when the file is missing or does
    // not open; a text that is no JSON object gives true and an empty map.
    static bool readFormFile(const QString& fileName, QVariantMap* form);
    // The reason of the last failed loadFromFile, saveToFile or save, for the user; after
    // a file that loaded as an empty form, why it did.
    QString errorString() const { return m_errorString; }

    // The pixel rectangle of the placement at that index: its cells (the whole grid for the
    // background) times the cell size; an empty rectangle out of range.
    QRect placementGeometry(int index) const;
    // Pixel geometry of the widget at that index from its cells; out of range does nothing.
    void updateWidgetGeometry(int index);
    void updateWidgetsGeometry();
    // Overwrites the first placement that holds the widget and lays it out again.
    void replaceWidgetPlacement(const WidgetPlacement& placement, QWidget* widget);

    // Look-ups over the placed widgets, first match in placement order.
    QWidget* getWidgetByName(const QString& name) const;
    QWidget* getWidgetByNamePrefix(const QString& prefix) const;
    // trailingNumber of the name to the widget, for every name that begins with prefix;
    // the first widget of a number stays.
    QMap<int, QWidget*> widgetsByNamePrefix(const QString& prefix) const;
    // Copies of the placements that hold a widget.
    QList<WidgetPlacement> widgetPlacements() const;
    // Those whose widget's class is exactly className.
    QList<WidgetPlacement> widgetPlacementsByClass(const QString& className) const;
    // Only the designer's build has a provider quick search (basewidgetscontroller_designer.cpp);
    // in the plug-in's build a call fails to link.
    QList<ProviderQuickSearchWidget*> providerQuickSearchWidgets() const;
    QList<CustomDigitalKeyboard*> customDigitalKeyboards() const;
    QList<CustomFullKeyboard*> customFullKeyboards() const;

    SessionManager* session() const { return m_session; }
    int gridRows() const { return m_gridRows; }
    int gridCols() const { return m_gridCols; }
    QString viewId() const { return m_viewId; }
    void setViewId(const QString& viewId) { m_viewId = viewId; }
    QString subclassId() const { return m_subclassId; }
    void setSubclassId(const QString& subclassId) { m_subclassId = subclassId; }
    QVariantMap properties() const { return m_properties; }
    void setProperties(const QVariantMap& properties) { m_properties = properties; }
    // The file given to the last loadFromFile.
    QString fileName() const { return m_fileName; }
    bool noBackground() const { return m_noBackground; }
    void setNoBackground(bool noBackground) { m_noBackground = noBackground; }
    BackgroundWidget* backgroundWidget() const;

    // The placed widgets in the order added (the index is the widget index).
    const QList<WidgetPlacement>& placements() const { return m_placements; }
    // The placements of the last load, in record order, the background first.
    const QList<WidgetPlacement>& loadedPlacements() const { return m_loadedPlacements; }

    // The class name that forms store for a widget: its meta-object's class name without
    // the plug-in build's namespace.
    static QString formClassName(const QObject* object);

protected:
    // The last step of addWidget, after the checks, the 3-pixel minimum size and the
    // hosting: appends the placement (which styles the widget) and lays it out.
    void appendPlacement(int x, int y, int x1, int y1, double z, QWidget* widget, bool required);
    // True when addWidget must refuse the rectangle or the widget.
    bool refusesPlacement(int x, int y, int x1, int y1, const QWidget* widget) const;
    // Adds the placements through the virtual addWidget, in the given order; the widget
    // of a refused one is deleted through the event loop.
    void addLoadedPlacements(QList<WidgetPlacement> placements);
    // Called with the widgets of the previous load just before they are deleted, so that a
    // concrete holder drops what it keeps of them.
    virtual void releaseWidgets(const QList<QWidget*>& widgets);

    QList<WidgetPlacement> m_placements;
    QVariantMap m_properties;
    SessionManager* m_session = nullptr;  // not owned
    QString m_viewId;
    QString m_subclassId;
    int m_gridRows = 0;
    int m_gridCols = 0;
    QString m_fileName;
    // The scene items that show the placed widgets (WidgetsController only).
    QMap<QWidget*, QGraphicsProxyWidget*> m_proxies;
    QList<WidgetPlacement> m_loadedPlacements;
    QPointer<BackgroundWidget> m_backgroundWidget;
    bool m_noBackground = false;

private:
    void deletePreviousWidgets();
    // Whether a placed barcode handler shrinks to a speck in the corner: in the designer's
    // build while a preview runs, in the plug-in's build always (its screens always run).
    bool shrinksBarcodeHandler() const;
    // The placed widgets of class W whose object names hold the word, in placement order.
    template <typename W>
    QList<W*> widgetsNamedLike(const QString& word) const
    {
        QList<W*> widgets;
        for (const WidgetPlacement& placement : m_placements) {
            if (!placement.widget || !placement.widget->objectName().contains(word))
                continue;
            if (auto* widget = qobject_cast<W*>(placement.widget))
                widgets.append(widget);
        }
        return widgets;
    }

    // Every widget this form has hosted; guarded, since the scene or the editor may delete
    // them first.
    QList<QPointer<QWidget>> m_hosted;
    QString m_errorString;
};

PELMARK_END_NAMESPACE
