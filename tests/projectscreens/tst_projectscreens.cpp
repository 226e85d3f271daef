// The screens that a form project adds and removes (custom provider, root, group,
// sub-profile and dead screens, numbered popups, quick search screens and keyboards), the
// provider table cells of a screen and the creation of a new project, on real folders,
// with a scripted scratch screen editor.

#include "commonresources.h"
#include "formproject.h"
#include "messagecapture.h"
#include "recordingscratcheditor.h"
#include "sessionmanager.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

PELMARK_USE_NAMESPACE

namespace {

// A file that is missing, broken or holds an array at its top level ends as an empty object here,
// so later lookups give default values and the failure shows up in the comparison that follows.
QJsonObject readJson(const QString& path)
{
    return QJsonDocument::fromJson(TestFiles::readFile(path)).object();
}

// Expected call lines and file lists are built from this path and compared as plain text, so it
// has to be absolute, free of "." and ".." parts and written with forward slashes on every
// platform.
QString clean(const QString& path)
{
    return QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// A project saved in a folder of its own, with the recording hooks installed.
class Project
{
public:
    // The hooks are installed before the project exists and before the first save. The constructor
    // leaves a saved project file on disk, with its bytes kept in savedFile, so a test can ask
    // straight away whether a later action wrote it.
    Project()
        : installed(&hooks)
        , project(&session)
    {
        folder = clean(dir.path());
        path = folder + QStringLiteral("/p.pmfpro");
        project.setFileName(path);
        // Quick search screen 1 is listed from the start. A test that counts or numbers quick
        // search screens has to clear this map first, as both numbered screen tests do.
        project.providerQuickSearchScreens.insert(1, QStringLiteral("q"));
        saved();
    }
    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }
    // Saves the project and remembers the file's content.
    void saved()
    {
        // QVERIFY returns only from this helper: after a failed save the test is marked as failed,
        // but its body runs on with the old savedFile.
        QVERIFY(project.save());
        savedFile = TestFiles::readFile(path);
    }
    // Compares bytes on disk with the state at the last saved() call. A test that fills the
    // project's maps by hand calls saved() afterwards when it wants this to mean "nothing was
    // written since my setup".
    bool fileUnchanged() const { return TestFiles::readFile(path) == savedFile; }
    // Reads the file again at each call, so it shows what was stored and not what the project
    // object holds in memory.
    QJsonObject settings() const { return readJson(path).value(QStringLiteral("settings")).toObject(); }
    // An existing form file with a marker.
    void writeForm(const QString& name, const QByteArray& content = "{\"viewId\": \"before\"}")
    {
        // The parent path is created whatever its parts look like. The removal tests rely on this:
        // writing "provider5_2.pmf/inner" makes a folder with content at the place where the form
        // file provider5_2.pmf would lie.
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        TestFiles::writeFile(file(name), content);
    }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse. The installer takes the address of hooks and the project that of session, so both
    // must come later than what they point to; the folder comes first and is deleted last.
    QTemporaryDir dir;
    RecordingHooks hooks;
    RecordingHooks::Installer installed;
    SessionManager session;
    FormProject project;
    QString folder;
    QString path;
    QByteArray savedFile;
};

// Writes a provider's screens as "1=provider5_1.pmf;2=provider5_2.pmf". QMap iterates in ascending
// key order, so the text does not depend on the order in which screens were added.
QString providerScreens(const FormProject& project, qint64 providerId)
{
    QStringList parts;
    // value() returns an empty map for an unknown provider and, unlike operator[], adds no entry.
    // That keeps later contains() checks on customProviderForms meaningful.
    const QMap<qint64, QString> screens = project.customProviderForms.value(providerId);
    for (auto it = screens.cbegin(); it != screens.cend(); ++it)
        parts.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
    return parts.join(QLatin1Char(';'));
}

// Names come in the order of the widget records. A record without a name adds an empty string, so
// the size of the result is the number of widgets.
QStringList objectNames(const QJsonObject& form)
{
    QStringList names;
    for (const QJsonValue& record : form.value(QStringLiteral("widgets")).toArray())
        names.append(record.toObject()
                         .value(QStringLiteral("wgt"))
                         .toObject()
                         .value(QStringLiteral("objectName"))
                         .toString());
    return names;
}

// Builds one record of a form's "widgets" array. It is marked as required on purpose: the copy
// test checks that this flag has been switched off in the written screen.
QJsonObject widgetRecord(const QString& className, const QString& objectName,
                         const QJsonObject& extra = QJsonObject())
{
    // The extra values go in first, so className and objectName win if extra happens to hold the
    // same keys.
    QJsonObject wgt = extra;
    wgt.insert(QStringLiteral("className"), className);
    wgt.insert(QStringLiteral("objectName"), objectName);
    return QJsonObject{{QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("x"), 1},
                                    {QStringLiteral("y"), 1},
                                    {QStringLiteral("x1"), 5},
                                    {QStringLiteral("y1"), 5},
                                    {QStringLiteral("z"), 0}}},
                       {QStringLiteral("required"), true},
                       {QStringLiteral("wgt"), wgt}};
}

// The viewId is the same for every form built here, also when the form is stored under the name of
// a parameters screen; the tests that use it look at widgets, cells and the subclass id.
QByteArray formWith(const QJsonArray& widgets)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("gridCols"), 50},
                                     {QStringLiteral("gridRows"), 50},
                                     {QStringLiteral("viewId"), QStringLiteral("providersView")},
                                     {QStringLiteral("widgets"), widgets}})
        .toJson();
}

// A table record with the three values that the cell counting tests vary. A record made with
// widgetRecord() alone lacks them and so exercises the defaults.
QJsonObject table(const QString& name, int rows, int columns, int kind)
{
    return widgetRecord(QStringLiteral("ProvidersTableWidget"), name,
                        {{QStringLiteral("rowCount"), rows},
                         {QStringLiteral("colCount"), columns},
                         {QStringLiteral("kind"), kind}});
}

}  // namespace

// QtTest runs the private slots in the order of their declaration and pairs a slot with the one of
// the same name plus _data, calling it once for each row. The tests share no members: each builds
// its own project in its own temporary folder, so a row can be run alone.
class TestProjectScreens : public QObject
{
    Q_OBJECT

private slots:
    void numberedScreens_data();
    void numberedScreens();
    void numberedScreenBesideUnlistedForms_data();
    void numberedScreenBesideUnlistedForms();
    void numberedScreenFailures_data();
    void numberedScreenFailures();
    void fullKeyboardTemplate();
    void customFullKeyboard_data();
    void customFullKeyboard();
    void customFullKeyboardFailure();
    void customProviderScreenNumbers();
    void customProviderScreenRoads_data();
    void customProviderScreenRoads();
    void customProviderScreenCopy();
    void customProviderScreenFailure();
    void providerListScreens_data();
    void providerListScreens();
    void providerListScreenFailure_data();
    void providerListScreenFailure();
    void refusedSubprofileId();
    void deadScreen();
    void deadScreenFailure();
    void removeProviderForm_data();
    void removeProviderForm();
    void removeProviderFormKeepsUndeletable();
    void numberAfterRemoval_data();
    void numberAfterRemoval();
    void removeScreens_data();
    void removeScreens();
    void removeUndeletableScreens_data();
    void removeUndeletableScreens();
    void hostileProjectFileTouchesNothingOutside();
    void screenCells_data();
    void screenCells();
    void screenCellsOfEveryScreen();
    void newProject();
    void newProjectFailure();
};

// --- Numbered screens ---

void TestProjectScreens::numberedScreens_data()
{
    // Column names and types must match the QFETCH lines of the test exactly. The numbers in
    // "existing" must be ascending, because the test takes the last one as the highest.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("builder");

    QTest::newRow("first popup") << "popup" << QList<int>() << "popupWidgets/popupWidget_1.pmf"
                                 << "createPopupWidgetView(1)";
    // Numbers 2 and 3 are free, yet 5 is expected: a new screen goes after the highest listed
    // number and does not fill gaps.
    QTest::newRow("popup after 1 and 4") << "popup" << QList<int>{1, 4} << "popupWidgets/popupWidget_5.pmf"
                                         << "createPopupWidgetView(5)";
    QTest::newRow("quick search after 2 and 7")
        << "quickSearch" << QList<int>{2, 7} << "providerQuickSearch/providerQuickSearch_8.pmf"
        << "createProviderQuickSearchView(8)";
    QTest::newRow("first digital keyboard")
        << "dkb" << QList<int>() << "digitalKeyboards/customDigitalKeyboard_1.pmf"
        << "createCustomDigitalKeyboardView(1)";
    // Number 0 counts as a listed screen, so the next one is 0 + 1 = 1, the same number as in an
    // empty project.
    QTest::newRow("digital keyboard after 0")
        << "dkb" << QList<int>{0} << "digitalKeyboards/customDigitalKeyboard_1.pmf"
        << "createCustomDigitalKeyboardView(1)";
}

// Runs the three kinds of numbered screen that are built by the scratch editor through one body.
// The full keyboard has a test of its own, as it is written without the editor.
void TestProjectScreens::numberedScreens()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, existing);
    QFETCH(QString, file);
    QFETCH(QString, builder);
    Project p;
    // A reference to the project's live map, not a copy: what the create call adds is looked up
    // through it further down.
    QMap<int, QString>& screens = kind == QLatin1String("popup") ? p.project.popupScreens
        : kind == QLatin1String("dkb")                           ? p.project.customDkbScreens
                                                                 : p.project.providerQuickSearchScreens;
    // Drops the quick search screen that the fixture lists, which would otherwise be counted along
    // with the numbers of the row.
    screens.clear();
    for (const int n : existing)
        screens.insert(n, QStringLiteral("old"));
    // The file is saved with the old screens in it, so the closing check compares against the
    // state right before the new screen is made.
    p.saved();
    // A size other than the 800x600 that a new project's screens get with untouched hooks. It must
    // turn up in the recorded "new" line, which proves that the size is asked for and not fixed.
    p.hooks.sceneSize = QSize(1920, 1080);

    const QString name = QStringLiteral("Экран");
    const bool created = kind == QLatin1String("popup") ? p.project.createPopupWidgetScreen(name)
        : kind == QLatin1String("dkb")                  ? p.project.createCustomDkbScreen(name)
                                                        : p.project.createProviderQuickSearchScreen(name);
    QVERIFY2(created, qPrintable(p.project.errorString()));
    const QString fileName = QFileInfo(file).fileName();
    // The complete list of calls fixes their order: an editor is made for the form's file name
    // with a 50x50 grid, the view is built, the file is saved and the editor is destroyed. An
    // editor that was kept alive or a second save would change the list.
    QCOMPARE(p.hooks.calls,
             (QStringList{QStringLiteral("new %1 50x50 1920x1080").arg(fileName),
                          QStringLiteral("%1: %2").arg(fileName, builder),
                          QStringLiteral("%1: saveToFile(%2)").arg(fileName, p.file(file)),
                          QStringLiteral("%1: destroyed").arg(fileName)}));
    QVERIFY(QFileInfo(p.file(file)).isFile());
    // The expected number is worked out again from the row: {2, 7} gives 8, an empty list gives 1.
    // It has to agree with the number in the row's file name.
    const int number = existing.isEmpty() ? 1 : existing.last() + 1;
    QCOMPARE(screens.value(number), name);
    // One entry more than before, so the new screen replaced none of the old ones.
    QCOMPARE(screens.size(), existing.size() + 1);
    // Creating a numbered screen does not save the project.
    QVERIFY(p.fileUnchanged());
}

void TestProjectScreens::numberedScreenBesideUnlistedForms_data()
{
    // The rows set the project's list against the files in the folder; the test writes a form for
    // each number in "lying" and enters each number in "listed" into the project's map.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("listed");  // the numbers the project file names
    QTest::addColumn<QList<int>>("lying");  // the numbers whose form files lie in the folder
    QTest::addColumn<QString>("file");  // the new screen's form file
    QTest::newRow("popup beside an unlisted first")
        << "popup" << QList<int>() << QList<int>{1} << "popupWidgets/popupWidget_2.pmf";
    // After the listed 2 the next number would be 3, but the files of 3 and 4 are there, so the
    // search has to go on to 5. A check of one number only would stop at 4 and overwrite it.
    QTest::newRow("quick search past two unlisted") << "quickSearch" << QList<int>{2} << QList<int>{2, 3, 4}
                                                    << "providerQuickSearch/providerQuickSearch_5.pmf";
    QTest::newRow("digital keyboard beside an unlisted first")
        << "dkb" << QList<int>() << QList<int>{1} << "digitalKeyboards/customDigitalKeyboard_2.pmf";
    QTest::newRow("full keyboard beside an unlisted first")
        << "fkb" << QList<int>() << QList<int>{1} << "fullKeyboards/customFullKeyboard_2.pmf";
    // Provider screens follow the same rule inside one provider id: 1 is listed, the file of 2
    // lies there unlisted, 3 is free.
    QTest::newRow("provider screen past an unlisted one")
        << "provider" << QList<int>{1} << QList<int>{1, 2} << "provider_forms/provider5_3.pmf";
}

// A project file older than its forms (a save cut off half-way) lists fewer screens than
// the folder holds: a new screen takes the next number whose file is not there and writes
// over no form.
void TestProjectScreens::numberedScreenBesideUnlistedForms()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, listed);
    QFETCH(QList<int>, lying);
    QFETCH(QString, file);
    Project p;
    // For each kind, the pattern of its form path and the live map that lists its screens. Custom
    // provider screens have no such map of titles: they are kept per provider id with their file
    // names, so the pointer is null and the code below branches on it.
    const QMap<QString, QPair<QString, QMap<int, QString>*>> kinds{
        {QStringLiteral("popup"),
         {QStringLiteral("popupWidgets/popupWidget_%1.pmf"), &p.project.popupScreens}},
        {QStringLiteral("quickSearch"),
         {QStringLiteral("providerQuickSearch/providerQuickSearch_%1.pmf"),
          &p.project.providerQuickSearchScreens}},
        {QStringLiteral("dkb"),
         {QStringLiteral("digitalKeyboards/customDigitalKeyboard_%1.pmf"), &p.project.customDkbScreens}},
        {QStringLiteral("fkb"),
         {QStringLiteral("fullKeyboards/customFullKeyboard_%1.pmf"), &p.project.customFkbScreens}},
        {QStringLiteral("provider"), {QStringLiteral("provider_forms/provider5_%1.pmf"), nullptr}}};
    const QString pattern = kinds.value(kind).first;
    QMap<int, QString>* screens = kinds.value(kind).second;
    // Takes out the fixture's quick search screen, so that the listed numbers are just those of
    // the row.
    p.project.providerQuickSearchScreens.clear();
    // The provider branch stores the bare file name, as the project does: the pattern
    // "provider_forms/provider5_%1.pmf" with 1 gives "provider5_1.pmf" once the part before the
    // slash is cut off.
    for (const int n : listed) {
        if (screens)
            screens->insert(n, QStringLiteral("listed"));
        else
            p.project.customProviderForms[5].insert(n, pattern.arg(n).section(QLatin1Char('/'), 1));
    }
    QMap<QString, QByteArray> forms;
    for (const int n : lying) {
        // Every form gets its own text, so a form that was overwritten or swapped with another one
        // is noticed when the files are read back.
        const QByteArray content = QStringLiteral("{\"viewId\": \"edited %1\"}").arg(n).toUtf8();
        p.writeForm(pattern.arg(n), content);
        forms.insert(pattern.arg(n), content);
    }

    const QString name = QStringLiteral("New");
    // All kinds are created through the public call that belongs to them. The provider call takes
    // no title, which is why its listing is checked by file name at the end.
    const bool created = kind == QLatin1String("popup") ? p.project.createPopupWidgetScreen(name)
        : kind == QLatin1String("dkb")                  ? p.project.createCustomDkbScreen(name)
        : kind == QLatin1String("fkb")                  ? p.project.createCustomFkbScreen(name)
        : kind == QLatin1String("quickSearch")          ? p.project.createProviderQuickSearchScreen(name)
                                                        : p.project.createCustomProviderScreen(5, {}, {});
    QVERIFY2(created, qPrintable(p.project.errorString()));
    // The old forms are compared byte by byte before the new one is looked at: keeping them is the
    // point of the test.
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        QCOMPARE(TestFiles::readFile(p.file(it.key())), it.value());
    QVERIFY(QFileInfo(p.file(file)).isFile());
    // Takes the number back out of the expected file name: "customDigitalKeyboard_2.pmf" has the
    // base name "customDigitalKeyboard_2", and the part after the last underscore is 2.
    const int number = QFileInfo(file).completeBaseName().section(QLatin1Char('_'), -1).toInt();
    if (screens)
        QCOMPARE(screens->value(number), name);
    else
        QCOMPARE(p.project.customForms(5).last(), QFileInfo(file).fileName());
}

void TestProjectScreens::numberedScreenFailures_data()
{
    // The failures strike at different points: when the form is saved, when an editor is asked
    // for, when the number is chosen and when the folder is needed.
    QTest::addColumn<QString>("failure");
    QTest::newRow("form not written") << "write";
    QTest::newRow("no screen editor") << "editor";
    QTest::newRow("no number left") << "overflow";
    QTest::newRow("folder is a file") << "folder";
}

// Popup 3 is listed, so popupWidget_4.pmf is the file that the call aims at. Whatever goes wrong,
// the call must report it through its result, the error text and a warning, and must leave both
// the list and the folder without a new screen.
void TestProjectScreens::numberedScreenFailures()
{
    QFETCH(QString, failure);
    Project p;
    p.project.popupScreens.insert(3, QStringLiteral("three"));
    // The overflow row lists the largest int as a screen number, after which highest + 1 cannot be
    // held in an int. The last branch puts a plain file where the popup folder should be, so the
    // folder cannot be made.
    if (failure == QLatin1String("write"))
        p.hooks.failingSaves.insert(QStringLiteral("popupWidget_4.pmf"));
    else if (failure == QLatin1String("editor"))
        p.hooks.editorAvailable = false;
    else if (failure == QLatin1String("overflow"))
        p.project.popupScreens.insert(std::numeric_limits<int>::max(), QStringLiteral("last"));
    else
        TestFiles::writeFile(p.file(QStringLiteral("popupWidgets")), "in the way");
    // Copied after the setup above, so the extra entry of the overflow row is part of the expected
    // state.
    const QMap<int, QString> before = p.project.popupScreens;

    // Created right before the call under test, so the warnings checked below come from that call
    // and not from the setup.
    MessageCapture messages;
    QVERIFY(!p.project.createPopupWidgetScreen(QStringLiteral("new")));
    QVERIFY(!p.project.errorString().isEmpty());
    QVERIFY(!messages.warnings().isEmpty());
    QCOMPARE(p.project.popupScreens, before);
    QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("popupWidgets/popupWidget_4.pmf"))));
    // Without a number there is no file name, so the call has to give up before it asks for any
    // editor. The other rows may fail later, so their calls are not looked at.
    if (failure == QLatin1String("overflow"))
        QVERIFY(p.hooks.calls.isEmpty());
}

// Builds the expected keyboard from a compact description, one entry per key position, and then
// ticks off the widgets of the built-in form against it. A key that is moved, missing, doubled or
// has a wrong text makes it fail.
void TestProjectScreens::fullKeyboardTemplate()
{
    // The form is read from the resource system under a ":/" path, so this call has to come before
    // the file is opened.
    initCommonWidgetsResources();
    QFile resource(QStringLiteral(":/resources/widgets/customFullKeyboard_1.pmf"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray text = resource.readAll();
    // With broken JSON the document would just be empty. Checking the parse error first gives the
    // real reason instead of a series of wrong values.
    QJsonParseError error;
    const QJsonObject form = QJsonDocument::fromJson(text, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(form.value(QStringLiteral("gridCols")).toInt(), 150);
    QCOMPARE(form.value(QStringLiteral("gridRows")).toInt(), 150);
    QCOMPARE(form.value(QStringLiteral("viewId")).toString(), QStringLiteral("customFullKeyboardView"));
    // Passes both for an absent and for an empty subclassId, as toString() gives an empty string
    // in either case.
    QCOMPARE(form.value(QStringLiteral("subclassId")).toString(), QString());
    QCOMPARE(
        form.value(QStringLiteral("properties")).toObject().value(QStringLiteral("keyLanguages")).toString(),
        QStringLiteral("ru,en"));

    // Band by band: first row, first column and the shown texts of the four layers (en
    // lower, en upper, ru lower, ru upper), keys 10 columns wide from the first column.
    struct Band
    {
        int y;
        int x;
        QStringList layers[4];
    };
    // The texts are cut at single spaces, so a space can't be a key text in these lists; the space
    // key is entered separately below. The conversion from UTF-8 is needed for the Cyrillic
    // letters.
    const auto split = [](const char* keys) { return QString::fromUtf8(keys).split(QLatin1Char(' ')); };
    // The bands hold 14, 14, 12, 11 and 10 keys, 61 together. When a key is added or removed, all
    // four layers of its band have to change, along with the totals of 65 checked further down.
    const QList<Band> bands{
        {0,
         5,
         {split("1 2 3 4 5 6 7 8 9 0 @ _ . #"), split("1 2 3 4 5 6 7 8 9 0 @ _ . #"),
          split("1 2 3 4 5 6 7 8 9 0 @ _ . #"), split("1 2 3 4 5 6 7 8 9 0 @ _ . #")}},
        {25,
         5,
         {split("@ \\ / ^ - = | [ ] { } < > +"), split("@ ! * % $ && ~ \" ( ) ? ; - +"),
          split("ё \\ / ^ - = | [ ] { } < > +"), split("Ё ! * % $ && ~ \" ( ) ? ; - +")}},
        {50,
         10,
         {split("q w e r t y u i o p [ ]"), split("Q W E R T Y U I O P { }"),
          split("й ц у к е н г ш щ з х ъ"), split("Й Ц У К Е Н Г Ш Щ З Х Ъ")}},
        {75,
         20,
         {split("a s d f g h j k l ; '"), split("A S D F G H J K L : \""), split("ф ы в а п р о л д ж э"),
          split("Ф Ы В А П Р О Л Д Ж Э")}},
        {100,
         25,
         {split("z x c v b n m , . ,"), split("Z X C V B N M < > ,"), split("я ч с м и т ь б ю ,"),
          split("Я Ч С М И Т Ь Б Ю ,")}},
    };
    const QStringList layerNames{QStringLiteral("enlower"), QStringLiteral("enupper"),
                                 QStringLiteral("rulower"), QStringLiteral("ruupper")};
    // Position "x,y,x1,y1" to the expected key code and key text map.
    QMap<QString, QPair<int, QJsonObject>> expected;
    // The position as text serves as the map key, so the order of the widgets in the form does not
    // matter.
    const auto place = [](int x, int y, int x1, int y1) {
        return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(x1).arg(y1);
    };
    for (const Band& band : bands) {
        // The first layer sets the number of keys in the band. The other three must be as long: a
        // shorter one would be read past its end by at(i), and the surplus of a longer one would
        // go unnoticed.
        for (int i = 0; i < band.layers[0].size(); ++i) {
            QJsonObject texts;
            for (int layer = 0; layer < 4; ++layer) {
                const QString shown = band.layers[layer].at(i);
                texts.insert(QStringLiteral("keyText") + layerNames.at(layer), shown);
                // In the text of a Qt button a single "&" marks the shortcut letter and "&&" shows
                // one "&". The shown text is therefore doubled while the text to send is the
                // single character; the others are the same in both.
                texts.insert(QStringLiteral("sendKeyText") + layerNames.at(layer),
                             shown == QLatin1String("&&") ? QStringLiteral("&") : shown);
            }
            // Keys are 10 columns wide and 25 rows high. The third key of the band at row 50, "e",
            // starts at column 10 + 10 * 2 = 30 and so lies at "30,50,40,75". Keys of the bands
            // have key code 0.
            expected.insert(place(band.x + 10 * i, band.y, band.x + 10 * i + 10, band.y + 25), {0, texts});
        }
    }
    QJsonObject backspace;
    for (const QString& layer : layerNames) {
        backspace.insert(QStringLiteral("keyText") + layer, QStringLiteral("<"));
        backspace.insert(QStringLiteral("sendKeyText") + layer, QStringLiteral("<"));
    }
    // Continues the band at row 50: its 12 keys start at column 10 and end at 130, where this key
    // begins.
    expected.insert(place(130, 50, 140, 75), {16777219, backspace});
    // The keys of the bottom row from 30 to 120 adjoin each other: 30 to 45, 45 to 100 and 100 to
    // 120. This one has shown texts but no texts to send, and as the maps are compared as a whole,
    // a send text in the form would be an error.
    expected.insert(place(30, 125, 45, 150),
                    {-1000,
                     QJsonObject{{QStringLiteral("keyTextenlower"), QStringLiteral("en")},
                                 {QStringLiteral("keyTextenupper"), QStringLiteral("EN")},
                                 {QStringLiteral("keyTextrulower"), QStringLiteral("ru")},
                                 {QStringLiteral("keyTextruupper"), QStringLiteral("RU")}}});
    // Built by hand because the band lists are split at spaces.
    QJsonObject space;
    for (const QString& layer : layerNames) {
        space.insert(QStringLiteral("keyText") + layer, QStringLiteral(" "));
        space.insert(QStringLiteral("sendKeyText") + layer, QStringLiteral(" "));
    }
    expected.insert(place(45, 125, 100, 150), {0, space});
    // The send text entry for the first layer must be present in the form although the other three
    // layers have none: the comparison of the maps counts keys as well as values.
    expected.insert(place(100, 125, 120, 150),
                    {-1001,
                     QJsonObject{{QStringLiteral("keyTextenlower"), QStringLiteral("shift")},
                                 {QStringLiteral("keyTextenupper"), QStringLiteral("SHIFT")},
                                 {QStringLiteral("keyTextrulower"), QStringLiteral("регистр")},
                                 {QStringLiteral("keyTextruupper"), QStringLiteral("РЕГИСТР")},
                                 {QStringLiteral("sendKeyTextenlower"), QString()}}});
    // 61 band keys and 4 special ones. As the position is the map key, two expected keys at the
    // same place would overwrite each other and show here as a smaller number.
    QCOMPARE(expected.size(), 65);

    const QJsonArray widgets = form.value(QStringLiteral("widgets")).toArray();
    QCOMPARE(widgets.size(), 65);
    QSet<QString> names;
    // Each matched position is removed from the expected map, so a second widget at the same place
    // finds nothing and fails. At the end the map must be empty, which means that no key is
    // missing.
    for (const QJsonValue& value : widgets) {
        const QJsonObject record = value.toObject();
        const QJsonObject wgt = record.value(QStringLiteral("wgt")).toObject();
        const QJsonObject position = record.value(QStringLiteral("position")).toObject();
        const QString at = place(
            position.value(QStringLiteral("x")).toInt(), position.value(QStringLiteral("y")).toInt(),
            position.value(QStringLiteral("x1")).toInt(), position.value(QStringLiteral("y1")).toInt());
        QVERIFY2(expected.contains(at), qPrintable(at));
        QCOMPARE(wgt.value(QStringLiteral("className")).toString(), QStringLiteral("FullKeyboardButton"));
        QVERIFY(!record.value(QStringLiteral("required")).toBool());
        // A key without a keyCode reads as 0, the value expected for the text keys, so only the
        // special keys must carry one.
        QCOMPARE(wgt.value(QStringLiteral("keyCode")).toInt(), expected.value(at).first);
        const QJsonObject texts = wgt.value(QStringLiteral("keyLanguageMap")).toObject();
        // Compared with == instead of QCOMPARE so that a failure prints the position and the whole
        // map found in the form, enough to find the key among 65.
        QVERIFY2(texts == expected.value(at).second,
                 qPrintable(at + QLatin1Char(' ')
                            + QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact))));
        const QString name = wgt.value(QStringLiteral("objectName")).toString();
        QVERIFY2(name.startsWith(QLatin1String("customFullKeyboard_1FullKeyboardButton")), qPrintable(name));
        // The set drops duplicates, so its size of 65 after the loop proves that the object names
        // are unique.
        names.insert(name);
        expected.remove(at);
    }
    QVERIFY(expected.isEmpty());
    QCOMPARE(names.size(), 65);
    // The form's own name occurs only as the prefix of the key names.
    QCOMPARE(text.count("customFullKeyboard_1"), 65);
}

// The second row has a gap and a two-digit result: after 3 and 11 comes 12, so the number written
// into the form is longer than the one it replaces.
void TestProjectScreens::customFullKeyboard_data()
{
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("number");
    QTest::newRow("first") << QList<int>() << 1;
    QTest::newRow("after 11") << QList<int>{3, 11} << 12;
}

// A full keyboard is the built-in form with its number exchanged. The test checks the listing, the
// names of the keys and then, by turning the number back, that the rest of the text is the same.
void TestProjectScreens::customFullKeyboard()
{
    QFETCH(QList<int>, existing);
    QFETCH(int, number);
    Project p;
    for (const int n : existing)
        p.project.customFkbScreens.insert(n, QStringLiteral("old"));
    p.saved();
    QVERIFY2(p.project.createCustomFkbScreen(QStringLiteral("Letters")), qPrintable(p.project.errorString()));
    QCOMPARE(p.project.customFkbScreens.value(number), QStringLiteral("Letters"));
    // No screen editor is involved; the project is not saved.
    QVERIFY(p.hooks.calls.isEmpty());
    QVERIFY(p.fileUnchanged());

    const QString path = p.file(QStringLiteral("fullKeyboards/customFullKeyboard_%1.pmf").arg(number));
    const QByteArray written = TestFiles::readFile(path);
    QFile resource(QStringLiteral(":/resources/widgets/customFullKeyboard_1.pmf"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray layout = resource.readAll();
    // The built-in form already carries number 1, so the first keyboard must be a byte for byte
    // copy of it.
    if (number == 1)
        QCOMPARE(written, layout);
    const QJsonObject form = QJsonDocument::fromJson(written).object();
    QCOMPARE(form.value(QStringLiteral("viewId")).toString(), QStringLiteral("customFullKeyboardView"));
    const QStringList names = objectNames(form);
    QCOMPARE(names.size(), 65);
    // For number 12 a key name has to begin with "customFullKeyboard_12FullKeyboardButton".
    // Including the text after the number makes sure that nothing of the old number is left
    // between the two.
    const QString prefix = QStringLiteral("customFullKeyboard_%1FullKeyboardButton").arg(number);
    for (const QString& name : names)
        QVERIFY2(name.startsWith(prefix), qPrintable(name));
    // Nothing else of the text changed.
    QCOMPARE(QString::fromUtf8(written).replace(QStringLiteral("customFullKeyboard_%1").arg(number),
                                                QStringLiteral("customFullKeyboard_1")),
             QString::fromUtf8(layout));
}

// A file with the folder's name keeps the form from being written. The keyboard must not be listed
// then, and the file in the way must keep its content.
void TestProjectScreens::customFullKeyboardFailure()
{
    Project p;
    TestFiles::writeFile(p.file(QStringLiteral("fullKeyboards")), "in the way");
    MessageCapture messages;
    QVERIFY(!p.project.createCustomFkbScreen(QStringLiteral("Letters")));
    QVERIFY(!p.project.errorString().isEmpty());
    QVERIFY(p.project.customFkbScreens.isEmpty());
    QCOMPARE(TestFiles::readFile(p.file(QStringLiteral("fullKeyboards"))), QByteArray("in the way"));
}

// --- Custom provider screens ---

void TestProjectScreens::customProviderScreenNumbers()
{
    Project p;
    const QStringList names{QStringLiteral("account"), QStringLiteral("sum")};
    QVERIFY(p.project.createCustomProviderScreen(123, names, names));
    QVERIFY(p.project.createCustomProviderScreen(123, names, names));
    QVERIFY(p.project.createCustomProviderScreen(7, names, names));
    // 5000000000 is more than 32 bits can hold. A provider id cut down to an int anywhere on the
    // way would give another file name or another key in the map.
    QVERIFY(p.project.createCustomProviderScreen(5000000000LL, names, names));
    QCOMPARE(providerScreens(p.project, 123), QStringLiteral("1=provider123_1.pmf;2=provider123_2.pmf"));
    QCOMPARE(providerScreens(p.project, 7), QStringLiteral("1=provider7_1.pmf"));
    QCOMPARE(providerScreens(p.project, 5000000000LL), QStringLiteral("1=provider5000000000_1.pmf"));
    // The listing alone does not prove that a form was written, so the four files are looked up as
    // well.
    for (const char* name :
         {"provider123_1.pmf", "provider123_2.pmf", "provider7_1.pmf", "provider5000000000_1.pmf"})
        QVERIFY2(QFileInfo(p.file(QStringLiteral("provider_forms/") + QLatin1String(name))).isFile(), name);
    // Creating custom provider screens does not save the project.
    QVERIFY(p.fileUnchanged());
}

// The number of parameters and the presence of the standard parameters screen decide how the new
// screen is made: built from scratch, or copied from the standard screen when there is exactly one
// parameter.
void TestProjectScreens::customProviderScreenRoads_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("standardScreen");
    QTest::addColumn<QStringList>("operations");

    // The project folder is not known until the test runs, so "%1" stands for it in the expected
    // lines and is replaced there.
    const QString saved = QStringLiteral("saveToFile(%1/provider_forms/provider5_1.pmf)");
    // A standard screen is present but not loaded, since the copy is used for a single parameter
    // only. The two lists are recorded with "|" inside a list and a comma between names and
    // labels.
    QTest::newRow("several parameters")
        << QStringList{QStringLiteral("account"), QStringLiteral("phone")} << true
        << QStringList{
               QStringLiteral("provider5_1.pmf: createProviderParametersView(account|phone,Account|Phone)"),
               QStringLiteral("provider5_1.pmf: ") + saved};
    QTest::newRow("no parameter") << QStringList() << true
                                  << QStringList{
                                         QStringLiteral("provider5_1.pmf: createProviderParametersView(,)"),
                                         QStringLiteral("provider5_1.pmf: ") + saved};
    // The editor is opened under the name of the standard screen and saved under that of the new
    // one, so the first part of the recorded lines differs from the target path.
    QTest::newRow("one parameter, standard screen copied")
        << QStringList{QStringLiteral("account")} << true
        << QStringList{
               QStringLiteral("provider_parameters_form.pmf: loadFromFile(%1/provider_parameters_form.pmf)"),
               QStringLiteral("provider_parameters_form.pmf: setWidgetsRequired(false)"),
               QStringLiteral("provider_parameters_form.pmf: ") + saved};
    // With no standard screen in the project nothing is loaded, yet the steps after it stay the
    // same. The form that results has no widgets and is still saved and listed.
    QTest::newRow("one parameter without a standard screen")
        << QStringList{QStringLiteral("account")} << false
        << QStringList{QStringLiteral("provider_parameters_form.pmf: setWidgetsRequired(false)"),
                       QStringLiteral("provider_parameters_form.pmf: ") + saved};
}

// Compares the editor's operations for each row, then makes sure that every way ends with the same
// listing and file name.
void TestProjectScreens::customProviderScreenRoads()
{
    QFETCH(QStringList, names);
    QFETCH(bool, standardScreen);
    QFETCH(QStringList, operations);
    Project p;
    if (standardScreen)
        p.writeForm(QStringLiteral("provider_parameters_form.pmf"), formWith({}));
    // Makes the label from the name by raising its first letter, "account" to "Account". Names and
    // labels thus differ in the recorded line and a mix-up of the two would show.
    QStringList labels;
    for (const QString& name : names)
        labels.append(name.left(1).toUpper() + name.mid(1));
    QVERIFY(p.project.createCustomProviderScreen(5, names, labels));
    // Runs over the row's own copy of the list. Lines without "%1" stay as they are.
    for (QString& operation : operations)
        operation.replace(QStringLiteral("%1"), p.folder);
    QCOMPARE(p.hooks.operations(), operations);
    QCOMPARE(providerScreens(p.project, 5), QStringLiteral("1=provider5_1.pmf"));
    const QJsonObject form = readJson(p.file(QStringLiteral("provider_forms/provider5_1.pmf")));
    if (!standardScreen)
        QVERIFY(objectNames(form).isEmpty());
}

// Follows the widgets of the standard screen into the copy. The parameter's name has to reach the
// line edits and its label the parameter label, while the other widgets change in nothing but the
// required flag.
void TestProjectScreens::customProviderScreenCopy()
{
    Project p;
    // The label text is stored under the project's current locale. English is chosen here because
    // the source form has a Russian text, so that adding can be told from replacing.
    p.project.setCurrentLocale(QStringLiteral("en_US"));
    // The two line edits cover both cases, one without a parameter and one with the value "old"
    // that has to be replaced. The second label and the button are there to show that they receive
    // neither a parameter nor a text.
    p.writeForm(
        QStringLiteral("provider_parameters_form.pmf"),
        formWith({widgetRecord(QStringLiteral("ParameterLineEdit"), QStringLiteral("leProviderParameters1")),
                  widgetRecord(QStringLiteral("ParameterLineEdit"), QStringLiteral("leProviderParameters2"),
                               {{QStringLiteral("providerParameter"), QStringLiteral("old")}}),
                  widgetRecord(QStringLiteral("TextLabel"), QStringLiteral("lblProviderParametersParameter"),
                               {{QStringLiteral("localeText"),
                                 QJsonObject{{QStringLiteral("ru_RU"), QStringLiteral("Номер")}}}}),
                  widgetRecord(QStringLiteral("TextLabel"), QStringLiteral("lblProviderParametersProvider")),
                  widgetRecord(QStringLiteral("PushButton"), QStringLiteral("btnProviderParametersNext"))}));
    QVERIFY2(p.project.createCustomProviderScreen(5, {QStringLiteral("account")},
                                                  {QStringLiteral("Account number")}),
             qPrintable(p.project.errorString()));

    const QJsonArray widgets = readJson(p.file(QStringLiteral("provider_forms/provider5_1.pmf")))
                                   .value(QStringLiteral("widgets"))
                                   .toArray();
    QCOMPARE(widgets.size(), 5);
    for (const QJsonValue& value : widgets) {
        const QJsonObject record = value.toObject();
        const QJsonObject wgt = record.value(QStringLiteral("wgt")).toObject();
        const QString name = wgt.value(QStringLiteral("objectName")).toString();
        // All five records were written with required set to true, so a false here comes from the
        // copy. An absent flag would count as false too.
        QVERIFY2(!record.value(QStringLiteral("required")).toBool(), qPrintable(name));
        if (wgt.value(QStringLiteral("className")).toString() == QLatin1String("ParameterLineEdit"))
            QCOMPARE(wgt.value(QStringLiteral("providerParameter")).toString(), QStringLiteral("account"));
        else
            QVERIFY2(!wgt.contains(QStringLiteral("providerParameter")), qPrintable(name));
        const QJsonObject texts = wgt.value(QStringLiteral("localeText")).toObject();
        if (name == QLatin1String("lblProviderParametersParameter")) {
            // The Russian text stays and the English one is added beside it. Comparing the whole
            // object also rules out a third entry.
            QCOMPARE(texts,
                     (QJsonObject{{QStringLiteral("ru_RU"), QStringLiteral("Номер")},
                                  {QStringLiteral("en_US"), QStringLiteral("Account number")}}));
        } else {
            QVERIFY2(texts.isEmpty(), qPrintable(name));
        }
    }
}

// Covers a form that can't be saved and an editor that can't be had. A screen is listed after its
// file is written, so neither case may leave an entry behind.
void TestProjectScreens::customProviderScreenFailure()
{
    Project p;
    // Entered by hand and without a file. It makes 2 the next number, which is why the save of
    // provider5_2.pmf is the one set to fail.
    p.project.customProviderForms[5].insert(1, QStringLiteral("provider5_1.pmf"));
    p.hooks.failingSaves.insert(QStringLiteral("provider5_2.pmf"));
    MessageCapture messages;
    QVERIFY(!p.project.createCustomProviderScreen(5, {}, {}));
    QVERIFY(p.project.errorString().contains(QStringLiteral("provider5_2.pmf")));
    // Only a written screen is registered.
    QCOMPARE(providerScreens(p.project, 5), QStringLiteral("1=provider5_1.pmf"));

    p.hooks.editorAvailable = false;
    // Uses a provider without any screens, to see that a failed call does not leave an empty entry
    // for it in the map.
    QVERIFY(!p.project.createCustomProviderScreen(8, {}, {}));
    QVERIFY(!p.project.customProviderForms.contains(8));
}

// --- Root, group and sub-profile screens ---

void TestProjectScreens::providerListScreens_data()
{
    // The rows pair the file name with the subclass id that the form must carry. Both are made
    // from the group id, also a negative one: -4 gives provider_group_-4_screen.pmf and
    // Group-4Screen.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subclass");

    QTest::newRow("root") << "root" << false << "custom_root_screen.pmf"
                          << "RootScreen";
    QTest::newRow("root copied") << "root" << true << "custom_root_screen.pmf"
                                 << "RootScreen";
    QTest::newRow("group") << "group" << false << "provider_group_12_screen.pmf"
                           << "Group12Screen";
    QTest::newRow("group copied") << "group" << true << "provider_group_12_screen.pmf"
                                  << "Group12Screen";
    QTest::newRow("negative group") << "negativeGroup" << false << "provider_group_-4_screen.pmf"
                                    << "Group-4Screen";
    // A sub-profile has two ids: the text "a1b2" goes into the file name and the number 42 into
    // the subclass id.
    QTest::newRow("sub-profile") << "subprofile" << false << "provider_customgroup_a1b2_screen.pmf"
                                 << "CustomGroup42Screen";
    QTest::newRow("sub-profile copied") << "subprofile" << true << "provider_customgroup_a1b2_screen.pmf"
                                        << "CustomGroup42Screen";
}

// Takes root, group and sub-profile screens through the same steps: the editor's operations, the
// form on disk, the list in memory and the list in the saved project file.
void TestProjectScreens::providerListScreens()
{
    QFETCH(QString, kind);
    QFETCH(bool, copy);
    QFETCH(QString, file);
    QFETCH(QString, subclass);
    Project p;
    // The screen to copy: a group screen with its own widget names.
    const QString source = p.file(QStringLiteral("provider_group_9_screen.pmf"));
    TestFiles::writeFile(source, formWith({table(QStringLiteral("providerWidgetGroup9Screen"), 2, 2, 0)}));
    const QString copyFrom = copy ? source : QString();

    // Wrapped in a lambda because the same call is made twice, the second time to see that an id
    // already listed is not listed again.
    const auto add = [&]() {
        if (kind == QLatin1String("root"))
            return p.project.addCustomRootScreen(copyFrom);
        if (kind == QLatin1String("group"))
            return p.project.addCustomGroupScreen(12, copyFrom);
        if (kind == QLatin1String("negativeGroup"))
            return p.project.addCustomGroupScreen(-4, copyFrom);
        return p.project.addCustomSubprofileScreen(42, QStringLiteral("a1b2"), copyFrom);
    };
    QVERIFY2(add(), qPrintable(p.project.errorString()));
    const QString path = p.file(file);
    // The editor carries the name custom_root_screen.pmf for all three kinds; the kinds differ in
    // the subclass id and in the path of the save. With a source the form is loaded and given a
    // new subclass id, without one it is built as a default providers view.
    const QStringList expected = copy
        ? QStringList{QStringLiteral("custom_root_screen.pmf: loadFromFile(%1)").arg(source),
                      QStringLiteral("custom_root_screen.pmf: setSubclassId(%1)").arg(subclass),
                      QStringLiteral("custom_root_screen.pmf: saveToFile(%1)").arg(path)}
        : QStringList{QStringLiteral("custom_root_screen.pmf: createProvidersView(%1)").arg(subclass),
                      QStringLiteral("custom_root_screen.pmf: saveToFile(%1)").arg(path)};
    QCOMPARE(p.hooks.operations(), expected);

    const QJsonObject form = readJson(path);
    QCOMPARE(form.value(QStringLiteral("subclassId")).toString(), subclass);
    // A copy keeps the widget names of its source; a default screen's names carry the
    // subclass id.
    QCOMPARE(objectNames(form).first(),
             copy ? QStringLiteral("providerWidgetGroup9Screen")
                  : QStringLiteral("providerWidget") + subclass);

    // The registration is saved at once; a second add writes again and lists once.
    const QJsonObject settings = p.settings();
    // The root screen is a yes or no setting, so there is no list in which it could turn up twice
    // and the second add is left out.
    if (kind == QLatin1String("root")) {
        QVERIFY(p.project.hasCustomRootScreen());
        QVERIFY(settings.value(QStringLiteral("customRootScreen")).toBool());
    } else if (kind == QLatin1String("subprofile")) {
        QVERIFY(add());
        QCOMPARE(p.project.customSubprofileScreens(), QStringList{QStringLiteral("a1b2")});
        QCOMPARE(p.settings().value(QStringLiteral("customSubprofileScreens")).toArray(),
                 QJsonArray{QStringLiteral("a1b2")});
    } else {
        QVERIFY(add());
        // The project keeps group ids as 64-bit integers, while a JSON number is a double. The id
        // is converted for the expected array, as QJsonArray is compared by value.
        const qint64 id = kind == QLatin1String("group") ? 12 : -4;
        QCOMPARE(p.project.customGroupScreens(), QList<qint64>{id});
        QCOMPARE(p.settings().value(QStringLiteral("customGroupScreens")).toArray(), QJsonArray{double(id)});
    }
}

// One row per kind, as each has its own way of being registered and so its own chance of being
// registered too early.
void TestProjectScreens::providerListScreenFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("root") << "root";
    QTest::newRow("group") << "group";
    QTest::newRow("sub-profile") << "subprofile";
}

// The opposite order to the successful case must not occur: if the form can't be saved, the screen
// is neither entered in the project nor is the project file written.
void TestProjectScreens::providerListScreenFailure()
{
    QFETCH(QString, kind);
    Project p;
    // The target files of all three kinds are set to fail, so one setup serves every row.
    p.hooks.failingSaves
        = {QStringLiteral("custom_root_screen.pmf"), QStringLiteral("provider_group_3_screen.pmf"),
           QStringLiteral("provider_customgroup_u-1_screen.pmf")};
    MessageCapture messages;
    const bool added = kind == QLatin1String("root") ? p.project.addCustomRootScreen(QString())
        : kind == QLatin1String("group")
        ? p.project.addCustomGroupScreen(3, QString())
        : p.project.addCustomSubprofileScreen(1, QStringLiteral("u-1"), QString());
    QVERIFY(!added);
    QVERIFY(!p.project.errorString().isEmpty());
    QVERIFY(!p.project.hasCustomRootScreen());
    QVERIFY(p.project.customGroupScreens().isEmpty());
    QVERIFY(p.project.customSubprofileScreens().isEmpty());
    QVERIFY(p.fileUnchanged());
}

// The text id of a sub-profile becomes part of a file name, so an id with path parts could lead
// out of the project folder. It has to be turned down before any editor is made, with no entry and
// no save.
void TestProjectScreens::refusedSubprofileId()
{
    Project p;
    MessageCapture messages;
    QVERIFY(!p.project.addCustomSubprofileScreen(1, QStringLiteral("../../outside"), QString()));
    QVERIFY(!p.project.errorString().isEmpty());
    QVERIFY(p.hooks.calls.isEmpty());
    QVERIFY(p.project.customSubprofileScreens().isEmpty());
    QVERIFY(p.fileUnchanged());
    QList<int> kinds;
    // Reading follows the same rule as adding: such an id yields no cells.
    QCOMPARE(p.project.customSubprofileScreenCells(QStringLiteral("../x"), kinds), 0);
}

// --- The custom dead screen ---

void TestProjectScreens::deadScreen()
{
    Project p;
    QVERIFY(p.project.createCustomDeadScreen());
    const QString path = p.file(QStringLiteral("customDeadScreen.pmf"));
    QCOMPARE(p.hooks.operations(),
             (QStringList{QStringLiteral("customDeadScreen.pmf: createCustomDeadScreenView()"),
                          QStringLiteral("customDeadScreen.pmf: saveToFile(%1)").arg(path)}));
    QCOMPARE(readJson(path).value(QStringLiteral("viewId")).toString(),
             QStringLiteral("customDeadScreenView"));
    QCOMPARE(p.project.customDeadScreen(), QStringLiteral("customDeadScreen.pmf"));
    QCOMPARE(readJson(p.path)
                 .value(QStringLiteral("mainforms"))
                 .toObject()
                 .value(QStringLiteral("customDeadScreen"))
                 .toString(),
             QStringLiteral("customDeadScreen.pmf"));
    // Taken while the custom dead screen is registered, so the number holds for a project in this
    // state.
    QCOMPARE(p.project.standardScreens().size(), 18);

    // Removal deletes the form and clears the name. In the project file an absent entry and an
    // empty one both read as an empty string, so the check below accepts either.
    QVERIFY(p.project.removeCustomDeadScreen());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(p.project.customDeadScreen().isEmpty());
    QCOMPARE(readJson(p.path)
                 .value(QStringLiteral("mainforms"))
                 .toObject()
                 .value(QStringLiteral("customDeadScreen"))
                 .toString(),
             QString());
}

// With the form not saved, the name must stay empty and the project file as it was; otherwise the
// project would refer to a screen that is not there.
void TestProjectScreens::deadScreenFailure()
{
    Project p;
    p.hooks.failingSaves.insert(QStringLiteral("customDeadScreen.pmf"));
    MessageCapture messages;
    QVERIFY(!p.project.createCustomDeadScreen());
    QVERIFY(!p.project.errorString().isEmpty());
    QVERIFY(p.project.customDeadScreen().isEmpty());
    QVERIFY(p.fileUnchanged());
}

// --- Removal ---

void TestProjectScreens::removeProviderForm_data()
{
    // Number -1 asks for all screens of the provider. The "saved" column tells whether the call
    // has to write the project file, and "left" is in the format of providerScreens().
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("saved");

    QTest::newRow("all") << -1
                         << QStringList{QStringLiteral("provider5_1.pmf"), QStringLiteral("provider5_2.pmf")}
                         << "" << true;
    QTest::newRow("second") << 2 << QStringList{QStringLiteral("provider5_2.pmf")} << "1=provider5_1.pmf"
                            << true;
    // A number that isn't listed removes nothing, so it must not cause a save either.
    QTest::newRow("unknown number") << 3 << QStringList() << "1=provider5_1.pmf;2=provider5_2.pmf" << false;
}

// The result lists the full paths of the screens taken out, in the order of their numbers. The
// lists and the project file have to follow it.
void TestProjectScreens::removeProviderForm()
{
    QFETCH(int, number);
    QFETCH(QStringList, removed);
    QFETCH(QString, left);
    QFETCH(bool, saved);
    Project p;
    // Entered directly instead of being created, so that screen 2 can be listed without ever
    // having had a file.
    p.project.customProviderForms[5].insert(1, QStringLiteral("provider5_1.pmf"));
    p.project.customProviderForms[5].insert(2, QStringLiteral("provider5_2.pmf"));
    p.saved();
    // Screen 1 has a file, screen 2's file is missing already: it is listed all the same.
    p.writeForm(QStringLiteral("provider_forms/provider5_1.pmf"));

    QStringList expected;
    for (const QString& name : removed)
        expected.append(p.file(QStringLiteral("provider_forms/") + name));
    QCOMPARE(p.project.removeProviderForm(5, number), expected);
    QCOMPARE(providerScreens(p.project, 5), left);
    // Once its last screen is gone the provider itself must leave the map; an empty entry would
    // still count as known.
    QCOMPARE(p.project.customProviderForms.contains(5), !left.isEmpty());
    QCOMPARE(!p.fileUnchanged(), saved);
    QCOMPARE(QFileInfo::exists(p.file(QStringLiteral("provider_forms/provider5_1.pmf"))),
             !removed.contains(QStringLiteral("provider5_1.pmf")));
    // A provider without screens gives an empty list, also when all of them are asked for.
    QCOMPARE(p.project.removeProviderForm(99, -1), QStringList());
}

// Removing several screens may succeed in part. What could be deleted is reported, taken out and
// saved; what could not stays listed, so the project goes on naming a screen that still lies in
// the folder.
void TestProjectScreens::removeProviderFormKeepsUndeletable()
{
    Project p;
    p.project.customProviderForms[5].insert(1, QStringLiteral("provider5_1.pmf"));
    p.project.customProviderForms[5].insert(2, QStringLiteral("provider5_2.pmf"));
    p.writeForm(QStringLiteral("provider_forms/provider5_1.pmf"));
    // A folder with content where screen 2's file should be cannot be deleted as a file.
    p.writeForm(QStringLiteral("provider_forms/provider5_2.pmf/inner"));
    MessageCapture messages;
    // Screen 2 fails, yet screen 1 is removed: one failure does not stop the others or undo them.
    QCOMPARE(p.project.removeProviderForm(5, -1),
             QStringList{p.file(QStringLiteral("provider_forms/provider5_1.pmf"))});
    QVERIFY(p.project.errorString().contains(QStringLiteral("provider5_2.pmf")));
    QCOMPARE(providerScreens(p.project, 5), QStringLiteral("2=provider5_2.pmf"));
    QVERIFY(QFileInfo::exists(p.file(QStringLiteral("provider_forms/provider5_2.pmf/inner"))));
    // The partial result is on disk too, with the remaining screen under its old number 2. The
    // numbers are not moved up.
    QCOMPARE(readJson(p.path).value(QStringLiteral("customForms")).toObject(),
             (QJsonObject{{QStringLiteral("5"),
                           QJsonObject{{QStringLiteral("2"), QStringLiteral("provider5_2.pmf")}}}}));

    // Nothing removed at all: nothing is saved.
    const QByteArray before = TestFiles::readFile(p.path);
    // Compared with bytes read just before, not with fileUnchanged(), because savedFile still
    // dates from the fixture's first save and the partial removal has written the file since.
    QCOMPARE(p.project.removeProviderForm(5, 2), QStringList());
    QVERIFY(!p.project.errorString().isEmpty());
    QCOMPARE(TestFiles::readFile(p.path), before);
}

// The next number is the highest one in use plus 1. Without 3 the highest is 2, so 3 is given out
// again; without 2 the highest is still 3, so the new screen gets 4 and the gap stays.
void TestProjectScreens::numberAfterRemoval_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("next");
    QTest::newRow("highest removed") << 3 << "provider5_3.pmf";
    QTest::newRow("middle removed") << 2 << "provider5_4.pmf";
}

// The three screens are made through the project itself, so their forms lie on disk and a removal
// has to delete the file as well: a leftover provider5_3.pmf would push the first row's new screen
// on to 4.
void TestProjectScreens::numberAfterRemoval()
{
    QFETCH(int, removed);
    QFETCH(QString, next);
    Project p;
    for (int i = 0; i < 3; ++i)
        QVERIFY(p.project.createCustomProviderScreen(5, {}, {}));
    QCOMPARE(p.project.removeProviderForm(5, removed).size(), 1);
    QVERIFY(p.project.createCustomProviderScreen(5, {}, {}));
    // The forms are given in the order of their numbers, so the last one belongs to the newest
    // screen.
    QCOMPARE(p.project.customForms(5).last(), next);
}

// In the last row the form is deleted beforehand. Removing the screen must still succeed, as what
// it aims at, no file and no entry, can be reached.
void TestProjectScreens::removeScreens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("group") << "group"
                           << "provider_group_12_screen.pmf";
    QTest::newRow("sub-profile") << "subprofile"
                                 << "provider_customgroup_a1b2_screen.pmf";
    QTest::newRow("root") << "root"
                          << "custom_root_screen.pmf";
    QTest::newRow("group without file") << "groupMissing"
                                        << "provider_group_12_screen.pmf";
}

// Every row starts with the same four screens and removes one of them, so there is always
// something that must survive.
void TestProjectScreens::removeScreens()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    Project p;
    QVERIFY(p.project.addCustomGroupScreen(12, QString()));
    // The neighbour of group 12. Its entry and its file must outlive the removal of 12.
    QVERIFY(p.project.addCustomGroupScreen(13, QString()));
    QVERIFY(p.project.addCustomSubprofileScreen(42, QStringLiteral("a1b2"), QString()));
    QVERIFY(p.project.addCustomRootScreen(QString()));
    if (kind == QLatin1String("groupMissing"))
        QVERIFY(QFile::remove(p.file(file)));

    // The branches check the list in memory and the setting in the project file; a removal that
    // forgot to save would pass the first and fail the second.
    if (kind == QLatin1String("subprofile")) {
        QVERIFY(p.project.removeCustomSubprofileScreen(QStringLiteral("a1b2")));
        QVERIFY(p.project.customSubprofileScreens().isEmpty());
        QVERIFY(p.settings().value(QStringLiteral("customSubprofileScreens")).toArray().isEmpty());
    } else if (kind == QLatin1String("root")) {
        QVERIFY(p.project.deleteCustomRootScreen());
        QVERIFY(!p.project.hasCustomRootScreen());
        QVERIFY(!p.settings().value(QStringLiteral("customRootScreen")).toBool());
    } else {
        QVERIFY(p.project.removeCustomGroupScreen(12));
        QCOMPARE(p.project.customGroupScreens(), QList<qint64>{13});
        QCOMPARE(p.settings().value(QStringLiteral("customGroupScreens")).toArray(), QJsonArray{13});
    }
    QVERIFY(!QFileInfo::exists(p.file(file)));
    // The file of group 13 is checked in every row, to show that a removal deletes no more than
    // its own form.
    QVERIFY(QFileInfo::exists(p.file(QStringLiteral("provider_group_13_screen.pmf"))));
}

// The words are the start of the warning that each removal gives and are compared letter by
// letter, so they have to follow the text in the code exactly, spelling included.
void TestProjectScreens::removeUndeletableScreens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("words");
    QTest::newRow("root") << "root"
                          << "custom_root_screen.pmf"
                          << "Cant remove custom root screen file";
    QTest::newRow("group") << "group"
                           << "provider_group_12_screen.pmf"
                           << "Can't remove custom group screen:";
    QTest::newRow("sub-profile") << "subprofile"
                                 << "provider_customgroup_a1b2_screen.pmf"
                                 << "Can't remove custom sub-profile screen:";
    QTest::newRow("dead screen") << "dead"
                                 << "customDeadScreen.pmf"
                                 << "Can't remove custom dead screen:";
}

// The counterpart to the removal of a missing file: here something remains at the form's path
// after the attempt, so the screen must stay registered.
void TestProjectScreens::removeUndeletableScreens()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, words);
    Project p;
    QVERIFY(p.project.addCustomGroupScreen(12, QString()));
    QVERIFY(p.project.addCustomSubprofileScreen(42, QStringLiteral("a1b2"), QString()));
    QVERIFY(p.project.addCustomRootScreen(QString()));
    QVERIFY(p.project.createCustomDeadScreen());
    // The four calls above have each saved the project already. This brings savedFile up to date,
    // without which the last check would compare with the empty project of the fixture.
    p.saved();
    // A folder with content in the place of the screen's file.
    QVERIFY(QFile::remove(p.file(file)));
    // The path is now a folder that isn't empty, and neither a file removal nor the removal of an
    // empty folder gets rid of it.
    p.writeForm(file + QStringLiteral("/inner"));

    MessageCapture messages;
    const bool removed = kind == QLatin1String("root") ? p.project.deleteCustomRootScreen()
        : kind == QLatin1String("group")               ? p.project.removeCustomGroupScreen(12)
        : kind == QLatin1String("dead")                ? p.project.removeCustomDeadScreen()
                                        : p.project.removeCustomSubprofileScreen(QStringLiteral("a1b2"));
    QVERIFY(!removed);
    // The error text shows the path with the platform's own separators, so the expected path is
    // converted before the search.
    QVERIFY(p.project.errorString().contains(QDir::toNativeSeparators(p.file(file))));
    // Exactly one warning: the failure is reported once and not again by each function it passes
    // through.
    QCOMPARE(messages.warnings().size(), 1);
    QVERIFY2(messages.warnings().first().startsWith(words), qPrintable(messages.warnings().first()));
    // The screen stays registered, the project file as it was.
    QVERIFY(p.project.hasCustomRootScreen());
    QCOMPARE(p.project.customGroupScreens(), QList<qint64>{12});
    QCOMPARE(p.project.customSubprofileScreens(), QStringList{QStringLiteral("a1b2")});
    QCOMPARE(p.project.customDeadScreen(), QStringLiteral("customDeadScreen.pmf"));
    QVERIFY(p.fileUnchanged());
}

// Entries of a project file are used to build paths for deleting and reading. This one names files
// outside the project folder, and neither loading it nor removing its screens may touch them.
void TestProjectScreens::hostileProjectFileTouchesNothingOutside()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim.pmf"));
    TestFiles::writeFile(victim, "precious");

    Project p;
    // Two relative forms of the same target are needed, because provider forms are looked up from
    // provider_forms and the dead screen from the project folder itself.
    const QString relative = QDir(p.folder + QStringLiteral("/provider_forms")).relativeFilePath(victim);
    const QString rootRelative = QDir(p.folder).relativeFilePath(victim);
    // Five entries lead outside: two provider forms, one by a relative and one by an absolute
    // path, the dead screen and two sub-profile ids.
    QJsonObject file{
        {QStringLiteral("customForms"),
         QJsonObject{{QStringLiteral("5"),
                      QJsonObject{{QStringLiteral("1"), relative}, {QStringLiteral("2"), victim}}}}},
        {QStringLiteral("mainforms"), QJsonObject{{QStringLiteral("customDeadScreen"), rootRelative}}},
        {QStringLiteral("providerQuickSearch"), QJsonObject{{QStringLiteral("1"), QStringLiteral("q")}}},
        {QStringLiteral("settings"),
         QJsonObject{
             {QStringLiteral("customSubprofileScreens"),
              QJsonArray{QStringLiteral("../") + QFileInfo(outside.path()).fileName(), rootRelative}}}}};
    TestFiles::writeFile(p.path, QJsonDocument(file).toJson());
    // The quick search screen that the project file names.
    QVERIFY(QDir().mkpath(p.file(QStringLiteral("providerQuickSearch"))));
    TestFiles::writeFile(p.file(QStringLiteral("providerQuickSearch/providerQuickSearch_1.pmf")), "{}");
    // A second project object on the fixture's session and folder, so that nothing set up in
    // p.project mixes with what is loaded from the file.
    FormProject project(&p.session);
    MessageCapture messages;
    QVERIFY(project.load(p.path));
    // One warning for each of the five entries above, while the load as a whole succeeds.
    QCOMPARE(messages.warnings().size(), 5);

    // An empty result means that the two provider forms were not taken over into the project, so
    // there is nothing to delete.
    QCOMPARE(project.removeProviderForm(5, -1), QStringList());
    QVERIFY(project.removeCustomSubprofileScreen(QStringLiteral("../victim")));
    QVERIFY(project.removeCustomDeadScreen());
    QList<int> kinds;
    // The count is not checked here; the call is made to see that it leaves the outside file
    // alone.
    project.customSubprofileScreenCells(rootRelative, kinds);
    QCOMPARE(TestFiles::readFile(victim), QByteArray("precious"));
    // The content alone would not show an extra file, so the whole outside folder is compared as
    // well.
    QCOMPARE(TestFiles::treeOf(outside.path()), QStringList{QStringLiteral("victim.pmf")});
}

// --- Cells ---

void TestProjectScreens::screenCells_data()
{
    // "count" is the number of cells the call reports and "kinds" has one entry per cell, so the
    // list in each row must be as long as its count.
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("kinds");

    // The table with number 1 comes first although it is second in the form: 2 * 3 = 6 cells of
    // kind 1, then 1 * 2 = 2 cells of kind 2, 8 together.
    QTest::newRow("two tables in number order")
        << formWith({table(QStringLiteral("providerWidget2"), 1, 2, 2),
                     table(QStringLiteral("providerWidget1"), 2, 3, 1)})
        << 8 << QList<int>{1, 1, 1, 1, 1, 1, 2, 2};
    QTest::newRow("no tables") << formWith(
        {widgetRecord(QStringLiteral("PushButton"), QStringLiteral("btn"))})
                               << 0 << QList<int>();
    // The name alone isn't enough: a button called providerWidget3 has no cells. The next row
    // shows the reverse, a table whose name doesn't begin with providerWidget.
    QTest::newRow("other class with the prefix")
        << formWith({widgetRecord(QStringLiteral("PushButton"), QStringLiteral("providerWidget3"))}) << 0
        << QList<int>();
    QTest::newRow("table of another name")
        << formWith({table(QStringLiteral("otherWidget1"), 2, 2, 1)}) << 0 << QList<int>();
    // A table without sizes and kind still counts, with 12 cells of kind 0, and its name needs no
    // number.
    QTest::newRow("defaults of a table")
        << formWith({widgetRecord(QStringLiteral("ProvidersTableWidget"), QStringLiteral("providerWidget"))})
        << 12 << QVector<int>(12, 0).toList();
    // Both names end in number 1, so one table is taken, the earlier one in the form: 1 * 1 cell
    // of kind 2. The nine cells of the other are left out.
    QTest::newRow("first table of a number counts")
        << formWith({table(QStringLiteral("providerWidgetA1"), 1, 1, 2),
                     table(QStringLiteral("providerWidgetB1"), 3, 3, 1)})
        << 1 << QList<int>{2};
    // -2 * 3 would be -6; such a table must neither lower the count nor add kinds.
    QTest::newRow("negative sizes count nothing")
        << formWith({table(QStringLiteral("providerWidget1"), -2, 3, 1)}) << 0 << QList<int>();
    // 100000 * 100000 is 10000000000, more than an int can hold. That table is skipped as a whole,
    // while the 2 cells of the first one still count.
    QTest::newRow("too many cells are not counted")
        << formWith({table(QStringLiteral("providerWidget1"), 1, 2, 1),
                     table(QStringLiteral("providerWidget2"), 100000, 100000, 1)})
        << 2 << QList<int>{1, 1};
    // Valid JSON, but an array at the top level, so there are no widgets to look through.
    QTest::newRow("not a form") << QByteArray("[1, 2]") << 0 << QList<int>();
}

// Writes the row's form as the providers screen and counts its cells through the call that takes a
// path.
void TestProjectScreens::screenCells()
{
    QFETCH(QByteArray, form);
    QFETCH(int, count);
    QFETCH(QList<int>, kinds);
    Project p;
    const QString path = p.file(QStringLiteral("providers_form.pmf"));
    TestFiles::writeFile(path, form);
    // The list is appended to, not cleared.
    QList<int> actual{7};
    // The result is the number of cells added by this call, not the length of the list, which
    // already holds one entry.
    QCOMPARE(p.project.screenCells(path, actual), count);
    QCOMPARE(actual, QList<int>{7} + kinds);
}

// Each kind of screen has its own way to the file. The four forms have 1, 2, 3 and 4 cells, so a
// call that opens the wrong file gives a wrong number.
void TestProjectScreens::screenCellsOfEveryScreen()
{
    Project p;
    TestFiles::writeFile(p.file(QStringLiteral("providers_form.pmf")),
                         formWith({table(QStringLiteral("providerWidget"), 1, 1, 0)}));
    TestFiles::writeFile(p.file(QStringLiteral("custom_root_screen.pmf")),
                         formWith({table(QStringLiteral("providerWidget"), 1, 2, 0)}));
    // A group id beyond 32 bits, to make sure that the file name is built from the full number.
    TestFiles::writeFile(p.file(QStringLiteral("provider_group_5000000000_screen.pmf")),
                         formWith({table(QStringLiteral("providerWidget"), 1, 3, 0)}));
    TestFiles::writeFile(p.file(QStringLiteral("provider_customgroup_x-1_screen.pmf")),
                         formWith({table(QStringLiteral("providerWidget"), 1, 4, 0)}));
    QList<int> kinds;
    QCOMPARE(p.project.providersScreenCells(kinds), 1);
    QCOMPARE(p.project.customRootScreenCells(kinds), 2);
    QCOMPARE(p.project.customGroupScreenCells(5000000000LL, kinds), 3);
    QCOMPARE(p.project.customSubprofileScreenCells(QStringLiteral("x-1"), kinds), 4);
    // Group 6 has no form. That counts as no cells and leaves the list alone.
    QCOMPARE(p.project.customGroupScreenCells(6, kinds), 0);
    // 1 + 2 + 3 + 4 = 10: the calls append to the same list one after the other.
    QCOMPARE(kinds.size(), 10);
}

// --- New project ---

void TestProjectScreens::newProject()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingHooks hooks;
    RecordingHooks::Installer installed(&hooks);
    SessionManager session;
    FormProject project(&session);
    // None of these three nested folders exists at first, so creating the project has to make the
    // whole path.
    const QString folder = clean(dir.path()) + QStringLiteral("/store/forms/new");
    const QString path = folder + QStringLiteral("/new.pmfpro");
    QVERIFY2(project.createNew(path), qPrintable(project.errorString()));

    // The screens in the order in which they must be created, with the call that builds each. The
    // order counts, since the recorded calls are compared as one list.
    const QList<QPair<QString, QString>> screens{
        {QStringLiteral("providers_form.pmf"), QStringLiteral("createProvidersView()")},
        {QStringLiteral("providers_search_form.pmf"), QStringLiteral("createProvidersSearchView()")},
        {QStringLiteral("provider_parameters_form.pmf"), QStringLiteral("createProviderParametersView(,)")},
        {QStringLiteral("payment_form.pmf"), QStringLiteral("createPaymentView()")},
        {QStringLiteral("message_form.pmf"), QStringLiteral("createMessagesView()")},
        {QStringLiteral("changeProvider.pmf"), QStringLiteral("createChangeProviderView()")},
        {QStringLiteral("checksView.pmf"), QStringLiteral("createChecksView()")},
        {QStringLiteral("payPackView.pmf"), QStringLiteral("createPayPackView()")},
        {QStringLiteral("payPackItemView.pmf"), QStringLiteral("createPayPackItemView()")},
        {QStringLiteral("inputSummView.pmf"), QStringLiteral("createInputSummView()")},
        {QStringLiteral("onlineCheckView.pmf"), QStringLiteral("createOnlineCheckView()")},
        {QStringLiteral("terminalInformationView.pmf"), QStringLiteral("createTerminalInformationView()")},
    };
    QStringList expected;
    // What the folder holds besides the forms: the project file and three subfolders. Any other
    // leftover, such as a temporary file, would break the comparison.
    QStringList tree{QStringLiteral("gif"), QStringLiteral("new.pmfpro"), QStringLiteral("other"),
                     QStringLiteral("swf")};
    for (const auto& screen : screens) {
        // Four lines per screen, 48 in all. They don't interleave, so one editor is destroyed
        // before the next is made. In the save line "%1" occurs twice and is replaced in both
        // places.
        expected << QStringLiteral("new %1 50x50 800x600").arg(screen.first)
                 << QStringLiteral("%1: %2").arg(screen.first, screen.second)
                 << QStringLiteral("%1: saveToFile(%2/%1)").arg(screen.first, folder)
                 << QStringLiteral("%1: destroyed").arg(screen.first);
        tree.append(screen.first);
    }
    // The forms were appended in the order of creation, whereas the folder listing is expected in
    // sorted order.
    tree.sort();
    QCOMPARE(hooks.calls, expected);
    QCOMPARE(TestFiles::treeOf(folder), tree);
    const QJsonObject providers = readJson(folder + QStringLiteral("/providers_form.pmf"));
    QCOMPARE(providers.value(QStringLiteral("viewId")).toString(), QStringLiteral("providersView"));
    // The standard providers screen has no subclass id, so its table is plainly called
    // providerWidget. A custom root screen has the id appended to the name, as in
    // providerWidgetRootScreen.
    QCOMPARE(providers.value(QStringLiteral("subclassId")).toString(), QString());
    QCOMPARE(objectNames(providers).first(), QStringLiteral("providerWidget"));
    QCOMPARE(readJson(path)
                 .value(QStringLiteral("mainforms"))
                 .toObject()
                 .value(QStringLiteral("providers"))
                 .toString(),
             QStringLiteral("providers_form.pmf"));
    QCOMPARE(project.fileName(), path);
    QCOMPARE(project.projectDir(), folder);
}

// Creation stops at the first screen that can't be saved. checksView.pmf is the seventh of twelve,
// so there are screens before it that succeed and five after it that must not be started.
void TestProjectScreens::newProjectFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingHooks hooks;
    hooks.failingSaves.insert(QStringLiteral("checksView.pmf"));
    // The failing save is entered before the project is created; the hooks are then asked about
    // each form as it is saved.
    RecordingHooks::Installer installed(&hooks);
    SessionManager session;
    FormProject project(&session);
    const QString path = dir.filePath(QStringLiteral("new.pmfpro"));
    MessageCapture messages;
    QVERIFY(!project.createNew(path));
    QVERIFY(project.errorString().contains(QStringLiteral("checksView.pmf")));
    // The project file is not written over a project that lacks a screen.
    QVERIFY(!QFileInfo::exists(path));
    // The line for a new editor begins with "new", so a last line that begins with the file name
    // shows that no further screen was started after the failure.
    QVERIFY(hooks.calls.last().startsWith(QLatin1String("checksView.pmf")));

    // An empty file name gives no folder to create anything in. It has to be refused with an error
    // text, not just with a false result.
    FormProject unnamed(&session);
    QVERIFY(!unnamed.createNew(QString()));
    QVERIFY(!unnamed.errorString().isEmpty());
}

// The macro supplies main() with an application object, which runs the slots of the class. The
// generated moc file has to be included below because a class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestProjectScreens)
#include "tst_projectscreens.moc"
