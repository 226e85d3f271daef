/*
 * Draws a cell in one of two ways, chosen by whether the index has display text. With text, the
 * style draws the whole item from an option prepared for an icon on top; without it, the style
 * draws only the background panel and the icon is painted by hand.
 */
#include "formitemdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

FormItemDelegate::FormItemDelegate()
    : QStyledItemDelegate(nullptr)
{ }

void FormItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    painter->save();

    QStyleOptionViewItem item(option);
    item.decorationPosition = QStyleOptionViewItem::Top;
    item.decorationAlignment = Qt::AlignCenter;
    if (decoration.isNull())
        item.features &= ~QStyleOptionViewItem::HasDecoration;
    else
        item.features |= QStyleOptionViewItem::HasDecoration;
    item.displayAlignment = Qt::AlignCenter;
    item.state &= ~QStyle::State_HasFocus;

    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // Set before initStyleOption(), which fits the index's icon into this box: a cell of 100 by 80
    // allows an icon of 85 by 40.
    item.decorationSize = QSize(option.rect.width() - kMargin, option.rect.height() / 2);
    initStyleOption(&item, index);

    if (!index.data(Qt::DisplayRole).toString().isEmpty()) {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
    } else {
        // The clip keeps the icon inside the cell; restore() below lifts it again.
        painter->setClipRect(option.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, option.widget);
        const QIcon::Mode mode = !(item.state & QStyle::State_Enabled)
            ? QIcon::Disabled
            : ((item.state & QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal);
        const QIcon::State state = (item.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        item.icon.paint(painter, option.rect.adjusted(kMargin, 0, -kMargin, 0), Qt::AlignCenter, mode, state);
    }
    painter->restore();
}
