/*
 * Shows the widgets of a form on a graphics scene, each embedded in a proxy item, and keeps the
 * proxies, the placements and the z range in step. addWidget creates the proxy and, except for the
 * background widget, a transformator that can animate it; releaseWidgets takes the transformators
 * away again. Cell sizes are computed from the scene rectangle and the grid counts at each call,
 * so a change to either is followed by a new layout of the widgets. The grid lines are separate
 * scene items held in two lists, whose indexes are the grid coordinates.
 */
#include "widgetscontroller.h"

#include "animationreferences.h"
#include "baselineedit.h"
#include "sessionmanager.h"
#include "terminaltheme.h"

#include <QDebug>
#include <QGraphicsLineItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QHash>
#include <QWidget>

#include <limits>

PELMARK_BEGIN_NAMESPACE

namespace {

QPen makePen(const QBrush& brush, Qt::PenStyle style)
{
    return QPen(brush, 1.0, style, Qt::SquareCap, Qt::BevelJoin);
}

// Grid coordinates are rescaled with a 64-bit product, and the result kept in an int.
int rescaled(int value, int newSize, int oldSize)
{
    // Without an old size there is no ratio, so the value stays as it is and a division by zero is
    // avoided.
    if (oldSize <= 0)
        return value;
    // The division drops the fraction: column 3 of 10 on a grid of 25 gives 75 / 10 = 7.
    const qint64 result = qint64(newSize) * qint64(value) / qint64(oldSize);
    return int(qBound<qint64>(std::numeric_limits<int>::min(), result, std::numeric_limits<int>::max()));
}

}  // namespace

WidgetsController::WidgetsController(SessionManager* session, int gridRows, int gridCols, bool editing,
                                     int width, int height, QObject* parent)
    : QObject(parent)
    , BaseWidgetsController(session)
    , gridPen(makePen(QBrush(QColor(0, 0, 0, 100)), Qt::DotLine))
    , highlightPen(makePen(QBrush(Qt::blue), Qt::DashLine))
    , m_activeRect(session)
    , m_scene(new QGraphicsScene(0, 0, width, height, this))
    , m_editing(editing)
{
    m_gridRows = gridRows;
    m_gridCols = gridCols;
}

WidgetsController::~WidgetsController() = default;

void WidgetsController::loadFromMap(const QVariantMap& form)
{
    BaseWidgetsController::loadFromMap(form);
    addLoadedPlacements(m_loadedPlacements);
}

bool WidgetsController::addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required)
{
    // A refused widget is left untouched, without a proxy, and stays with the caller.
    if (refusesPlacement(x, y, x1, y1, widget))
        return false;
    widget->setMinimumWidth(3);
    widget->setMinimumHeight(3);

    auto* proxy = new QGraphicsProxyWidget(nullptr, Qt::WindowFlags());
    m_proxies.insert(widget, proxy);
    // Only line edits take keyboard input on the scene.
    const bool takesKeys = dynamic_cast<BaseLineEdit*>(widget) != nullptr;
    proxy->setFlag(QGraphicsItem::ItemIsFocusable, takesKeys);
    widget->setFocusPolicy(takesKeys ? Qt::StrongFocus : Qt::NoFocus);
    // setWidget needs a widget without a parent. From here on the proxy and the widget share their
    // lifetime: destroying one destroys the other.
    proxy->setWidget(widget);
    proxy->setZValue(z);
    m_scene->addItem(proxy);

    // The background widget neither widens the z range nor gets a transformator, so
    // startShowAnimations does not animate it. The range starts at 0 to 0: a first widget with z 5
    // makes it 0 to 5.
    if (!qobject_cast<BackgroundWidget*>(widget)) {
        if (z > m_maxZ)
            m_maxZ = z;
        else if (z < m_minZ)
            m_minZ = z;
        m_transformators.append(new WidgetTransformator(proxy, this));
    }
    appendPlacement(x, y, x1, y1, z, widget, required);
    return true;
}

double WidgetsController::columnWidth() const
{
    if (!m_scene || m_gridCols == 0)
        return 1.0;
    // The scene width is cut to a whole number but the cell is not: 1024 over 10 columns gives
    // 102.4.
    const double width = int(m_scene->sceneRect().width()) / double(m_gridCols);
    return width == 0 ? 1.0 : width;
}

double WidgetsController::rowHeight() const
{
    if (!m_scene || m_gridRows == 0)
        return 1.0;
    const double height = int(m_scene->sceneRect().height()) / double(m_gridRows);
    return height == 0 ? 1.0 : height;
}

QSize WidgetsController::sceneSize() const
{
    if (!m_scene)
        return QSize(0, 0);
    const QRectF rect = m_scene->sceneRect();
    return QSize(int(rect.width()), int(rect.height()));
}

void WidgetsController::setSceneSize(int width, int height)
{
    if (m_scene)
        m_scene->setSceneRect(0, 0, width, height);
    // Must follow the new scene rectangle, since columnWidth and rowHeight are derived from it.
    updateWidgetsGeometry();
}

void WidgetsController::setSceneSize(const QSize& size)
{
    setSceneSize(size.width(), size.height());
}

void WidgetsController::setGridSize(int rows, int cols)
{
    const int newRows = qBound(1, rows, MaxGridSize);
    const int newCols = qBound(1, cols, MaxGridSize);
    if (newRows != rows || newCols != cols)
        qWarning() << "A grid of" << rows << "rows and" << cols << "columns is kept within 1 to"
                   << MaxGridSize << "as" << newRows << "by" << newCols;
    // Runs while m_gridRows and m_gridCols still hold the old size, which the ratio needs. Going
    // from 10 to 20 columns turns x 3 and x1 5 into 6 and 10.
    for (WidgetPlacement& placement : m_placements) {
        placement.x = rescaled(placement.x, newCols, m_gridCols);
        placement.x1 = rescaled(placement.x1, newCols, m_gridCols);
        placement.y = rescaled(placement.y, newRows, m_gridRows);
        placement.y1 = rescaled(placement.y1, newRows, m_gridRows);
    }
    m_gridRows = newRows;
    m_gridCols = newCols;
    // Both the lines and the widget geometry depend on the new counts, so they come after the
    // assignment above.
    drawGrid();
    updateWidgetsGeometry();
}

void WidgetsController::drawGrid()
{
    if (!m_scene)
        return;
    const int width = int(m_scene->sceneRect().width());
    const int height = int(m_scene->sceneRect().height());
    const double column = columnWidth();
    const double row = rowHeight();
    removeGrid();
    double x = 0;
    // One line more than there are columns: line i is the left edge of column i, and the last line
    // closes the grid on the right. highlightGridRect relies on this numbering.
    for (int i = 0; i <= m_gridCols; ++i) {
        m_verticalLines.append(m_scene->addLine(x, 0, x, height, gridPen));
        x += column;
    }
    double y = 0;
    for (int j = 0; j <= m_gridRows; ++j) {
        m_horizontalLines.append(m_scene->addLine(0, y, width, y, gridPen));
        y += row;
    }
}

void WidgetsController::removeGrid()
{
    // Deleting an item also takes it off the scene. The lists must be cleared right after, or they
    // would keep pointers to deleted lines.
    qDeleteAll(m_verticalLines);
    qDeleteAll(m_horizontalLines);
    clearGridLineLists();
}

void WidgetsController::clearGridLineLists()
{
    m_verticalLines.clear();
    m_horizontalLines.clear();
}

void WidgetsController::highlightGridRect(int x, int y, int x1, int y1, const QPen& pen)
{
    for (int index : {x, x1}) {
        if (index >= 0 && index < m_verticalLines.size())
            m_verticalLines.at(index)->setPen(pen);
    }
    for (int index : {y, y1}) {
        if (index >= 0 && index < m_horizontalLines.size())
            m_horizontalLines.at(index)->setPen(pen);
    }
    m_activeRect.x = x;
    m_activeRect.y = y;
    m_activeRect.x1 = x1;
    m_activeRect.y1 = y1;
}

void WidgetsController::setActiveRectPen(const QPen& pen)
{
    // Passing gridPen here takes a highlight back without the caller knowing which lines it was
    // on.
    highlightGridRect(m_activeRect.x, m_activeRect.y, m_activeRect.x1, m_activeRect.y1, pen);
}

bool WidgetsController::hasWidget(const QString& name) const
{
    return getWidgetByName(name) != nullptr;
}

int WidgetsController::maxNameIndex(const QString& prefix) const
{
    int result = -1;
    for (const WidgetPlacement& placement : m_placements) {
        if (!placement.widget)
            continue;
        QString name = placement.widget->objectName();
        if (!name.startsWith(prefix))
            continue;
        if (!prefix.isEmpty())
            name.remove(prefix);
        bool ok = false;
        const int number = name.toInt(&ok, 10);
        // A name whose rest is no number counts as 0. With the prefix "Key", the names "Key",
        // "Key4" and "Key12" give 0, 4 and 12, so the result is 12.
        result = qMax(result, ok ? number : 0);
    }
    return result;
}

WidgetPlacement WidgetsController::widgetPlacement(QWidget* widget) const
{
    for (const WidgetPlacement& placement : m_placements) {
        // The test for null keeps a null argument from matching a placement that has no widget.
        if (placement.widget == widget && widget)
            return placement;
    }
    return WidgetPlacement(m_session);
}

bool WidgetsController::removeWidget(QWidget* widget)
{
    if (!widget)
        return false;
    for (int i = 0; i < m_placements.size(); ++i) {
        if (m_placements.at(i).widget != widget)
            continue;
        // Checked before anything is released, so a refused removal leaves the form unchanged.
        if (m_placements.at(i).required)
            return false;
        // Comes before the delete, because deleting an embedded widget destroys its proxy as well,
        // and the transformator working on that proxy has to go first.
        releaseWidgets({widget});
        m_placements.removeAt(i);
        delete widget;
        return true;
    }
    return false;
}

void WidgetsController::bringToFront(QWidget* widget)
{
    if (!widget)
        return;
    QGraphicsProxyWidget* proxy = m_proxies.value(widget);
    if (!proxy)
        return;
    // Each call moves the limit on, so the widget raised last lies above those raised before: from
    // a maximum of 7, two calls give 8 and 9.
    m_maxZ += 1;
    proxy->setZValue(m_maxZ);
}

void WidgetsController::bringToBack(QWidget* widget)
{
    if (!widget)
        return;
    QGraphicsProxyWidget* proxy = m_proxies.value(widget);
    if (!proxy)
        return;
    // Mirrors bringToFront at the lower end: from a minimum of 0 the widget gets -1.
    m_minZ -= 1;
    proxy->setZValue(m_minZ);
}

void WidgetsController::startShowAnimations()
{
    if (!m_session || !m_session->isAnimationEnabled())
        return;
    TerminalTheme* theme = m_session->currentTheme();
    const QMap<int, int> defaults
        = theme ? theme->animationReferences().animationMap(m_backgroundWidget.data()) : QMap<int, int>();
    // A transformator knows its proxy but not the embedded widget, so the map from widget to proxy
    // is turned round once for the loop below.
    QHash<const QGraphicsWidget*, QWidget*> widgetOfProxy;
    for (auto it = m_proxies.constBegin(); it != m_proxies.constEnd(); ++it) {
        if (it.value())
            widgetOfProxy.insert(it.value(), it.key());
    }
    // The loop walks a copy of the list, so changing m_transformators meanwhile does not disturb
    // the iteration.
    const QList<WidgetTransformator*> transformators = m_transformators;
    for (WidgetTransformator* transformator : transformators) {
        QWidget* widget = transformator->widget() ? widgetOfProxy.value(transformator->widget()) : nullptr;
        if (!widget)
            continue;
        QMap<int, int> animations = defaults;
        if (theme) {
            const QMap<int, int> own = theme->animationReferences().animationMap(widget);
            // The widget's own entries replace defaults with the same key: a default of 1 to 4 and
            // an own entry of 1 to 9 plays 9. Without an entry for key 1 nothing is started.
            for (auto it = own.constBegin(); it != own.constEnd(); ++it)
                animations.insert(it.key(), it.value());
        }
        const auto show = animations.constFind(1);
        if (show != animations.constEnd())
            transformator->startAnimation(show.value());
    }
}

void WidgetsController::releaseWidgets(const QList<QWidget*>& widgets)
{
    // Has to happen while m_proxies still holds these widgets, as dropTransformatorOf finds the
    // transformator through the proxy.
    for (QWidget* widget : widgets)
        dropTransformatorOf(widget);
    BaseWidgetsController::releaseWidgets(widgets);
}

void WidgetsController::dropTransformatorOf(QWidget* widget)
{
    QGraphicsProxyWidget* proxy = m_proxies.value(widget);
    if (!proxy)
        return;
    // Counts down so that removing an entry does not shift the ones still to be visited.
    for (int i = m_transformators.size() - 1; i >= 0; --i) {
        WidgetTransformator* transformator = m_transformators.at(i);
        if (transformator->widget() == proxy) {
            m_transformators.removeAt(i);
            delete transformator;
        }
    }
}

PELMARK_END_NAMESPACE
