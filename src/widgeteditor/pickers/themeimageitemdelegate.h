#pragma once

#include <QStyledItemDelegate>

// Draws a file cell of the resource pickers: the icon on top, the name centred under it,
// no focus frame; a cell without an icon shows its name centred both ways.
class ThemeImageItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ThemeImageItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
