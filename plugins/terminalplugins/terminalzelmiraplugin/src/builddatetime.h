#pragma once

// The plug-in's build date and time as ISO 8601 text, made from the compiler's __DATE__
// ("Apr 15 2016", a day below 10 padded with a blank) and __TIME__ ("16:46:19") texts.

#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

// "2016-04-15T16:46:19" for "Apr 15 2016" and "16:46:19" (no zone); empty when the texts
// do not read as an English date and a time.
QString buildDateTimeText(const QString& date, const QString& time);

PELMARK_END_NAMESPACE
