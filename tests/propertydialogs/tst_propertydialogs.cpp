// The values of the property panel that are picked in a dialog, through scripted dialogs
// and a scripted prompt over a real skin folder, database file and server files mirror;
// the designer's own dialogs driven modally; and the existing styles dialog.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbtestsupport.h"
#include "designervaluedialogs.h"
#include "existsstyledialogdialog.h"
#include "modaldriver.h"
#include "propertypanel.h"
#include "scriptedprompt.h"
#include "scriptedvaluedialogs.h"
#include "serverfilescontainer.h"
#include "usercachesettings.h"
#include "widgetnames.h"

#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>

PELMARK_USE_NAMESPACE
using namespace PanelSupport;
using Kind = ScriptedValueDialogs::Kind;

namespace {

// The style cell's key in the property panel. It finds the cell and is also what
// showExternalDialog and resetFromExternalDialog are called with.
const QString kStyle = QStringLiteral("wgt-style");
// Used in two roles: as the panel key of the green signal cell, and as the resource path of the
// picture that cell shows while the widget has no image of its own.
const QString kGreen = QStringLiteral(":/swf/resources/img/signal_green.png");

// A file that can't be opened gives a marker text instead of an empty string, so a lost file is
// never mistaken for an empty one. The marker would still pass a check that some text is absent
// from the file.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Takes the preview out of the cell's lbImage label. It goes on as a QImage because QPixmap has no
// equality operator for QCOMPARE to use, while QImage compares pixel by pixel.
QImage cellImage(ExternalDialogItem* item)
{
    return item->findChild<QLabel*>(QStringLiteral("lbImage"))->pixmap(Qt::ReturnByValue).toImage();
}

// Builds the picture a cell should show by scaling the file to the preview height with its
// proportions kept, so a 30 by 90 image stays three times as high as it is wide. The cell must
// scale the same way for the pixels to match.
QImage expectedImage(const QString& file)
{
    return QPixmap(file).scaledToHeight(ExternalDialogItem::PreviewHeight).toImage();
}

// The file value of a widget under a dialog key.
QString fileValue(QWidget* w, const QString& key)
{
    // The key matters for SwfWidget alone, which holds three dialog values. The other classes here
    // have one value, so the key is ignored for them.
    if (auto* gif = qobject_cast<GifImage*>(w))
        return gif->fileName();
    if (auto* swf = qobject_cast<SwfWidget*>(w)) {
        if (key == QLatin1String("swffile"))
            return swf->fileName();
        if (key == QLatin1String("html"))
            return swf->html();
        // Whatever key is neither swffile nor html ends here, so a new SwfWidget key needs its own
        // branch above or the tests would compare the background colour instead.
        return swf->bgcolor();
    }
    if (auto* tab = qobject_cast<InformationTabButton*>(w))
        return tab->textFileName();
    // Differs from the empty string on purpose: a class without a branch above then fails the
    // checks for an unset value instead of passing them by accident.
    return QStringLiteral("<none>");
}

}  // namespace

// Qt Test runs initTestCase once, and init and cleanup around every test function and every data
// row. The application folder and the database are therefore shared by the whole run, while the
// scripted dialogs, the scripted prompt and their lists of requests start afresh each time.
class TestPropertyDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customStyleBindsEverySelectedWidget();
    void customStyleSaveFailureShownOnce();
    void customStyleEmptyChoice();
    void customStyleNeedsSkin();
    // Qt Test pairs a function with its rows by the _data suffix, so the two must be renamed
    // together.
    void customStyleReset_data();
    void customStyleReset();
    void fileKeys_data();
    void fileKeys();
    void otherFileArguments();
    void htmlText();
    void backgroundColour();
    void macroText();
    void showSettings_data();
    void showSettings();
    void formProfile();
    void formProfileThroughProfileList();
    void statusImage();
    void statusImageWithoutSkin();
    void soundFile();
    void soundFileWithoutProject();
    void paddings_data();
    void paddings();
    void keyOfAnotherClass();
    void unattachedPickers();
    void designerDialogs();

    void existingStylesFamilies_data();
    void existingStylesFamilies();
    void existingStylesSorting();
    void existingStylesOk();
    void existingStylesWithoutSkin();

private:
    // The application's folders point here through an environment variable for the whole run. The
    // directory is deleted with the test object, after the last test.
    QTemporaryDir m_appDir;
    // Owned by hand: init creates both scripted objects and cleanup deletes them, once the
    // installers below are gone.
    ScriptedValueDialogs* dialogs = nullptr;
    ScriptedPrompt* prompt = nullptr;
    // Keeps the scripted dialogs in force while it lives. A test that wants the library's or the
    // designer's own dialogs resets it early, and the second reset in cleanup then does nothing.
    std::unique_ptr<ScriptedValueDialogs::Installer> dialogsInstaller;
    std::unique_ptr<ScriptedPrompt::Installer> promptInstaller;
};

// Prepares what all tests share. The order counts: the folder override and the settings name are
// set before the settings are written and the database is created, so both steps already work with
// the test's own places.
void TestPropertyDialogs::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkPropertyDialogsTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // Dealer 1001 appears three times here, in the cached settings, in the current session and in
    // the inserted profile row. Change them together, or the profile tests look for a profile of
    // another dealer.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    QVERIFY(DbTestSupport::createReadyDatabase());
    DbConnector connector(false, nullptr);
    // The row that the form profile tests rely on: the scripted answer is the id 7, the popup then
    // stores uid-7, and the cell shows Popular.
    DbTestSupport::execAll(
        DbTestSupport::connection(connector),
        {"insert into formProfiles (id, dealerId, name, localUid) values (7, 1001, 'Popular', 'uid-7')"});
}

void TestPropertyDialogs::init()
{
    // New objects for each test mean that no unused answer and no recorded request carries over,
    // so counts such as requests.size() start from zero.
    dialogs = new ScriptedValueDialogs;
    prompt = new ScriptedPrompt;
    dialogsInstaller.reset(new ScriptedValueDialogs::Installer(dialogs));
    promptInstaller.reset(new ScriptedPrompt::Installer(prompt));
}

void TestPropertyDialogs::cleanup()
{
    // The installers go before the objects they installed, so that a deleted object is never the
    // installed one. Cleanup also runs when a check has ended the test early.
    dialogsInstaller.reset();
    promptInstaller.reset();
    delete dialogs;
    delete prompt;
    // The sound tests install a source that returns the address of a container on their own stack.
    // Taking it out here keeps a later panel from calling into a container that no longer exists.
    PropertyEditor::setServerFilesSource({});
}

// Follows one style choice from the cell's button to every place it has to reach: the cell text,
// the binding of each selected button, the widgets' style sheets and the styles file on disk.
void TestPropertyDialogs::customStyleBindsEverySelectedWidget()
{
    PanelFixture fixture;
    WidgetStyle blue = KioskFixture::textStyle(QStringLiteral("#0000ff"), 12);
    TerminalTheme* theme = fixture.kiosk.loadSkin({}, {}, {{QStringLiteral("Mine/@/Blue"), blue}});
    QVERIFY(theme);
    QList<QWidget*> buttons;
    // The buttons are placed at offsets 1, 11 and 21, and their names btn0 to btn2 are the keys
    // under which the skin binds the style.
    for (int i = 0; i < 3; ++i)
        buttons << fixture.add(QStringLiteral("PushButton"), QStringLiteral("btn%1").arg(i), 1, 1 + 10 * i);
    PropertyEditor* panel = fixture.open(buttons);
    auto* cell = cellOf<ExternalDialogItem>(panel, kStyle);
    QVERIFY(cell->isDialogEnabled());
    // The answer has to be queued before the click, because the scripted dialog answers inside the
    // click and the results are checked as soon as it returns.
    dialogs->answerText(QStringLiteral("Mine/@/Blue"));
    cell->findChild<QToolButton*>(QStringLiteral("toolButton"))->click();
    QCOMPARE(dialogs->requests.size(), 1);
    QCOMPARE(dialogs->requests.first().kind, Kind::CustomStyle);
    QCOMPARE(dialogs->requests.first().session, &fixture.kiosk.session);
    // The cell shows the last part of the full style name: Mine/@/Blue is stored, Blue is shown.
    QCOMPARE(cell->text(), QStringLiteral("Blue"));
    for (QWidget* button : buttons) {
        QCOMPARE(theme->widgetCustomStyle(button->objectName(), false), QStringLiteral("Mine/@/Blue"));
        QVERIFY(!button->styleSheet().isEmpty());
        QCOMPARE(button->styleSheet(), theme->widgetStyleSheet(false, button));
    }
    const QString saved = readFile(theme->path() + QStringLiteral("styles"));
    // Looks for the last button of the selection, so a save made after the first binding alone
    // would not pass.
    QVERIFY(saved.contains(QStringLiteral("\"btn2\": \"Mine/@/Blue\"")));
    // A choice that was saved well asks and warns about nothing.
    QVERIFY(prompt->requests.isEmpty());
}

// With two widgets selected and a styles file that can't be written, one warning is expected for
// the whole choice, not one for each widget.
void TestPropertyDialogs::customStyleSaveFailureShownOnce()
{
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({}, {}, {{QStringLiteral("Mine/@/Blue"), WidgetStyle()}});
    QList<QWidget*> buttons{fixture.add(QStringLiteral("PushButton"), QStringLiteral("a")),
                            fixture.add(QStringLiteral("PushButton"), QStringLiteral("b"), 10, 10)};
    // A folder where the styles file was: no save can replace it.
    const QString styles = theme->path() + QStringLiteral("styles");
    // Loading the skin has already written the styles file, so it must be removed first: a folder
    // can't be made under a name that a file still holds.
    QVERIFY(QFile::remove(styles));
    QVERIFY(QDir().mkpath(styles));
    PropertyEditor* panel = fixture.open(buttons);
    dialogs->answerText(QStringLiteral("Mine/@/Blue"));
    panel->showExternalDialog(kStyle);
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().icon, QMessageBox::Warning);
    QVERIFY2(prompt->last().text.contains(theme->errorString()), qPrintable(prompt->last().text));
    // The check above proves something only together with this one, since every text contains the
    // empty string.
    QVERIFY(!theme->errorString().isEmpty());
    // The bindings stay in memory.
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("b"), true), QStringLiteral("Blue"));
}

// Tells two outcomes apart: a dialog accepted with an empty name, which warns and binds nothing,
// and a cancelled dialog, which stays silent.
void TestPropertyDialogs::customStyleEmptyChoice()
{
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({});
    QWidget* label = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl"));
    PropertyEditor* panel = fixture.open({label});
    dialogs->answerText(QString());
    panel->showExternalDialog(kStyle);
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, QStringLiteral("No selected valid custom style"));
    QCOMPARE(prompt->last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(theme->widgetCustomStyles().isEmpty());
    QCOMPARE(cellOf<ExternalDialogItem>(panel, kStyle)->text(), QStringLiteral("default style"));
    // Cancelled: nothing at all.
    panel->showExternalDialog(kStyle);
    // No answer was queued for the second call, which the scripted dialogs treat as a cancel. The
    // count of one is still the warning from the empty choice.
    QCOMPARE(prompt->requests.size(), 1);
}

void TestPropertyDialogs::customStyleNeedsSkin()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    QWidget* label = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl"));
    PropertyEditor* panel = fixture.open({label});
    // The skin is taken away after the panel has been opened, so the cell already exists and the
    // calls below meet the missing skin themselves. Both the choice and the reset must stop before
    // they show anything.
    fixture.kiosk.session.setCurrentTheme(nullptr);
    panel->showExternalDialog(kStyle);
    panel->resetFromExternalDialog(kStyle);
    QVERIFY(dialogs->requests.isEmpty());
    QVERIFY(prompt->requests.isEmpty());
}

// The button travels as an int, a type Qt Test can store in a column without further registration,
// and is cast back where the answer is queued.
void TestPropertyDialogs::customStyleReset_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestPropertyDialogs::customStyleReset()
{
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    PanelFixture fixture;
    WidgetStyle blue = KioskFixture::textStyle(QStringLiteral("#0000ff"), 12);
    // The skin starts with both buttons bound to the style, so the cell shows Blue from the outset
    // and a reset that cleared just the first widget would leave a binding behind.
    TerminalTheme* theme = fixture.kiosk.loadSkin({}, {}, {{QStringLiteral("Mine/@/Blue"), blue}},
                                                  {{"a", "Mine/@/Blue"}, {"b", "Mine/@/Blue"}});
    QList<QWidget*> buttons{fixture.add(QStringLiteral("PushButton"), QStringLiteral("a")),
                            fixture.add(QStringLiteral("PushButton"), QStringLiteral("b"), 10, 10)};
    PropertyEditor* panel = fixture.open(buttons);
    auto* cell = cellOf<ExternalDialogItem>(panel, kStyle);
    QCOMPARE(cell->text(), QStringLiteral("Blue"));
    // Kept for the No answer, after which the styles file must still have exactly this content.
    const QString before = readFile(theme->path() + QStringLiteral("styles"));
    prompt->answerButton(QMessageBox::StandardButton(answer));
    cell->findChild<QToolButton*>(QStringLiteral("tbReset"))->click();
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().title, QStringLiteral("Confirm"));
    QCOMPARE(prompt->last().text, QStringLiteral("Clear style reference?"));
    QCOMPARE(prompt->last().buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    // The question is asked without a preferred button, unlike a call that would name Yes or No as
    // its default.
    QCOMPARE(prompt->last().defaultButton, QMessageBox::NoButton);
    // One check serves both rows: the map of bindings is empty after Yes and not empty after No.
    QCOMPARE(theme->widgetCustomStyles().isEmpty(), cleared);
    QCOMPARE(cell->text(), cleared ? QStringLiteral("default style") : QStringLiteral("Blue"));
    if (!cleared)
        QCOMPARE(readFile(theme->path() + QStringLiteral("styles")), before);
    if (cleared) {
        QVERIFY(!readFile(theme->path() + QStringLiteral("styles")).contains(QStringLiteral("\"a\"")));
        // Once the binding is gone the button must have been repainted with the sheet the skin now
        // gives it, not left with that of the old style.
        QCOMPARE(buttons.first()->styleSheet(), theme->widgetStyleSheet(false, buttons.first()));
    }
}

// Each row names a widget class, its dialog key, the picker that has to open and the question its
// reset asks. The kind is stored as an int and compared as one, for the same reason as the button
// in customStyleReset_data.
void TestPropertyDialogs::fileKeys_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("question");
    QTest::newRow("gif") << "GifImage"
                         << "giffile" << int(Kind::GifFile) << "Clear gif animation reference?";
    QTest::newRow("swf") << "SwfWidget"
                         << "swffile" << int(Kind::SwfFile) << "Clear swf file reference?";
    QTest::newRow("text file") << "InformationTabButton"
                               << "textFileName" << int(Kind::OtherFile) << "Clear file reference?";
}

// Takes a file value through its whole life: unset, cancelled, picked, shown by a new panel, kept
// on No and cleared on Yes. Two widgets are selected to show that, unlike a style or a padding, a
// file goes to the first one.
void TestPropertyDialogs::fileKeys()
{
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(QString, question);
    PanelFixture fixture;
    QWidget* first = fixture.add(className, QStringLiteral("a"));
    QWidget* second = fixture.add(className, QStringLiteral("b"), 10, 10);
    PropertyEditor* panel = fixture.open({first, second});
    auto* cell = cellOf<ExternalDialogItem>(panel, key);
    QCOMPARE(cell->text(), QStringLiteral("Not select"));
    // Cancelled: nothing changes.
    dialogs->answerCancel();
    panel->showExternalDialog(key);
    QCOMPARE(fileValue(first, key), QString());
    // Picked: the first widget only.
    dialogs->answerImage(QStringLiteral("picked.file"));
    cell->findChild<QToolButton*>(QStringLiteral("toolButton"))->click();
    // The cancelled call counts as a request too, hence two. The kind is read from the last one,
    // the call that picked the file.
    QCOMPARE(dialogs->requests.size(), 2);
    QCOMPARE(int(dialogs->requests.last().kind), kind);
    QCOMPARE(fileValue(first, key), QStringLiteral("picked.file"));
    QCOMPARE(fileValue(second, key), QString());
    QCOMPARE(cell->text(), QStringLiteral("picked.file"));
    // A new panel shows it.
    panel = fixture.open({first});
    // The cell is looked up again because the earlier pointer belongs to the panel that
    // fixture.open has just replaced.
    QCOMPARE(cellOf<ExternalDialogItem>(panel, key)->text(), QStringLiteral("picked.file"));
    // Reset: No keeps, Yes clears.
    prompt->answerButton(QMessageBox::No);
    // The panel's reset is called directly here. Reset by way of the cell's own tbReset button is
    // covered by the style and status image tests.
    panel->resetFromExternalDialog(key);
    QCOMPARE(fileValue(first, key), QStringLiteral("picked.file"));
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(key);
    QCOMPARE(prompt->last().text, question);
    QCOMPARE(fileValue(first, key), QString());
    QCOMPARE(cellOf<ExternalDialogItem>(panel, key)->text(), QStringLiteral("Not select"));
}

void TestPropertyDialogs::otherFileArguments()
{
    PanelFixture fixture;
    PropertyEditor* panel
        = fixture.open({fixture.add(QStringLiteral("InformationTabButton"), QStringLiteral("tab"))});
    // No answer is queued, so the dialog counts as cancelled. That is enough, as the test looks
    // just at the filter name, the patterns and the title the panel asked with.
    panel->showExternalDialog(QStringLiteral("textFileName"));
    QCOMPARE(dialogs->requests.size(), 1);
    QCOMPARE(dialogs->requests.first().filterName, QStringLiteral("Text files"));
    QCOMPARE(dialogs->requests.first().patterns, (QStringList{"*.txt", "*.html"}));
    QCOMPARE(dialogs->requests.first().title, QStringLiteral("Text files"));
}

void TestPropertyDialogs::htmlText()
{
    PanelFixture fixture;
    auto* swf = static_cast<SwfWidget*>(fixture.add(QStringLiteral("SwfWidget"), QStringLiteral("swf")));
    // Gives the editor something to start from, which shows that the dialog is opened with the
    // widget's current text and not with an empty one.
    swf->setHtml(QStringLiteral("<p>old</p>"));
    PropertyEditor* panel = fixture.open({swf});
    dialogs->answerText(QStringLiteral("<p>new</p>"));
    panel->showExternalDialog(QStringLiteral("html"));
    QCOMPARE(dialogs->requests.first().kind, Kind::Text);
    QCOMPARE(dialogs->requests.first().text, QStringLiteral("<p>old</p>"));
    QCOMPARE(dialogs->requests.first().title, QStringLiteral("Html editor"));
    QCOMPARE(swf->html(), QStringLiteral("<p>new</p>"));
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("html"))->text(), QStringLiteral("<p>new</p>"));
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral("html"));
    QCOMPARE(prompt->last().text, QStringLiteral("Clear html?"));
    QCOMPARE(swf->html(), QString());
}

// The colour comes from the prompt's colour chooser and not from the value dialogs, so answers and
// requests are read from prompt throughout. The chosen colour is stored as text: 0x11, 0x22, 0x33
// becomes #112233.
void TestPropertyDialogs::backgroundColour()
{
    PanelFixture fixture;
    auto* swf = static_cast<SwfWidget*>(fixture.add(QStringLiteral("SwfWidget"), QStringLiteral("swf")));
    PropertyEditor* panel = fixture.open({swf});
    auto* cell = cellOf<ExternalDialogItem>(panel, QStringLiteral("bgcolor"));
    // Cancelled (an invalid colour): nothing changes; the chooser starts on no colour.
    prompt->answerColour(QColor());
    panel->showExternalDialog(QStringLiteral("bgcolor"));
    QCOMPARE(prompt->last().kind, PromptRequest::Colour);
    QVERIFY(!prompt->last().initialColour.isValid());
    QCOMPARE(prompt->last().title, QString());
    QCOMPARE(swf->bgcolor(), QString());
    QCOMPARE(cell->text(), QStringLiteral("Not select"));
    prompt->answerColour(QColor(0x11, 0x22, 0x33));
    panel->showExternalDialog(QStringLiteral("bgcolor"));
    QCOMPARE(swf->bgcolor(), QStringLiteral("#112233"));
    QCOMPARE(cell->text(), QStringLiteral("#112233"));
    // The next choice starts on the widget's colour.
    prompt->answerColour(QColor());
    panel->showExternalDialog(QStringLiteral("bgcolor"));
    // The stored text has to survive the way back into a colour: #112233 opens the chooser on the
    // very colour picked before. The invalid answer that follows leaves the value as it was.
    QCOMPARE(prompt->last().initialColour, QColor(0x11, 0x22, 0x33));
    QCOMPARE(swf->bgcolor(), QStringLiteral("#112233"));
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral("bgcolor"));
    QCOMPARE(prompt->last().text, QStringLiteral("Clear background?"));
    QCOMPARE(swf->bgcolor(), QString());
    QCOMPARE(cell->text(), QStringLiteral("Not select"));
}

// The macro text and three hide flags are edited together in one dialog, so they have to be handed
// in together, come back together and all stay put on a cancel.
void TestPropertyDialogs::macroText()
{
    PanelFixture fixture;
    auto* label = static_cast<IniLabel*>(fixture.add(QStringLiteral("IniLabel"), QStringLiteral("ini")));
    label->setIniText(QStringLiteral("Sum: [x: pay.currentsumm]"));
    label->setHideIfZeroPayboxCount(true);
    PropertyEditor* panel = fixture.open({label});
    // Cancelled: the text and the flags stay.
    dialogs->answerCancel();
    panel->showExternalDialog(QStringLiteral("iniText"));
    QCOMPARE(label->iniText(), QStringLiteral("Sum: [x: pay.currentsumm]"));
    QVERIFY(label->hideIfZeroPayboxCount());
    // Forgets the cancelled request, so that first() below is the one that was answered.
    dialogs->requests.clear();
    // The flags are, in order, zero input sum, zero paybox count and null minimum sum. The label
    // starts as false, true, false and the answer is true, false, true, so every flag flips and
    // one that was not written back shows up.
    dialogs->answerIniText(QStringLiteral("New [y: box.id]"), true, false, true);
    panel->showExternalDialog(QStringLiteral("iniText"));
    const ScriptedValueDialogs::Request asked = dialogs->requests.first();
    QCOMPARE(asked.kind, Kind::IniText);
    QCOMPARE(asked.text, QStringLiteral("Sum: [x: pay.currentsumm]"));
    QVERIFY(!asked.hideIfZeroInputSumm);
    QVERIFY(asked.hideIfZeroPayboxCount);
    QVERIFY(!asked.hideIfNullMinSumm);
    QCOMPARE(label->iniText(), QStringLiteral("New [y: box.id]"));
    QVERIFY(label->hideIfZeroInputSumm());
    QVERIFY(!label->hideIfZeroPayboxCount());
    QVERIFY(label->hideIfNullMinSumm());
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("iniText"))->text(),
             QStringLiteral("New [y: box.id]"));
}

// A value of -1 leaves the odd condition unset, which is why the first row counts as empty
// settings and reads Always. Either a condition or a single screen in the hide list is enough for
// Customized.
void TestPropertyDialogs::showSettings_data()
{
    QTest::addColumn<int>("ifOdd");
    QTest::addColumn<QStringList>("hideOn");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << -1 << QStringList() << "Always";
    QTest::newRow("condition") << 1 << QStringList() << "Customized...";
    QTest::newRow("hidden on a screen") << -1 << QStringList{"payPackView"} << "Customized...";
}

void TestPropertyDialogs::showSettings()
{
    QFETCH(int, ifOdd);
    QFETCH(QStringList, hideOn);
    QFETCH(QString, shown);
    PanelFixture fixture;
    auto* popup
        = static_cast<PopupWidget*>(fixture.add(QStringLiteral("PopupWidget"), QStringLiteral("popup")));
    PopupShowSettings current;
    // Zero is a real condition here and not an unset one: the cell already reads Customized before
    // the dialog opens.
    current.setIfInputSumm(0);
    popup->setShowSettings(current);
    PropertyEditor* panel = fixture.open({popup});
    auto* cell = cellOf<ExternalDialogItem>(panel, QStringLiteral("showSettings"));
    QCOMPARE(cell->text(), QStringLiteral("Customized..."));
    dialogs->answerCancel();
    panel->showExternalDialog(QStringLiteral("showSettings"));
    QVERIFY(popup->showSettings() == current);
    dialogs->requests.clear();
    PopupShowSettings answer;
    answer.setIfOdd(ifOdd);
    answer.setHideOn(hideOn);
    dialogs->answerSettings(answer);
    panel->showExternalDialog(QStringLiteral("showSettings"));
    QCOMPARE(dialogs->requests.first().kind, Kind::PopupSettings);
    QVERIFY(dialogs->requests.first().settings == current);
    // In the row with empty settings this also shows that an accepted empty answer replaces the
    // old condition instead of being taken for a cancel.
    QVERIFY(popup->showSettings() == answer);
    QCOMPARE(cell->text(), shown);
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral("showSettings"));
    QCOMPARE(prompt->last().text, QStringLiteral("Reset show control settings?"));
    QVERIFY(popup->showSettings().isEmpty());
    QCOMPARE(cell->text(), QStringLiteral("Always"));
}

void TestPropertyDialogs::formProfile()
{
    PanelFixture fixture;
    auto* popup
        = static_cast<PopupWidget*>(fixture.add(QStringLiteral("PopupWidget"), QStringLiteral("popup")));
    PropertyEditor* panel = fixture.open({popup});
    auto* cell = cellOf<ExternalDialogItem>(panel, QStringLiteral("formProfile"));
    dialogs->answerCancel();
    panel->showExternalDialog(QStringLiteral("formProfile"));
    QCOMPARE(popup->formProfileRef(), QString());
    QCOMPARE(cell->text(), QStringLiteral("Not select"));
    dialogs->requests.clear();
    // The dialog answers with the database id 7, but the popup keeps the row's localUid, so the
    // panel has to look the profile up in between.
    dialogs->answerProfile(7);
    panel->showExternalDialog(QStringLiteral("formProfile"));
    QCOMPARE(dialogs->requests.first().kind, Kind::FormProfile);
    QCOMPARE(popup->formProfileRef(), QStringLiteral("uid-7"));
    QCOMPARE(cell->text(), QStringLiteral("Popular"));
    // The two texts differ on purpose: right after the choice the cell shows the name alone, while
    // a newly opened panel puts the id in front, as in 7 Popular.
    QCOMPARE(cellOf<ExternalDialogItem>(fixture.open({popup}), QStringLiteral("formProfile"))->text(),
             QStringLiteral("7 Popular"));
    // fixture.open above replaced the panel, so the old pointer must not be used for the reset.
    panel = fixture.panel.get();
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral("formProfile"));
    QCOMPARE(prompt->last().text, QStringLiteral("Clear profile reference?"));
    QCOMPARE(popup->formProfileRef(), QString());
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("formProfile"))->text(),
             QStringLiteral("Not select"));
}

void TestPropertyDialogs::formProfileThroughProfileList()
{
    // The designer's own dialogs: the profile list in select mode.
    dialogsInstaller.reset();
    // With the scripted dialogs taken out and no default set, the library's own dialogs are
    // current, and they have no profile picker.
    QVERIFY(!ValueDialogs::current()->canPickFormProfile());
    DesignerValueDialogs designer;
    ValueDialogs::setDefault(&designer);
    // Declared after designer, so it runs before designer is destroyed, also when a failed check
    // leaves the function early. Otherwise the default would go on pointing at a dead object.
    const auto restoreDefault = qScopeGuard([] { ValueDialogs::setDefault(nullptr); });
    QVERIFY(ValueDialogs::current()->canPickFormProfile());
    PanelFixture fixture;
    auto* popup
        = static_cast<PopupWidget*>(fixture.add(QStringLiteral("PopupWidget"), QStringLiteral("popup")));
    PropertyEditor* panel = fixture.open({popup});
    QVERIFY(cellOf<ExternalDialogItem>(panel, QStringLiteral("formProfile"))->isDialogEnabled());
    bool selectMode = false;
    // The handler has to be in place before showExternalDialog, because that call does not return
    // until the modal list has been closed.
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [&selectMode](QDialog* dialog) {
        auto* select = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"));
        selectMode = select && !select->isHidden();
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // The profiles are not at the top level of the tree: the first top row is a parent, and
        // the profile inserted by initTestCase is its first child.
        const QModelIndex roots = tree->model()->index(0, 0);
        tree->setCurrentIndex(tree->model()->index(0, 0, roots));
        select->click();
    });
    panel->showExternalDialog(QStringLiteral("formProfile"));
    // Filled in by the handler, so this also fails if the list dialog never came up.
    QVERIFY(selectMode);
    QCOMPARE(popup->formProfileRef(), QStringLiteral("uid-7"));
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("formProfile"))->text(),
             QStringLiteral("Popular"));
    // Closed without a choice: the reference stays.
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    });
    panel->showExternalDialog(QStringLiteral("formProfile"));
    QCOMPARE(popup->formProfileRef(), QStringLiteral("uid-7"));
}

void TestPropertyDialogs::statusImage()
{
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({});
    // Plain cyan and 30 by 90, so that its preview can be told from the default signal picture.
    QImage own(30, 90, QImage::Format_RGB32);
    own.fill(Qt::cyan);
    // The file goes into the skin's image folder under the name that is picked below. The widget
    // stores just own.png, and the cell finds the picture by adding that folder.
    QVERIFY(own.save(theme->imagesPath() + QStringLiteral("own.png")));
    auto* status = static_cast<ConnectionStatusWidget*>(
        fixture.add(QStringLiteral("ConnectionStatusWidget"), QStringLiteral("status")));
    PropertyEditor* panel = fixture.open({status});
    auto* cell = cellOf<ExternalDialogItem>(panel, kGreen);
    // The widget has no image of its own yet, so the cell previews the built-in picture that the
    // key itself points to.
    QCOMPARE(cellImage(cell), expectedImage(kGreen));
    dialogs->answerCancel();
    panel->showExternalDialog(kGreen);
    QCOMPARE(status->greenSignalImage(), QString());
    dialogs->requests.clear();
    dialogs->answerImage(QStringLiteral("own.png"));
    cell->findChild<QToolButton*>(QStringLiteral("toolButton"))->click();
    QCOMPARE(dialogs->requests.first().kind, Kind::ThemeImage);
    QCOMPARE(status->greenSignalImage(), QStringLiteral("own.png"));
    // The signal images are separate values: choosing the green one must not touch the one for a
    // lost connection.
    QCOMPARE(status->noConnectionImage(), QString());
    QCOMPARE(cellImage(cell), expectedImage(theme->imagesPath() + QStringLiteral("own.png")));
    // Reset: the default image again.
    prompt->answerButton(QMessageBox::Yes);
    cell->findChild<QToolButton*>(QStringLiteral("tbReset"))->click();
    QCOMPARE(prompt->last().text, QStringLiteral("Clear custom image reference?"));
    QCOMPARE(status->greenSignalImage(), QString());
    QCOMPARE(cellImage(cell), expectedImage(kGreen));
}

void TestPropertyDialogs::statusImageWithoutSkin()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    auto* status = static_cast<ConnectionStatusWidget*>(
        fixture.add(QStringLiteral("ConnectionStatusWidget"), QStringLiteral("status")));
    status->setYellowSignalImage(QStringLiteral("kept.png"));
    PropertyEditor* panel = fixture.open({status});
    // Taken away after the panel was built, as in customStyleNeedsSkin. The picker then does not
    // open at all, whereas the reset still puts its question.
    fixture.kiosk.session.setCurrentTheme(nullptr);
    panel->showExternalDialog(QStringLiteral(":/swf/resources/img/signal_yellow.png"));
    QVERIFY(dialogs->requests.isEmpty());
    // The reset asks and then changes nothing.
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral(":/swf/resources/img/signal_yellow.png"));
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(status->yellowSignalImage(), QStringLiteral("kept.png"));
}

// Checks the uid in the player together with the project's count of uses for each server file. A
// new choice has to release one use of the old file and add one of the new, and choosing the same
// file again must leave the count alone.
void TestPropertyDialogs::soundFile()
{
    PanelFixture fixture;
    ServerFilesContainer files(1001, fixture.kiosk.dir.path() + QStringLiteral("/files"), nullptr);
    QVERIFY(QDir().mkpath(files.soundDir()));
    // Opening for writing is enough to create the file. An empty one will do, since the mirror is
    // asked whether it is there and not what it holds.
    for (const char* uid : {"s1.wav", "s2.wav"}) {
        QFile sound(files.soundDir() + QLatin1String(uid));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        files.addItem(ServerFileItem::kSoundType, 1, QLatin1String(uid),
                      QStringLiteral("Sound %1").arg(QLatin1String(uid)));
    }
    // Known to the container but without a file on disk, which makes it the case of a sound the
    // mirror lacks.
    files.addItem(ServerFileItem::kSoundType, 2, QStringLiteral("gone.wav"), QStringLiteral("Gone"));
    PropertyEditor::setServerFilesSource([&files] { return &files; });
    FormProject& project = fixture.kiosk.project;
    auto* player = static_cast<SoundFilePlayer*>(
        fixture.add(QStringLiteral("SoundFilePlayer"), QStringLiteral("snd")));
    player->setUid(QStringLiteral("s1.wav"));
    project.addServerFileReference(QStringLiteral("s1.wav"));
    // Added twice on purpose, as if two widgets used the same sound. With a count of two, a change
    // by one can be told from the removal of all uses.
    project.addServerFileReference(QStringLiteral("s1.wav"));
    PropertyEditor* panel = fixture.open({player});
    auto* cell = cellOf<ExternalDialogItem>(panel, QStringLiteral("soundfile"));
    QCOMPARE(cell->text(), QStringLiteral("Sound s1.wav"));
    // The cell shows the readable title and carries the uid as its value, so the two must always
    // change together.
    QCOMPARE(cell->value().toString(), QStringLiteral("s1.wav"));
    // The same file: no count changes (both uses stay).
    dialogs->answerImage(QStringLiteral("s1.wav"));
    panel->showExternalDialog(QStringLiteral("soundfile"));
    QCOMPARE(dialogs->requests.first().kind, Kind::ServerFile);
    // The count can't be read directly, so it is probed: from two, one removal leaves one and the
    // uid is still listed. Had the choice taken a use away, this removal would have reached zero.
    // The use is then put back.
    project.removeServerFileReference(QStringLiteral("s1.wav"));
    QVERIFY(project.serverFileReferences().contains(QStringLiteral("s1.wav")));
    project.addServerFileReference(QStringLiteral("s1.wav"));
    // A file the mirror lacks: nothing.
    dialogs->answerImage(QStringLiteral("gone.wav"));
    panel->showExternalDialog(QStringLiteral("soundfile"));
    QCOMPARE(player->uid(), QStringLiteral("s1.wav"));
    // Another file: one use less of the old, one of the new.
    dialogs->answerImage(QStringLiteral("s2.wav"));
    panel->showExternalDialog(QStringLiteral("soundfile"));
    QCOMPARE(player->uid(), QStringLiteral("s2.wav"));
    QCOMPARE(cell->text(), QStringLiteral("Sound s2.wav"));
    QCOMPARE(cell->value().toString(), QStringLiteral("s2.wav"));
    // One use of s1.wav is left from the two, and s2.wav has gained its first, so both are listed.
    QCOMPARE(project.serverFileReferences(), (QStringList{"s1.wav", "s2.wav"}));
    project.removeServerFileReference(QStringLiteral("s1.wav"));
    // A single removal now makes s1.wav disappear, which proves its count was exactly one. A use
    // wrongly added when the same file was chosen again would still be there.
    QCOMPARE(project.serverFileReferences(), QStringList{QStringLiteral("s2.wav")});
    // Reset.
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral("soundfile"));
    QCOMPARE(prompt->last().text, QStringLiteral("Clear sound file reference?"));
    QCOMPARE(player->uid(), QString());
    // The reset released the single use of s2.wav, the last reference in the project.
    QVERIFY(project.serverFileReferences().isEmpty());
    QCOMPARE(cell->text(), QStringLiteral("Not select"));
    QCOMPARE(cell->value().toString(), QString());
    // A uid that names no present file shows nothing chosen.
    player->setUid(QStringLiteral("gone.wav"));
    // A new panel is needed, since the uid was set on the player directly and not through the
    // panel.
    cell = cellOf<ExternalDialogItem>(fixture.open({player}), QStringLiteral("soundfile"));
    QCOMPARE(cell->text(), QStringLiteral("Not select"));
    QCOMPARE(cell->value().toString(), QString());
}

void TestPropertyDialogs::soundFileWithoutProject()
{
    PanelFixture fixture;
    ServerFilesContainer files(1001, fixture.kiosk.dir.path() + QStringLiteral("/files"), nullptr);
    QVERIFY(QDir().mkpath(files.soundDir()));
    QFile sound(files.soundDir() + QStringLiteral("s1.wav"));
    QVERIFY(sound.open(QIODevice::WriteOnly));
    files.addItem(ServerFileItem::kSoundType, 1, QStringLiteral("s1.wav"), QStringLiteral("One"));
    PropertyEditor::setServerFilesSource([&files] { return &files; });
    auto* player = static_cast<SoundFilePlayer*>(
        fixture.add(QStringLiteral("SoundFilePlayer"), QStringLiteral("snd")));
    PropertyEditor* panel = fixture.open({player});
    // Without a project there is nowhere to count the use of a file, so the player must not
    // receive a uid either. The project goes after the panel is open.
    fixture.kiosk.session.setCurrentProject(nullptr);
    dialogs->answerImage(QStringLiteral("s1.wav"));
    panel->showExternalDialog(QStringLiteral("soundfile"));
    // The picker was shown, its result dropped.
    QCOMPARE(dialogs->requests.size(), 1);
    QCOMPARE(player->uid(), QString());
}

void TestPropertyDialogs::paddings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::newRow("between") << "padding"
                             << "Padding between elements";
    QTest::newRow("inside") << "paddingContent"
                            << "Padding inside element";
}

// Unlike a file value, a padding is written to every selected widget. The dialog starts from the
// first widget's padding, and needTest is emitted once for each accepted change, however many
// widgets it reached.
void TestPropertyDialogs::paddings()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    PanelFixture fixture;
    auto* a = static_cast<ProvidersTableWidget*>(
        fixture.add(QStringLiteral("ProvidersTableWidget"), QStringLiteral("t1")));
    auto* b = static_cast<ProvidersTableWidget*>(
        fixture.add(QStringLiteral("ProvidersTableWidget"), QStringLiteral("t2"), 10, 10));
    // Both paddings of the first table are set and the second table is left alone, so the 1;2;3;4
    // seen in the request can have come from the first one only.
    a->setPadding(WidgetPadding(QStringLiteral("1;2;3;4")));
    a->setPaddingContent(WidgetPadding(QStringLiteral("1;2;3;4")));
    PropertyEditor* panel = fixture.open({a, b});
    QSignalSpy tested(panel, &PropertyEditor::needTest);
    // Reads whichever of the two paddings the current row is about, which lets the same checks
    // serve both keys.
    const auto padding = [&key](ProvidersTableWidget* t) {
        return key == QLatin1String("padding") ? t->padding().toString() : t->paddingContent().toString();
    };
    dialogs->answerPadding(WidgetPadding(QStringLiteral("5;6;7;8")));
    panel->showExternalDialog(key);
    QCOMPARE(dialogs->requests.first().kind, Kind::Padding);
    QCOMPARE(dialogs->requests.first().padding.toString(), QStringLiteral("1;2;3;4"));
    QCOMPARE(dialogs->requests.first().title, title);
    QCOMPARE(padding(a), QStringLiteral("5;6;7;8"));
    QCOMPARE(padding(b), QStringLiteral("5;6;7;8"));
    QCOMPARE(cellOf<ExternalDialogItem>(panel, key)->text(), QStringLiteral("5;6;7;8"));
    QCOMPARE(tested.count(), 1);
    // Cancelled and No: nothing.
    dialogs->answerCancel();
    panel->showExternalDialog(key);
    prompt->answerButton(QMessageBox::No);
    panel->resetFromExternalDialog(key);
    QCOMPARE(padding(a), QStringLiteral("5;6;7;8"));
    // Still one: neither the cancelled dialog nor the refused reset may announce a change.
    QCOMPARE(tested.count(), 1);
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(key);
    QCOMPARE(prompt->last().text, QStringLiteral("Delete paddings?"));
    // A cleared padding is four zeros and not an empty text, in the widgets as well as in the
    // cell.
    QCOMPARE(padding(a), QStringLiteral("0;0;0;0"));
    QCOMPARE(padding(b), QStringLiteral("0;0;0;0"));
    QCOMPARE(cellOf<ExternalDialogItem>(panel, key)->text(), QStringLiteral("0;0;0;0"));
    QCOMPARE(tested.count(), 2);
}

void TestPropertyDialogs::keyOfAnotherClass()
{
    PanelFixture fixture;
    // A skin is loaded so that the silence below is due to the wrong class and not to a missing
    // skin, which would stop the signal image picker as well.
    fixture.kiosk.loadSkin({});
    PropertyEditor* panel = fixture.open({fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl"))});
    for (const char* key :
         {"giffile", "swffile", "html", "bgcolor", "soundfile", "textFileName", "padding", "formProfile",
          "showSettings", "iniText", ":/swf/resources/img/signal_green.png"}) {
        // A text label has none of these values. Both calls have to find that out before they open
        // a dialog or ask a question, as there would be nothing to write the answer to.
        panel->showExternalDialog(QLatin1String(key));
        panel->resetFromExternalDialog(QLatin1String(key));
    }
    QVERIFY(dialogs->requests.isEmpty());
    QVERIFY(prompt->requests.isEmpty());
}

void TestPropertyDialogs::unattachedPickers()
{
    // The editor library's own dialogs: the pickers that live above it are off. The
    // designer's dialogs attach all of them.
    dialogsInstaller.reset();
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    const QList<QPair<const char*, QStringList>> classes{
        {"GifImage", {"giffile"}},
        {"SwfWidget", {"swffile"}},
        {"InformationTabButton", {"textFileName"}},
        {"ConnectionStatusWidget", {":/swf/resources/img/signal_green.png"}},
        {"TextLabel", {"wgt-style"}},
    };
    DesignerValueDialogs designer;
    // The first pass runs on the library's own dialogs, where these cells must be disabled, and
    // the second on the designer's, where the same cells must be enabled.
    for (ValueDialogs* defaults : QList<ValueDialogs*>{nullptr, &designer}) {
        ValueDialogs::setDefault(defaults);
        for (const auto& entry : classes) {
            PropertyEditor* panel
                = fixture.open({fixture.add(QLatin1String(entry.first), QStringLiteral("w"), 1, 1)});
            const bool attached = defaults != nullptr;
            for (const QString& key : entry.second)
                QVERIFY2(cellOf<ExternalDialogItem>(panel, key)->isDialogEnabled() == attached, entry.first);
            // The panel is dropped before its widget is removed, so it never holds a deleted
            // widget. The removal in turn frees the name w for the next class.
            fixture.panel.reset();
            fixture.controller.removeWidget(fixture.controller.getWidgetByName(QStringLiteral("w")));
        }
    }
    // Back to the library's dialogs for the checks that follow, and also needed because designer
    // is a local object that must not remain the default.
    ValueDialogs::setDefault(nullptr);
    // The dialogs that are there stay on, and a reset works without a picker.
    auto* swf = static_cast<SwfWidget*>(fixture.add(QStringLiteral("SwfWidget"), QStringLiteral("swf")));
    swf->setFileName(QStringLiteral("movie.swf"));
    PropertyEditor* panel = fixture.open({swf});
    QVERIFY(cellOf<ExternalDialogItem>(panel, QStringLiteral("html"))->isDialogEnabled());
    QVERIFY(cellOf<ExternalDialogItem>(panel, QStringLiteral("bgcolor"))->isDialogEnabled());
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("swffile"))->text(),
             QStringLiteral("movie.swf"));
    // Clearing a value needs the question and no picker, so it works even where the cell's dialog
    // is off.
    prompt->answerButton(QMessageBox::Yes);
    panel->resetFromExternalDialog(QStringLiteral("swffile"));
    QCOMPARE(swf->fileName(), QString());
    // Asking the library's dialogs for a picker they do not have is harmless to the caller: the
    // result simply counts as not accepted.
    QCOMPARE(ValueDialogs::current()->pickGifFile(&fixture.kiosk.session, nullptr).accepted, false);
}

// Calls the designer's dialogs directly, without a panel. Each handler is registered just before
// the call it serves, because the call blocks until the dialog is closed and the handler is what
// closes it.
void TestPropertyDialogs::designerDialogs()
{
    KioskFixture kiosk;
    DesignerValueDialogs designer;
    // The padding editor: its title and the padding it was opened with.
    QString title;
    ModalDriver::onModal(QString(), [&title](QDialog* dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QSpinBox*>(QStringLiteral("sbCommon"))->setValue(9);
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    // Starts with four equal sides. The one value typed into sbCommon then has to reach all of
    // them: 4;4;4;4 goes in and 9;9;9;9 comes out.
    WidgetPadding same;
    same.left = same.right = same.top = same.bottom = 4;
    const ValueDialogs::PaddingChoice padding
        = designer.editPadding(same, QStringLiteral("Pad title"), nullptr);
    QVERIFY(padding.accepted);
    QCOMPARE(title, QStringLiteral("Pad title"));
    QCOMPARE(padding.padding.toString(), QStringLiteral("9;9;9;9"));
    // Leaving by reject must come back as not accepted, which is how the panel tells a cancel from
    // a real padding.
    ModalDriver::onModal(QString(), [](QDialog* dialog) { dialog->reject(); });
    QVERIFY(!designer.editPadding(same, QString(), nullptr).accepted);

    // The text dialog.
    ModalDriver::onModal(QString(), [&title](QDialog* dialog) {
        // The title is passed on by the caller and not fixed in the dialog. It overwrites the one
        // kept from the padding editor.
        title = dialog->windowTitle();
        dialog->findChild<QTextEdit*>()->setPlainText(QStringLiteral("<i>x</i>"));
        dialog->accept();
    });
    const ValueDialogs::TextChoice text
        = designer.editText(QStringLiteral("<b>y</b>"), QStringLiteral("Html editor"), nullptr);
    QVERIFY(text.accepted);
    QCOMPARE(title, QStringLiteral("Html editor"));
    QCOMPARE(text.text, QStringLiteral("<i>x</i>"));

    // The show settings dialog hands back what it was opened with when accepted as it is.
    PopupShowSettings settings;
    // One condition is set so that the comparison means something: a dialog that lost its input
    // would hand back empty settings and fail.
    settings.setIfPayboxPays(1);
    ModalDriver::onModal(
        QString(), [](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click(); });
    const ValueDialogs::PopupSettingsChoice shown = designer.editPopupShowSettings(settings, nullptr);
    QVERIFY(shown.accepted);
    QVERIFY(shown.settings == settings);

    // The macro text editor with its three flags travelling through.
    QString opened;
    ModalDriver::onModal(QString(), [&opened](QDialog* dialog) {
        auto* edit = dialog->findChild<QTextEdit*>();
        opened = edit->toPlainText();
        edit->setPlainText(QStringLiteral("[a: b]"));
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    // No flag is touched in the dialog, so the mixed pattern true, false, true has to come back as
    // it went in. A dialog that set all flags alike would be noticed.
    const ValueDialogs::IniTextChoice macro
        = designer.editIniText(&kiosk.session, true, false, true, QStringLiteral("old"), nullptr);
    QVERIFY(macro.accepted);
    QCOMPARE(opened, QStringLiteral("old"));
    QCOMPARE(macro.text, QStringLiteral("[a: b]"));
    QVERIFY(macro.hideIfZeroInputSumm);
    QVERIFY(!macro.hideIfZeroPayboxCount);
    QVERIFY(macro.hideIfNullMinSumm);
}

// ---- the existing styles dialog ----

void TestPropertyDialogs::existingStylesFamilies_data()
{
    // Each row gives the class of the edited widget, the styles it should be offered in
    // alphabetical order, and the class and text of the sample. An empty sample class means that
    // the table shows no sample for that family.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QString>("sampleClass");
    QTest::addColumn<QString>("sampleText");
    // A link button is also offered styles made for a push button and a search button, and all
    // three are previewed on a plain PushButton.
    QTest::newRow("link button") << "LinkButton"
                                 << QStringList{"informationViewCloseButton", "payPayButton", "zSearch"}
                                 << "PushButton"
                                 << "Test";
    QTest::newRow("parameter field") << "ParameterLineEdit" << QStringList{"edit", "param"} << "LineEdit"
                                     << "Test caption";
    QTest::newRow("label") << "TextLabel" << QStringList{"label"} << "TextLabel"
                           << "Test caption";
    // The keyboards form a family too, so a full keyboard is offered the style of the digital one.
    QTest::newRow("keyboard") << "KeyboardFull" << QStringList{"digits", "letters"} << QString() << QString();
}

void TestPropertyDialogs::existingStylesFamilies()
{
    QFETCH(QString, className);
    QFETCH(QStringList, styles);
    QFETCH(QString, sampleClass);
    QFETCH(QString, sampleText);
    KioskFixture kiosk;
    TerminalTheme* theme = kiosk.loadSkin({});
    // One style for each class, covering the four families at once. Every row of the data sees all
    // eight and has to filter out those of the other families.
    const QList<QPair<const char*, const char*>> named{
        {"informationViewCloseButton", "PushButton"},
        {"payPayButton", "LinkButton"},
        {"zSearch", "ProviderSearchButton"},
        {"edit", "LineEdit"},
        {"param", "ParameterLineEdit"},
        {"label", "TextLabel"},
        {"digits", "KeyboardDigital"},
        {"letters", "KeyboardFull"},
    };
    QMap<QString, WidgetStyle> map;
    for (const auto& entry : named) {
        WidgetStyle style = KioskFixture::textStyle(QStringLiteral("#00ff00"), 10);
        style.setObjectClassName(QLatin1String(entry.second));
        map.insert(QLatin1String(entry.first), style);
    }
    theme->setNamedStyles(map);
    // Declared before the dialog that receives it, so the widget outlives the dialog.
    std::unique_ptr<QWidget> widget(makeWidget(className, &kiosk.session, QStringLiteral("w")));
    ExistsStyleDialogDialog dialog(&kiosk.session, widget.get());
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    QAbstractItemModel* model = table->model();
    QStringList listed;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 0).data(ExistsStyleDialogDialog::StyleNameRole).toString();
        listed << name;
        // The name and the class are available from all three columns, so the dialog can read the
        // choice from whichever cell was clicked.
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(model->index(row, column).data(ExistsStyleDialogDialog::StyleNameRole).toString(), name);
            // The class reported is the style's own, for instance ProviderSearchButton, and not
            // that of the sample that displays it.
            QCOMPARE(model->index(row, column).data(ExistsStyleDialogDialog::StyleClassRole).toString(),
                     map.value(name).objectClassName());
        }
        QWidget* sample = table->indexWidget(model->index(row, 2));
        if (sampleClass.isEmpty()) {
            QVERIFY(!sample);
            continue;
        }
        QVERIFY(sample);
        // The exact class name is compared because a cast would accept a derived class as well.
        QCOMPARE(QString::fromLatin1(sample->metaObject()->className()), sampleClass);
        QCOMPARE(sample->objectName(), name);
        // Painted with the named style, also once shown and laid out.
        QCOMPARE(sample->styleSheet(), theme->styleSheetByName(false, name, sampleClass));
        // Showing the dialog polishes and lays out the samples, which could replace their style
        // sheets, so the sheet is checked again afterwards. From the second row on the dialog is
        // already visible.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(sample->styleSheet(), theme->styleSheetByName(false, name, sampleClass));
        // The sample has a single class per row, so the casts pick the way its text is read.
        if (auto* button = qobject_cast<PushButton*>(sample))
            QCOMPARE(button->localizedText(), sampleText);
        if (auto* label = qobject_cast<TextLabel*>(sample))
            QCOMPARE(label->localizedText(), sampleText);
        if (auto* edit = qobject_cast<LineEdit*>(sample))
            QCOMPARE(edit->lineEdit()->text(), sampleText);
    }
    // The table is ordered by what it displays and not by style name, so the names are sorted
    // before they are compared.
    listed.sort();
    QCOMPARE(listed, styles);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Screen name"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Object name"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Style example"));
}

void TestPropertyDialogs::existingStylesSorting()
{
    KioskFixture kiosk;
    TerminalTheme* theme = kiosk.loadSkin({});
    QMap<QString, WidgetStyle> map;
    // All three share one class, so all are listed. By style name they would come as unknown,
    // information, pay, which differs from the order by screen name expected below.
    for (const char* name : {"aUnknownButton", "informationViewCloseButton", "payPayButton"}) {
        WidgetStyle style;
        style.setObjectClassName(QStringLiteral("PushButton"));
        map.insert(QLatin1String(name), style);
    }
    theme->setNamedStyles(map);
    PushButton button(&kiosk.session, QStringLiteral("b"));
    ExistsStyleDialogDialog dialog(&kiosk.session, &button);
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    QAbstractItemModel* model = table->model();
    const WidgetNames names;
    const auto column = [model](int c) {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, c).data().toString();
        return texts;
    };
    // Samples are widgets laid over cells and not model data, so a sort does not move them by
    // itself. Each one carries its style's name as object name, which shows whether it sits on the
    // right row. A failed check here leaves the lambda, not the test.
    const auto samplesFollowRows = [&] {
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(table->indexWidget(model->index(row, 2))->objectName(),
                     model->index(row, 0).data(ExistsStyleDialogDialog::StyleNameRole).toString());
    };
    QCOMPARE(column(0), (QStringList{"Information screen", "Pay pack screen", "Unknown"}));
    // The unknown name sorts last by its screen, and its description still comes from WidgetNames.
    QCOMPARE(column(1).last(), names.description(QStringLiteral("aUnknownButton")));
    QCOMPARE(column(1).first(), names.description(QStringLiteral("informationViewCloseButton")));
    samplesFollowRows();
    // A click on a header sorts again; the samples move with their rows.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Clicks five pixels into the first section of the header. The dialog has to be shown first,
    // because the position depends on a finished layout.
    QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(table->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // The table was already in ascending order by this column, so the click turns it round.
    QCOMPARE(column(0), (QStringList{"Unknown", "Pay pack screen", "Information screen"}));
    samplesFollowRows();
}

void TestPropertyDialogs::existingStylesOk()
{
    KioskFixture kiosk;
    TerminalTheme* theme = kiosk.loadSkin({});
    WidgetStyle style;
    style.setObjectClassName(QStringLiteral("LinkButton"));
    // A style made for a LinkButton, opened for a PushButton: the class read from the dialog later
    // must be that of the style.
    theme->setNamedStyles({{QStringLiteral("payPayButton"), style}});
    PushButton button(&kiosk.session, QStringLiteral("b"));
    ExistsStyleDialogDialog dialog(&kiosk.session, &button);
    dialog.show();
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pbOk"));
    // Nothing is selected yet, so OK has to warn and leave the dialog open instead of accepting an
    // empty name.
    ok->click();
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, QStringLiteral("No selected styles"));
    QCOMPARE(prompt->last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.selectedStyleName(), QString());
    table->selectRow(0);
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedStyleName(), QStringLiteral("payPayButton"));
    QCOMPARE(dialog.selectedStyleClass(), QStringLiteral("LinkButton"));
    // A double click accepts as well; the check boxes are not read.
    ExistsStyleDialogDialog again(&kiosk.session, &button);
    again.show();
    auto* view = again.findChild<QTableView*>(QStringLiteral("tableView"));
    again.findChild<QCheckBox*>(QStringLiteral("cbApplyToAll"))->setChecked(true);
    const QModelIndex index = view->model()->index(0, 1);
    // The signal is emitted directly, without mouse events, and from the second column, as a
    // double click need not fall on the first.
    emit view->doubleClicked(index);
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(again.selectedStyleName(), QStringLiteral("payPayButton"));
    // Cancel rejects.
    ExistsStyleDialogDialog third(&kiosk.session, &button);
    third.show();
    third.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    QCOMPARE(third.result(), int(QDialog::Rejected));
}

void TestPropertyDialogs::existingStylesWithoutSkin()
{
    KioskFixture kiosk;
    PushButton button(&kiosk.session, QStringLiteral("b"));
    // In each case something the list is built from is absent, and the dialog must still open,
    // with an empty table.
    for (int variant = 0; variant < 3; ++variant) {
        // No session; a session without a skin; a skin but no widget.
        if (variant == 2)
            QVERIFY(kiosk.loadSkin({}));
        // The skin is loaded in the last round, so the second one really has a session without a
        // skin. The widget is left out just when a skin is there, which keeps the causes apart.
        ExistsStyleDialogDialog dialog(variant == 0 ? nullptr : &kiosk.session,
                                       variant == 2 ? nullptr : &button);
        QAbstractItemModel* model = dialog.findChild<QTableView*>(QStringLiteral("tableView"))->model();
        QCOMPARE(model->rowCount(), 0);
        // Not even the column captions are set in these cases, unlike a dialog that has a skin and
        // a widget.
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    }
}

// Supplies a main with an application object, which widgets and pixmaps need. The include below it
// is required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPropertyDialogs)
#include "tst_propertydialogs.moc"
