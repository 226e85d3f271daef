#pragma once

// Object names of repeated widgets are a fixed stem followed by a number
// ("providerWidget" with 1, 2, 3 behind it); these split such a name.

#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

// The number formed by the digits at the end of text, read as a decimal int; 0 when the
// text ends in no digit, when the digits do not fit an int or are not all '0' to '9'.
int trailingNumber(const QString& text);
// The decimal text of trailingNumber(text) without leading zeros; empty when that number
// is below 1.
QString trailingNumberText(const QString& text);
// text without its trailing digits; the first character is never removed, so a text of
// digits only keeps its first digit.
QString removeTrailingNumber(const QString& text);

PELMARK_END_NAMESPACE
