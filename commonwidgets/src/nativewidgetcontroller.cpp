/*
 * Hosts a form's widgets as direct children and places them on a grid stretched over its own size.
 * A load lets the base class read the placements, sorts a copy by z and hands it on to be added.
 * addWidget adopts each widget and records its placement. Every resize recomputes the geometry
 * from those records.
 */
#include "nativewidgetcontroller.h"

#include <QMap>
#include <QResizeEvent>

#include <algorithm>

PELMARK_BEGIN_NAMESPACE

NativeWidgetController::NativeWidgetController(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , BaseWidgetsController(session)
{
    m_gridRows = 50;
    m_gridCols = 50;
    if (session)
        markAsFormView();
}

NativeWidgetController::NativeWidgetController(QWidget* parent)
    : NativeWidgetController(nullptr, parent)
{ }

NativeWidgetController::NativeWidgetController(SessionManager* session, int gridRows, int gridCols,
                                               QWidget* parent)
    : QWidget(parent)
    , BaseWidgetsController(session)
{
    m_gridRows = gridRows;
    m_gridCols = gridCols;
    markAsFormView();
}

void NativeWidgetController::markAsFormView()
{
    // The style rule selects by this object name, so the border stays off the children and is lost
    // if the widget is renamed.
    setObjectName(QStringLiteral("testNV"));
    setStyleSheet(QStringLiteral("#testNV{ border : 1px solid red;}"));
}

void NativeWidgetController::loadFromMap(const QVariantMap& form)
{
    BaseWidgetsController::loadFromMap(form);
    // By ascending z; equal values keep the record order.
    QList<WidgetPlacement> ordered = m_loadedPlacements;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const WidgetPlacement& a, const WidgetPlacement& b) { return a.z < b.z; });
    addLoadedPlacements(ordered);
}

bool NativeWidgetController::addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required)
{
    if (refusesPlacement(x, y, x1, y1, widget))
        return false;
    // Keeps a widget from shrinking to nothing when its grid cells become tiny.
    widget->setMinimumWidth(3);
    widget->setMinimumHeight(3);
    // A widget that hid itself stays hidden; any other one shows with the form.
    const bool hiddenOnPurpose = widget->testAttribute(Qt::WA_WState_ExplicitShowHide)
        && widget->testAttribute(Qt::WA_WState_Hidden);
    // setParent hides the widget, so the flags are read before it. A visible form must then show
    // the child itself, while a form shown later brings its children up with it.
    widget->setParent(this);
    if (isVisible() && !hiddenOnPurpose)
        widget->show();
    appendPlacement(x, y, x1, y1, z, widget, required);
    return true;
}

double NativeWidgetController::columnWidth() const
{
    if (m_gridCols == 0)
        return 1.0;
    // Divided as double to keep fractions: 810 pixels over 50 columns give 16.2. The fallback of
    // 1.0 keeps the result usable as a divisor.
    const double w = width() / double(m_gridCols);
    return w == 0 ? 1.0 : w;
}

double NativeWidgetController::rowHeight() const
{
    if (m_gridRows == 0)
        return 1.0;
    const double h = height() / double(m_gridRows);
    return h == 0 ? 1.0 : h;
}

void NativeWidgetController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateWidgetsGeometry();
}

PELMARK_END_NAMESPACE
