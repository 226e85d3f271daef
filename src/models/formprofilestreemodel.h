#pragma once

// The form profiles of the current dealer in the local database, as a tree with up to two
// nodes: "Root profiles" and "Custom groups". A dragged profile row leaves as a profile
// element drag record that references it as a sub-profile.

#include <QList>
#include <QPointer>
#include <QStandardItemModel>

class DbConnector;

class FormProfilesTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // Data roles of the rows.
    enum Role : int {
        ProfileIdRole = Qt::UserRole + 1,  // the profile id; -1 on the two nodes
        ProfileNameRole = Qt::UserRole + 2,  // the profile name
    };
    // Which profiles the tree shows.
    enum ProfilesType : int { AllProfiles = 0, RootProfiles = 1, CustomGroups = 2 };

    explicit FormProfilesTreeModel(QObject* parent = nullptr);
    ~FormProfilesTreeModel() override;

    // Rebuilds the whole tree from the database.
    void reload();
    void setProfilesType(int type);
    int profilesType() const { return m_type; }
    // The profiles the tree leaves out; takes effect at the next reload.
    void setExcludedIds(const QList<qint64>& ids);
    QList<qint64> excludedIds() const { return m_excludedIds; }

    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The header text of a profile type ("Provider form profiles", "Root profiles",
    // "Custom groups"; empty for any other value), translated.
    static QString typeTitle(int type);

private:
    QPointer<DbConnector> m_db;
    int m_type = AllProfiles;
    QList<qint64> m_excludedIds;
};
