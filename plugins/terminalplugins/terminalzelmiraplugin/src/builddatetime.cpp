#include "builddatetime.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

PELMARK_BEGIN_NAMESPACE

QString buildDateTimeText(const QString& date, const QString& time)
{
    // "MMM d yyyy hh:mm:ss" once the blanks are simplified. Date and time are read apart, so
    // that no time zone (and no daylight saving gap) enters the text.
    const QStringList parts = QStringLiteral("%1 %2").arg(date, time).simplified().split(QLatin1Char(' '));
    if (parts.size() != 4)
        return QString();
    const QDate day = QLocale(QLocale::English)
                          .toDate(parts.mid(0, 3).join(QLatin1Char(' ')), QStringLiteral("MMM d yyyy"));
    const QTime clock = QTime::fromString(parts.at(3), QStringLiteral("hh:mm:ss"));
    if (!day.isValid() || !clock.isValid())
        return QString();
    return QStringLiteral("%1T%2").arg(day.toString(Qt::ISODate), clock.toString(Qt::ISODate));
}

PELMARK_END_NAMESPACE
