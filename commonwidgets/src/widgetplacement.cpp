/*
 * Ties a widget to its cell rectangle, z and required flag, and turns them into a form record and
 * back. Loading first resets the whole placement, then takes the position, the flag and a widget
 * built by WidgetFactory; saving writes the same three keys. Styling depends on the session's
 * current theme, so a placement without a session leaves its widget unstyled by applyStyle.
 */
#include "widgetplacement.h"

#include "formfilekeys.h"
#include "formvalues.h"
#include "sessionmanager.h"
#include "widgetfactory.h"

#include <QWidget>

PELMARK_BEGIN_NAMESPACE

WidgetPlacement::WidgetPlacement(SessionManager* session_)
    : session(session_)
{ }

WidgetPlacement::WidgetPlacement(SessionManager* session_, QWidget* widget_, int x_, int y_, int x1_, int y1_,
                                 double z_, bool required_)
    : widget(widget_)
    , x(x_)
    , y(y_)
    , x1(x1_)
    , y1(y1_)
    , z(z_)
    , required(required_)
    , session(session_)
{
    applyStyle();
}

void WidgetPlacement::setPosition(int x_, int y_, int x1_, int y1_, double z_, bool required_)
{
    x = x_;
    y = y_;
    x1 = x1_;
    y1 = y1_;
    z = z_;
    required = required_;
}

bool WidgetPlacement::isNull() const
{
    // The rectangle alone decides: a placement that holds a widget at 0, 0, 0, 0 is null too,
    // whatever its z.
    return x == 0 && y == 0 && x1 == 0 && y1 == 0;
}

void WidgetPlacement::applyStyle()
{
    if (!widget || !session || !session->currentTheme())
        return;
    WidgetFactory::applyStyle(session, widget);
}

// An earlier widget pointer is overwritten, not deleted, because the placement does not own its
// widget.
void WidgetPlacement::loadFromMap(SessionManager* session_, const QVariantMap& record, bool fitWhenPlaced)
{
    *this = WidgetPlacement(session_);
    if (record.contains(FormFileKeys::kPosition)) {
        const QVariantMap position = FormValues::toMap(record.value(FormFileKeys::kPosition));
        x = FormValues::toInt(position.value(FormFileKeys::kX));
        y = FormValues::toInt(position.value(FormFileKeys::kY));
        x1 = FormValues::toInt(position.value(FormFileKeys::kX1));
        y1 = FormValues::toInt(position.value(FormFileKeys::kY1));
        z = FormValues::toInt(position.value(FormFileKeys::kZ));
    }
    required = FormValues::toBool(record.value(FormFileKeys::kRequired));
    if (!record.contains(FormFileKeys::kWgt))
        return;
    const QVariantMap wgt = FormValues::toMap(record.value(FormFileKeys::kWgt));
    // Returning here keeps the place and the flag already read, with widget left null.
    if (!wgt.contains(FormFileKeys::kClassName))
        return;
    widget = WidgetFactory::make(session, wgt, fitWhenPlaced);
}

QVariantMap WidgetPlacement::saveToMap() const
{
    QVariantMap position;
    position.insert(FormFileKeys::kX, x);
    position.insert(FormFileKeys::kY, y);
    position.insert(FormFileKeys::kX1, x1);
    position.insert(FormFileKeys::kY1, y1);
    position.insert(FormFileKeys::kZ, z);
    QVariantMap record;
    record.insert(FormFileKeys::kPosition, position);
    record.insert(FormFileKeys::kRequired, required);
    record.insert(FormFileKeys::kWgt, WidgetFactory::write(widget));
    return record;
}

PELMARK_END_NAMESPACE
