/*
 * Checks the settings classes against a real QSettings store: values go in through a class and are
 * read back with plain QSettings calls, or are planted with plain calls and read through the
 * class. The tests share one per-user store, the protection key file and the process-wide locale,
 * text codec and translators; store and key are cleared before each test function and each data
 * row. The application name, scope and data folder are set once, ahead of the tests. What the
 * classes do before that set-up is observed in a child process with configuration folders of its
 * own.
 */
#include "appfolders.h"
#include "designersettings.h"
#include "srvconnectionsettings.h"
#include "testfiles.h"
#include "updatessettings.h"
#include "userdataprotection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QNetworkProxy>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// QtTest finds the private slots through the meta-object and runs them in the order of
// declaration. A slot ending in _data isn't a test: it fills the rows for the slot of the same
// name without the suffix. The helpers in the plain private section are not slots, so they are not
// run as tests.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    // connection and proxy
    void connectionDefaults();
    void connectionRoundTrip();
    void storedServerPort_data();
    void storedServerPort();
    void proxyRoundTrip_data();
    void proxyRoundTrip();
    void proxyPasswordIsStoredProtected();
    void clearProxyPasswordIsReadAndProtectedAtNextSave();
    void unreadableProxyPasswordGivesEmpty();
    void storedProxyNumbers_data();
    void storedProxyNumbers();
    void readingWritesNothing();

    // designer settings and folders
    void designerDefaults();
    void fixedFolders();
    void themesCatalog();
    void mainWindowLayout();
    void translators_data();
    void translators();
    void translatorsReplacedByTheNextCall();
    void noTranslationsFolder();

    // update hand-over
    void updatesDefaults();
    void updatesRoundTrip();

    // the first use, before the start-up
    void settingsBeforeTheStart_data();
    void settingsBeforeTheStart();

private:
    // Holds the data folder for the whole run; the folder is deleted with the test object.
    QTemporaryDir m_appDir;

    static QString storeFile();
    // Plants a raw value without going through the settings classes, which lets a test store text
    // or numbers that a setter might not accept.
    static void store(const QString& group, const QString& key, const QVariant& value);
    // Gives an invalid QVariant for an absent key, so a test can tell "never stored" from "stored
    // as empty".
    static QVariant stored(const QString& group, const QString& key);
};

namespace {
// This differs from the "PelmarkDesigner" name because init() wipes the whole store; with the
// designer's own name a test run would erase the user's real settings.
const QString kApplication = QStringLiteral("PelmarkDesignerSettingsTest");
}

QString TestSettings::storeFile()
{
    // The temporary object is only asked for its path. On Unix the native format is a text file,
    // so the result can be opened with QFile.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"), kApplication)
        .fileName();
}

void TestSettings::store(const QString& group, const QString& key, const QVariant& value)
{
    // Format, scope, organisation and application must be the same here, in stored(), in
    // storeFile() and in init(), and must match what initTestCase() gives the classes; otherwise
    // the tests would look at a different store.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                       kApplication);
    settings.beginGroup(group);
    settings.setValue(key, value);
    // The change is written out at the latest when the local object is destroyed on return. Other
    // QSettings objects of this process on the same store see it at once.
    settings.endGroup();
}

QVariant TestSettings::stored(const QString& group, const QString& key)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                       kApplication);
    // The group is left open on purpose of brevity: it belongs to this local object and ends with
    // it.
    settings.beginGroup(group);
    return settings.value(key);
}

void TestSettings::initTestCase()
{
    // Name and scope are static state of the base class, so this one call points the settings
    // objects made by the later tests at the store that the helpers open.
    AbstractSettingsClass::setApplicationName(kApplication);
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QVERIFY(m_appDir.isValid());
    // fixedFolders() depends on this: it expects the form and skin folders below the temporary
    // folder.
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
}

void TestSettings::init()
{
    // Runs before each data row too, so a row never sees the values of the row before it.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"), kApplication).clear();
    // The result is ignored because the key file is often absent. Removing it also lets
    // readingWritesNothing() prove that reading creates no key.
    QFile::remove(UserDataProtection::keyFilePath());
}

// ---- connection and proxy ----

void TestSettings::connectionDefaults()
{
    // init() has emptied the store, so the values below are the defaults. A missing proxy type
    // must give NoProxy, not the enum's zero value, which is DefaultProxy.
    SrvConnectionSettings settings;
    QCOMPARE(settings.host(), QStringLiteral("terminal.quorvex.ru"));
    QCOMPARE(settings.port(), quint16(443));
    QCOMPARE(settings.downloadedProvidersCount(), 512);
    const QNetworkProxy proxy = settings.proxy();
    QCOMPARE(proxy.type(), QNetworkProxy::NoProxy);
    QCOMPARE(proxy.hostName(), QStringLiteral("localhost"));
    QCOMPARE(proxy.port(), quint16(0));
    QVERIFY(proxy.user().isEmpty());
    QVERIFY(proxy.password().isEmpty());
}

void TestSettings::connectionRoundTrip()
{
    {
        // The block ends this object's life, so the checks that follow use newly made objects and
        // can't be answered from values it may still hold.
        SrvConnectionSettings settings;
        settings.setHost(QStringLiteral("box.example.org"));
        settings.setPort(8443);
    }
    QCOMPARE(stored(QStringLiteral("CONNECTION"), QStringLiteral("host")).toString(),
             QStringLiteral("box.example.org"));
    QCOMPARE(stored(QStringLiteral("CONNECTION"), QStringLiteral("port")).toInt(), 8443);
    // Planted under its raw key, which checks the key name as well; 100 differs from the default
    // of 512, so a fallback would show.
    store(QStringLiteral("CONNECTION"), QStringLiteral("downloaded_providers_count"), 100);
    SrvConnectionSettings settings;
    QCOMPARE(settings.host(), QStringLiteral("box.example.org"));
    QCOMPARE(settings.port(), quint16(8443));
    QCOMPARE(settings.downloadedProvidersCount(), 100);
}

// Ports from 1 to 65535 are accepted, also as text. Anything else must give the default 443 and a
// warning.
void TestSettings::storedServerPort_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("logged");
    QTest::newRow("highest") << QVariant(65535) << 65535 << false;
    QTest::newRow("lowest") << QVariant(1) << 1 << false;
    QTest::newRow("as text") << QVariant(QStringLiteral("8080")) << 8080 << false;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 443 << true;
    QTest::newRow("zero") << QVariant(0) << 443 << true;
    QTest::newRow("negative") << QVariant(-1) << 443 << true;
    // 65616 cut down to 16 bits would be 80, a believable port. Expecting 443 shows that the range
    // is checked before the value is narrowed.
    QTest::newRow("above 16 bits") << QVariant(65536 + 80) << 443 << true;
    // Twenty digits don't fit in 64 bits either, so here the conversion to a number fails before a
    // range check could help.
    QTest::newRow("huge") << QVariant(QStringLiteral("99999999999999999999")) << 443 << true;
}

void TestSettings::storedServerPort()
{
    QFETCH(QVariant, value);
    QFETCH(int, port);
    QFETCH(bool, logged);
    store(QStringLiteral("CONNECTION"), QStringLiteral("port"), value);
    // Must be registered before the port is read. QtTest also fails the row if the announced
    // message never comes, so this checks that the warning is given.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("server port.*is no port")));
    QCOMPARE(int(SrvConnectionSettings().port()), port);
}

void TestSettings::proxyRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("http") << int(QNetworkProxy::HttpProxy) << "proxy1" << 3128 << "anna"
                          << "p@ss word";
    QTest::newRow("socks") << int(QNetworkProxy::Socks5Proxy) << "10.0.0.1" << 1080 << ""
                           << "";
    // DefaultProxy is 0, so this row shows that a stored zero is kept apart from a missing type,
    // which reads as NoProxy.
    QTest::newRow("default") << int(QNetworkProxy::DefaultProxy) << "" << 0 << "u"
                             << "x";
    QTest::newRow("none") << int(QNetworkProxy::NoProxy) << "localhost" << 0 << ""
                          << "";
    // Covers the highest port together with a user name and password outside Latin-1, which must
    // survive both the store and the password protection.
    QTest::newRow("http caching") << int(QNetworkProxy::HttpCachingProxy) << "cache" << 65535 << "борис"
                                  << QString::fromUtf8("пароль");
    QTest::newRow("ftp caching") << int(QNetworkProxy::FtpCachingProxy) << "ftp" << 21 << "f"
                                 << "f";
}

void TestSettings::proxyRoundTrip()
{
    QFETCH(int, type);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    // Writing and reading use separate temporary objects, so the proxy compared below has to come
    // from the store.
    SrvConnectionSettings().setProxy(
        QNetworkProxy(QNetworkProxy::ProxyType(type), host, quint16(port), user, password));
    // The type is stored as the number of Qt's enum value, so that number is part of the stored
    // format and must stay readable.
    QCOMPARE(stored(QStringLiteral("PROXI"), QStringLiteral("type")).toInt(), type);
    QCOMPARE(stored(QStringLiteral("PROXI"), QStringLiteral("port")).toInt(), port);
    const QNetworkProxy proxy = SrvConnectionSettings().proxy();
    QCOMPARE(int(proxy.type()), type);
    QCOMPARE(proxy.hostName(), host);
    QCOMPARE(int(proxy.port()), port);
    QCOMPARE(proxy.user(), user);
    QCOMPARE(proxy.password(), password);
}

void TestSettings::proxyPasswordIsStoredProtected()
{
    const QString password = QStringLiteral("Sup3rSecretProxyPassword");
    SrvConnectionSettings().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy1"), 3128,
                                                   QStringLiteral("anna"), password));
    const QString value = stored(QStringLiteral("PROXI"), QStringLiteral("password")).toString();
    QVERIFY(value != password);
    QVERIFY(UserDataProtection::isProtected(value));

    // Looks at the raw bytes of the file, because a check through QSettings alone wouldn't show a
    // clear copy left under some other key.
    QFile file(storeFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    // Shows that the save has reached the disk and that this is the right file; without it, the
    // next check would pass on an empty file.
    QVERIFY(onDisk.contains("anna"));
    QVERIFY(!onDisk.contains(password.toUtf8()));
    QCOMPARE(SrvConnectionSettings().proxy().password(), password);
}

void TestSettings::clearProxyPasswordIsReadAndProtectedAtNextSave()
{
    // A password without the protected form is handed out as it stands, so stores that hold clear
    // text keep working.
    store(QStringLiteral("PROXI"), QStringLiteral("password"), QStringLiteral("legacy-clear"));
    // 3 is HttpProxy.
    store(QStringLiteral("PROXI"), QStringLiteral("type"), 3);
    const QNetworkProxy proxy = SrvConnectionSettings().proxy();
    QCOMPARE(proxy.password(), QStringLiteral("legacy-clear"));
    // Reading leaves the store as it was.
    QCOMPARE(stored(QStringLiteral("PROXI"), QStringLiteral("password")).toString(),
             QStringLiteral("legacy-clear"));

    // Saving is the step that converts: the same clear password goes back in through the setter
    // and comes out protected in the store.
    SrvConnectionSettings().setProxy(proxy);
    const QString value = stored(QStringLiteral("PROXI"), QStringLiteral("password")).toString();
    QVERIFY(UserDataProtection::isProtected(value));
    QCOMPARE(SrvConnectionSettings().proxy().password(), QStringLiteral("legacy-clear"));
}

void TestSettings::unreadableProxyPasswordGivesEmpty()
{
    SrvConnectionSettings().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy1"), 3128,
                                                   QStringLiteral("anna"), QStringLiteral("secret-one")));
    // Another user's key (or a lost one) cannot open the value.
    QVERIFY(QFile::remove(UserDataProtection::keyFilePath()));
    // Registered ahead of the read that logs it. Without the key only the password is lost; user,
    // host and type must still come through, as the checks below demand.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("proxy password can't be read")));
    const QNetworkProxy proxy = SrvConnectionSettings().proxy();
    QVERIFY(proxy.password().isEmpty());
    QCOMPARE(proxy.user(), QStringLiteral("anna"));
    QCOMPARE(proxy.hostName(), QStringLiteral("proxy1"));
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
}

void TestSettings::storedProxyNumbers_data()
{
    QTest::addColumn<QVariant>("port");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<int>("expectedType");
    QTest::newRow("numbers") << QVariant(8080) << QVariant(3) << 8080 << 3;
    QTest::newRow("texts") << QVariant(QStringLiteral("1080")) << QVariant(QStringLiteral("1")) << 1080 << 1;
    // Text that is no number gives 0 for both, and type 0 is DefaultProxy. This differs from a
    // missing type, which gives NoProxy.
    QTest::newRow("port not a number, type not a number")
        << QVariant(QStringLiteral("abc")) << QVariant(QStringLiteral("xyz")) << 0 << 0;
    // 65536 + 3128 is 68664, which cut to 16 bits would be 3128. The expected port is 0, while the
    // valid type beside it is kept.
    QTest::newRow("port above 16 bits") << QVariant(65536 + 3128) << QVariant(3) << 0 << 3;
}

void TestSettings::storedProxyNumbers()
{
    QFETCH(QVariant, port);
    QFETCH(QVariant, type);
    QFETCH(int, expectedPort);
    QFETCH(int, expectedType);
    store(QStringLiteral("PROXI"), QStringLiteral("port"), port);
    store(QStringLiteral("PROXI"), QStringLiteral("type"), type);
    // Only the oversized port must log a warning: "abc" converts to 0 here, so that row announces
    // none.
    if (port.toLongLong() > 65535)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("proxy port.*is no port")));
    const QNetworkProxy proxy = SrvConnectionSettings().proxy();
    QCOMPARE(int(proxy.port()), expectedPort);
    QCOMPARE(int(proxy.type()), expectedType);
}

void TestSettings::readingWritesNothing()
{
    {
        // The getters are called only for their side effects; their results don't matter. None of
        // them may store a default or create a key file.
        SrvConnectionSettings settings;
        settings.host();
        settings.port();
        settings.downloadedProvidersCount();
        settings.proxy();
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                       kApplication);
    QVERIFY(settings.allKeys().isEmpty());
    QVERIFY(!QFile::exists(UserDataProtection::keyFilePath()));
}

// ---- designer settings and folders ----

void TestSettings::designerDefaults()
{
    DesignerSettings settings;
    QCOMPARE(settings.locale(), QLocale::system().name());
    // -1 means that no version was ever stored; mainWindowLayout() shows that setMetaVersion()
    // stores 1.
    QCOMPARE(settings.metaVersion(), -1);
    QVERIFY(settings.mainWindowGeometry().isEmpty());
    QVERIFY(settings.mainWindowState().isEmpty());
    settings.setLocale(QStringLiteral("ru_RU"));
    QCOMPARE(stored(QStringLiteral("DESIGNER"), QStringLiteral("locale")).toString(),
             QStringLiteral("ru_RU"));
    QCOMPARE(DesignerSettings().locale(), QStringLiteral("ru_RU"));
}

void TestSettings::fixedFolders()
{
    const QString data = QDir::fromNativeSeparators(m_appDir.path());
    const QString program = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    QCOMPARE(DesignerSettings::storeFormsPath(), data + QStringLiteral("/store/forms/"));
    QCOMPARE(DesignerSettings::storeSkinsPath(), data + QStringLiteral("/store/skins/"));
    QCOMPARE(DesignerSettings::pluginsPath(), program + QStringLiteral("/plugins/"));
    // Unlike the other three folders, this path has no slash at its end, so code that appends a
    // file name must add one.
    QCOMPARE(DesignerSettings::translationsPath(), program + QStringLiteral("/translations"));
    for (const QString& path : {DesignerSettings::storeFormsPath(), DesignerSettings::storeSkinsPath(),
                                DesignerSettings::pluginsPath()})
        QVERIFY(!path.contains(QLatin1Char('\\')));
}

void TestSettings::themesCatalog()
{
    // The fallback expected below is the program's own folder, which this test can only count on
    // when there is no examples folder beside the program.
    if (QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/examples")))
        QSKIP("The test program's folder holds an examples folder");
    const QString program = QCoreApplication::applicationDirPath();
    QCOMPARE(DesignerSettings().themesCatalog(), program);
    // Asking for the default must not store it.
    QVERIFY(!stored(QStringLiteral("DESIGNER"), QStringLiteral("themesCatalog")).isValid());

    QTemporaryDir skins;
    store(QStringLiteral("DESIGNER"), QStringLiteral("themesCatalog"), skins.path());
    QCOMPARE(DesignerSettings().themesCatalog(), skins.path());

    // A path inside the temporary folder that is never created, so the stored value names a folder
    // that doesn't exist.
    const QString gone = skins.path() + QStringLiteral("/gone");
    store(QStringLiteral("DESIGNER"), QStringLiteral("themesCatalog"), gone);
    QCOMPARE(DesignerSettings().themesCatalog(), program);
    // The fallback is not written back.
    QCOMPARE(stored(QStringLiteral("DESIGNER"), QStringLiteral("themesCatalog")).toString(), gone);
}

void TestSettings::mainWindowLayout()
{
    // The explicit length is needed because the data holds zero bytes, where a plain string
    // constructor would stop. The 18 bytes are 8 escaped ones, the 9 characters of " geometry" and
    // the literal's closing zero.
    const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03\x00\x00 geometry", 18);
    const QByteArray state(300, '\xff');
    {
        DesignerSettings settings;
        settings.setMainWindowGeometry(geometry);
        settings.setMainWindowState(state);
        settings.setMetaVersion();
    }
    // The layout is stored as Base64 text, so arbitrary bytes such as the 300 of 0xff pass through
    // the text store unchanged; they become 400 characters.
    QCOMPARE(stored(QStringLiteral("MAIN_WINDOW"), QStringLiteral("geometry")).toString(),
             QString::fromLatin1(geometry.toBase64()));
    QCOMPARE(stored(QStringLiteral("MAIN_WINDOW"), QStringLiteral("state")).toString(),
             QString::fromLatin1(state.toBase64()));
    QCOMPARE(stored(QStringLiteral("MAIN_WINDOW"), QStringLiteral("metaVersion")).toInt(), 1);
    DesignerSettings settings;
    QCOMPARE(settings.mainWindowGeometry(), geometry);
    QCOMPARE(settings.mainWindowState(), state);
    QCOMPARE(settings.metaVersion(), 1);
}

namespace {

QString copyTranslations(const QTemporaryDir& dir, const QStringList& names)
{
    for (const QString& name : names) {
        const QString source = QStringLiteral(TEST_TRANSLATIONS_DIR "/") + name;
        // A failed copy only prints a warning; a test that expects text from that file then fails
        // at its comparison.
        if (!QFile::copy(source, dir.filePath(name)))
            qWarning() << "Can't copy" << source;
    }
    return dir.path();
}

// translate() returns the source text when no installed translator knows it. So getting "designer"
// or "common" back means that no such translation is active.
QString probe(const char* text)
{
    return QCoreApplication::translate("Probe", text);
}

}  // namespace

void TestSettings::translators_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("designer");
    QTest::addColumn<QString>("common");
    // designer_ru.qm and designer_en.qm give one prefix and one translator; common.qm
    // has no "_" and loads whatever the locale.
    QTest::newRow("ru_RU") << "ru_RU"
                           << "Privet"
                           << "Common-hello";
    QTest::newRow("ru") << "ru"
                        << "Privet"
                        << "Common-hello";
    QTest::newRow("en_US") << "en_US"
                           << "Hello-en"
                           << "Common-hello";
    QTest::newRow("no match") << "de_DE"
                              << "designer"
                              << "Common-hello";
    QTest::newRow("unknown name") << "xx_YY"
                                  << "designer"
                                  << "Common-hello";
}

void TestSettings::translators()
{
    QFETCH(QString, locale);
    QFETCH(QString, designer);
    QFETCH(QString, common);
    QTemporaryDir dir;
    copyTranslations(
        dir,
        {QStringLiteral("designer_ru.qm"), QStringLiteral("designer_en.qm"), QStringLiteral("common.qm")});
    DesignerSettings settings;
    settings.setLocale(locale);
    // Sets another codec first, so that the UTF-8 check below can only pass if
    // installTranslatorsFrom() changes it.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    settings.installTranslatorsFrom(dir.path());
    QCOMPARE(probe("designer"), designer);
    QCOMPARE(probe("common"), common);
    // Compared with what QLocale itself makes of the name, since an unknown one such as xx_YY
    // doesn't come back as written.
    QCOMPARE(QLocale().name(), QLocale(locale).name());
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
}

void TestSettings::translatorsReplacedByTheNextCall()
{
    DesignerSettings settings;
    settings.setLocale(QStringLiteral("ru_RU"));
    QTemporaryDir first;
    copyTranslations(first, {QStringLiteral("designer_ru.qm"), QStringLiteral("common.qm")});
    settings.installTranslatorsFrom(first.path());
    QCOMPARE(probe("common"), QStringLiteral("Common-hello"));

    QTemporaryDir second;
    copyTranslations(second, {QStringLiteral("designer_ru.qm")});
    // The second folder has no common.qm, so "common" must come back untranslated: the call
    // removes the earlier translators and doesn't just add to them.
    settings.installTranslatorsFrom(second.path());
    QCOMPARE(probe("designer"), QStringLiteral("Privet"));
    QCOMPARE(probe("common"), QStringLiteral("common"));

    settings.setLocale(QStringLiteral("en_GB"));
    // Called on a different object, which reads en_GB from the store. The Russian translator
    // installed through the first object must still go, so the record of installed translators
    // can't belong to a single object.
    DesignerSettings().installTranslatorsFrom(second.path());
    QCOMPARE(probe("designer"), QStringLiteral("designer"));
}

void TestSettings::noTranslationsFolder()
{
    DesignerSettings settings;
    settings.setLocale(QStringLiteral("ru_RU"));
    QTemporaryDir dir;
    // A missing folder installs nothing, but the locale and codec must be set all the same.
    settings.installTranslatorsFrom(dir.path() + QStringLiteral("/missing"));
    QCOMPARE(probe("designer"), QStringLiteral("designer"));
    QCOMPARE(QLocale().name(), QStringLiteral("ru_RU"));
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
}

// ---- update hand-over ----

void TestSettings::updatesDefaults()
{
    UpdatesSettings settings;
    QVERIFY(settings.filename().isEmpty());
    QVERIFY(settings.checksumm().isEmpty());
}

void TestSettings::updatesRoundTrip()
{
    const QString file = QDir::toNativeSeparators(QStringLiteral("/tmp/designer/updates/setup-4.1.96.exe"));
    // Six Latin-1 characters, among them a control character and two above ASCII, check that a
    // digest kept as raw bytes in a string comes back unchanged.
    const QString digest = QString::fromLatin1("\x8f\xa0\x01xyz", 6);
    {
        UpdatesSettings settings;
        settings.setChecksumm(digest);
        settings.setFilename(file);
    }
    QCOMPARE(stored(QStringLiteral("UPDATES"), QStringLiteral("filename")).toString(), file);
    QCOMPARE(stored(QStringLiteral("UPDATES"), QStringLiteral("checksumm")).toString(), digest);
    UpdatesSettings settings;
    QCOMPARE(settings.filename(), file);
    QCOMPARE(settings.checksumm(), digest);
}

// ---- names, scope and fallbacks of the settings objects ----

void TestSettings::settingsBeforeTheStart_data()
{
    QTest::addColumn<QString>("mode");
    // A null array means that the user has no file. The test tells this apart with isNull(), so a
    // row without a file must pass QByteArray().
    QTest::addColumn<QByteArray>("userValue");  // the user's own file before the run, if any
    QTest::addColumn<QString>("seen");  // the last dealer that the cache gives
    QTest::addColumn<QString>("written");  // the file that the last login lands in
    // Without the start-up's names: the organisation's machine-wide file.
    QTest::newRow("nothing set") << "nothing" << QByteArray() << "3"
                                 << "machine:Quorvex.conf";
    // The user has no value: Qt's fallback reads the machine-wide one; the write is the user's.
    QTest::newRow("names set") << "names" << QByteArray() << "4"
                               << "user:Quorvex/PelmarkDesigner.conf";
    QTest::newRow("names set, the user's own value")
        << "names" << QByteArray("[USERCACHE]\nlastdealer=5\n") << "5"
        << "user:Quorvex/PelmarkDesigner.conf";
    // The machine-wide scope reads and writes the machine-wide file.
    QTest::newRow("machine-wide scope set") << "system" << QByteArray() << "4"
                                            << "machine:Quorvex/PelmarkDesigner.conf";
}

// The settings start with no application name and the machine-wide scope; the start-up's
// names give the user's settings of the program, with Qt's fallbacks to the machine-wide
// ones, and a write goes to the file of the scope, whichever it is.
void TestSettings::settingsBeforeTheStart()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, userValue);
    QFETCH(QString, seen);
    QFETCH(QString, written);
    // These two folders take the place of the machine-wide and the user's configuration folders,
    // so the child touches no real settings.
    QTemporaryDir machineWide;
    QTemporaryDir home;
    QVERIFY(machineWide.isValid() && home.isValid());
    // Both machine-wide files are present in every row, with different dealers, so the number read
    // names its source: 3 is the organisation's file, 4 the program's, and 5 the user's own.
    QMap<QString, QByteArray> placed{
        {QStringLiteral("machine:Quorvex.conf"), "[USERCACHE]\nlastdealer=3\n"},
        {QStringLiteral("machine:Quorvex/PelmarkDesigner.conf"), "[USERCACHE]\nlastdealer=4\n"}};
    if (!userValue.isNull())
        placed.insert(QStringLiteral("user:Quorvex/PelmarkDesigner.conf"), userValue);
    // Turns a place into a path: in "user:Quorvex/PelmarkDesigner.conf" the part before the colon
    // picks the home folder, and the rest is the path inside it.
    const auto path = [&](const QString& place) {
        const QString where = place.section(QLatin1Char(':'), 0, 0);
        return (where == QLatin1String("machine") ? machineWide : home)
            .filePath(place.section(QLatin1Char(':'), 1));
    };
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        // The program's files lie in a Quorvex subfolder, which must exist before the file can be
        // written.
        QVERIFY(QDir().mkpath(QFileInfo(path(it.key())).absolutePath()));
        TestFiles::writeFile(path(it.key()), it.value());
    }

    // A separate process is needed because initTestCase() has already set the name and scope in
    // this one.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the current environment, so the child keeps whatever else it needs to
    // start. Qt's settings on Unix look these two variables up for the machine-wide and the user's
    // folders.
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), machineWide.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(SETTINGS_FIRSTUSE_CHILD), {mode});
    // Also false when the child could not be started, so a wrong program path fails here.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // The child prints its first line before it applies the mode, so that line is the same in
    // every row; only the dealer differs.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
             QStringLiteral("name= scope=system\nlastdealer=") + seen);

    // The last login is in the file of the scope; every other file is as it was, and the
    // user has a file only when the write was the user's or the user had one.
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        if (it.key() != written)
            QCOMPARE(TestFiles::readFile(path(it.key())), it.value());
    }
    QVERIFY2(TestFiles::readFile(path(written)).contains("lastuser=early"), qPrintable(path(written)));
    QCOMPARE(QFileInfo::exists(path(QStringLiteral("user:Quorvex/PelmarkDesigner.conf"))),
             written.startsWith(QLatin1String("user:")) || !userValue.isNull());
}

// Creates a QCoreApplication without a GUI, which applicationDirPath() and the translator calls
// need. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
