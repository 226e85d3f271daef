#pragma once

// The world of the providers and form profiles views' tests: a program folder of its own
// (PELMARK_APP_DIR) with a migrated database file and a provider icons folder, settings
// kept in a temporary folder, and the dealer 1001 logged in.
//
// Groups: 5 "Water", 7 "Phones", 9 "default", 11 "Internet", 13 "Default".
// Providers (id group name, relevance descending in this order):
//   42 (7) "Mobile 42" alias "mob", image "img42"     43 (7) "Phone Two", image "../img42"
//   50 (5) "Aqua" alias "water1", image "aqua"        51 (5) "River"
//   60 (none) "Loose"                                 61 (9) "DefaultOne"
//   70 (11) "Blocked", blocked                        71 (11) "Disabled", not enabled
//   72 (11) "Net"                                     123 (11) "Mystery"
// Phone ranges: 43 within 100..200, 51 within 123..500.
// Barcodes: 72 spans 0-1 (10..20) and 2-5 (0..9999); 60 span 0-2 twice (900..949, 500..599).
// The box's current profile is 1 (no items until a test adds them).
// Form profiles: dealer 1001: 12 "Main" (root, local, edited), 13 "Second" (root, image
// "f13.png"), 20 "Group A" (custom group), 21 "Group B" (options 2), 22 "Pic" (custom group
// with a missing image descriptor); dealer 2002: 30 "Foreign" (root).

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "usercachesettings.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "dbtestsupport.h"

namespace ProfileViewsFixture {

inline const QColor kImageColour(200, 0, 0);
inline const QColor kOutsideColour(0, 0, 200);

// A solid 16 x 16 PNG file.
inline bool writeImage(const QString& path, const QColor& colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

// The colour in the middle of the icon's 16-pixel image.
inline QColor iconColour(const QIcon& icon)
{
    if (icon.isNull())
        return QColor();
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

class World
{
public:
    // Once per test program: the settings scope and folders, the session.
    static void setUpProgram(const QString& name)
    {
        static QTemporaryDir configDir;
        qputenv("XDG_CONFIG_HOME", (configDir.path() + QStringLiteral("/user")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (configDir.path() + QStringLiteral("/system")).toUtf8());
        AbstractSettingsClass::setApplicationName(name);
        AbstractSettingsClass::setScope(QSettings::UserScope);
        UserCacheSettings().setLastDealer(QStringLiteral("1001"));
        AppSession session;
        session.setDealerId(1001);
        AppSession::setCurrentSession(session);
    }

    // Once per test case: a fresh program folder with the database and the icons.
    bool start()
    {
        m_appDir.reset(new QTemporaryDir);
        if (!m_appDir->isValid())
            return false;
        qputenv(AppFolders::kOverrideVariable, m_appDir->path().toUtf8());
        if (!QDir(m_appDir->path()).mkpath(QStringLiteral("providericons")))
            return false;
        if (!DbTestSupport::createReadyDatabase())
            return false;
        m_connector.reset(new DbConnector(false, nullptr));
        fill();
        return !QTest::currentTestFailed();
    }

    void stop()
    {
        m_connector.reset();
        m_appDir.reset();
    }

    QSqlDatabase db() const { return DbTestSupport::connection(*m_connector); }
    QString appDir() const { return m_appDir->path(); }
    QString iconsDir() const { return m_appDir->path() + QStringLiteral("/providericons/"); }

    void exec(const QStringList& statements) { DbTestSupport::execAll(db(), statements); }

    // A row of the box's current profile (1).
    void profileRow(qint64 groupId, qint64 providerId, bool exclude)
    {
        static int nextId = 1;
        DbTestSupport::insertRow(db(), QStringLiteral("profileitems"),
                                 {{QStringLiteral("id"), nextId++},
                                  {QStringLiteral("profileId"), 1},
                                  {QStringLiteral("providerGroupId"), groupId},
                                  {QStringLiteral("providerId"), providerId},
                                  {QStringLiteral("commissionProfileId"), 1},
                                  {QStringLiteral("exclude"), exclude ? 1 : 0}});
    }

private:
    void provider(qint64 id, const QVariant& groupId, const QString& name, int relevance,
                  const QVariantMap& more = QVariantMap())
    {
        QVariantMap values{{QStringLiteral("id"), id},     {QStringLiteral("groupId"), groupId},
                           {QStringLiteral("name"), name}, {QStringLiteral("relevance"), relevance},
                           {QStringLiteral("blocked"), 0}, {QStringLiteral("enabled"), 1}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            values.insert(it.key(), it.value());
        DbTestSupport::insertRow(db(), QStringLiteral("providers"), values);
    }

    void fill()
    {
        exec({QStringLiteral(
                  "insert into groups (id, name) values (5, 'Water'), (7, 'Phones'), (9, 'default'), "
                  "(11, 'Internet'), (13, 'Default')"),
              QStringLiteral("insert into comissions (id, name) values (1, 'c')"),
              QStringLiteral("insert into profiles (id, dealerId, name, defaultCommissionProfileId) values "
                             "(1, 1001, 'box profile', 1), (2, 1001, 'other', 1)"),
              QStringLiteral("update boxinfo set currentProfileId = 1")});
        const QVariant none(QVariant::LongLong);
        provider(42, 7, QStringLiteral("Mobile 42"), 100,
                 {{QStringLiteral("aliases"), QStringLiteral("mob")},
                  {QStringLiteral("imageFileName"), QStringLiteral("img42")}});
        provider(43, 7, QStringLiteral("Phone Two"), 90,
                 {{QStringLiteral("imageFileName"), QStringLiteral("../img42")}});
        provider(50, 5, QStringLiteral("Aqua"), 80,
                 {{QStringLiteral("aliases"), QStringLiteral("water1")},
                  {QStringLiteral("imageFileName"), QStringLiteral("aqua")}});
        provider(51, 5, QStringLiteral("River"), 70);
        provider(60, none, QStringLiteral("Loose"), 60);
        provider(61, 9, QStringLiteral("DefaultOne"), 50);
        provider(70, 11, QStringLiteral("Blocked"), 40, {{QStringLiteral("blocked"), 1}});
        provider(71, 11, QStringLiteral("Disabled"), 30, {{QStringLiteral("enabled"), 0}});
        provider(72, 11, QStringLiteral("Net"), 20);
        provider(123, 11, QStringLiteral("Mystery"), 10);
        exec({QStringLiteral("insert into defcodes (regionId, providerId, minPhone, maxPhone) values "
                             "(1, 43, 100, 200), (1, 51, 123, 500)"),
              QStringLiteral(
                  "insert into barcodes (providerId, firstSymbol, lastSymbol, firstValue, lastValue) "
                  "values (72, 0, 1, 10, 20), (72, 2, 5, 0, 9999), (60, 0, 2, 900, 949), "
                  "(60, 0, 2, 500, 599), (70, 0, 1, 0, 99)"),
              QStringLiteral(
                  "insert into formProfiles (id, dealerId, name, imageFileName, imgId, edited, tempId, "
                  "localUid, options) values "
                  "(12, 1001, 'Main', null, 0, 1, 't-12', 't-12', 0), "
                  "(13, 1001, 'Second', 'f13.png', 0, 0, null, 'u-13', 0), "
                  "(20, 1001, 'Group A', null, 0, 0, null, 'u-20', 1), "
                  "(21, 1001, 'Group B', '../outside.png', 0, 0, null, 'u-21', 2), "
                  "(22, 1001, 'Pic', null, 78, 0, null, 'u-22', 1), "
                  "(30, 2002, 'Foreign', null, 0, 0, null, 'u-30', 0)")});
        QVERIFY(writeImage(iconsDir() + QStringLiteral("img42.png"), kImageColour));
        QVERIFY(writeImage(iconsDir() + QStringLiteral("aqua.png"), kImageColour));
        QVERIFY(writeImage(iconsDir() + QStringLiteral("f13.png"), kImageColour));
        QVERIFY(writeImage(iconsDir() + QStringLiteral("42.png"), kImageColour));
        // Files outside the icons folder that unsafe names would reach.
        QVERIFY(writeImage(appDir() + QStringLiteral("/img42.png"), kOutsideColour));
        QVERIFY(writeImage(appDir() + QStringLiteral("/outside.png"), kOutsideColour));
    }

    QScopedPointer<QTemporaryDir> m_appDir;
    QScopedPointer<DbConnector> m_connector;
};

// The top-level rows of a providers model: a group row as "name{child ids}", a provider
// row as its id, separated by blanks.
inline QString treeText(const QStandardItemModel& model)
{
    QStringList parts;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (!index.data(Qt::UserRole + 1).isNull()) {
            parts << index.data(Qt::UserRole + 1).toString();
            continue;
        }
        QStringList children;
        for (int child = 0; child < model.rowCount(index); ++child)
            children << model.index(child, 0, index).data(Qt::UserRole + 1).toString();
        parts << index.data(Qt::UserRole + 3).toString() + QLatin1Char('{') + children.join(QLatin1Char(','))
                + QLatin1Char('}');
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace ProfileViewsFixture
