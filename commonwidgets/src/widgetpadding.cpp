/*
 * Reads and writes four paddings as one text in the order left, right, top, bottom, so "5;x;2;1"
 * loads as 5, 0, 2 and 1.
 */
#include "widgetpadding.h"

#include <QStringList>

PELMARK_BEGIN_NAMESPACE

WidgetPadding::WidgetPadding(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 4)
        return;
    left = parts.at(0).toInt();
    right = parts.at(1).toInt();
    top = parts.at(2).toInt();
    bottom = parts.at(3).toInt();
}

QString WidgetPadding::toString() const
{
    return QStringLiteral("%1;%2;%3;%4").arg(left).arg(right).arg(top).arg(bottom);
}

PELMARK_END_NAMESPACE
