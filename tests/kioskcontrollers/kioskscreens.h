/*
 * Builds the input of a kiosk screen test in memory and on disk. The JSON helpers produce widget
 * records that form() wraps into one form, whose bytes writeFile() can store. BoxDatabase follows
 * the Qt Test life cycle: initTestCase() once, then init() before and cleanup() after each test,
 * with rows added in between through the open connector. SoundHooks replaces the installed hooks
 * for as long as it lives. The checks inside these helpers return from the helper only, so a
 * caller continues after a failure unless it tests for one.
 */
#pragma once

// What the kiosk controller tests share: form files written from widget records, and a
// box database of the dealer migrated the way the start-up does, with its rows added by
// bound statements.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "boxfiledescriptor.h"
#include "commonhooks.h"
#include "dbconnector.h"
#include "specialfileloader.h"
#include "usercachesettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

#include "dbtestsupport.h"

namespace KioskScreens {

// One widget record of a form over columns x .. x1-1 and rows y .. y1-1.
inline QJsonObject widget(const QString& className, const QString& objectName, int x, int y, int x1, int y1,
                          const QJsonObject& extra = QJsonObject())
{
    // Starting from extra and inserting the two names afterwards means that they win over entries
    // of the same name in extra.
    QJsonObject wgt = extra;
    wgt.insert(QStringLiteral("className"), className);
    wgt.insert(QStringLiteral("objectName"), objectName);
    // The end values are exclusive: a button() at row 3 has x 0, x1 4, y 3 and y1 4, so it fills
    // columns 0 to 3 of that one row.
    return QJsonObject{{QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), y},
                                    {QStringLiteral("x1"), x1},
                                    {QStringLiteral("y1"), y1},
                                    {QStringLiteral("z"), 0}}},
                       {QStringLiteral("required"), false},
                       {QStringLiteral("wgt"), wgt}};
}

inline QJsonObject button(const QString& objectName, int row)
{
    return widget(QStringLiteral("PushButton"), objectName, 0, row, 4, row + 1);
}

// The parameters rows and columns count the table's own cells. On the form it always takes four
// grid rows, so a table at row 10 fills rows 10 to 13 and the next widget below it can start at
// 14.
inline QJsonObject table(const QString& objectName, int rows, int columns, int kind, int row)
{
    return widget(QStringLiteral("ProvidersTableWidget"), objectName, 5, row, 30, row + 4,
                  {{QStringLiteral("rowCount"), rows},
                   {QStringLiteral("colCount"), columns},
                   {QStringLiteral("kind"), kind}});
}

inline QJsonObject parameterField(const QString& objectName, const QString& parameter, int row)
{
    return widget(QStringLiteral("ParameterLineEdit"), objectName, 5, row, 30, row + 1,
                  {{QStringLiteral("providerParameter"), parameter}});
}

// The uid also serves as the file entry. Column 35 lies to the right of the tables and fields,
// which end before column 30, so a player can share a row with them.
inline QJsonObject soundPlayer(const QString& objectName, const QString& uid, int row)
{
    return widget(QStringLiteral("SoundFilePlayer"), objectName, 35, row, 36, row + 1,
                  {{QStringLiteral("uid"), uid}, {QStringLiteral("file"), uid}});
}

// The grid is 40 by 40, so a table must start at row 36 or above to fit.
inline QByteArray form(const QString& viewId, const QJsonArray& widgets)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("gridCols"), 40},
                                     {QStringLiteral("gridRows"), 40},
                                     {QStringLiteral("viewId"), viewId},
                                     {QStringLiteral("widgets"), widgets}})
        .toJson();
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    // Missing folders on the way are created first, since opening a file for writing does not
    // create them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Makes the variant hold a 64-bit integer explicitly, whatever integer type the caller passes.
inline QVariant big(qint64 value)
{
    return QVariant::fromValue<qlonglong>(value);
}

// The folders beside the program in a temporary folder, the dealer's session and user
// cache, and a migrated box database that each test starts afresh.
class BoxDatabase
{
public:
    // Has to run before init(), because it points the program's folders to the temporary one. The
    // dealer 1001 is set as the last dealer and in the session, and addProfile() writes the same
    // number; change them together.
    void initTestCase(const QString& applicationName)
    {
        QVERIFY(appDir.isValid());
        qputenv(AppFolders::kOverrideVariable, appDir.path().toUtf8());
        AbstractSettingsClass::setApplicationName(applicationName);
        AbstractSettingsClass::setScope(QSettings::UserScope);
        UserCacheSettings().setLastDealer(QStringLiteral("1001"));
        AppSession session;
        session.setDealerId(1001);
        AppSession::setCurrentSession(session);
    }

    void init()
    {
        // The old connector goes before its files are removed, and the new one is made only when
        // the new database is ready. Before the first test there is neither a connector nor a
        // folder, and both steps then do nothing.
        connector.reset();
        QDir(appDir.path() + QStringLiteral("/db")).removeRecursively();
        QVERIFY(DbTestSupport::createReadyDatabase());
        connector.reset(new DbConnector(false, nullptr));
        QVERIFY(DbTestSupport::connection(*connector).isOpen());
        SpecialFileLoader::install();
    }

    void cleanup()
    {
        connector.reset();
        // Leaves a null loader behind, so that no loader outlives the test; init() calls install()
        // again for the next one.
        BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
    }

    void insert(const QString& tableName, const QVariantMap& values)
    {
        // Columns and marks come from the same sorted keys, so they stay in step: id and name give
        // "(id,name) values (:id,:name)". The names go into the statement as they are and must be
        // plain identifiers; the values are bound.
        QStringList marks;
        for (const QString& column : values.keys())
            marks << QLatin1Char(':') + column;
        QSqlQuery query(DbTestSupport::connection(*connector));
        query.prepare(
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(tableName, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        QVERIFY2(query.exec(), qPrintable(tableName + QStringLiteral(": ") + query.lastError().text()));
    }

    void addGroup(qint64 id, const QString& name)
    {
        insert(QStringLiteral("groups"), {{"id", big(id)}, {"name", name}});
    }
    void addProvider(qint64 id, qint64 groupId, const QString& name)
    {
        insert(QStringLiteral("providers"),
               {{"id", big(id)}, {"groupId", big(groupId)}, {"name", name}, {"enabled", 1}, {"blocked", 0}});
    }
    void addProfile(qint64 id, const QString& localUid = QString())
    {
        QVariantMap values{
            {"id", big(id)}, {"dealerId", 1001}, {"name", QStringLiteral("profile %1").arg(id)}};
        // Without a localUid the column is left out of the statement and gets the table's default,
        // not an empty text.
        if (!localUid.isEmpty())
            values.insert(QStringLiteral("localUid"), localUid);
        insert(QStringLiteral("formProfiles"), values);
    }
    // An item of the profile: a provider, a group or a sub-profile (the others 0).
    void addItem(qint64 id, qint64 profileId, int sortOrder, qint64 providerId, qint64 groupId,
                 qint64 subProfileId, const QString& title)
    {
        QVariantMap values{{"id", big(id)},
                           {"profileId", big(profileId)},
                           {"sortOrder", sortOrder},
                           {"viewStyle", 0},
                           {"title", title}};
        // 0 stands for no link. The column is then left out, so no row refers to an id of 0.
        if (providerId)
            values.insert(QStringLiteral("providerId"), big(providerId));
        if (groupId)
            values.insert(QStringLiteral("providerGroupId"), big(groupId));
        if (subProfileId)
            values.insert(QStringLiteral("subProfileId"), big(subProfileId));
        insert(QStringLiteral("formProfileItems"), values);
    }
    void addParameter(qint64 providerId, int pos, const QString& name, const QString& label,
                      const QVariantMap& more = QVariantMap())
    {
        QVariantMap values{{"providerId", big(providerId)}, {"pos", pos}, {"name", name}, {"label", label}};
        // Entries of more are inserted last and replace the standard ones: a "pos" given there
        // wins over the argument pos.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            values.insert(it.key(), it.value());
        insert(QStringLiteral("providerparams"), values);
    }

    // Declared before connector, so at the end the connector is destroyed first and the folder is
    // removed after it.
    QTemporaryDir appDir;
    QScopedPointer<DbConnector> connector;
};

// Hooks whose sound folder is a folder of the test.
class SoundHooks : public ICommonHooks
{
public:
    // Installs itself once the folder is stored and keeps the hooks it replaced. The destructor
    // puts those back, so nested objects must end in reverse order. Copying is ruled out because a
    // copy's destructor would restore them a second time.
    explicit SoundHooks(const QString& folder)
        : m_folder(folder)
    {
        m_previous = CommonHooks::install(this);
    }
    ~SoundHooks() override { CommonHooks::install(m_previous); }
    SoundHooks(const SoundHooks&) = delete;
    SoundHooks& operator=(const SoundHooks&) = delete;

    QString soundFolder() const override { return m_folder; }

private:
    QString m_folder;
    ICommonHooks* m_previous = nullptr;
};

}  // namespace KioskScreens
