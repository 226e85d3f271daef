// The project file of a form project, its standard screens and the payment plug-ins'
// screens, on real folders, in both builds of the common library.

#include "contexttranslator.h"
#include "formproject.h"
#include "messagecapture.h"
#include "programversion.h"
#include "recordingscratcheditor.h"
#include "sessionmanager.h"
#include "standardformfiles.h"
#include "testfiles.h"
#include "testpaymentplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <sys/stat.h>

PELMARK_USE_NAMESPACE

namespace {

#ifdef TERMINAL_PLUGIN_BUILD
constexpr bool kPluginBuild = true;
#else
constexpr bool kPluginBuild = false;
#endif

const QStringList& fixedForms()
{
    return StandardFormFiles::inPackageOrder();
}

// The folder path as the project stores it.
QString clean(const QString& path)
{
    return QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

void writeStandardForms(const QString& folder)
{
    for (const QString& name : fixedForms())
        TestFiles::writeFile(folder + QLatin1Char('/') + name, "{}");
}

QJsonObject readJson(const QString& path)
{
    return QJsonDocument::fromJson(TestFiles::readFile(path)).object();
}

void writeJson(const QString& path, const QJsonObject& object)
{
    TestFiles::writeFile(path, QJsonDocument(object).toJson());
}

QString numbered(const QMap<int, QString>& map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
    return parts.join(QLatin1Char(';'));
}

// One field of the project in a comparable text.
QString describe(const FormProject& project, const QString& field)
{
    if (field == QLatin1String("quickSearch"))
        return numbered(project.providerQuickSearchScreens);
    if (field == QLatin1String("popups"))
        return numbered(project.popupScreens);
    if (field == QLatin1String("locales"))
        return project.activeTranslationLocales().join(QLatin1Char('|'))
            + QStringLiteral(" (%1)").arg(project.activeTranslationLocales().size());
    if (field == QLatin1String("lastLocale"))
        return project.currentLocale();
    if (field == QLatin1String("groups")) {
        QStringList ids;
        for (const qint64 id : project.customGroupScreens())
            ids.append(QString::number(id));
        return ids.join(QLatin1Char(','));
    }
    if (field == QLatin1String("subprofiles"))
        return project.customSubprofileScreens().join(QLatin1Char(','));
    if (field == QLatin1String("customForms")) {
        QStringList providers;
        for (auto p = project.customProviderForms.cbegin(); p != project.customProviderForms.cend(); ++p) {
            QStringList screens;
            for (auto s = p.value().cbegin(); s != p.value().cend(); ++s)
                screens.append(QStringLiteral("%1=%2").arg(s.key()).arg(s.value()));
            providers.append(QStringLiteral("%1:%2").arg(p.key()).arg(screens.join(QLatin1Char(','))));
        }
        return providers.join(QLatin1Char(';'));
    }
    if (field == QLatin1String("deadScreen"))
        return project.customDeadScreen();
    if (field == QLatin1String("serverRefs")) {
        const QVariantMap refs = project.toVariantMap().value(QStringLiteral("serverFileReferences")).toMap();
        QStringList parts;
        for (auto it = refs.cbegin(); it != refs.cend(); ++it)
            parts.append(QStringLiteral("%1=%2").arg(it.key(), it.value().toString()));
        return parts.join(QLatin1Char(';'));
    }
    if (field == QLatin1String("realId"))
        return QString::number(project.bindedFormProfileRealId());
    if (field == QLatin1String("root"))
        return project.hasCustomRootScreen() ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("unknown field");
}

// A project folder with the recording hooks installed: the standard forms unless told
// otherwise, and the project file "p.pmfpro" with the JSON (none for a null text).
class ProjectFolder
{
public:
    explicit ProjectFolder(const QByteArray& json = QByteArray(R"({"providerQuickSearch": {"1": "q"}})"),
                           bool standardForms = true)
        : installed(&hooks)
        , path(dir.filePath(QStringLiteral("p.pmfpro")))
    {
        if (standardForms)
            writeStandardForms(dir.path());
        if (!json.isNull())
            TestFiles::writeFile(path, json);
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RecordingHooks hooks;
    RecordingHooks::Installer installed;
    SessionManager session;
    QString path;
};

QStringList pluginFormsOf(const FormProject& project)
{
    QStringList out;
    for (const ProviderPluginForms& group : project.providerPluginForms.items()) {
        for (const ProviderPluginForm& form : group.forms())
            out.append(QStringLiteral("%1 %2: %3 (%4)")
                           .arg(group.id())
                           .arg(group.title(), form.fileName(), form.description()));
    }
    return out;
}

// One save of a project: its project file and the screen files it names.
struct Save
{
    QByteArray projectFile;
    QStringList screens;
};

// Two saves of one project: the second adds a custom provider screen, a popup and a
// sub-profile screen and removes the custom group screen of the first.
Save saveOf(int number)
{
    if (number == 1) {
        return {R"({"customForms": {"5": {"1": "provider5_1.pmf", "2": "provider5_2.pmf"}},
                    "providerQuickSearch": {"1": "q"}, "popupList": {"1": "one"},
                    "settings": {"customGroupScreens": [12], "customSubprofileScreens": ["a1"]}})",
                {"provider_forms/provider5_1.pmf", "provider_forms/provider5_2.pmf",
                 "providerQuickSearch/providerQuickSearch_1.pmf", "popupWidgets/popupWidget_1.pmf",
                 "provider_group_12_screen.pmf", "provider_customgroup_a1_screen.pmf"}};
    }
    return {
        R"({"customForms": {"5": {"1": "provider5_1.pmf", "2": "provider5_2.pmf", "3": "provider5_3.pmf"}},
                "providerQuickSearch": {"1": "q"}, "popupList": {"1": "one", "2": "two"},
                "settings": {"customGroupScreens": [], "customSubprofileScreens": ["a1", "b2"]}})",
        {"provider_forms/provider5_1.pmf", "provider_forms/provider5_2.pmf", "provider_forms/provider5_3.pmf",
         "providerQuickSearch/providerQuickSearch_1.pmf", "popupWidgets/popupWidget_1.pmf",
         "popupWidgets/popupWidget_2.pmf", "provider_customgroup_a1_screen.pmf",
         "provider_customgroup_b2_screen.pmf"}};
}

}  // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    void standardScreens();
    void standardScreenTitlesFollowTranslators();
    void newProjectFile();
    void writtenFileForm();
    void roundTrip();
    void largeIdsRoundTrip_data();
    void largeIdsRoundTrip();
    void readConversions_data();
    void readConversions();
    void readingAgainReplacesContainers();
    void refusedNames_data();
    void refusedNames();
    void loadWithoutFile_data();
    void loadWithoutFile();
    void loadBuildsMissingStandardScreens_data();
    void loadBuildsMissingStandardScreens();
    void loadWithoutEditor();
    void loadCreatesFirstQuickSearch();
    void loadKeepsFileWithQuickSearch();
    void brokenProjectFile_data();
    void brokenProjectFile();
    void textAfterNulIsIgnored();
    void saveFailure();
    void pluginScreens();
    void pluginScreenRefused_data();
    void pluginScreenRefused();
    void pluginScreenNotWritten();
    void filesOfTwoSaves_data();
    void filesOfTwoSaves();
};

void TestProjectFiles::standardScreens()
{
    SessionManager session;
    FormProject project(&session);
    const QList<StandardScreen> screens = project.standardScreens();
    const QStringList expected{
        QStringLiteral("providers_form.pmf|Providers screen|providersView|"),
        QStringLiteral("providers_search_form.pmf|Providers search screen|providersSearchView|"),
        QStringLiteral("provider_parameters_form.pmf|Provider input screen|providerParametersView|"),
        QStringLiteral("payment_detail_form.pmf|Payment detail view|paymentDetailView|"),
        QStringLiteral("payment_form.pmf|Payment screen|paymentView|"),
        QStringLiteral("payment_paybox_form.pmf|Payment paybox screen|paymentPayboxView|"),
        QStringLiteral("changeProvider.pmf|Check defcode screen|changeProviderView|"),
        QStringLiteral("checksView.pmf|Check preview screen|checksView|"),
        QStringLiteral("message_form.pmf|Message screen|messagesView|"),
        QStringLiteral("payPackView.pmf|Paybox screen|payPackView|"),
        QStringLiteral("payPackItemView.pmf|Paybox item screen|payPackItemView|payPackView"),
        QStringLiteral("inputSummView.pmf|Input summ screen|inputSummView|"),
        QStringLiteral("onlineCheckView.pmf|Online check screen|onlineCheckView|"),
        QStringLiteral("paySearchView.pmf|Pay search screen|paySearchView|"),
        QStringLiteral("terminalInformationView.pmf|Information screen|terminalInformationView|"),
        QStringLiteral("comissionInfoView.pmf|Comission info screen|comissionInfoView|"),
        QStringLiteral("popups_form.pmf|Popups virtual screen|popupsView|"),
    };
    QStringList actual;
    for (const StandardScreen& screen : screens) {
        actual.append(
            QStringList{screen.fileName(), screen.title(), screen.viewName(), screen.parentViewName()}.join(
                QLatin1Char('|')));
    }
    QCOMPARE(actual, expected);

    // The custom dead screen is the 18th, under its recorded name.
    project.fromVariantMap(
        {{QStringLiteral("mainforms"),
          QVariantMap{{QStringLiteral("customDeadScreen"), QStringLiteral("customDeadScreen.pmf")}}}});
    const QList<StandardScreen> withDead = project.standardScreens();
    QCOMPARE(withDead.size(), 18);
    QCOMPARE(withDead.last().fileName(), QStringLiteral("customDeadScreen.pmf"));
    QCOMPARE(withDead.last().viewName(), QStringLiteral("customDeadScreenView"));
    QCOMPARE(withDead.last().title(), QStringLiteral("Custom dead screen"));
}

void TestProjectFiles::standardScreenTitlesFollowTranslators()
{
    SessionManager session;
    FormProject project(&session);
    {
        ContextTranslator translator("FormProject");
        QCoreApplication::installTranslator(&translator);
        const QList<StandardScreen> screens = project.standardScreens();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(screens.first().title(), QStringLiteral("<Providers screen>"));
        QCOMPARE(screens.last().title(), QStringLiteral("<Popups virtual screen>"));
    }
    QCOMPARE(project.standardScreens().first().title(), QStringLiteral("Providers screen"));
}

void TestProjectFiles::newProjectFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    const QString path = dir.filePath(QStringLiteral("new.pmfpro"));
    QVERIFY(project.save(path));
    QVERIFY(project.errorString().isEmpty());

    const QJsonObject file = readJson(path);
    QStringList expectedKeys{QStringLiteral("customDkb"),
                             QStringLiteral("customFkb"),
                             QStringLiteral("customForms"),
                             QStringLiteral("mainforms"),
                             QStringLiteral("popupList"),
                             QStringLiteral("providerQuickSearch"),
                             QStringLiteral("serverFileReferences"),
                             QStringLiteral("settings")};
    if (!kPluginBuild)
        expectedKeys.insert(3, QStringLiteral("designerVersion"));
    QCOMPARE(file.keys(), expectedKeys);
    for (const char* key : {"customForms", "providerQuickSearch", "popupList", "customDkb", "customFkb",
                            "serverFileReferences"}) {
        QVERIFY2(file.value(QLatin1String(key)).isObject(), key);
        QVERIFY2(file.value(QLatin1String(key)).toObject().isEmpty(), key);
    }
    if (!kPluginBuild) {
        QCOMPARE(file.value(QStringLiteral("designerVersion")).toString(), QStringLiteral("4.1.95"));
        QCOMPARE(file.value(QStringLiteral("designerVersion")).toString(), programVersion);
    }

    const QJsonObject mainForms = file.value(QStringLiteral("mainforms")).toObject();
    const QJsonObject expectedMain{
        {QStringLiteral("providers"), QStringLiteral("providers_form.pmf")},
        {QStringLiteral("provider_parameters"), QStringLiteral("provider_parameters_form.pmf")},
        {QStringLiteral("payment"), QStringLiteral("payment_form.pmf")},
        {QStringLiteral("message"), QStringLiteral("message_form.pmf")},
        {QStringLiteral("change_provider"), QStringLiteral("changeProvider.pmf")},
        {QStringLiteral("checks"), QStringLiteral("checksView.pmf")},
        {QStringLiteral("payPack"), QStringLiteral("payPackView.pmf")},
        {QStringLiteral("payPackItem"), QStringLiteral("payPackItemView.pmf")},
        {QStringLiteral("inputSumm"), QStringLiteral("inputSummView.pmf")},
        {QStringLiteral("customDeadScreen"), QString()},
    };
    QCOMPARE(mainForms, expectedMain);

    const QJsonObject settings = file.value(QStringLiteral("settings")).toObject();
    QCOMPARE(settings.value(QStringLiteral("activeTranslationLocales")).toString(),
             QStringLiteral("ru_RU@@@en_US"));
    QCOMPARE(settings.value(QStringLiteral("lastLocale")).toString(), QLocale().name());
    QCOMPARE(settings.value(QStringLiteral("bindedFormProfileId")).toString(), QString());
    QCOMPARE(settings.value(QStringLiteral("bindedFormProfileRealId")).toInt(-1), 0);
    QVERIFY(settings.value(QStringLiteral("customRootScreen")).isBool());
    QVERIFY(!settings.value(QStringLiteral("customRootScreen")).toBool());
    QVERIFY(settings.value(QStringLiteral("customGroupScreens")).isArray());
    QVERIFY(settings.value(QStringLiteral("customGroupScreens")).toArray().isEmpty());
    QVERIFY(settings.value(QStringLiteral("customSubprofileScreens")).isArray());
    QVERIFY(settings.value(QStringLiteral("customSubprofileScreens")).toArray().isEmpty());
}

void TestProjectFiles::writtenFileForm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    project.addServerFileReference(QStringLiteral("zeta.png"));
    project.addServerFileReference(QStringLiteral("alpha.png"));
    const QString path = dir.filePath(QStringLiteral("p.pmfpro"));
    const mode_t savedMask = umask(0);
    const bool saved = project.save(path);
    umask(savedMask);
    QVERIFY(saved);

    const QByteArray bytes = TestFiles::readFile(path);
    QVERIFY(bytes.startsWith("{\n    \""));  // indented, no byte-order mark
    // Members in ascending order of name.
    QVERIFY(bytes.indexOf("\"customDkb\"") < bytes.indexOf("\"mainforms\""));
    QVERIFY(bytes.indexOf("\"alpha.png\"") < bytes.indexOf("\"zeta.png\""));
    QVERIFY(!(QFile::permissions(path) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    // Nothing but the file itself is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.pmfpro")});
}

void TestProjectFiles::roundTrip()
{
    ProjectFolder folder(QByteArray(), true);
    FormProject project(&folder.session);
    project.fromVariantMap(QJsonDocument::fromJson(R"({
        "customForms": {"5": {"2": "provider5_2.pmf", "1": "provider5_1.pmf"},
                        "5000000000": {"1": "provider5000000000_1.pmf"}},
        "providerQuickSearch": {"3": "Search three"},
        "popupList": {"4": "Popup", "1": "Первый"},
        "customDkb": {"2": "Digits"},
        "customFkb": {"12": "Letters"},
        "mainforms": {"customDeadScreen": "customDeadScreen.pmf"},
        "settings": {"customGroupScreens": [12, 4000000000], "customSubprofileScreens": ["a1b2", "c3"]}})")
                               .object()
                               .toVariantMap());
    project.addServerFileReference(QStringLiteral("logo.png"));
    project.addServerFileReference(QStringLiteral("logo.png"));
    project.setCurrentLocale(QStringLiteral("en_US"));
    project.setActiveTranslationLocales({QStringLiteral("ru_RU"), QStringLiteral("kk_KZ")});
    project.setBindedFormProfileId(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    project.setBindedFormProfileRealId(7000000001LL);
    project.setHasCustomRootScreen(true);
    QVERIFY(project.save(folder.path));
    const QByteArray written = TestFiles::readFile(folder.path);

    FormProject reread(&folder.session);
    QVERIFY(reread.load(folder.path));
    QVERIFY2(reread.errorString().isEmpty(), qPrintable(reread.errorString()));
    // A project with a quick search screen is not written by loading; no form was built.
    QCOMPARE(TestFiles::readFile(folder.path), written);
    QVERIFY(folder.hooks.calls.isEmpty());

    QCOMPARE(reread.customForms(5),
             (QStringList{QStringLiteral("provider5_1.pmf"), QStringLiteral("provider5_2.pmf")}));
    QCOMPARE(reread.customForms(5000000000LL), QStringList{QStringLiteral("provider5000000000_1.pmf")});
    QCOMPARE(describe(reread, QStringLiteral("quickSearch")), QStringLiteral("3=Search three"));
    QCOMPARE(describe(reread, QStringLiteral("popups")), QStringLiteral("1=Первый;4=Popup"));
    QCOMPARE(reread.customDkbScreens.value(2), QStringLiteral("Digits"));
    QCOMPARE(reread.customFkbScreens.value(12), QStringLiteral("Letters"));
    QCOMPARE(describe(reread, QStringLiteral("serverRefs")), QStringLiteral("logo.png=2"));
    QCOMPARE(reread.currentLocale(), QStringLiteral("en_US"));
    QCOMPARE(reread.activeTranslationLocales(),
             (QStringList{QStringLiteral("ru_RU"), QStringLiteral("kk_KZ")}));
    QCOMPARE(reread.bindedFormProfileId(), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    QCOMPARE(reread.bindedFormProfileRealId(), 7000000001LL);
    QVERIFY(reread.hasCustomRootScreen());
    QCOMPARE(describe(reread, QStringLiteral("groups")), QStringLiteral("12,4000000000"));
    QCOMPARE(describe(reread, QStringLiteral("subprofiles")), QStringLiteral("a1b2,c3"));
    QCOMPARE(reread.customDeadScreen(), QStringLiteral("customDeadScreen.pmf"));
    QCOMPARE(reread.toVariantMap(), project.toVariantMap());
}

void TestProjectFiles::largeIdsRoundTrip_data()
{
    QTest::addColumn<qint64>("id");
    QTest::newRow("2^53 + 1") << qint64(9007199254740993LL);
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
    QTest::newRow("-(2^53 + 1)") << qint64(-9007199254740993LL);
}

void TestProjectFiles::largeIdsRoundTrip()
{
    QFETCH(qint64, id);
    // The bound profile and the custom group screens name server objects: a digit lost
    // on the way binds the project to another profile or names another screen file.
    ProjectFolder folder;
    FormProject project(&folder.session);
    QVERIFY(project.load(folder.path));
    project.fromVariantMap(QVariantMap{
        {QStringLiteral("settings"),
         QVariantMap{{QStringLiteral("customGroupScreens"), QVariantList{QVariant::fromValue(id), 12}}}}});
    project.setBindedFormProfileRealId(id);
    QVERIFY(project.save(folder.path));
    QVERIFY(TestFiles::readFile(folder.path).contains(QByteArray::number(id)));

    FormProject reread(&folder.session);
    QVERIFY(reread.load(folder.path));
    QCOMPARE(reread.bindedFormProfileRealId(), id);
    QCOMPARE(reread.customGroupScreens(), (QList<qint64>{id, 12}));
}

void TestProjectFiles::readConversions_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty locales give one empty locale")
        << QByteArray(R"({"settings": {"activeTranslationLocales": ""}})") << "locales"
        << " (1)";
    QTest::newRow("empty parts of locales stay")
        << QByteArray(R"({"settings": {"activeTranslationLocales": "a@@@@@@b"}})") << "locales"
        << "a||b (3)";
    QTest::newRow("last locale") << QByteArray(R"({"settings": {"lastLocale": "kk_KZ"}})") << "lastLocale"
                                 << "kk_KZ";
    QTest::newRow("name that is no number reads as 0")
        << QByteArray(R"({"providerQuickSearch": {"abc": "x", "1": "one"}})") << "quickSearch"
        << "0=x;1=one";
    QTest::newRow("last of two non-numbers wins")
        << QByteArray(R"({"providerQuickSearch": {"x": "a", "y": "b"}})") << "quickSearch"
        << "0=b";
    QTest::newRow("number above 32 bits reads as 0")
        << QByteArray(R"({"popupList": {"5000000000": "big"}})") << "popups"
        << "0=big";
    QTest::newRow("number value reads as its text")
        << QByteArray(R"({"providerQuickSearch": {"1": 5}})") << "quickSearch"
        << "1=5";
    QTest::newRow("object value reads as empty text")
        << QByteArray(R"({"providerQuickSearch": {"1": {"a": 1}}})") << "quickSearch"
        << "1=";
    QTest::newRow("custom forms of a 64-bit provider in number order") << QByteArray(
        R"({"customForms": {"5000000000": {"2": "provider5000000000_2.pmf", "1": "provider5000000000_1.pmf"}}})")
                                                                       << "customForms"
                                                                       << "5000000000:1=provider5000000000_1."
                                                                          "pmf,2=provider5000000000_2.pmf";
    QTest::newRow("group ids of any number form")
        << QByteArray(R"({"settings": {"customGroupScreens": [5, 7.0, "9", 4000000000]}})") << "groups"
        << "5,7,9,4000000000";
    QTest::newRow("real id above 32 bits")
        << QByteArray(R"({"settings": {"bindedFormProfileRealId": 5000000000}})") << "realId"
        << "5000000000";
    QTest::newRow("server file counts")
        << QByteArray(R"({"serverFileReferences": {"a.png": 2, "b.gif": 1}})") << "serverRefs"
        << "a.png=2;b.gif=1";
    QTest::newRow("dead screen") << QByteArray(
        R"({"mainforms": {"customDeadScreen": "customDeadScreen.pmf"}})")
                                 << "deadScreen"
                                 << "customDeadScreen.pmf";
    QTest::newRow("root flag") << QByteArray(R"({"settings": {"customRootScreen": true}})") << "root"
                               << "true";
    QTest::newRow("unknown members are ignored")
        << QByteArray(R"({"other": 1, "settings": {"other": 2, "lastLocale": "de_DE"}})") << "lastLocale"
        << "de_DE";
}

void TestProjectFiles::readConversions()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    SessionManager session;
    FormProject project(&session);
    project.fromVariantMap(QJsonDocument::fromJson(json).object().toVariantMap());
    QCOMPARE(describe(project, field), expected);
}

void TestProjectFiles::readingAgainReplacesContainers()
{
    ProjectFolder folder(
        R"({"providerQuickSearch": {"1": "q"}, "customForms": {"5": {"1": "provider5_1.pmf"}},
        "settings": {"customSubprofileScreens": ["s1"], "customGroupScreens": [3]}})");
    FormProject project(&folder.session);
    project.setCurrentLocale(QStringLiteral("en_US"));
    project.setBindedFormProfileId(QStringLiteral("kept"));
    const QString first = folder.path;
    QVERIFY(project.load(first));
    QVERIFY(project.load(first));
    QCOMPARE(project.customSubprofileScreens(), QStringList{QStringLiteral("s1")});
    QCOMPARE(describe(project, QStringLiteral("groups")), QStringLiteral("3"));

    const QString second = folder.file(QStringLiteral("second.pmfpro"));
    writeJson(second, QJsonDocument::fromJson(R"({"providerQuickSearch": {"2": "other"}})").object());
    QVERIFY(project.load(second));
    QVERIFY(project.customProviderForms.isEmpty());
    QVERIFY(project.customSubprofileScreens().isEmpty());
    QVERIFY(project.customGroupScreens().isEmpty());
    QCOMPARE(describe(project, QStringLiteral("quickSearch")), QStringLiteral("2=other"));
    // Values whose members the file lacks keep what the project had.
    QCOMPARE(project.currentLocale(), QStringLiteral("en_US"));
    QCOMPARE(project.bindedFormProfileId(), QStringLiteral("kept"));
    QCOMPARE(project.fileName(), second);
}

void TestProjectFiles::refusedNames_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("provider screen leaving its folder")
        << QByteArray(R"({"customForms": {"5": {"1": "../../outside.pmf", "2": "provider5_2.pmf"}}})")
        << "customForms"
        << "5:2=provider5_2.pmf";
    QTest::newRow("provider screen with a folder")
        << QByteArray(R"({"customForms": {"5": {"1": "sub/provider5_1.pmf"}}})") << "customForms"
        << "5:";
    QTest::newRow("provider screen behind its name")
        << QByteArray(R"({"customForms": {"5": {"1": "provider5_1.pmf/../../x.pmf"}}})") << "customForms"
        << "5:";
    QTest::newRow("absolute provider screen")
        << QByteArray(R"({"customForms": {"5": {"1": "/etc/passwd"}}})") << "customForms"
        << "5:";
    QTest::newRow("provider screen of another shape")
        << QByteArray(R"({"customForms": {"5": {"1": "payment_form.pmf"}}})") << "customForms"
        << "5:";
    QTest::newRow("dead screen leaving the folder")
        << QByteArray(R"({"mainforms": {"customDeadScreen": "../customDeadScreen.pmf"}})") << "deadScreen"
        << "";
    QTest::newRow("dead screen naming another form")
        << QByteArray(R"({"mainforms": {"customDeadScreen": "payment_form.pmf"}})") << "deadScreen"
        << "";
    QTest::newRow("sub-profile id leaving the folder")
        << QByteArray(R"({"settings": {"customSubprofileScreens": ["../../x", "ok-1"]}})") << "subprofiles"
        << "ok-1";
    QTest::newRow("sub-profile id with a separator")
        << QByteArray(R"({"settings": {"customSubprofileScreens": ["a/b", "a\\b"]}})") << "subprofiles"
        << "";
    QTest::newRow("sub-profile id with a space or nothing")
        << QByteArray(R"({"settings": {"customSubprofileScreens": ["a b", ""]}})") << "subprofiles"
        << "";
}

void TestProjectFiles::refusedNames()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    SessionManager session;
    FormProject project(&session);
    MessageCapture messages;
    project.fromVariantMap(QJsonDocument::fromJson(json).object().toVariantMap());
    QCOMPARE(describe(project, field), expected);
    QVERIFY(!messages.warnings().isEmpty());
    for (const QString& warning : messages.warnings())
        QVERIFY2(warning.startsWith(QLatin1String("Refused")), qPrintable(warning));
}

void TestProjectFiles::loadWithoutFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing/p.pmfpro";
    QTest::newRow("folder at the path") << "folder.pmfpro";
}

void TestProjectFiles::loadWithoutFile()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pmfpro")));
    RecordingHooks hooks;
    RecordingHooks::Installer installed(&hooks);
    SessionManager session;
    FormProject project(&session);
    const QString path = dir.filePath(name);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No project file:")));
    QVERIFY(!project.load(path));
    QVERIFY(project.errorString().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(project.fileName(), path);
    // The folders are set and made all the same; no form is built.
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath() + QStringLiteral("/gif")).isDir());
    QVERIFY(hooks.calls.isEmpty());

    FormProject empty(&session);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No project file:")));
    QVERIFY(!empty.load(QString()));
    QVERIFY(!empty.errorString().isEmpty());
}

void TestProjectFiles::loadBuildsMissingStandardScreens_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("built");

    const QStringList rebuilt{
        QStringLiteral("popups_form.pmf"),       QStringLiteral("terminalInformationView.pmf"),
        QStringLiteral("paySearchView.pmf"),     QStringLiteral("payment_paybox_form.pmf"),
        QStringLiteral("comissionInfoView.pmf"), QStringLiteral("payment_detail_form.pmf"),
        QStringLiteral("payPackView.pmf"),       QStringLiteral("payPackItemView.pmf")};
    QTest::newRow("empty folder") << QStringList() << rebuilt;
    QStringList allButOne = fixedForms();
    allButOne.removeAll(QStringLiteral("payPackItemView.pmf"));
    QTest::newRow("one missing") << allButOne << QStringList{QStringLiteral("payPackItemView.pmf")};
    QTest::newRow("all present") << fixedForms() << QStringList();
}

void TestProjectFiles::loadBuildsMissingStandardScreens()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, built);
    ProjectFolder folder(R"({"providerQuickSearch": {"1": "q"}})", false);
    const QTemporaryDir& dir = folder.dir;
    RecordingHooks& hooks = folder.hooks;
    for (const QString& name : present)
        TestFiles::writeFile(dir.filePath(name), "{\"kept\": true}");
    hooks.sceneSize = QSize(1280, 1024);
    FormProject project(&folder.session);
    QVERIFY(project.load(folder.path));

    if (kPluginBuild) {
        // The plug-in build builds nothing while loading.
        QVERIFY(hooks.calls.isEmpty());
        for (const QString& name : fixedForms())
            QCOMPARE(QFileInfo::exists(dir.filePath(name)), present.contains(name));
        return;
    }
    const QMap<QString, QString> builders{
        {QStringLiteral("popups_form.pmf"), QStringLiteral("createPopupsView")},
        {QStringLiteral("terminalInformationView.pmf"), QStringLiteral("createTerminalInformationView")},
        {QStringLiteral("paySearchView.pmf"), QStringLiteral("createPaySearchView")},
        {QStringLiteral("payment_paybox_form.pmf"), QStringLiteral("createPaymentPayboxView")},
        {QStringLiteral("comissionInfoView.pmf"), QStringLiteral("createComissionInfoView")},
        {QStringLiteral("payment_detail_form.pmf"), QStringLiteral("createPaymentDetailView")},
        {QStringLiteral("payPackView.pmf"), QStringLiteral("createPayPackView")},
        {QStringLiteral("payPackItemView.pmf"), QStringLiteral("createPayPackItemView")},
    };
    QStringList expected;
    for (const QString& name : built) {
        expected
            << QStringLiteral("new %1 50x50 1280x1024").arg(name)
            << QStringLiteral("%1: %2()").arg(name, builders.value(name))
            << QStringLiteral("%1: saveToFile(%2)").arg(name, clean(dir.path()) + QLatin1Char('/') + name)
            << QStringLiteral("%1: destroyed").arg(name);
    }
    QCOMPARE(hooks.calls, expected);
    for (const QString& name : present)
        QCOMPARE(TestFiles::readFile(dir.filePath(name)), QByteArray("{\"kept\": true}"));
    for (const QString& name : built)
        QVERIFY(readJson(dir.filePath(name)).contains(QStringLiteral("viewId")));
}

void TestProjectFiles::loadWithoutEditor()
{
    ProjectFolder folder("{}", false);
    const QTemporaryDir& dir = folder.dir;
    const QString& path = folder.path;
    RecordingHooks& hooks = folder.hooks;
    // A folder in the place of a form counts as the form and is left alone.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("popups_form.pmf")));
    const QByteArray before = TestFiles::readFile(path);
    hooks.editorAvailable = false;
    FormProject project(&folder.session);
    MessageCapture messages;
    QVERIFY(project.load(path));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("popups_form.pmf"))).isDir());
    // Without an editor nothing is built, the quick search screen is not made and the
    // project file is not written.
    QVERIFY(project.providerQuickSearchScreens.isEmpty());
    QCOMPARE(TestFiles::readFile(path), before);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("payPackView.pmf"))));
    if (!kPluginBuild) {
        QCOMPARE(hooks.calls.size(), 8);  // seven missing screens and the quick search screen
        QVERIFY(!project.errorString().isEmpty());
        QVERIFY(!messages.warnings().isEmpty());
    }
}

void TestProjectFiles::loadCreatesFirstQuickSearch()
{
    ProjectFolder folder(R"({"popupList": {"1": "p"}})");
    const QTemporaryDir& dir = folder.dir;
    const QString& path = folder.path;
    const QByteArray before = TestFiles::readFile(path);
    FormProject project(&folder.session);
    QVERIFY(project.load(path));

    if (kPluginBuild) {
        QVERIFY(project.providerQuickSearchScreens.isEmpty());
        QCOMPARE(TestFiles::readFile(path), before);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("providerQuickSearch"))));
        return;
    }
    const QString form = clean(dir.path()) + QStringLiteral("/providerQuickSearch/providerQuickSearch_1.pmf");
    QCOMPARE(folder.hooks.operations(),
             (QStringList{QStringLiteral("providerQuickSearch_1.pmf: createProviderQuickSearchView(1)"),
                          QStringLiteral("providerQuickSearch_1.pmf: saveToFile(%1)").arg(form)}));
    QCOMPARE(readJson(form).value(QStringLiteral("viewId")).toString(),
             QStringLiteral("providerQuickSearchView"));
    QCOMPARE(describe(project, QStringLiteral("quickSearch")),
             QStringLiteral("1=Provider quick search component"));
    const QJsonObject saved = readJson(path);
    QCOMPARE(saved.value(QStringLiteral("providerQuickSearch")).toObject(),
             (QJsonObject{{QStringLiteral("1"), QStringLiteral("Provider quick search component")}}));
    QCOMPARE(saved.value(QStringLiteral("popupList")).toObject(),
             (QJsonObject{{QStringLiteral("1"), QStringLiteral("p")}}));
}

void TestProjectFiles::loadKeepsFileWithQuickSearch()
{
    // An unusual but valid layout: loading must not rewrite it.
    const QByteArray text("{\"providerQuickSearch\":{\"4\":\"mine\"},\"extra\":[1,2]}");
    ProjectFolder folder(text);
    FormProject project(&folder.session);
    QVERIFY(project.load(folder.path));
    QCOMPARE(TestFiles::readFile(folder.path), text);
    QVERIFY(folder.hooks.calls.isEmpty());
    QCOMPARE(describe(project, QStringLiteral("quickSearch")), QStringLiteral("4=mine"));
}

void TestProjectFiles::brokenProjectFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("{\"customForms\": {");
    QTest::newRow("an array") << QByteArray("[1, 2, 3]");
    QTest::newRow("a text") << QByteArray("\"project\"");
    QTest::newRow("stray bytes") << QByteArray("\xff\xfe{}");
}

void TestProjectFiles::brokenProjectFile()
{
    QFETCH(QByteArray, content);
    ProjectFolder folder(content);
    const QString& path = folder.path;
    FormProject project(&folder.session);
    project.popupScreens.insert(1, QStringLiteral("before"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't read the project file:")));
    QVERIFY(!project.load(path));
    QVERIFY(project.errorString().contains(QDir::toNativeSeparators(path)));
    // Nothing was read, made or written.
    QCOMPARE(describe(project, QStringLiteral("popups")), QStringLiteral("1=before"));
    QVERIFY(project.providerQuickSearchScreens.isEmpty());
    QVERIFY(folder.hooks.calls.isEmpty());
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("providerQuickSearch"))));
    QCOMPARE(TestFiles::readFile(path), content);

    // Saving over the file that did not parse is refused while it lies there.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't save the project file:")));
    QVERIFY(!project.save());
    QVERIFY(!project.errorString().isEmpty());
    QCOMPARE(TestFiles::readFile(path), content);
    // Once the user replaced it, it is written again.
    QFile::remove(path);
    QVERIFY(project.save());
    QVERIFY(readJson(path).contains(QStringLiteral("popupList")));
}

void TestProjectFiles::textAfterNulIsIgnored()
{
    ProjectFolder folder(QByteArray("{\"providerQuickSearch\": {\"2\": \"q\"}}\0garbage", 44));
    FormProject project(&folder.session);
    QVERIFY(project.load(folder.path));
    QCOMPARE(describe(project, QStringLiteral("quickSearch")), QStringLiteral("2=q"));
}

void TestProjectFiles::saveFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    const QString path = dir.filePath(QStringLiteral("missing/folder/p.pmfpro"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't save the project file:")));
    QVERIFY(!project.save(path));
    QVERIFY(project.errorString().contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFileInfo::exists(path));

    FormProject unnamed(&session);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't save the project file:")));
    QVERIFY(!unnamed.save());
}

void TestProjectFiles::pluginScreens()
{
    ProjectFolder folder;
    const QTemporaryDir& dir = folder.dir;
    const QString& path = folder.path;
    const QString pluginFolder = dir.filePath(QStringLiteral("providerPluginForms/7"));
    QVERIFY(QDir().mkpath(pluginFolder));
    TestFiles::writeFile(pluginFolder + QStringLiteral("/edited.pmf"), "designer's own");

    TestPaymentPlugin plugin(7, QStringLiteral("Zelmira"));
    plugin.addScreen(QStringLiteral("b"), QStringLiteral("second.pmf"), QStringLiteral("Second screen"),
                     QStringLiteral("{\"viewId\": \"providerPluginScreenView\"}"));
    plugin.addScreen(QStringLiteral("a"), QStringLiteral("first.pmf"), QStringLiteral("First screen"),
                     QStringLiteral("{\"viewId\": \"экран\"}"));
    plugin.addScreen(QStringLiteral("c"), QStringLiteral("edited.pmf"), QStringLiteral("Edited"),
                     QStringLiteral("{\"viewId\": \"new\"}"));
    TestPaymentPlugin other(-3, QStringLiteral("Other"));
    other.setScreens(
        {{QStringLiteral("x"), QVariantMap{{QStringLiteral("fileName"), QStringLiteral("x.pmf")}}}});

    // A plug-in that serves two provider ids is listed twice.
    folder.hooks.plugins = {&plugin, &other, &plugin};
    FormProject project(&folder.session);
    QVERIFY(project.load(path));

    if (kPluginBuild) {
        QVERIFY(plugin.asked.isEmpty());
        QVERIFY(project.providerPluginForms.items().isEmpty());
        QCOMPARE(TestFiles::treeOf(dir.filePath(QStringLiteral("providerPluginForms"))),
                 (QStringList{QStringLiteral("7"), QStringLiteral("7/edited.pmf")}));
        return;
    }
    QCOMPARE(plugin.asked,
             (QStringList{QStringLiteral("pluginNumber"), QStringLiteral("title"),
                          QStringLiteral("editableScreens"), QStringLiteral("pluginNumber"),
                          QStringLiteral("title"), QStringLiteral("editableScreens")}));
    QCOMPARE(pluginFormsOf(project),
             (QStringList{QStringLiteral("7 Zelmira: first.pmf (First screen)"),
                          QStringLiteral("7 Zelmira: second.pmf (Second screen)"),
                          QStringLiteral("7 Zelmira: edited.pmf (Edited)"),
                          QStringLiteral("-3 Other: x.pmf ()")}));
    QCOMPARE(TestFiles::readFile(pluginFolder + QStringLiteral("/first.pmf")),
             QStringLiteral("{\"viewId\": \"экран\"}").toUtf8());
    QCOMPARE(TestFiles::readFile(pluginFolder + QStringLiteral("/second.pmf")),
             QByteArray("{\"viewId\": \"providerPluginScreenView\"}"));
    QCOMPARE(TestFiles::readFile(pluginFolder + QStringLiteral("/edited.pmf")), QByteArray("designer's own"));
    QCOMPARE(TestFiles::readFile(dir.filePath(QStringLiteral("providerPluginForms/-3/x.pmf"))), QByteArray());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("providerPluginForms/-3/x.pmf"))).isFile());
    // Plug-in screens are not recorded in the project file.
    QVERIFY(!TestFiles::readFile(path).contains("first.pmf"));

    // Reading again registers nothing twice and keeps the designer's changes.
    TestFiles::writeFile(pluginFolder + QStringLiteral("/first.pmf"), "changed");
    QVERIFY(project.load(path));
    QCOMPARE(pluginFormsOf(project).size(), 4);
    QCOMPARE(TestFiles::readFile(pluginFolder + QStringLiteral("/first.pmf")), QByteArray("changed"));
}

void TestProjectFiles::pluginScreenRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("parent folder") << "../outside.pmf";
    QTest::newRow("sub-folder") << "a/b.pmf";
    QTest::newRow("absolute") << "/tmp/x.pmf";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("empty") << "";
    QTest::newRow("backslash") << "a\\b.pmf";
}

void TestProjectFiles::pluginScreenRefused()
{
    QFETCH(QString, fileName);
    // The project lies one level down, so that a file written beside it would show.
    ProjectFolder folder(QByteArray(), false);
    const QTemporaryDir& dir = folder.dir;
    const QString path = dir.filePath(QStringLiteral("project/p.pmfpro"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("project"))));
    writeStandardForms(dir.filePath(QStringLiteral("project")));
    writeJson(path, QJsonDocument::fromJson(R"({"providerQuickSearch": {"1": "q"}})").object());
    // The quick search screen that the project file names.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("project/providerQuickSearch"))));
    TestFiles::writeFile(
        dir.filePath(QStringLiteral("project/providerQuickSearch/providerQuickSearch_1.pmf")), "{}");
    const QStringList before = TestFiles::treeOf(dir.path());

    TestPaymentPlugin plugin(7, QStringLiteral("Zelmira"));
    plugin.addScreen(QStringLiteral("a"), fileName, QStringLiteral("Hostile"), QStringLiteral("{}"));
    folder.hooks.plugins = {&plugin};
    FormProject project(&folder.session);
    MessageCapture messages;
    QVERIFY(project.load(path));
    QVERIFY(project.providerPluginForms.items().isEmpty());
    // Nothing but the media folders was made.
    QStringList after = TestFiles::treeOf(dir.path());
    after.removeAll(QStringLiteral("project/gif"));
    after.removeAll(QStringLiteral("project/swf"));
    after.removeAll(QStringLiteral("project/other"));
    QCOMPARE(after, before);
    if (!kPluginBuild) {
        QCOMPARE(messages.warnings().size(), 1);
        QVERIFY(messages.warnings().first().startsWith(QLatin1String("Refused the screen")));
    }
}

void TestProjectFiles::pluginScreenNotWritten()
{
    ProjectFolder folder;
    const QTemporaryDir& dir = folder.dir;
    // The quick search screen that the project file names.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("providerQuickSearch"))));
    TestFiles::writeFile(dir.filePath(QStringLiteral("providerQuickSearch/providerQuickSearch_1.pmf")), "{}");
    // A file where the plug-in's folder should be: the screen cannot be written.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("providerPluginForms"))));
    TestFiles::writeFile(dir.filePath(QStringLiteral("providerPluginForms/7")), "in the way");

    TestPaymentPlugin plugin(7, QStringLiteral("Zelmira"));
    plugin.addScreen(QStringLiteral("a"), QStringLiteral("first.pmf"), QStringLiteral("First"),
                     QStringLiteral("{}"));
    folder.hooks.plugins = {&plugin};
    FormProject project(&folder.session);
    MessageCapture messages;
    QVERIFY(project.load(folder.path));
    QVERIFY(project.providerPluginForms.items().isEmpty());
    QCOMPARE(TestFiles::readFile(dir.filePath(QStringLiteral("providerPluginForms/7"))),
             QByteArray("in the way"));
    if (!kPluginBuild) {
        QCOMPARE(messages.warnings().size(), 1);
        QVERIFY(messages.warnings().first().startsWith(
            QLatin1String("Can't write the screen of the payment plug-in")));
    }
}

void TestProjectFiles::filesOfTwoSaves_data()
{
    QTest::addColumn<int>("projectSave");  // the save whose project file lies in the folder
    QTest::addColumn<int>("screensSave");  // the save whose screen files lie there
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("project file newer than its screens")
        << 2 << 1
        << QStringList{"popupWidgets/popupWidget_2.pmf", "provider_customgroup_b2_screen.pmf",
                       "provider_forms/provider5_3.pmf"};
    QTest::newRow("project file older than its screens")
        << 1 << 2 << QStringList{"provider_group_12_screen.pmf"};
    QTest::newRow("one save") << 2 << 2 << QStringList();
}

void TestProjectFiles::filesOfTwoSaves()
{
    QFETCH(int, projectSave);
    QFETCH(int, screensSave);
    QFETCH(QStringList, missing);
    ProjectFolder folder(saveOf(projectSave).projectFile);
    for (const QString& screen : saveOf(screensSave).screens) {
        QVERIFY(QDir().mkpath(QFileInfo(folder.file(screen)).absolutePath()));
        TestFiles::writeFile(folder.file(screen), QByteArray("{} "));
    }

    // The project opens as its project file says, with a line for each screen it names
    // whose file is missing.
    MessageCapture messages;
    FormProject project(&folder.session);
    QVERIFY2(project.load(folder.path), qPrintable(project.errorString()));
    FormProject expected(&folder.session);
    expected.fromVariantMap(QJsonDocument::fromJson(saveOf(projectSave).projectFile).toVariant().toMap());
    for (const char* field : {"customForms", "popups", "quickSearch", "groups", "subprofiles"})
        QCOMPARE(describe(project, field), describe(expected, field));
    QStringList logged;
    const QLatin1String words("The project names the screen ");
    for (const QString& line : messages.warnings()) {
        if (line.startsWith(words))
            logged << line.mid(words.size()).section(QLatin1Char(' '), 0, 0);
    }
    logged.sort();
    QCOMPARE(logged, missing);

    // Packing the mix names a missing screen instead of leaving it out.
    if (kPluginBuild)
        return;
    const QString archive = folder.file("p.forms");
    QCOMPARE(project.build(archive), missing.isEmpty());
    if (!missing.isEmpty()) {
        bool named = false;
        for (const QString& screen : qAsConst(missing))
            named = named || project.errorString().contains(QFileInfo(screen).fileName());
        QVERIFY2(named, qPrintable(project.errorString()));
    }
}

QTEST_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
