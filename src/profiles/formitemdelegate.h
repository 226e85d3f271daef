#pragma once

// A cell painter that puts an item's icon above its text, both centred; an item without
// text is drawn as its icon alone, centred between 15-pixel side margins.

#include <QStyledItemDelegate>

class FormItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    FormItemDelegate();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The side margin of an item drawn as its icon alone, and what the icon's width lacks
    // of the cell's.
    static constexpr int kMargin = 15;
};
