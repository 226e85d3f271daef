/*
 * An item delegate whose paint override leaves out the base class call, so a cell's text,
 * selection and focus go undrawn.
 */
#include "provideritemdelegate.h"

PELMARK_BEGIN_NAMESPACE

ProviderItemDelegate::ProviderItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

ProviderItemDelegate::~ProviderItemDelegate() = default;

void ProviderItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    Q_UNUSED(painter)
    Q_UNUSED(option)
    Q_UNUSED(index)
}

PELMARK_END_NAMESPACE
