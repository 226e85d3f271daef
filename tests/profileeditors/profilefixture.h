#pragma once

// A real local database and provider icons folder for the form profile editors' tests:
// two dealers' profiles, server, local and removed elements, a local sub-profile, an image
// descriptor, providers with and without images in two groups.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "specialfileloader.h"
#include "usercachesettings.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QVariant>

#include "dbtestsupport.h"

namespace ProfileFixture {

inline constexpr qint64 kOwnDealer = 1001;
inline constexpr qint64 kOtherDealer = 2002;

// Profiles.
inline constexpr qint64 kRoot = 1000;  // root profile, own dealer
inline constexpr qint64 kGroup = 2000;  // custom group on the server, image "f2000.png"
inline constexpr qint64 kLocalGroup = 3000;  // custom group not yet on the server
inline constexpr qint64 kForeign = 4000;  // custom group of the other dealer
inline constexpr qint64 kDescriptorGroup = 5000;  // custom group whose image is a descriptor

inline const QColor kAlphaColour(200, 0, 0);
inline const QColor kGammaColour(0, 200, 0);
inline const QColor kGroupColour(0, 0, 200);
inline const QColor kDescriptorColour(200, 200, 0);

inline QString iconsDir()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("providericons")))
        + QLatin1Char('/');
}

inline void writeImage(const QString& path, const QColor& colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// The colour of the middle pixel of an icon in the decoration role; invalid for none.
inline QColor iconColour(const QVariant& decoration)
{
    const QIcon icon = decoration.value<QIcon>();
    if (icon.isNull())
        return QColor();
    const QImage image = icon.pixmap(16, 16).toImage();
    if (image.isNull())
        return QColor();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Process-wide set-up: the application folder, private settings, the session's dealer.
inline void setUpProcess(const QTemporaryDir& appDir)
{
    qputenv(AppFolders::kOverrideVariable, appDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkProfileEditorsTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    UserCacheSettings().setLastDealer(QString::number(kOwnDealer));
    AppSession session;
    session.setDealerId(kOwnDealer);
    AppSession::setCurrentSession(session);
    SpecialFileLoader::install();
}

// A fresh database and icons folder with the fixture's rows.
inline void createData(const QString& appDir)
{
    using namespace DbTestSupport;
    QDir(appDir + QStringLiteral("/db")).removeRecursively();
    QDir(appDir + QStringLiteral("/providericons")).removeRecursively();
    QDir(appDir + QStringLiteral("/formpPofileIcons")).removeRecursively();
    QVERIFY(createReadyDatabase());
    QVERIFY(QDir().mkpath(iconsDir()));
    QVERIFY(QDir().mkpath(appDir + QStringLiteral("/formpPofileIcons")));
    writeImage(iconsDir() + QStringLiteral("alpha.png"), kAlphaColour);
    writeImage(iconsDir() + QStringLiteral("gamma.png"), kGammaColour);
    writeImage(iconsDir() + QStringLiteral("f2000.png"), kGroupColour);
    writeImage(appDir + QStringLiteral("/formpPofileIcons/abc_pic.png"), kDescriptorColour);

    DbConnector connector(false, nullptr);
    QSqlDatabase db = DbTestSupport::connection(connector);
    execAll(
        db,
        {
            QStringLiteral("insert into groups (id, name) values (5, 'Mobile')"),
            QStringLiteral("insert into groups (id, name) values (6, 'Utilities')"),
            QStringLiteral(
                "insert into providers (id, groupId, name, imageFileName) values (101, 5, 'Alpha', 'alpha')"),
            QStringLiteral(
                "insert into providers (id, groupId, name, imageFileName) values (102, 5, 'Beta', '')"),
            QStringLiteral(
                "insert into providers (id, groupId, name, imageFileName) values (103, 6, 'Gamma', 'gamma')"),
            QStringLiteral("insert into fileDescriptors (id, dealerId, name, kindId, dataHash) values "
                           "(77, 1001, 'pic.png', 1, 'abc')"),
            QStringLiteral("insert into formProfiles (id, dealerId, name, edited, options, localUid) values "
                           "(1000, 1001, 'Main', 0, 0, 'root-uid')"),
            QStringLiteral(
                "insert into formProfiles (id, dealerId, name, imageFileName, edited, options) values "
                "(2000, 1001, 'Sub', 'f2000.png', 0, 1)"),
            QStringLiteral(
                "insert into formProfiles (id, dealerId, name, edited, options, tempId, localUid) values "
                "(3000, 1001, 'LocalSub', 1, 1, 'local-3000', 'local-3000')"),
            QStringLiteral("insert into formProfiles (id, dealerId, name, edited, options) values "
                           "(4000, 2002, 'Foreign', 0, 1)"),
            QStringLiteral("insert into formProfiles (id, dealerId, name, imgId, edited, options) values "
                           "(5000, 1001, 'Pictured', 77, 0, 1)"),
            // The root: a server provider, a server group, a removed server provider, the
            // custom group with a local uid, an empty server element.
            QStringLiteral(
                "insert into formProfileItems (id, profileId, providerId, sortOrder, title, edited, removed) "
                "values (1, 1000, 101, 0, '', 0, 0)"),
            QStringLiteral(
                "insert into formProfileItems (id, profileId, providerGroupId, sortOrder, title, edited, "
                "removed) values (2, 1000, 5, 1, '', 0, 0)"),
            QStringLiteral(
                "insert into formProfileItems (id, profileId, providerId, sortOrder, title, edited, removed) "
                "values (3, 1000, 102, 2, '', 0, 1)"),
            QStringLiteral(
                "insert into formProfileItems (id, profileId, subProfileId, sortOrder, title, edited, "
                "removed, tempId) values (4, 1000, 2000, 3, 'My group', 1, 0, 'loc-4')"),
            QStringLiteral("insert into formProfileItems (id, profileId, sortOrder, title, edited, removed) "
                           "values (5, 1000, 4, '', 0, 0)"),
            // The custom group: two providers.
            QStringLiteral(
                "insert into formProfileItems (id, profileId, providerId, sortOrder, title, edited, removed) "
                "values (6, 2000, 103, 0, 'Gamma here', 0, 0)"),
            QStringLiteral(
                "insert into formProfileItems (id, profileId, providerId, sortOrder, title, edited, removed) "
                "values (7, 2000, 101, 1, '', 0, 0)"),
            // The other dealer's group.
            QStringLiteral(
                "insert into formProfileItems (id, profileId, providerId, sortOrder, title, edited, removed) "
                "values (8, 4000, 102, 0, '', 0, 0)"),
        });
}

}  // namespace ProfileFixture
