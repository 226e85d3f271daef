/*
 * Paints a grid cell by adjusting a copy of the style option and handing it to the widget's style,
 * so selection and colours still follow that style.
 */
#include "themeimageitemdelegate.h"

#include <QApplication>
#include <QPainter>

ThemeImageItemDelegate::ThemeImageItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

void ThemeImageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    painter->save();
    QStyleOptionViewItem cell(option);
    cell.features |= QStyleOptionViewItem::HasDecoration;
    cell.decorationPosition = QStyleOptionViewItem::Top;
    cell.decorationAlignment = Qt::AlignCenter;
    // Without an icon the decoration gets no size, so the name can take the middle of the cell.
    if (!decoration.isValid()) {
        cell.displayAlignment = Qt::AlignCenter;
        cell.decorationSize = QSize(0, 0);
    } else {
        cell.displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
    }
    cell.state &= ~QStyle::State_HasFocus;
    // Adds the index's own text and icon; the alignments set above stay unless the item brings its
    // own.
    initStyleOption(&cell, index);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    painter->restore();
}
