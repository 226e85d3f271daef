#pragma once

// Four paddings (left, right, top, bottom; 3 each by default), with the text form
// "left;right;top;bottom".

#include "pelmarknamespace.h"

#include <QMetaType>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class WidgetPadding
{
public:
    WidgetPadding() = default;
    // Reads the text form; any other number of parts than four gives 3;3;3;3, a part that
    // is no number gives 0.
    explicit WidgetPadding(const QString& text);

    QString toString() const;

    bool operator==(const WidgetPadding& other) const
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }
    bool operator!=(const WidgetPadding& other) const { return !(*this == other); }

    int left = 3;
    int right = 3;
    int top = 3;
    int bottom = 3;
};

PELMARK_END_NAMESPACE

Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(WidgetPadding))
