#pragma once

// The provider search of the quick search widgets in the designer: the provider selection
// model over the local box database behind the common library's search interface.

#include "iprovidersearchmodel.h"

class ProvidersSelectModel;

class ProviderSearchModelAdapter : public IProviderSearchModel
{
    Q_OBJECT
public:
    ProviderSearchModelAdapter(int pageSize, int spare, QObject* parent = nullptr);
    ~ProviderSearchModelAdapter() override;

    QAbstractItemModel* model() override;
    void selectByFilter(const QString& text, const QString& barcode) override;
    bool hasNextPage() const override;
    bool hasPrevPage() const override;
    void nextFilterPage() override;
    void prevFilterPage() override;
    bool isProviderIndex(const QModelIndex& index) const override;
    Provider providerForIndex(const QModelIndex& index) override;
    ProviderFormProfileItem getFormItem(const QModelIndex& index) override;

    ProvidersSelectModel* selectModel() const { return m_model; }

private:
    ProvidersSelectModel* m_model;  // a child of the adapter
};
