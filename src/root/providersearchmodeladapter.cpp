/*
 * Forwards each call of the search interface to a ProvidersSelectModel that the adapter creates
 * and owns. The adapter keeps no search state itself: filter, page position and rows stay in the
 * model, so model() and the paging calls refer to the same data.
 */
#include "providersearchmodeladapter.h"

#include "providersselectmodel.h"

ProviderSearchModelAdapter::ProviderSearchModelAdapter(int pageSize, int spare, QObject* parent)
    : IProviderSearchModel(parent)
    , m_model(new ProvidersSelectModel(pageSize, spare, this))
{
    // Signal to signal: listeners connect to the interface alone and still hear when the inner
    // model has finished a selection.
    connect(m_model, &ProvidersSelectModel::selectFinished, this, &IProviderSearchModel::selectFinished);
}

ProviderSearchModelAdapter::~ProviderSearchModelAdapter() = default;

QAbstractItemModel* ProviderSearchModelAdapter::model()
{
    return m_model;
}

void ProviderSearchModelAdapter::selectByFilter(const QString& text, const QString& barcode)
{
    m_model->selectByFilter(text, barcode);
}

bool ProviderSearchModelAdapter::hasNextPage() const
{
    return m_model->hasNextPage();
}

bool ProviderSearchModelAdapter::hasPrevPage() const
{
    return m_model->hasPrevPage();
}

void ProviderSearchModelAdapter::nextFilterPage()
{
    m_model->nextFilterPage();
}

void ProviderSearchModelAdapter::prevFilterPage()
{
    m_model->prevFilterPage();
}

bool ProviderSearchModelAdapter::isProviderIndex(const QModelIndex& index) const
{
    // A static check that needs the index alone, unlike the two look-ups below, which ask the
    // model object.
    return ProvidersSelectModel::isProviderIndex(index);
}

Provider ProviderSearchModelAdapter::providerForIndex(const QModelIndex& index)
{
    return m_model->providerForIndex(index);
}

ProviderFormProfileItem ProviderSearchModelAdapter::getFormItem(const QModelIndex& index)
{
    return m_model->getFormItem(index);
}
