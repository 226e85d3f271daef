/*
 * Passes the fitting queries on to the inner button, which must be set before the first of them;
 * the rectangle starts at the button's own origin.
 */
#include "buttontextscale.h"

#include <QPushButton>

PELMARK_BEGIN_NAMESPACE

QRect ButtonTextScale::textRect() const
{
    return QRect(0, 0, m_button->width(), m_button->height());
}

QFont ButtonTextScale::textFont() const
{
    return m_button->font();
}

QFontMetrics ButtonTextScale::textFontMetrics() const
{
    return m_button->fontMetrics();
}

QString ButtonTextScale::shownText() const
{
    return m_button->text();
}

int ButtonTextScale::textFlags() const
{
    return Qt::AlignCenter;
}

void ButtonTextScale::notifySizeChanged()
{ }

PELMARK_END_NAMESPACE
