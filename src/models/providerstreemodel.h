#pragma once

// The providers and provider groups of the dealer's local database as an item model, the
// source of providers and groups that are dropped into form profiles. Four fills: the
// grouped tree (or the groups alone in group mode), a search list (name, alias, id,
// phone ranges, barcodes) and a plain alphabetical list. Every fill keeps only what the
// box's current profile admits. A provider row's tooltip is its card; a dragged row
// leaves as a profile element drag record.

#include "provider.h"
#include "providerbarcode.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPointer>
#include <QSet>
#include <QStandardItemModel>
#include <QString>
#include <QVariantMap>

class DbConnector;

class ProvidersTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // Data roles of the rows.
    enum Role : int {
        ProviderIdRole = Qt::UserRole + 1,  // provider rows: the provider id
        GroupIdRole = Qt::UserRole + 2,  // group id (provider rows: the provider's group as read)
        NameRole = Qt::UserRole + 3,  // the provider's or the group's name
    };

    explicit ProvidersTreeModel(QObject* parent = nullptr);
    ~ProvidersTreeModel() override;

    void setGroupMode(bool on);
    bool isGroupMode() const { return groupMode; }

    static bool isProviderIndex(const QModelIndex& index);
    static bool isGroupIndex(const QModelIndex& index);

    // The provider with that id read afresh from the database; a default provider (id -1)
    // when there is none.
    Provider providerById(qint64 id);
    // The provider of a provider row; a default provider for any other index.
    Provider provider(const QModelIndex& index);
    // The provider's card as HTML; every value is escaped.
    QString providerCard(const Provider& provider);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    void selectAll();
    void searchProviders(const QString& text);
    void selectPlain(bool withIcons = false);
    void updateBarcodes();

private:
    // The icons of one fill: the icons folder is listed once, the fallbacks are shared and
    // each image file gives one icon.
    class IconSource;

    bool getProfileGroupsAndProviders();
    bool isGroupAllowed(qint64 groupId);
    bool isProviderAllowed(qint64 providerId, qint64 groupId);
    static bool barcodeMatches(const QList<ProviderBarcode>& rules, const QString& code);
    QMap<qint64, QVariantMap> searchBarcodes(const QString& code);

    bool connected() const;
    QStandardItem* groupItem(const QVariant& id, const QString& name) const;
    static QStandardItem* providerItem(const QVariant& id, const QVariant& groupId, const QString& name,
                                       const QIcon& icon);

    QPointer<DbConnector> db;
    QSet<qint64> includedGroups;
    QSet<qint64> includedProviders;
    QSet<qint64> excludedGroups;
    QSet<qint64> excludedProviders;
    QMultiMap<qint64, ProviderBarcode> barcodeRules;
    QMap<qint64, QVariantMap> barcodeProviders;
    bool groupMode = false;

    QIcon m_groupIcon;
    QIcon m_blankIcon;
    QIcon m_defaultIcon;
};
