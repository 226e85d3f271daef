// The user cache settings that the local database and the form profile store read.
#include "abstractsettingsclass.h"
#include "usercachesettings.h"

#include <QSettings>
#include <QtTest>

// Checks the user cache settings by writing through one UserCacheSettings object and reading back
// either through the typed getters or through the raw value() call, so that both the stored key
// and its interpretation are covered. The test application name set in initTestCase keeps the data
// apart, and init empties that store before a test starts, so the tests do not depend on their
// order. The private store() plants raw values past the typed setters, which is how malformed
// content gets in. Table-driven tests take their rows from the function of the same name ending in
// _data.
class TestDbSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the first test and init before every test function and
    // every data row. The remaining slots run as tests in the order declared here, while a slot
    // ending in _data only supplies rows.
    void initTestCase();
    void init();

    void emptyStore();
    void textKeys_data();
    void textKeys();
    void favouritesCount();
    void favouritesOrder_data();
    void favouritesOrder();
    void favouritesNotAMap();
    void previewResolutions();
    void sceneSize_data();
    void sceneSize();
    void rotationAndGrid();

private:
    // Writes under a raw key, so a test can store shapes the setters would not produce, such as
    // plain text where a map is expected. The settings object is local and is gone before the
    // caller reads.
    void store(const QString& key, const QVariant& value)
    {
        UserCacheSettings settings;
        settings.setValue(QStringLiteral("USERCACHE"), key, value);
    }
};

void TestDbSettings::initTestCase()
{
    // Name and scope have to match the pair that init() clears. With a different pair the clearing
    // would hit another store and values would leak from one test into the next.
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerSettingsTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
}

void TestDbSettings::init()
{
    // The temporary QSettings object is destroyed at the end of the statement, and its destructor
    // writes the pending clear to the store before the test creates its own settings object.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
              QStringLiteral("PelmarkDesignerSettingsTest"))
        .clear();
}

void TestDbSettings::emptyStore()
{
    UserCacheSettings settings;
    QVERIFY(settings.users().isEmpty());
    QVERIFY(settings.dealers().isEmpty());
    QCOMPARE(settings.lastDealer(), QString());
    // With nothing stored the size getters give their fallbacks, 1024 by 768 for the scene and 5
    // by 4 for the grid. sceneSize expects the same scene fallback for text that cannot be split.
    QCOMPARE(settings.lastWidgetEditorSceneSize(), QSize(1024, 768));
    QCOMPARE(settings.extendedProfileEditorGridSize(), QSize(5, 4));
    QVERIFY(settings.previewResolutions().isEmpty());
    QVERIFY(!settings.lastPreviewRotation());
}

void TestDbSettings::textKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("which");

    // The position in this array is also the case number in textKeys and the index into its array
    // of getter results. A new key needs the same position in all three: lasttheme is number 3, so
    // case 3 calls setLastTheme and read[3] is lastTheme().
    const char* keys[] = {"lastdealer",
                          "lastuser",
                          "lastproject",
                          "lasttheme",
                          "lastopendialogtheme",
                          "lastUserSelectProjectDir",
                          "lastUserSelectBuildDir",
                          "lastUserSelectExportDir",
                          "lastUserSelectCommonDir",
                          "lastUserSelectThemeImagesDialogDir",
                          "lastPreviewResolutions"};
    for (int i = 0; i < int(sizeof(keys) / sizeof(keys[0])); ++i)
        QTest::newRow(keys[i]) << QString::fromLatin1(keys[i]) << i;
}

void TestDbSettings::textKeys()
{
    QFETCH(QString, key);
    QFETCH(int, which);
    const QString text = QStringLiteral("/home/anna/Проекты/%1").arg(which);
    {
        UserCacheSettings settings;
        switch (which) {
        case 0:
            settings.setLastDealer(text);
            break;
        case 1:
            settings.setLastUser(text);
            break;
        case 2:
            settings.setLastProject(text);
            break;
        case 3:
            settings.setLastTheme(text);
            break;
        case 4:
            settings.setLastOpenDialogTheme(text);
            break;
        case 5:
            settings.setLastUserSelectProjectDir(text);
            break;
        case 6:
            settings.setLastUserSelectBuildDir(text);
            break;
        case 7:
            settings.setLastUserSelectExportDir(text);
            break;
        case 8:
            settings.setLastUserSelectCommonDir(text);
            break;
        case 9:
            settings.setLastUserSelectThemeImagesDialogDir(text);
            break;
        case 10:
            settings.setLastPreviewResolutions(text);
            break;
        }
    }
    // A second object reads what the first one wrote. The raw value() check pins the spelling of
    // the key, because a setter and getter sharing a wrong key would still agree with each other.
    UserCacheSettings settings;
    QCOMPARE(settings.value(QStringLiteral("USERCACHE"), key).toString(), text);
    const QString read[] = {settings.lastDealer(),
                            settings.lastUser(),
                            settings.lastProject(),
                            settings.lastTheme(),
                            settings.lastOpenDialogTheme(),
                            settings.lastUserSelectProjectDir(),
                            settings.lastUserSelectBuildDir(),
                            settings.lastUserSelectExportDir(),
                            settings.lastUserSelectCommonDir(),
                            settings.lastUserSelectThemeImagesDialogDir(),
                            settings.lastPreviewResolutions()};
    QCOMPARE(read[which], text);
}

void TestDbSettings::favouritesCount()
{
    {
        UserCacheSettings settings;
        // setLastUser stores the last name and also raises that name's count in the users map.
        // Three calls give anna 3 and one gives boris 1, so boris is the last user while anna
        // still leads the list.
        for (int i = 0; i < 3; ++i)
            settings.setLastUser(QStringLiteral("anna"));
        settings.setLastUser(QStringLiteral("boris"));
        settings.setLastDealer(QStringLiteral("1001"));
        settings.setLastDealer(QStringLiteral("1001"));
    }
    UserCacheSettings settings;
    const QVariantMap users = settings.value(QStringLiteral("USERCACHE"), QStringLiteral("users")).toMap();
    QCOMPARE(users.value(QStringLiteral("anna")).toInt(), 3);
    QCOMPARE(users.value(QStringLiteral("boris")).toInt(), 1);
    QCOMPARE(settings.lastUser(), QStringLiteral("boris"));
    QCOMPARE(settings.users(), (QStringList{"anna", "boris"}));
    QCOMPARE(settings.dealers(), QStringList{"1001"});
    QCOMPARE(settings.lastDealer(), QStringLiteral("1001"));
}

void TestDbSettings::favouritesOrder_data()
{
    QTest::addColumn<QVariantMap>("counts");
    QTest::addColumn<QStringList>("expected");

    // Names are ordered by count, highest first, and alphabetically within equal counts. The fifth
    // highest count is 2, so f with 1 drops out. In the next row the fifth highest count is 1,
    // which all seven names reach, so the list grows beyond five.
    QTest::newRow("five highest entries")
        << QVariantMap{{"a", 5}, {"b", 5}, {"c", 3}, {"d", 2}, {"e", 2}, {"f", 1}}
        << QStringList{"a", "b", "c", "d", "e"};
    QVariantMap seven;
    for (const char* name : {"g", "b", "f", "a", "e", "c", "d"})
        seven.insert(QString::fromLatin1(name), 1);
    QTest::newRow("seven used once") << seven << QStringList{"a", "b", "c", "d", "e", "f", "g"};
    // The text x converts to the number 0, so b is dropped together with the real zero of a, and c
    // with 2 is left.
    QTest::newRow("zero counts left out") << QVariantMap{{"a", 0}, {"b", "x"}, {"c", 2}} << QStringList{"c"};
    QTest::newRow("most used first") << QVariantMap{{"a", 1}, {"z", 9}} << QStringList{"z", "a"};
}

void TestDbSettings::favouritesOrder()
{
    QFETCH(QVariantMap, counts);
    QFETCH(QStringList, expected);
    store(QStringLiteral("users"), counts);
    QCOMPARE(UserCacheSettings().getFavoritesValues(UserCacheSettings::Users), expected);
}

// A stored favourites value that is not a map reads as an empty map; counting starts
// afresh from it.
void TestDbSettings::favouritesNotAMap()
{
    store(QStringLiteral("dealers"), QStringLiteral("1001"));
    UserCacheSettings settings;
    QVERIFY(settings.dealers().isEmpty());
    // The first call turns the stored text into a map with 2002 at 1 and the second raises it to
    // 2. The old text 1001 is not carried over as a name.
    settings.setLastDealer(QStringLiteral("2002"));
    settings.setLastDealer(QStringLiteral("2002"));
    const QVariantMap dealers
        = settings.value(QStringLiteral("USERCACHE"), QStringLiteral("dealers")).toMap();
    QCOMPARE(dealers.keys(), QStringList{"2002"});
    QCOMPARE(dealers.value(QStringLiteral("2002")).toInt(), 2);
    QCOMPARE(settings.dealers(), QStringList{"2002"});
    QCOMPARE(settings.lastDealer(), QStringLiteral("2002"));
}

void TestDbSettings::previewResolutions()
{
    {
        UserCacheSettings settings;
        settings.setLastPreviewResolutions(QStringLiteral("800x600"));
        settings.setLastPreviewResolutions(QStringLiteral("800x600"));
        settings.setLastPreviewResolutions(QStringLiteral("1280x1024"));
    }
    UserCacheSettings settings;
    QCOMPARE(settings.previewResolutions(), (QStringList{"800x600", "1280x1024"}));
    QCOMPARE(settings.lastPreviewResolutions(), QStringLiteral("1280x1024"));
    // The resolutions are kept as one text with @@ between the entries. Planting that text
    // directly pins the separator, which the setter and getter could otherwise change together
    // unnoticed.
    store(QStringLiteral("previewResolutions"), QStringLiteral("1024x768@@800x600"));
    QCOMPARE(UserCacheSettings().previewResolutions(), (QStringList{"1024x768", "800x600"}));
}

void TestDbSettings::sceneSize_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSize>("size");

    // The text is split at a small x and has to give two parts, otherwise the default is used:
    // 1280X1024 gives one part and 1x2x3 gives three. A part that is no number counts as 0 without
    // a fallback, so ax5 becomes 0 by 5.
    QTest::newRow("stored size") << "1280x1024" << QSize(1280, 1024);
    QTest::newRow("capital X") << "1280X1024" << QSize(1024, 768);
    QTest::newRow("nothing after x") << "1280x" << QSize(1280, 0);
    QTest::newRow("two x") << "1x2x3" << QSize(1024, 768);
    QTest::newRow("not a number") << "ax5" << QSize(0, 5);
}

void TestDbSettings::sceneSize()
{
    QFETCH(QString, stored);
    QFETCH(QSize, size);
    store(QStringLiteral("lastWidgetEditorSceneSize"), stored);
    QCOMPARE(UserCacheSettings().lastWidgetEditorSceneSize(), size);
    UserCacheSettings().setLastWidgetEditorSceneSize(640, 480);
    QCOMPARE(UserCacheSettings()
                 .value(QStringLiteral("USERCACHE"), QStringLiteral("lastWidgetEditorSceneSize"))
                 .toString(),
             QStringLiteral("640x480"));
}

void TestDbSettings::rotationAndGrid()
{
    UserCacheSettings settings;
    settings.setLastPreviewRotation(true);
    QCOMPARE(settings.value(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewRotation")).toInt(), 1);
    QVERIFY(settings.lastPreviewRotation());
    // Just the value 1 means rotated. A stored 2 is not zero and would be true in a plain
    // conversion to bool, yet it reads as false.
    store(QStringLiteral("lastPreviewRotation"), 2);
    QVERIFY(!UserCacheSettings().lastPreviewRotation());
    settings.setExtendedProfileEditorGridSize(QSize(7, 3));
    QCOMPARE(UserCacheSettings().extendedProfileEditorGridSize(), QSize(7, 3));
}

QTEST_GUILESS_MAIN(TestDbSettings)
#include "tst_dbsettings.moc"
