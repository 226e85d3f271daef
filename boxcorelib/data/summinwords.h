#pragma once

#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

// A money amount in words: the whole units as number words grouped by thousands (up to
// billions), majorUnit, a comma and a space, then the hundredths as two digits, a space,
// minorUnit and a space. The number words and the words for thousand, million and
// billion in their three forms are translation keys of the context "QObject" ("1 " to
// "900 ", "1f " to "9f " for the feminine thousands, "1000 ", "1000_1 ", "1000_2 " and
// so on); the words of the units are translated once, at the first call.
//
// Hundredths are rounded half up from the thousandths, with carry into the units. An
// amount whose absolute value is above 999999999999.99 after rounding, or infinite, gives
// the translation of "Big money ..." alone; NaN gives an empty text; a negative amount
// starts with the translation of "Minus ".
QString summInWords(double amount, const QString& majorUnit, const QString& minorUnit);

PELMARK_END_NAMESPACE
