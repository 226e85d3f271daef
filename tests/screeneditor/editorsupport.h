#pragma once

// Shared pieces of the screen editor tests: an editor on a 1000 x 1000 scene over a 50 x 50
// grid (cells of 20 pixels), widgets placed on it and mouse events sent to its scene.

#include "kioskfixture.h"
#include "textlabel.h"
#include "widgeteditor.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QStandardItem>
#include <QStringList>

#include <memory>

namespace EditorSupport {

constexpr int kCell = 20;

inline std::unique_ptr<WidgetEditor> makeEditor(SessionManager* session, const QString& fileName,
                                                QDockWidget* dock = nullptr, int width = 1000,
                                                int height = 1000)
{
    return std::make_unique<WidgetEditor>(session, dock, 50, 50, width, height, fileName, nullptr);
}

inline QWidget* addLabel(WidgetEditor* editor, const QString& name, int x, int y, int x1, int y1,
                         bool required = false)
{
    auto* label = new TextLabel(editor->widgetsController()->session(), name);
    label->setObjectName(name);
    if (!editor->addWidget(x, y, x1, y1, 0, label, required)) {
        delete label;
        return nullptr;
    }
    return label;
}

// The centre of a cell in scene coordinates (off the grid lines).
inline QPointF cellCentre(int column, int row)
{
    return QPointF(column * kCell + kCell / 2 + 0.5, row * kCell + kCell / 2 + 0.5);
}

inline void sceneMouse(WidgetEditor* editor, QEvent::Type type, const QPointF& pos,
                       Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setScreenPos(pos.toPoint());
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setModifiers(modifiers);
    QCoreApplication::sendEvent(editor->widgetsController()->scene(), &event);
}

// A mouse event on the editor's view at the viewport point that shows the scene point, as
// the window system delivers it: the view maps it to the scene as the user sees it now.
inline void viewMouse(WidgetEditor* editor, QEvent::Type type, const QPointF& scenePos,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsView* view = editor->form().graphicsView;
    const QPoint at = view->mapFromScene(scenePos);
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(view->viewport(), &event);
}

inline void click(WidgetEditor* editor, const QPointF& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sceneMouse(editor, QEvent::GraphicsSceneMousePress, pos, Qt::LeftButton, modifiers);
    sceneMouse(editor, QEvent::GraphicsSceneMouseRelease, pos, Qt::LeftButton, modifiers);
}

inline QString rect(const WidgetPlacement& p)
{
    return QStringLiteral("%1,%2,%3,%4").arg(p.x).arg(p.y).arg(p.x1).arg(p.y1);
}

inline QString rectOf(WidgetEditor* editor, QWidget* widget)
{
    return rect(editor->widgetsController()->widgetPlacement(widget));
}

inline QStandardItem* availableRoot(WidgetEditor* editor)
{
    return editor->componentsModel()->item(1);
}

// The object names of the available components, in row order.
inline QStringList availableNames(WidgetEditor* editor)
{
    QStringList names;
    QStandardItem* root = availableRoot(editor);
    for (int i = 0; i < root->rowCount(); ++i)
        names.append(root->child(i)->data(WidgetEditor::EntryObjectRole).toString());
    return names;
}

// The first available entry of the object name and class.
inline QModelIndex availableEntry(WidgetEditor* editor, const QString& objectName, const QString& className,
                                  int kind = 0)
{
    QStandardItem* root = availableRoot(editor);
    for (int i = 0; i < root->rowCount(); ++i) {
        QStandardItem* item = root->child(i);
        if (item->data(WidgetEditor::EntryObjectRole).toString() == objectName
            && item->data(WidgetEditor::EntryClassRole).toString() == className
            && item->data(WidgetEditor::EntryKindRole).toInt() == kind)
            return item->index();
    }
    return QModelIndex();
}

}  // namespace EditorSupport
