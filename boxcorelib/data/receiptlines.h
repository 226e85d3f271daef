#pragma once

// The receipt lines of a payment's parameter items, as the payment records of both builds
// print them. An item is a QVariantMap with "checkLabel" (the receipt caption), "value" and
// "items" (child items); what marks an item printable and where it stands on the receipt
// differ between the builds, so each passes its own reading of an item.

#include "pelmarknamespace.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

namespace ReceiptLines {

// Whether an item is printed for itself, and its position on the receipt.
struct Placing
{
    bool printable = false;
    qint64 position = 0;
};
using PlacingOf = Placing (*)(const QVariantMap& item);

// The lines "caption=value" of one level of items, each caption after prefix, in ascending
// position (of equal positions the later item first). An item with children appends a tab
// and its children's lines (their prefix one space longer), joined with tabs, also when
// there are none; it is printed when it is printable or one of its children is printed.
QStringList lines(const QVariantList& items, const QString& prefix, PlacingOf placingOf);

}  // namespace ReceiptLines

PELMARK_END_NAMESPACE
