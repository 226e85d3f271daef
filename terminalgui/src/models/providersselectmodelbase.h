#pragma once

#include "provider.h"
#include "providerformprofileitem.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>
#include <QVariant>

class DbConnector;
class ProvidersLoader;

// The item model behind a kiosk providers screen, over the local box database: a form
// profile's items (groups and sub-profiles of view style 1 opened in place, the leading
// favourites skipped), the providers of one group, the items of one sub-profile, the
// profile's favourites, or the providers that match a typed name or phone number. One
// page of the selection is the model's one row, a cell per entry. The selection is kept,
// so paging needs no query, and the filters stepped through are kept in a history.
// Despite its name it is no base class: ProvidersSelectModel is a model of its own.
class ProvidersSelectModelBase : public QStandardItemModel
{
    Q_OBJECT
public:
    // pageSize: cells per page; favoritesCount: how many leading items of a profile are
    // its favourites.
    ProvidersSelectModelBase(int pageSize, int favoritesCount, QObject* parent = nullptr);
    ~ProvidersSelectModelBase() override;

    qint64 profileId() const { return m_profileId; }
    // Sets the profile, empties the selection and goes to offset 0; the filter and the
    // history stay.
    void setProfileId(qint64 id);

    bool hasNextPage() const { return m_hasNext; }
    bool hasPreviousPage() const { return m_hasPrevious; }

    // Advances one page of the current selection (without checking hasNextPage).
    void nextPage();
    // Steps back one filter state; false when it went back to the unfiltered profile.
    bool filterBack();
    void nextSearchPage();
    void previousSearchPage();

    bool isProvider(const QModelIndex& index) const;
    bool isSubProfile(const QModelIndex& index) const;
    bool isGroup(const QModelIndex& index) const;
    qint64 getGroupId(const QModelIndex& index) const;
    qint64 getSubProfileId(const QModelIndex& index) const;

    // The form profile item with that id; empty when there is none.
    ProviderFormProfileItem getFormItem(qint64 id);
    ProviderFormProfileItem getFormItem(const QModelIndex& index);
    Provider getProvider(qint64 id);
    Provider getProvider(const QModelIndex& index);

    // The image path of an entry from its names and descriptor ids.
    static QString getImagePath(QString providerImage, QString itemImage, QString subProfileImage,
                                qint64 imageId, qint64 subProfileImageId);
    // The image path of a profile item, its images looked up by the item's id.
    static QString getProfileItemImagePath(const ProviderFormProfileItem& item, const Provider& provider);

signals:
    void selectFinished();

public slots:
    // A provider group (role Qt::UserRole+2) or sub-profile (Qt::UserRole+3); -1 shows
    // the profile itself from its first page.
    void filterProviders(qint64 filterId, int filterRole, bool forceReload = false);
    void selectAll(bool restored = false, bool forceReload = false);
    void selectFavorites();
    // Providers whose name or aliases contain the text or whose phone ranges hold it.
    void selectByFilter(QString filterStr);
    void clearFilterHistory();

private:
    bool databaseOpen() const;
    void appendPage(bool favourites);

    int m_pageSize;
    int m_favoritesCount;
    int m_offset = 0;
    qint64 m_filterId = -1;
    qint64 m_profileId = -1;
    int m_filterRole = -1;
    QString m_lastFilterStr;
    // No filter matches these until a page has been built.
    qint64 m_lastFilterId = -2;
    int m_lastFilterRole = -2;
    QList<QVariant> m_filterHistory;
    QPointer<DbConnector> m_connector;
    QPointer<ProvidersLoader> m_providersLoader;
    QList<ProviderFormProfileItem> m_cachedItems;
    bool m_hasNext = false;
    bool m_hasPrevious = false;
};
