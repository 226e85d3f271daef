#pragma once

// Reading the values of a form document: every value is converted to the type its key
// expects and never rejected. Numbers are rounded to the nearest whole number and kept
// inside the range of the target type; a boolean counts as 0 or 1, a text as the number
// it spells (0 otherwise); maps and lists read as 0. A key that expects a map or a list
// reads another kind of value as an empty one.

#include "pelmarknamespace.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

namespace FormValues {

int toInt(const QVariant& value);
qint64 toInt64(const QVariant& value);
bool toBool(const QVariant& value);
QString toString(const QVariant& value);
QVariantMap toMap(const QVariant& value);
QVariantList toList(const QVariant& value);

// A pixel coordinate or length computed in floating point, cut toward zero and kept within
// what a widget's geometry can hold, so that no cell arithmetic overflows an int.
int toPixels(double value);

}  // namespace FormValues

PELMARK_END_NAMESPACE
