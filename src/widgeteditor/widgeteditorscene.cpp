// Editing on the scene: selection, frames, moving and resizing by whole cells, centring,
// layering, removal, the property panel of the selection and the undo snapshots.

#include "backgroundwidget.h"
#include "formproject.h"
#include "prompt.h"
#include "propertyeditorinterface.h"
#include "sessionmanager.h"
#include "soundfileplayer.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDockWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainterPathStroker>
#include <QSet>
#include <QVector>

#include <limits>

namespace {

QPen linePen(const QColor& colour, qreal width, Qt::PenStyle style)
{
    return QPen(QBrush(colour), width, style, Qt::SquareCap, Qt::BevelJoin);
}

const QPen& framePen()
{
    static const QPen pen = linePen(Qt::red, 2, Qt::DashLine);
    return pen;
}

// This pen is also a marker: markMovingEdges compares a grid line's pen with it to tell whether
// the line was highlighted, so it has to stay different from the form's grid pen.
const QPen& movingLinePen()
{
    static const QPen pen = linePen(Qt::black, 1, Qt::DotLine);
    return pen;
}

// How far a group may move along one axis without a member leaving the grid: a member
// already past an edge lets the group go no further that way.
int allowedStep(int step, int low, int high)
{
    // The limits are counts of free cells: high on the far side, low on the near side. A step of 5
    // with high 3 gives 3, a step of -4 with low 2 gives -2, and a high of -1 counts as 0, so the
    // group stays where it is.
    if (step > 0)
        return qMin(step, qMax(0, high));
    if (step < 0)
        return qMax(step, -qMax(0, low));
    return 0;
}

// The uids of the form's sound players, each with its count.
QMap<QString, int> soundUids(const QList<WidgetPlacement>& placements)
{
    // Players without a uid are left out. The counts matter as well as the keys: restoreFromMap
    // compares two of these maps to find how many file references to add or remove.
    QMap<QString, int> uids;
    for (const WidgetPlacement& placement : placements) {
        if (auto* player = qobject_cast<SoundFilePlayer*>(placement.widget)) {
            if (!player->uid().isEmpty())
                uids[player->uid()] += 1;
        }
    }
    return uids;
}

// A frame line: drawn with the dashed frame pen, but measured as a plain stroke of the
// pen's width. Qt would stroke every dash to find the bounds of a dashed line, at each
// change of the line and at each look-up under the cursor.
class FrameLineItem : public QGraphicsLineItem
{
public:
    FrameLineItem(qreal x1, qreal y1, qreal x2, qreal y2, const QPen& pen)
        : QGraphicsLineItem(x1, y1, x2, y2)
    {
        setPen(pen);
    }

    QRectF boundingRect() const override
    {
        // The rectangle is normalized because the bottom and left frame lines run backwards, which
        // would give a negative width or height. With the frame pen of width 2, a line from x 10
        // to x 50 covers x 8 to 52.
        const qreal margin = pen().widthF();
        return QRectF(line().p1(), line().p2()).normalized().adjusted(-margin, -margin, margin, margin);
    }

    QPainterPath shape() const override
    {
        QPainterPath path(line().p1());
        path.lineTo(line().p2());
        // The stroker gets the width, cap and join but not the dash pattern, so the gaps between
        // dashes count as part of the line too.
        QPainterPathStroker stroker;
        stroker.setWidth(pen().widthF());
        stroker.setCapStyle(pen().capStyle());
        stroker.setJoinStyle(pen().joinStyle());
        return stroker.createStroke(path);
    }
};

QGraphicsLineItem* addFrameLine(QGraphicsScene* scene, qreal x1, qreal y1, qreal x2, qreal y2)
{
    // The scene owns the line once it is added; the caller keeps the pointer to move the line or
    // delete it early.
    auto* line = new FrameLineItem(x1, y1, x2, y2, framePen());
    scene->addItem(line);
    return line;
}

}  // namespace

// Sends out the whole form as a map, the state an undo returns to. Callers therefore emit it
// before they change a placement, not after; without a form nothing is sent.
void WidgetEditor::emitSnapshot()
{
    if (form_())
        emit editAction(form_()->saveToMap());
}

void WidgetEditor::setOverrideCursor(Qt::CursorShape shape)
{
    // Qt keeps override cursors on a stack. Replacing the top entry while ours is there means one
    // push per editor, which a single restore takes off again.
    if (m_cursorOverridden) {
        QApplication::changeOverrideCursor(QCursor(shape));
        return;
    }
    QApplication::setOverrideCursor(QCursor(shape));
    m_cursorOverridden = true;
}

void WidgetEditor::restoreOverrideCursor()
{
    // The flag makes a repeated call do nothing, so callers may restore without knowing whether a
    // cursor was set, and no entry pushed by other code is popped.
    if (!m_cursorOverridden)
        return;
    QApplication::restoreOverrideCursor();
    m_cursorOverridden = false;
}

QGraphicsProxyWidget* WidgetEditor::proxyWidgetAt(const QPointF& scenePos) const
{
    if (!form_())
        return nullptr;
    // The scene lists items from the topmost down, so the first proxy found is the one in front.
    // Grid and frame lines lying over a widget are passed over and do not hide it from a press.
    const QList<QGraphicsItem*> items = form_()->scene()->items(scenePos);
    for (QGraphicsItem* item : items) {
        if (item->type() == QGraphicsLineItem::Type)
            continue;
        if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item))
            return proxy;
    }
    return nullptr;
}

// Returns the position in the form's placement list, or -1 for a null widget, a missing form or a
// widget that is not placed. The index holds only as long as the list keeps its order, so look it
// up again after widgets are added or removed.
int WidgetEditor::indexOfWidget(QWidget* widget) const
{
    if (!form_() || !widget)
        return -1;
    const QList<WidgetPlacement>& placements = form_()->placements();
    for (int i = 0; i < placements.size(); ++i) {
        if (placements.at(i).widget == widget)
            return i;
    }
    return -1;
}

QPoint WidgetEditor::cellAt(const QPointF& scenePos) const
{
    if (!form_())
        return QPoint();
    // The conversion cuts off the fraction: with columns 20 wide, x 47 is column 2. It also cuts
    // towards zero, so x -5 still gives column 0. The result is not limited to the grid; code that
    // stores it in a placement must bound it.
    return QPoint(int(scenePos.x() / form_()->columnWidth()), int(scenePos.y() / form_()->rowHeight()));
}

void WidgetEditor::relayout(int index)
{
    form_()->updateWidgetGeometry(index);
}

void WidgetEditor::clearActiveWidgetRect()
{
    // Deleting a graphics item also takes it out of its scene. This must happen before the scene
    // itself is cleared, because the scene would delete the same lines and leave these pointers
    // dangling.
    qDeleteAll(m_activeRectLines);
    m_activeRectLines.clear();
}

void WidgetEditor::drawActiveWidgetRect1(QWidget* wgt, bool clearPrevious)
{
    if (clearPrevious)
        clearActiveWidgetRect();
    if (!wgt || !form_())
        return;
    const qreal left = wgt->x();
    const qreal top = wgt->y();
    const qreal right = left + wgt->width();
    const qreal bottom = top + wgt->height();
    QGraphicsScene* scene = form_()->scene();
    // Four lines are added per widget, in the order top, right, bottom, left.
    // redrawActiveWidgetRects finds them again by position, so the number and the order must match
    // there.
    m_activeRectLines.append(addFrameLine(scene, left, top, right, top));
    m_activeRectLines.append(addFrameLine(scene, right, top, right, bottom));
    m_activeRectLines.append(addFrameLine(scene, right, bottom, left, bottom));
    m_activeRectLines.append(addFrameLine(scene, left, bottom, left, top));
}

void WidgetEditor::redrawActiveWidgetRects()
{
    // The same lines as clearActiveWidgetRect and drawActiveWidgetRects give, moved in place
    // while there is one frame per selected widget.
    if (m_activeRectLines.size() != 4 * m_selectedWidgets.size()) {
        clearActiveWidgetRect();
        drawActiveWidgetRects();
        return;
    }
    for (int i = 0; i < m_selectedWidgets.size(); ++i) {
        QWidget* wgt = m_selectedWidgets.at(i);
        const qreal left = wgt->x();
        const qreal top = wgt->y();
        const qreal right = left + wgt->width();
        const qreal bottom = top + wgt->height();
        m_activeRectLines.at(4 * i)->setLine(left, top, right, top);
        m_activeRectLines.at(4 * i + 1)->setLine(right, top, right, bottom);
        m_activeRectLines.at(4 * i + 2)->setLine(right, bottom, left, bottom);
        m_activeRectLines.at(4 * i + 3)->setLine(left, bottom, left, top);
    }
}

void WidgetEditor::drawActiveWidgetRects()
{
    for (QWidget* widget : qAsConst(m_selectedWidgets))
        drawActiveWidgetRect1(widget, false);
}

void WidgetEditor::setWidgetSelected(QWidget* widget, bool selected)
{
    // The frames follow the selection. Lines of widgets that stay selected are kept: the
    // frames are those of clearActiveWidgetRect and drawActiveWidgetRects, in selection
    // order, without drawing them all again for each added widget.
    if (!widget) {
        // A null widget empties the selection whatever the second argument says; callers use this
        // before they build a new selection.
        clearActiveWidgetRect();
        m_selectedWidgets.clear();
    } else if (selected) {
        if (!m_selectedWidgets.contains(widget)) {
            // Has to be worked out before the append changes the size. With two widgets and 8
            // lines, one more frame is enough; with two widgets and no lines, because a press has
            // cleared them, the frames are drawn afresh.
            const bool framesInStep = m_activeRectLines.size() == 4 * m_selectedWidgets.size();
            m_selectedWidgets.append(widget);
            if (framesInStep) {
                drawActiveWidgetRect1(widget, false);
            } else {
                clearActiveWidgetRect();
                drawActiveWidgetRects();
            }
        } else if (m_activeRectLines.size() != 4 * m_selectedWidgets.size()) {
            clearActiveWidgetRect();
            drawActiveWidgetRects();
        }
    } else {
        // Taking a widget out of the middle shifts the positions of those behind it, so their
        // frames are rebuilt to keep four lines per widget in selection order.
        m_selectedWidgets.removeAll(widget);
        clearActiveWidgetRect();
        drawActiveWidgetRects();
    }
    // Sent even when the selection has not changed, for example when a widget that is already
    // selected is pressed again.
    emit userSelectetWidgets(m_selectedWidgets);
}

void WidgetEditor::dropPropertyEditor()
{
    // The member is cleared first, so code that runs during the teardown finds no panel. The
    // signals are cut next, since the panel lives on until the event loop deletes it and must not
    // reach the editor in that time.
    PropertyEditorInterface* panel = m_propertyEditor.data();
    m_propertyEditor.clear();
    if (!panel)
        return;
    disconnect(panel, nullptr, this, nullptr);
    if (m_propertyDock && m_propertyDock->widget() == panel)
        m_propertyDock->setWidget(nullptr);
    panel->hide();
    // Deletion is put off because the call may come from inside one of the panel's own signals;
    // deleting it at once would pull the object away under the running code.
    panel->deleteLater();
}

void WidgetEditor::showPropertyEditor()
{
    if (m_selectedWidgets.isEmpty()) {
        if (m_propertyDock)
            m_propertyDock->hide();
        return;
    }
    // A panel is made for one fixed selection, so the old one is dropped and a new one built even
    // if the same widgets are still selected.
    dropPropertyEditor();

    WidgetPlacement placement(m_session);
    // The position -1 stands for no single placement. The panel receives it when several widgets
    // are selected; with one widget the real placement replaces it.
    placement.setPosition(-1, -1, -1, -1, -1, false);
    QString title = tr("Selected components");
    if (m_selectedWidgets.size() == 1) {
        QWidget* widget = m_selectedWidgets.first();
        if (form_())
            placement = form_()->widgetPlacement(widget);
        title = WidgetNames().description(widget->objectName());
    }

    // Without a factory the pointer stays null after the drop above, and the dock then shows its
    // title without a panel.
    if (propertyEditorFactory())
        m_propertyEditor
            = propertyEditorFactory()(m_session, m_selectedWidgets, placement, m_providerId, form_());
    if (PropertyEditorInterface* panel = m_propertyEditor.data()) {
        connect(panel, &PropertyEditorInterface::needTest, this, &WidgetEditor::doWidgetsTest);
        connect(panel, &PropertyEditorInterface::editFormInfo, this, &WidgetEditor::processEditFormInfo);
        connect(panel, &PropertyEditorInterface::styleEdited, this, &WidgetEditor::styleEdited);
        // The panel announces an edit before it is applied, and the handler answers with a
        // snapshot. processEditFormInfo takes none itself, so undo of panel edits depends on this
        // connection.
        connect(panel, &PropertyEditorInterface::editStarted, this,
                &WidgetEditor::propertyEditorEditStartHandler);
    }
    if (m_propertyDock) {
        if (!m_propertyDock->isVisible())
            m_propertyDock->show();
        if (m_propertyEditor)
            m_propertyDock->setWidget(m_propertyEditor.data());
        m_propertyDock->setWindowTitle(title);
    }
}

void WidgetEditor::moveWidgets(const QPointF& scenePos, const QList<QWidget*>& widgets)
{
    if (!form_())
        return;
    // Mouse moves inside one cell end here; the widgets jump by whole cells, measured from
    // m_lastCell, which pressOnScene sets.
    const QPoint cell = cellAt(scenePos);
    if (cell == m_lastCell)
        return;
    int dx = cell.x() - m_lastCell.x();
    int dy = cell.y() - m_lastCell.y();

    // The placements of the dragged widgets are looked up once per drag.
    if (m_moveState != 2 || m_dragWidgets != widgets) {
        m_dragWidgets = widgets;
        m_dragIndexes.clear();
        m_dragIndexes.reserve(widgets.size());
        QHash<QWidget*, int> indexOf;
        const QList<WidgetPlacement>& placements = form_()->placements();
        // Walking backwards lets a lower index overwrite a higher one, so a widget listed twice
        // resolves to its first placement, as in indexOfWidget.
        for (int i = placements.size() - 1; i >= 0; --i)
            indexOf.insert(placements.at(i).widget, i);
        for (QWidget* widget : widgets) {
            const int index = widget ? indexOf.value(widget, -1) : -1;
            if (index >= 0)
                m_dragIndexes.append(index);
        }
    }
    const QList<int> indexes = m_dragIndexes;
    if (indexes.isEmpty())
        return;

    // The four values become the free cells around the group, taken from the member nearest to
    // each edge. On 12 columns, widgets at 2 to 5 and 6 to 10 leave 2 on the left and 2 on the
    // right, so a step of 4 to the right becomes 2.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::max();
    for (int index : qAsConst(indexes)) {
        const WidgetPlacement& placement = form_()->placementAt(index);
        left = qMin(left, placement.x);
        right = qMin(right, form_()->gridCols() - placement.x1);
        top = qMin(top, placement.y);
        bottom = qMin(bottom, form_()->gridRows() - placement.y1);
    }
    dx = allowedStep(dx, left, right);
    dy = allowedStep(dy, top, bottom);

    if (dx != 0 || dy != 0) {
        for (int index : qAsConst(indexes)) {
            WidgetPlacement& placement = form_()->placementAt(index);
            // Both sides shift by the same amount, so the size in cells is kept.
            placement.x += dx;
            placement.x1 += dx;
            placement.y += dy;
            placement.y1 += dy;
            relayout(index);
        }
        // The reference cell moves on only when the group has moved. After a step that was fully
        // blocked at an edge, the cursor has to come back past the old cell before the group moves
        // the other way.
        m_lastCell = cell;
    }
    markMovingEdges(indexes);
}

void WidgetEditor::markMovingEdges(const QList<int>& indexes)
{
    // The column lines at the dragged widgets' sides show the dotted pen; a line that a side
    // has left gets the grid pen back, so the drag leaves no trace on the grid.
    const QList<QGraphicsLineItem*> lines = form_()->verticalGridLines();
    QVector<bool> edge(lines.size(), false);
    for (int index : indexes) {
        const WidgetPlacement& placement = form_()->placementAt(index);
        for (int line : {placement.x, placement.x1}) {
            if (line >= 0 && line < lines.size())
                edge[line] = true;
        }
    }
    // Only this function gives a line the dotted pen, so a line that has it was marked here.
    for (int line = 0; line < lines.size(); ++line) {
        const bool moving = lines.at(line)->pen() == movingLinePen();
        if (edge.at(line) && !moving)
            lines.at(line)->setPen(movingLinePen());
        else if (!edge.at(line) && moving)
            lines.at(line)->setPen(form_()->gridPen);
    }
}

void WidgetEditor::clearMovingEdges()
{
    // With an empty list no line counts as an edge, so each dotted line gets the grid pen back.
    if (form_())
        markMovingEdges({});
}

void WidgetEditor::drawResizeFrame(int index, const QPen& pen, quint8 edge, const QPointF& scenePos)
{
    if (!form_())
        return;
    // The rectangle of the previous mouse move is painted back first; otherwise a drag would leave
    // a trail of highlighted rectangles.
    if (!form_()->activeRect().isNull())
        form_()->setActiveRectPen(form_()->gridPen);
    if (index < 0 || index >= form_()->placementCount())
        return;
    const QPoint cell = cellAt(scenePos);
    const WidgetPlacement& p = form_()->placementAt(index);
    // The dragged side follows the cursor's cell and the other three come from the placement. For
    // a widget at columns 2 to 6, dragging the right edge to column 8 outlines 2 to 8. This is a
    // preview: the placement itself changes in resizeWidgetEdge on release.
    switch (edge) {
    case LeftEdge:
        form_()->highlightGridRect(cell.x(), p.y, p.x1, p.y1, pen);
        break;
    case RightEdge:
        form_()->highlightGridRect(p.x, p.y, cell.x(), p.y1, pen);
        break;
    case TopEdge:
        form_()->highlightGridRect(p.x, cell.y(), p.x1, p.y1, pen);
        break;
    case BottomEdge:
        form_()->highlightGridRect(p.x, p.y, p.x1, cell.y(), pen);
        break;
    default:
        break;
    }
}

void WidgetEditor::resizeWidgetEdge(QWidget* widget, const QPointF& scenePos, quint8 edge)
{
    // Taken while the placement still has its old size, so that undo brings that size back.
    emitSnapshot();
    const int index = indexOfWidget(widget);
    if (index < 0)
        return;
    const QPoint cell = cellAt(scenePos);
    WidgetPlacement& p = form_()->placementAt(index);
    // The edge lands on the grid line left of or above the cursor's cell; the widget stays
    // on the grid and keeps at least one cell.
    switch (edge) {
    case LeftEdge:
        // The upper limit is one column before the right side: with x1 at 6, a cursor in column 9
        // gives x 5, so the widget cannot turn inside out.
        p.x = qBound(0, cell.x(), p.x1 - 1);
        break;
    case RightEdge:
        // On 10 columns with x at 3, a cursor in column 14 gives 10 and one in column 1 gives 4.
        // The inner qMax keeps the upper bound from falling below the lower one when the widget
        // starts at or beyond the last column.
        p.x1 = qBound(p.x + 1, cell.x(), qMax(p.x + 1, form_()->gridCols()));
        break;
    case TopEdge:
        p.y = qBound(0, cell.y(), p.y1 - 1);
        break;
    case BottomEdge:
        p.y1 = qBound(p.y + 1, cell.y(), qMax(p.y + 1, form_()->gridRows()));
        break;
    default:
        break;
    }
    relayout(index);
    // The docked panel shows the new size; it keeps its rows, and the frames wait for the
    // next selection change.
    if (m_propertyEditor)
        m_propertyEditor->showPlacement(widget, p);
}

// Runs on mouse moves while no widget is being dragged. It has two jobs: finding the edge under
// the cursor, which a following press will grab, and drawing the preview of a resize in progress.
void WidgetEditor::hoverOrResizeDrag(const QPointF& p)
{
    // This takes the topmost item of any kind. Over a grid or frame line there is an item but no
    // proxy, so neither branch below runs and the cursor and hover edge stay as they were.
    QGraphicsItem* item = form_()->scene()->itemAt(p, QTransform());
    auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
    if (proxy && proxy->widget()) {
        const QPointF origin = proxy->scenePos();
        const qreal px = origin.x();
        const qreal py = origin.y();
        const int w = proxy->widget()->width();
        const int h = proxy->widget()->height();
        quint8 edge = NoEdge;
        // The bands are 5 pixels wide at the sides and 6 at the top and bottom, and the sides are
        // tested first. For a widget at 100, 50 with size 80 by 40, the point 102, 52 lies in both
        // bands and counts as the left edge.
        if (px <= p.x() && p.x() <= px + 5)
            edge = LeftEdge;
        else if (px + w - 5 <= p.x() && p.x() <= px + w)
            edge = RightEdge;
        else if (py <= p.y() && p.y() <= py + 6)
            edge = TopEdge;
        else if (py + h - 6 <= p.y() && p.y() <= py + h)
            edge = BottomEdge;
        if (edge != NoEdge) {
            if (m_hoverEdge != edge) {
                setOverrideCursor(edge == LeftEdge || edge == RightEdge ? Qt::SizeHorCursor
                                                                        : Qt::SizeVerCursor);
                m_hoverEdge = edge;
            }
        } else if (m_resizeEdge == NoEdge) {
            restoreOverrideCursor();
            m_hoverEdge = NoEdge;
        }
    } else if (!item && m_resizeEdge == NoEdge) {
        m_hoverEdge = NoEdge;
        restoreOverrideCursor();
    }
    // The resize goes by the edge and widget stored at the press, not by m_hoverEdge, which may
    // change as the cursor passes over other widgets.
    if (m_resizeEdge != NoEdge) {
        const int index = indexOfWidget(m_resizeWidget);
        if (index >= 0)
            drawResizeFrame(index, form_()->highlightPen, m_resizeEdge, p);
    }
}

void WidgetEditor::pressOnScene(QWidget* hit, const QPointF& p)
{
    if (!hit) {
        setWidgetSelected(nullptr, true);
        return;
    }
    // The widget is added to the selection without dropping the others, so that a group can be
    // dragged by any member. If no drag follows, releaseMove cuts the selection down to this
    // widget.
    setWidgetSelected(hit, true);
    m_pressedWidget = hit;
    setOverrideCursor(Qt::ClosedHandCursor);
    // The move state is 0 when idle, 1 after a press and 2 once the mouse has moved. The release
    // tells a click from a drag by it.
    m_moveState = 1;
    m_lastCell = cellAt(p);
}

void WidgetEditor::releaseResize(const QPointF& p)
{
    if (m_resizeWidget) {
        // The resize needs the stored widget and edge, so it comes before both are reset below.
        resizeWidgetEdge(m_resizeWidget, p, m_resizeEdge);
        restoreOverrideCursor();
    }
    if (form_())
        form_()->setActiveRectPen(form_()->gridPen);
    m_resizeWidget = nullptr;
    m_resizeEdge = NoEdge;
    restoreOverrideCursor();
}

void WidgetEditor::releaseMove(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    restoreOverrideCursor();
    const bool ctrlClick = button == Qt::LeftButton && (modifiers & Qt::ControlModifier);
    // A plain click without movement selects just the pressed widget. With Ctrl held the widget
    // stays added to the others, and after a drag, in state 2, the whole group stays selected.
    if (m_moveState == 1 && !ctrlClick) {
        setWidgetSelected(nullptr, true);
        setWidgetSelected(m_pressedWidget.data(), true);
    }
    // moveWidgets leaves the frames at the old place during the drag; here they catch up with the
    // widgets.
    redrawActiveWidgetRects();
    clearMovingEdges();
    m_moveState = 0;
    m_dragWidgets.clear();
    m_dragIndexes.clear();
    // The panel is built again after the move, so it shows the new position.
    showPropertyEditor();
}

bool WidgetEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lbInfoMessage) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (Prompt::question(this, tr("Confirm"), tr("Hide this message?"),
                                 QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                 QMessageBox::NoButton)
                == QMessageBox::Yes)
                hideInfoMessage();
            // The press on the message is consumed whatever the answer; the scene code below is
            // for events of other objects.
            return true;
        }
        return false;
    }
    if (!form_())
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::GraphicsSceneMouseMove: {
        const QPointF p = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
        if (m_moveState != 0 && !m_selectedWidgets.isEmpty()) {
            // State 1 means this is the first move after the press, so a drag gives one snapshot,
            // taken before any widget shifts. The state may change to 2 only after moveWidgets,
            // which needs the old value to know that it must build its index list.
            if (m_moveState == 1)
                emitSnapshot();
            moveWidgets(p, m_selectedWidgets);
            m_moveState = 2;
        } else if (m_moveState == 0) {
            hoverOrResizeDrag(p);
        }
        // Returning false lets the scene handle the event as well; the filter only adds the
        // editor's own behaviour.
        return false;
    }
    case QEvent::GraphicsSceneMousePress: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        const QPointF p = mouse->scenePos();
        QGraphicsProxyWidget* proxy = proxyWidgetAt(p);
        QWidget* hit = proxy ? proxy->widget() : nullptr;
        if (mouse->button() == Qt::LeftButton) {
            // A press clears the frames; the selection then draws them again. Pressing on a
            // selected widget would draw the same frames, so they stay.
            if (m_hoverEdge != NoEdge || !hit || !m_selectedWidgets.contains(hit))
                clearActiveWidgetRect();
            // The hover edge found by the last mouse move decides what the press means: on an edge
            // it starts a resize and leaves the selection alone, elsewhere it selects and prepares
            // a move.
            if (m_hoverEdge == NoEdge) {
                pressOnScene(hit, p);
            } else if (hit) {
                m_resizeWidget = hit;
                m_resizeEdge = m_hoverEdge;
            }
        } else if (mouse->button() == Qt::RightButton && hit) {
            showContextMenu(hit, mouse->screenPos());
        }
        return false;
    }
    case QEvent::GraphicsSceneMouseRelease: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        // A held edge goes first, as releaseResize and releaseMove each reset their own state.
        if (m_resizeEdge != NoEdge)
            releaseResize(mouse->scenePos());
        else if (m_moveState != 0)
            releaseMove(mouse->button(), mouse->modifiers());
        return false;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            removeByKey();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WidgetEditor::showContextMenu(QWidget* hit, const QPoint& screenPos)
{
    // The menu object is reused, so the remove entry is taken out first and put back only for a
    // widget that the form does not require.
    m_contextMenu->removeAction(ui->actionActRemoveWidget);
    const int index = indexOfWidget(hit);
    if (index >= 0 && !form_()->placements().at(index).required)
        m_contextMenu->addAction(ui->actionActRemoveWidget);
    // The language menu of the last popup goes before a new one is built, and its action list is
    // emptied with it so that no pointer to an old action remains.
    delete m_keyboardLanguageMenu.data();
    m_keyboardLanguageActions.clear();
    if (form_()->viewId() == QLatin1String("customFullKeyboardView"))
        buildKeyboardLanguageMenu();
    m_contextMenu->popup(screenPos);
}

void WidgetEditor::componentsTreeSingleClicked(const QModelIndex& activeIndex,
                                               const QModelIndexList& selection)
{
    // A click on an entry of the available components leaves the selection on the scene as it is.
    if (activeIndex.data(EntryTypeRole).toInt() == AvailableComponent)
        return;
    setWidgetSelected(nullptr, true);
    for (const QModelIndex& index : selection) {
        // The tree selection may mix kinds of entries; those that are not components on the screen
        // are skipped, and the widgets are added one by one to the emptied selection.
        if (!index.isValid() || index.data(EntryTypeRole).toInt() != ScreenComponent)
            continue;
        if (auto* widget = index.data(EntryObjectRole).value<QWidget*>())
            setWidgetSelected(widget, true);
    }
    showPropertyEditor();
}

void WidgetEditor::centreSelection(bool vertical)
{
    if (m_selectedWidgets.isEmpty()) {
        Prompt::information(this, tr("Warning"), tr("No selected components"), QMessageBox::Ok);
        return;
    }
    if (!form_())
        return;
    // One snapshot before anything moves, so that the centring can be undone.
    emitSnapshot();
    QList<int> indexes;
    // The first pass finds the common extent of the selected widgets along one axis. Backgrounds
    // are left out, so they neither count nor move.
    int lo = std::numeric_limits<int>::max();
    int hi = std::numeric_limits<int>::min();
    for (QWidget* widget : qAsConst(m_selectedWidgets)) {
        if (qobject_cast<BackgroundWidget*>(widget))
            continue;
        const int index = indexOfWidget(widget);
        if (index < 0)
            continue;
        const WidgetPlacement& p = form_()->placementAt(index);
        lo = qMin(lo, vertical ? p.y : p.x);
        hi = qMax(hi, vertical ? p.y1 : p.x1);
        indexes.append(index);
    }
    if (!indexes.isEmpty()) {
        const int size = vertical ? form_()->gridRows() : form_()->gridCols();
        // One offset serves the whole group, which keeps the gaps between its members. On 20
        // columns with widgets at 2 to 5 and 6 to 9, it is 10 - 3 - 2 = 5, and the group ends up
        // at 7 to 14. Halves are rounded down, so an odd remainder leaves one side a cell wider.
        const int offset = size / 2 - (hi - lo) / 2 - lo;
        for (int index : qAsConst(indexes)) {
            WidgetPlacement& p = form_()->placementAt(index);
            if (vertical) {
                p.y += offset;
                p.y1 += offset;
            } else {
                p.x += offset;
                p.x1 += offset;
            }
            relayout(index);
        }
    }
    clearActiveWidgetRect();
    drawActiveWidgetRects();
}

void WidgetEditor::on_tbAlignCenter_clicked()
{
    centreSelection(false);
}

void WidgetEditor::on_tbAlignVCenter_clicked()
{
    centreSelection(true);
}

void WidgetEditor::on_actBringToFront_triggered()
{
    if (!form_())
        return;
    for (QWidget* widget : qAsConst(m_selectedWidgets)) {
        // A snapshot goes out before each widget is raised, so a group gives as many undo states
        // as it has widgets.
        emitSnapshot();
        form_()->bringToFront(widget);
    }
}

void WidgetEditor::on_actBringToBack_triggered()
{
    if (!form_())
        return;
    for (QWidget* widget : qAsConst(m_selectedWidgets)) {
        emitSnapshot();
        form_()->bringToBack(widget);
    }
}

void WidgetEditor::on_actionActRemoveWidget_triggered()
{
    if (m_selectedWidgets.isEmpty())
        return;
    const QString what = m_selectedWidgets.size() == 1 ? tr("component") : tr("components");
    // The Delete key also ends up here through removeByKey, so both ways of removing ask the same
    // question.
    if (Prompt::question(this, tr("Confirm"), tr("Remove %1?").arg(what),
                         QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                         QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    if (!form_())
        return;
    removeSelectedWidgets();
}

void WidgetEditor::removeSelectedWidgets()
{
    // Nothing may reach a widget once it is gone: the panel and the frames go first.
    dropPropertyEditor();
    if (m_propertyDock)
        m_propertyDock->hide();
    clearActiveWidgetRect();
    clearMovingEdges();
    m_resizeWidget = nullptr;
    m_dragWidgets.clear();
    m_dragIndexes.clear();
    FormProject* project = m_session ? m_session->currentProject() : nullptr;
    // The loop works on a copy, and the member is emptied before the first removal, so code that
    // runs meanwhile finds no selected widget that is about to go.
    const QList<QWidget*> selection = m_selectedWidgets;
    m_selectedWidgets.clear();
    for (QWidget* widget : selection) {
        QString uid;
        // The uid is read while the widget still exists; after removeWidget the pointer must not
        // be used.
        if (auto* player = qobject_cast<SoundFilePlayer*>(widget))
            uid = player->uid();
        emitSnapshot();
        const bool removed = form_()->removeWidget(widget);
        // The project's file reference is given up only if the form really removed the player, so
        // the reference count keeps in step with the players on the form.
        if (removed && !uid.isEmpty() && project)
            project->removeServerFileReference(uid);
    }
    reloadCurrentComponentsModel();
    emit componentsChanged();
}

void WidgetEditor::removeByKey()
{
    // One selected widget that is not required is enough to go on to the question. An empty
    // selection ends in the warning, like one made up of required widgets.
    bool removable = false;
    for (QWidget* widget : qAsConst(m_selectedWidgets)) {
        const int index = indexOfWidget(widget);
        if (index >= 0 && !form_()->placements().at(index).required) {
            removable = true;
            break;
        }
    }
    if (removable)
        on_actionActRemoveWidget_triggered();
    else
        Prompt::warning(this, tr("Warning"), tr("Not allowed components for remove"), QMessageBox::Ok);
}

void WidgetEditor::processEditFormInfo(const QString& changedVal, int val)
{
    if (val <= 0 || !form_())
        return;
    const int cols = form_()->gridCols();
    const int rows = form_()->gridRows();
    for (QWidget* widget : qAsConst(m_selectedWidgets)) {
        const int index = indexOfWidget(widget);
        if (index < 0)
            continue;
        WidgetPlacement& p = form_()->placementAt(index);
        // Edits keep the widget on the grid with at least one cell.
        if (changedVal == QLatin1String("formItemX")) {
            // The position is limited so that the full width still fits: on 12 columns, a widget 3
            // wide asked to go to 11 lands on 9.
            const int x = qMax(0, qMin(val, cols - (p.x1 - p.x)));
            // The right side is shifted first, because the distance is taken from the old x, which
            // the next line overwrites.
            p.x1 += x - p.x;
            p.x = x;
        } else if (changedVal == QLatin1String("formItemY")) {
            const int y = qMax(0, qMin(val, rows - (p.y1 - p.y)));
            p.y1 += y - p.y;
            p.y = y;
        } else if (changedVal == QLatin1String("formItemW")) {
            // Here the left side stays and the width gives way: with x at 8 on 12 columns, a width
            // of 7 becomes 4.
            p.x1 = qMax(p.x + 1, qMin(p.x + val, cols));
        } else if (changedVal == QLatin1String("formItemH")) {
            p.y1 = qMax(p.y + 1, qMin(p.y + val, rows));
        } else {
            // An unknown field name changes nothing, so the layout step is skipped.
            continue;
        }
        relayout(index);
    }
}

void WidgetEditor::propertyEditorEditStartHandler()
{
    emitSnapshot();
}

void WidgetEditor::restoreFromMap(const QVariantMap& map)
{
    // All that refers to the old widgets is dropped first: selection, frames, panel, and a drag or
    // resize in progress. The frame lines in particular must go before the scene is cleared
    // further down, as the scene deletes its items itself.
    m_selectedWidgets.clear();
    clearActiveWidgetRect();
    dropPropertyEditor();
    if (m_propertyDock)
        m_propertyDock->hide();
    m_resizeWidget = nullptr;
    m_resizeEdge = NoEdge;
    m_moveState = 0;
    m_dragWidgets.clear();
    m_dragIndexes.clear();
    m_pressedWidget.clear();
    if (!form_())
        return;

    // Counted while the old widgets still exist; the uids are compared with those of the restored
    // form below.
    const QMap<QString, int> before = soundUids(form_()->placements());
    // Clearing the scene deletes the items in it, so the lists of grid lines are emptied
    // beforehand; drawGrid then draws the grid for the restored form.
    form_()->clearGridLineLists();
    // The controller lets go of its widgets before the scene that shows them is cleared,
    // so that it keeps no pointer into it.
    form_()->loadFromMap(QVariantMap());
    form_()->scene()->clear();
    form_()->loadFromMap(map);
    form_()->drawGrid();
    doWidgetsTest();
    reloadCurrentComponentsModel();

    if (FormProject* project = m_session ? m_session->currentProject() : nullptr) {
        const QMap<QString, int> after = soundUids(form_()->placements());
        // The union of both key sets is needed, since a player may exist only before or only after
        // the restore.
        QSet<QString> uids;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            uids.insert(it.key());
        for (auto it = after.constBegin(); it != after.constEnd(); ++it)
            uids.insert(it.key());
        for (const QString& uid : qAsConst(uids)) {
            // A uid missing from a map counts as 0, and for one uid at most one of the two loops
            // runs. From 1 player to 3 adds two references; from 2 to none removes two.
            for (int n = before.value(uid); n < after.value(uid); ++n)
                project->addServerFileReference(uid);
            for (int n = after.value(uid); n < before.value(uid); ++n)
                project->removeServerFileReference(uid);
        }
    }
    // The same style step as opening a form: the restored widgets take the skin as the
    // widgets of the opened form do (sample rows of a paybox, inner forms, text fits).
    reloadStyles();
}
