#pragma once

// The older list model of a form profile's items: one row per item in profile order.
// Elements are dropped in between rows as drag records; a row of the list dragged to
// another place moves there.

#include "providerformprofileitem.h"

#include <QPointer>
#include <QStandardItemModel>

class FormProfilesLoader;
class ProvidersLoader;

class FormProfileItemsModel_DEPRECATED : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit FormProfileItemsModel_DEPRECATED(QObject* parent = nullptr);
    ~FormProfileItemsModel_DEPRECATED() override;

    void setItems(const QList<ProviderFormProfileItem>& items);
    void updateItem(int row, const ProviderFormProfileItem& item);
    static ProviderFormProfileItem profileItemFromIndex(const QModelIndex& index);
    QString itemImagePath(const ProviderFormProfileItem& item);

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void addLoacalProfileDenied(QString name);

private:
    QStandardItem* newRow(const ProviderFormProfileItem& item, const QString& imagePath);

    QString imagesDir;
    QPointer<ProvidersLoader> providersLoader;
    QPointer<FormProfilesLoader> formProfilesLoader;
};
