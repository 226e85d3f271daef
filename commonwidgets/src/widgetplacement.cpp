#include "widgetplacement.h"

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
{ }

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
    return x == 0 && y == 0 && x1 == 0 && y1 == 0;
}

PELMARK_END_NAMESPACE
