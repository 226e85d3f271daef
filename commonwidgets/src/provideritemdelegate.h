#pragma once

// The item delegate of the favourites table: it paints nothing, so the cells show only
// the widgets put on them.

#include "pelmarknamespace.h"

#include <QStyledItemDelegate>

PELMARK_BEGIN_NAMESPACE

class ProviderItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ProviderItemDelegate(QObject* parent = nullptr);
    ~ProviderItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

PELMARK_END_NAMESPACE
