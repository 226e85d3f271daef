#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DbConnector;
class QSqlQuery;

// Reads the resume points of the box data downloads (the highest object version stored
// in a table and the highest id among the rows of that version) and the two single
// version values of boxinfo.
class ObjVersionController : public QObject
{
    Q_OBJECT
public:
    explicit ObjVersionController(QObject* parent = nullptr);
    ObjVersionController(DbConnector* connector, QObject* parent);

    bool getProvidersVersion(qint64& version, qint64& id);
    bool getRegionVersion(qint64& version, qint64& id);
    bool getDefCodesVersion(qint64& version, qint64& id, qint64& removeVersion);
    bool getComissionsVersion(qint64& version, qint64& id);
    bool getSharedComissionsVersion(qint64& version, qint64& id);
    bool getProfileVersion(qint64& version, qint64& id);
    bool getFormProfileVersion(qint64& version, qint64& id);
    bool getEnabledProvidersVersion(qint64& version);
    bool setEnabledProvidersVersion(qint64 version);
    bool setDefCodesRemoveVersion(qint64 version);

private:
    bool connected() const;
    bool readCursor(const QString& countSql, const QString& versionSql, const QString& idSql, qint64& version,
                    qint64& id, bool* empty = nullptr);
    bool readCurrent(const QString& sql, qint64& version, qint64& id);
    bool setBoxValue(const QString& sql, const QString& placeholder, qint64 value);

    QPointer<DbConnector> connector;
};
