#pragma once

// The provider search that the quick search widget pages through: the provider selection
// model over the local box database, reached through the common library's hooks (the
// designer makes it; the plug-in build has none). The found providers of the current page
// are the columns of the model's row 0; each item carries the caption as its display text,
// the provider id under Qt::UserRole + 1, whether the entry exists under Qt::UserRole + 5
// and the image path under Qt::UserRole + 10.

#include "pelmarknamespace.h"
#include "provider.h"
#include "providerformprofileitem.h"

#include <QModelIndex>
#include <QObject>
#include <QString>

class QAbstractItemModel;

PELMARK_BEGIN_NAMESPACE

class IProviderSearchModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IProviderSearchModel() override = default;

    virtual QAbstractItemModel* model() = 0;
    // Runs the search for the text (a barcode takes its place when not empty), keeps the
    // text for paging and emits selectFinished() before it returns.
    virtual void selectByFilter(const QString& text, const QString& barcode) = 0;
    virtual bool hasNextPage() const = 0;
    virtual bool hasPrevPage() const = 0;
    // The next or previous page of the kept search, never before the first.
    virtual void nextFilterPage() = 0;
    virtual void prevFilterPage() = 0;
    // True when the index is valid and holds a provider id that is not 0.
    virtual bool isProviderIndex(const QModelIndex& index) const = 0;
    // The provider of the index, or an empty provider.
    virtual Provider providerForIndex(const QModelIndex& index) = 0;
    // The form profile item of the index, or an empty one.
    virtual ProviderFormProfileItem getFormItem(const QModelIndex& index) = 0;

signals:
    void selectFinished();
};

PELMARK_END_NAMESPACE
