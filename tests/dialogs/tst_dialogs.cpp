/*
 * Drives the designer's dialogs the way a user would: a test builds a dialog, fills and clicks
 * child widgets found by object name, then checks the dialog's result, the stored settings and the
 * message boxes it raised. Questions to the user go to one shared ScriptedPrompt, which is loaded
 * with answers before a click and read back after it. The dialogs and the store helpers work on
 * the same settings store, so init() empties it before a test starts and also puts the application
 * proxy back. initTestCase() has to come first, because it points settings and application folder
 * at test locations and fills the database that the provider tests read.
 */
#include "appfolders.h"
#include "appsession.h"
#include "connectionsettingspage.h"
#include "dbtestsupport.h"
#include "designersettings.h"
#include "designersettingspage.h"
#include "filesystemtreewidget.h"
#include "lineeditdialog.h"
#include "openthemedialog.h"
#include "previewresolutiondialog.h"
#include "providerformparamdialog.h"
#include "providersupdatemanager.h"
#include "scriptedprompt.h"
#include "selectboxdescriptoritem.h"
#include "settingsdlg.h"
#include "srvconnectionsettings.h"
#include "usercachesettings.h"
#include "userdataprotection.h"
#include "widgeteditorscenesizedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopWidget>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// initTestCase() hands this name to the settings classes, and the helpers below open the store
// under it. Both sides must use the same name and user scope, or the tests would look into a store
// the dialogs never touch.
const QString kApplication = QStringLiteral("PelmarkDesignerDialogsTest");

// Removes the keys of the test's own user store. QSettings objects opened on the same store in one
// process share their contents, so a settings object made afterwards sees the empty state at once.
void clearStore()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"), kApplication).clear();
}

// Proves that a dialog wrote nothing at all, whatever the key. allKeys() also lists keys from the
// fallback places QSettings reads, which clearStore() does not empty, so a key set there would
// make this false.
bool storeIsEmpty()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"), kApplication)
        .allKeys()
        .isEmpty();
}

// Reads the raw value past the settings classes, so a test sees the text exactly as it was
// written. A key that is absent gives an invalid QVariant, which turns into "" or 0 when
// converted; use isValid() where absent and zero must be told apart.
QVariant stored(const QString& group, const QString& key)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                       kApplication);
    // Entering the group makes the key "group/key", for example "USERCACHE/previewResolutions".
    settings.beginGroup(group);
    return settings.value(key);
}

// Writes past the settings classes, so a test can plant values exactly as it wants them, such as
// the resolution "800x3000" or the proxy type 9, and then see how a dialog reads them.
void store(const QString& group, const QString& key, const QVariant& value)
{
    // A local object: its destructor writes out what is pending, so the value is in place before
    // the caller builds the dialog that reads it.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                       kApplication);
    settings.beginGroup(group);
    settings.setValue(key, value);
}

// Finds a widget by type and object name at any depth, which is why widgets on the tab pages can
// be asked for from the dialog itself. It returns null when there is none. Many callers use the
// pointer straight away, so the warning printed first is what tells which name went missing.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning() << "No child" << name;
    return found;
}

// Presses and releases the left button in the middle of the push button. The events are delivered
// before the call returns, so a test can check the result on the next line. The QVERIFY leaves
// only this helper: the test is marked as failed, but its caller runs on.
void click(QWidget* parent, const char* button)
{
    QPushButton* b = child<QPushButton>(parent, button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Uses show() and not exec(), so the test keeps control while the dialog is open. Checks with
// isVisible() on child widgets need this call first, since a child of a window that is not shown
// is never visible.
void showAndWait(QWidget* widget)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

// Clicks the box's indicator, at its left end.
void clickCheckBox(QCheckBox* box)
{
    // A check box reacts only over its indicator and text. The default click position is the
    // centre, which may lie right of the text when the layout makes the box wide, so the point is
    // set 8 pixels from the left edge at half the height.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Row and column are positions in the view's model at this moment, so after sorting they may name
// another item than before. visualRect() answers in viewport coordinates, which is why the click
// goes to the viewport and not to the view. Show the dialog first, so that the cells have been
// laid out.
void clickCell(QTableView* view, int row, int column)
{
    const QRect rect = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Builds an entry as the item dialog receives it. Give it an id other than 0, because 0 is what
// the dialog hands back for a newly created item.
BoxFileDescriptor serverItem(qint64 id, const QString& title, const QString& url)
{
    BoxFileDescriptor d;
    d.setId(id);
    d.setTitle(title);
    d.setUrl(url);
    return d;
}

// Creates the parent folders too, since opening a QFile makes the file but not the folders above
// it. The file is closed when the helper returns, so the bytes are on disk before a dialog looks
// for them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Saves a PNG of one colour; the callers care only about its size. The fill is needed because a
// QImage made from a size and a format starts with undefined pixels.
void writeImage(const QString& path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "PNG"));
}

}  // namespace

// QtTest runs the private slots in the order they are declared, with init() before and cleanup()
// after each test. The members carry what has to outlive a single test; everything else is local
// to the tests, so they do not depend on one another.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // one-line text dialog
    void lineEditForm();
    // A slot whose name ends in _data is no test itself. QtTest calls it before the test of the
    // same name and then runs that test once for each row, with init() and cleanup() around each
    // run.
    void lineEditOk_data();
    void lineEditOk();
    void lineEditCtrlSRejects();

    // scene size dialog
    void sceneSizeShowsStoredSize();
    void sceneSizeOk_data();
    void sceneSizeOk();
    void sceneSizeDefault();
    void sceneSizeCancel();

    // preview resolution dialog
    void previewFirstUse();
    void previewTypedWithRotation();
    void previewTypedOutOfRange_data();
    void previewTypedOutOfRange();
    void previewDesktopTurned();
    void previewStoredLastDoesNotRead_data();
    void previewStoredLastDoesNotRead();
    void previewBoxOrder();
    void previewAnotherEnablesFields();

    // provider parameter dialog
    void paramsOfUnknownOrEmptyProvider_data();
    void paramsOfUnknownOrEmptyProvider();
    void paramRows();
    void paramOkChecks();
    void paramSelectionInRowOrder();

    // server item dialog
    void serverItemsForm();
    void serverItemsEmptyList();
    void serverItemsChooseOnly();
    void serverItemsCreateNew();
    void serverItemsRewrite();
    void serverItemsSortAsText();

    // settings dialog
    void settingsForm();
    void settingsShowsStored();
    void settingsProxyFieldsFollowType();
    void settingsApply();
    void settingsSave();
    void settingsOk();
    void settingsReset();
    void settingsCancelKeepsApplied();
    void settingsUnknownProxyType();
    void settingsLanguage();
    void settingsThemesPath();

    // skin folder chooser
    void treeShowsFoldersOnly();
    void treeAncestors();
    void treeGoesToPath();
    void themeFolderChoice();
    void themePreview();
    void themeStartsAtLastFile();
    void themeLastFileGone();

private:
    // The desktop's size as the dialog itself writes it, in the form "1920x1080". Comparing with
    // this text keeps the expectations right on whatever screen the tests run.
    static QString desktop() { return PreviewResolutionDialog::desktopResolution(); }

    // Stands in for the application folder during the whole run, so it must live as long as the
    // test object. It is removed with its contents when that object goes.
    QTemporaryDir m_appDir;
    // Holds the queued answers and the requests recorded so far. It is one object for all tests,
    // which is why init() clears it.
    ScriptedPrompt m_prompt;
    // Exists from init() to cleanup() and keeps a pointer to m_prompt. It is declared after
    // m_prompt so that it is destroyed before it.
    QScopedPointer<ScriptedPrompt::Installer> m_installer;
    // The application proxy as it was before a dialog could change it. init() restores it, and
    // settingsSave() compares with it to show that saving alone applies nothing.
    QNetworkProxy m_startProxy;
};

// Runs once before the tests. The folder override and the settings name and scope are set ahead of
// everything else, so that the session, the database and the dialogs made later use the test
// locations.
void TestDialogs::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(kApplication);
    AbstractSettingsClass::setScope(QSettings::UserScope);
    clearStore();

    // A dealer's database with three providers.
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    // This value serves the set-up only: init() empties the store before the first test, so no
    // test finds a last dealer there. The session set above stays.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    QVERIFY(DbTestSupport::createReadyDatabase());
    DbConnector connector(false, nullptr);
    // Manager and connector end with this function. What the tests use later is the saved data,
    // which the parameter dialog looks up by provider id.
    ProvidersUpdateManager manager(&connector, nullptr);
    // Provider 201 covers the shapes a parameter can take: "account" has a label and a nested
    // item, "code" has only a check label, "plain" and the nested "digit" have just a name.
    // Provider 202 has no parameters key at all. paramRows() expects four rows from 201, so a
    // change here has to be followed there.
    const QByteArray page = R"([
        {"id": 201, "groupId": 10, "groupName": "Mobile", "name": "Tele", "objVersion": 1,
         "parameters": [{"name": "account", "pos": 0, "label": "Account number",
                         "items": [{"name": "digit", "pos": 1}]},
                        {"name": "code", "pos": 2, "checkLabel": "Receipt code"},
                        {"name": "plain", "pos": 3}]},
        {"id": 202, "groupId": 10, "groupName": "Mobile", "name": "Empty", "objVersion": 1}
    ])";
    // A slip in the JSON syntax would make fromJson() return a null document, and this would
    // become an empty list with no providers to save.
    QVERIFY(manager.saveProviders(QJsonDocument::fromJson(page).array().toVariantList()));
    // Taken here because the later Apply and OK tests replace the application proxy.
    m_startProxy = QNetworkProxy::applicationProxy();
}

// Runs before each test and each data row. Without it a size, a proxy or a host stored by one test
// would become the starting state of the next.
void TestDialogs::init()
{
    clearStore();
    // The result is ignored on purpose of the call's meaning: remove() returns false when there is
    // no key file, and that is a normal state here.
    QFile::remove(UserDataProtection::keyFilePath());
    m_prompt.clear();
    // cleanup() has already dropped the previous installer, so the old pointer is null here and
    // two installers never exist side by side.
    m_installer.reset(new ScriptedPrompt::Installer(&m_prompt));
    // The application proxy belongs to the whole process, not to a dialog, so closing the dialog
    // that applied it does not bring the old one back.
    QNetworkProxy::setApplicationProxy(m_startProxy);
}

// Runs after a test even when the test failed. An answer still pending means that a question the
// test expected was never asked, and this fails the test although its own checks passed.
void TestDialogs::cleanup()
{
    // Comes before the check because QCOMPARE returns from the function on failure, and the
    // installer has to go in both cases.
    m_installer.reset();
    QCOMPARE(m_prompt.pendingAnswers(), 0);
}

// ---- one-line text dialog ----

void TestDialogs::lineEditForm()
{
    // The description carries markup so that the checks below can show it arrives unchanged and is
    // displayed as plain text, tags included.
    LineEditDialog dialog(QStringLiteral("Input name <b>x</b>"), QStringLiteral("New"));
    QCOMPARE(dialog.objectName(), QStringLiteral("LineEditDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input text value"));
    QCOMPARE(dialog.size(), QSize(400, 142));
    QCOMPARE(child<QLabel>(&dialog, "lbValueDescription")->text(), QStringLiteral("Input name <b>x</b>"));
    QCOMPARE(child<QLabel>(&dialog, "lbValueDescription")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLineEdit>(&dialog, "leInputValue")->text(), QStringLiteral("New"));
    QCOMPARE(child<QPushButton>(&dialog, "pbCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(child<QPushButton>(&dialog, "obOk")->text(), QStringLiteral("Ok"));
    // lineEditCtrlSRejects() relies on this shortcut: in this dialog Ctrl+S belongs to Cancel,
    // while the Ok button has none.
    QCOMPARE(child<QPushButton>(&dialog, "pbCancel")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(child<QPushButton>(&dialog, "obOk")->shortcut(), QKeySequence());
    // Follows the tab order link by link: from the edit field to Ok, then to Cancel.
    QWidget* edit = child<QLineEdit>(&dialog, "leInputValue");
    QCOMPARE(edit->nextInFocusChain(), child<QPushButton>(&dialog, "obOk"));
    QCOMPARE(child<QPushButton>(&dialog, "obOk")->nextInFocusChain(),
             child<QPushButton>(&dialog, "pbCancel"));
}

// Only empty text is refused. "<keep>" is a marker for the test and is never typed: it tells
// lineEditOk() to leave the suggestion as it stands.
void TestDialogs::lineEditOk_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty stays open") << "New"
                                      << "" << false;
    QTest::newRow("one space is kept") << "New"
                                       << " " << true;
    QTest::newRow("suggestion unchanged") << "  My skin "
                                          << "<keep>" << true;
}

// Clicks Ok once for each row and expects either an accepted dialog with the text, or a dialog
// that is still open.
void TestDialogs::lineEditOk()
{
    QFETCH(QString, suggested);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    LineEditDialog dialog(QStringLiteral("Name"), suggested);
    showAndWait(&dialog);
    if (typed != QLatin1String("<keep>"))
        child<QLineEdit>(&dialog, "leInputValue")->setText(typed);
    // Attached before the click, since a spy records only what is emitted after it was made.
    QSignalSpy finished(&dialog, &QDialog::finished);
    click(&dialog, "obOk");
    // A refusal shows in two ways: the dialog is still visible, and finished() was not emitted.
    if (!accepted) {
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.size(), 0);
        return;
    }
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The text comes back untrimmed: "  My skin " keeps its two leading spaces and the trailing
    // one, and a single space counts as text.
    QCOMPARE(dialog.text(), typed == QLatin1String("<keep>") ? suggested : typed);
}

// Goes through the same steps twice, first with Ctrl+S and then with Escape. Both have to reject
// the dialog. The key goes to the edit field, where the focus of someone typing would be.
void TestDialogs::lineEditCtrlSRejects()
{
    for (const bool escape : {false, true}) {
        LineEditDialog dialog(QStringLiteral("Name"), QStringLiteral("New"));
        showAndWait(&dialog);
        // Qt fires shortcuts only for the active window, so a window that is merely exposed is not
        // enough for Ctrl+S.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy finished(&dialog, &QDialog::finished);
        if (escape)
            QTest::keyClick(child<QLineEdit>(&dialog, "leInputValue"), Qt::Key_Escape);
        else
            QTest::keyClick(child<QLineEdit>(&dialog, "leInputValue"), Qt::Key_S, Qt::ControlModifier);
        // A button's shortcut clicks it after a short animation.
        QTRY_COMPARE(finished.size(), 1);
        // The first recorded emission holds the signal's arguments, and its first argument is the
        // result code.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    }
}

// ---- scene size dialog ----

void TestDialogs::sceneSizeShowsStoredSize()
{
    {
        // With an empty store the dialog starts at 1024 x 768. The block destroys this dialog
        // before a size is stored, and the second dialog then has to pick up 1920 x 1080 when it
        // is built.
        WidgetEditorSceneSizeDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("WidgetEditorSceneSizeDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Scene size"));
        QCOMPARE(dialog.size(), QSize(303, 166));
        QCOMPARE(child<QLineEdit>(&dialog, "leWidth")->text(), QStringLiteral("1024"));
        QCOMPARE(child<QLineEdit>(&dialog, "leHeight")->text(), QStringLiteral("768"));
        QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral(" x "));
    }
    UserCacheSettings().setLastWidgetEditorSceneSize(1920, 1080);
    WidgetEditorSceneSizeDialog dialog;
    QCOMPARE(child<QLineEdit>(&dialog, "leWidth")->text(), QStringLiteral("1920"));
    QCOMPARE(child<QLineEdit>(&dialog, "leHeight")->text(), QStringLiteral("1080"));
}

// The lower limit is 100 and holds for each side separately: 100 x 100 passes, while 99 fails as a
// width or as a height even when the other side is 100. 5000 x 4000 shows that there is no upper
// limit.
void TestDialogs::sceneSizeOk_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("100 x 100") << "100"
                               << "100" << true;
    QTest::newRow("no upper limit") << "5000"
                                    << "4000" << true;
    QTest::newRow("width 99") << "99"
                              << "100" << false;
    QTest::newRow("height 99") << "100"
                               << "99" << false;
    QTest::newRow("empty width") << ""
                                 << "768" << false;
    QTest::newRow("letters") << "abc"
                             << "768" << false;
    QTest::newRow("negative") << "-1024"
                              << "768" << false;
}

// Runs one typed size through OK. An accepted size must be stored without a message; a refused one
// must leave a single warning, an open dialog and the old size.
void TestDialogs::sceneSizeOk()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, accepted);
    // A known earlier size, different from the sizes in the rows, makes it possible to show that a
    // refused entry did not overwrite it.
    UserCacheSettings().setLastWidgetEditorSceneSize(800, 600);
    WidgetEditorSceneSizeDialog dialog;
    showAndWait(&dialog);
    child<QLineEdit>(&dialog, "leWidth")->setText(width);
    child<QLineEdit>(&dialog, "leHeight")->setText(height);
    QSignalSpy finished(&dialog, &QDialog::finished);
    click(&dialog, "pbOk");
    if (accepted) {
        QCOMPARE(finished.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_prompt.requests.isEmpty());
        // Read through a new settings object, so the size comes from the store and not from the
        // dialog.
        QCOMPARE(UserCacheSettings().lastWidgetEditorSceneSize(), QSize(width.toInt(), height.toInt()));
        return;
    }
    QCOMPARE(finished.size(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Incorrect scene size"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Read as raw text, which also fixes the stored format: width, a small x, height, without
    // spaces.
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("lastWidgetEditorSceneSize")).toString(),
             QStringLiteral("800x600"));
}

// The default button ignores what was typed and closes the dialog as accepted. Had the fields been
// used, the store would hold "1280x1024" and not "1024x768".
void TestDialogs::sceneSizeDefault()
{
    WidgetEditorSceneSizeDialog dialog;
    showAndWait(&dialog);
    child<QLineEdit>(&dialog, "leWidth")->setText(QStringLiteral("1280"));
    child<QLineEdit>(&dialog, "leHeight")->setText(QStringLiteral("1024"));
    click(&dialog, "pbDefaultSize");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("lastWidgetEditorSceneSize")).toString(),
             QStringLiteral("1024x768"));
}

// Only the width is edited before Cancel. The stored size must keep both its sides.
void TestDialogs::sceneSizeCancel()
{
    UserCacheSettings().setLastWidgetEditorSceneSize(640, 480);
    WidgetEditorSceneSizeDialog dialog;
    showAndWait(&dialog);
    child<QLineEdit>(&dialog, "leWidth")->setText(QStringLiteral("1280"));
    click(&dialog, "pbCancel");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(UserCacheSettings().lastWidgetEditorSceneSize(), QSize(640, 480));
}

// ---- preview resolution dialog ----

void TestDialogs::previewFirstUse()
{
    // With nothing stored, the box offers one entry, the desktop's own size, and the fields for
    // another size are off.
    PreviewResolutionDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preview parameters"));
    QCOMPARE(dialog.size(), QSize(322, 268));
    QComboBox* box = child<QComboBox>(&dialog, "cbResulution");
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->currentText(), desktop());
    QVERIFY(!child<QCheckBox>(&dialog, "cbResolutionRotation")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "cbAnotherResulution")->isChecked());
    QVERIFY(!child<QLineEdit>(&dialog, "leResolutionWidth")->isEnabled());
    QVERIFY(!child<QLineEdit>(&dialog, "leResolutionHeight")->isEnabled());
    showAndWait(&dialog);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewResolutions")).toString(),
             desktop());
    // After the first OK the desktop's size is stored twice: as the last choice and as the list of
    // offered resolutions.
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("previewResolutions")).toString(), desktop());
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewRotation")).toInt(), 0);
    // -7 is no possible size, so the checks below can tell that both values were really written.
    int width = -7;
    int height = -7;
    // The return value is false for the desktop's own size when it is not turned, yet width and
    // height are filled in. This differs from a stored text that cannot be read, where the
    // variables stay untouched; see previewStoredLastDoesNotRead().
    QVERIFY(!dialog.selectedResolution(width, height));
    QCOMPARE(width, QApplication::desktop()->width());
    QCOMPARE(height, QApplication::desktop()->height());
}

// Types 640 x 480 with rotation on, and then lets a second dialog read it back from the store.
void TestDialogs::previewTypedWithRotation()
{
    {
        PreviewResolutionDialog dialog;
        showAndWait(&dialog);
        clickCheckBox(child<QCheckBox>(&dialog, "cbAnotherResulution"));
        child<QLineEdit>(&dialog, "leResolutionWidth")->setText(QStringLiteral("640"));
        child<QLineEdit>(&dialog, "leResolutionHeight")->setText(QStringLiteral("480"));
        // Size and rotation are stored apart: the text stays "640x480" and the flag becomes 1. The
        // sides are swapped only when the resolution is asked for.
        child<QCheckBox>(&dialog, "cbResolutionRotation")->setChecked(true);
        click(&dialog, "pbOk");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewResolutions")).toString(),
             QStringLiteral("640x480"));
    QCOMPARE(stored(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewRotation")).toInt(), 1);
    // Never shown: the stored choice is loaded when the dialog is built, so selectedResolution()
    // can answer without a click. 640 x 480 turned gives 480 x 640.
    PreviewResolutionDialog again;
    int width = 0;
    int height = 0;
    QVERIFY(again.selectedResolution(width, height));
    QCOMPARE(width, 480);
    QCOMPARE(height, 640);
    QComboBox* box = child<QComboBox>(&again, "cbResulution");
    // The two entries expected below need a desktop of another size. On a desktop of 640 x 480
    // both would be the same text.
    QVERIFY(desktop() != QLatin1String("640x480"));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), desktop());
    QCOMPARE(box->itemText(1), QStringLiteral("640x480"));
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(child<QCheckBox>(&again, "cbResolutionRotation")->isChecked());
}

// Each side must be a whole number from 1 to 2999. The last row uses both ends at once, and "zero"
// and "3000" lie just outside them.
void TestDialogs::previewTypedOutOfRange_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero") << "0"
                          << "600" << false;
    QTest::newRow("3000") << "800"
                          << "3000" << false;
    QTest::newRow("negative") << "-800"
                              << "600" << false;
    QTest::newRow("no number") << "eight"
                               << "600" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("1 and 2999") << "1"
                                << "2999" << true;
}

// The limits apply to typed sizes. The check box has to be clicked first, since it turns on the
// fields and makes OK use them.
void TestDialogs::previewTypedOutOfRange()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, accepted);
    PreviewResolutionDialog dialog;
    showAndWait(&dialog);
    clickCheckBox(child<QCheckBox>(&dialog, "cbAnotherResulution"));
    child<QLineEdit>(&dialog, "leResolutionWidth")->setText(width);
    child<QLineEdit>(&dialog, "leResolutionHeight")->setText(height);
    click(&dialog, "pbOk");
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The two-argument arg() fills both places in one pass, giving "1x2999" for the accepted
        // row.
        QCOMPARE(UserCacheSettings().lastPreviewResolutions(), QStringLiteral("%1x%2").arg(width, height));
        return;
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Incorrect resolution"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // A refused size leaves no trace at all: neither the last choice nor the list nor the rotation
    // is written.
    QVERIFY(storeIsEmpty());
}

// The desktop's size alone gives false from selectedResolution(), but turned it is a different
// size and gives true. A desktop of 1920 x 1080 comes back as 1080 x 1920.
void TestDialogs::previewDesktopTurned()
{
    PreviewResolutionDialog dialog;
    showAndWait(&dialog);
    child<QCheckBox>(&dialog, "cbResolutionRotation")->setChecked(true);
    click(&dialog, "pbOk");
    int width = 0;
    int height = 0;
    QVERIFY(dialog.selectedResolution(width, height));
    QCOMPARE(width, QApplication::desktop()->height());
    QCOMPARE(height, QApplication::desktop()->width());
}

// Each row breaks the "WxH" form in its own way: no separator, zero sides, a missing height, a
// capital X, a height above 2999, and one part too many.
void TestDialogs::previewStoredLastDoesNotRead_data()
{
    QTest::addColumn<QString>("last");
    QTest::newRow("no x") << "800600";
    QTest::newRow("0x0") << "0x0";
    QTest::newRow("nothing after x") << "800x";
    QTest::newRow("capital X") << "800X600";
    QTest::newRow("too large") << "800x3000";
    QTest::newRow("two x") << "800x600x2";
}

void TestDialogs::previewStoredLastDoesNotRead()
{
    QFETCH(QString, last);
    // The same text goes in as the last choice and as the list, so the box offers it and selects
    // it although it cannot be read as a size.
    store(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewResolutions"), last);
    store(QStringLiteral("USERCACHE"), QStringLiteral("previewResolutions"), last);
    PreviewResolutionDialog dialog;
    // Two different marker values, so the checks can tell that neither variable was written or
    // mixed up with the other.
    int width = 11;
    int height = 12;
    QVERIFY(!dialog.selectedResolution(width, height));
    QCOMPARE(width, 11);
    QCOMPARE(height, 12);
    // A value chosen from the box is not checked at Ok.
    QCOMPARE(child<QComboBox>(&dialog, "cbResulution")->currentText(), last);
    showAndWait(&dialog);
    // The same kind of text typed into the fields would raise the warning that
    // previewTypedOutOfRange() expects; here OK goes through silently.
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_prompt.requests.isEmpty());
}

// The stored list is joined with "@". A last choice that is not in the list comes first, then the
// desktop's size, then the list in its stored order. On a 1920 x 1080 desktop this gives 1280x720,
// 1920x1080, 640x480, 1024x768.
void TestDialogs::previewBoxOrder()
{
    store(QStringLiteral("USERCACHE"), QStringLiteral("previewResolutions"),
          QStringLiteral("640x480@1024x768"));
    store(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewResolutions"), QStringLiteral("1280x720"));
    PreviewResolutionDialog dialog;
    QComboBox* box = child<QComboBox>(&dialog, "cbResulution");
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    QStringList expected{QStringLiteral("1280x720")};
    // The desktop's size gets no entry of its own when the stored list already has it, so the
    // expected order leaves it out in that case.
    if (desktop() != QLatin1String("640x480") && desktop() != QLatin1String("1024x768"))
        expected << desktop();
    expected << QStringLiteral("640x480") << QStringLiteral("1024x768");
    QCOMPARE(texts, expected);
    QCOMPARE(box->currentIndex(), 0);

    // Now the last choice is in the list already, and a new dialog must select that entry. The
    // first dialog is still alive but has read its values before this change.
    store(QStringLiteral("USERCACHE"), QStringLiteral("lastPreviewResolutions"), QStringLiteral("1024x768"));
    PreviewResolutionDialog second;
    QCOMPARE(child<QComboBox>(&second, "cbResulution")->currentText(), QStringLiteral("1024x768"));
}

// Clicks the check box on and off again. The fields follow it both ways, while the resolution box
// stays usable with the check box on.
void TestDialogs::previewAnotherEnablesFields()
{
    PreviewResolutionDialog dialog;
    showAndWait(&dialog);
    QCheckBox* another = child<QCheckBox>(&dialog, "cbAnotherResulution");
    clickCheckBox(another);
    QVERIFY(child<QLineEdit>(&dialog, "leResolutionWidth")->isEnabled());
    QVERIFY(child<QLineEdit>(&dialog, "leResolutionHeight")->isEnabled());
    QVERIFY(child<QComboBox>(&dialog, "cbResulution")->isEnabled());
    clickCheckBox(another);
    QVERIFY(!child<QLineEdit>(&dialog, "leResolutionWidth")->isEnabled());
    QVERIFY(!child<QLineEdit>(&dialog, "leResolutionHeight")->isEnabled());
}

// ---- provider parameter dialog ----

void TestDialogs::paramsOfUnknownOrEmptyProvider_data()
{
    // Two ways to have nothing to choose: an id that was never saved, and the saved provider 202
    // without parameters. The dialog must treat them alike.
    QTest::addColumn<qint64>("providerId");
    QTest::newRow("not in the database") << qint64(999);
    QTest::newRow("without parameters") << qint64(202);
}

void TestDialogs::paramsOfUnknownOrEmptyProvider()
{
    QFETCH(qint64, providerId);
    ProviderFormParamDialog dialog(providerId);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Provider form parameters"));
    QCOMPARE(dialog.size(), QSize(400, 432));
    QCOMPARE(child<QTableView>(&dialog, "tvProviderParams")->model()->rowCount(), 0);
    // Needed for the next two checks, because before the dialog is shown both buttons would count
    // as not visible. With no rows there is nothing to confirm, so only Cancel is offered.
    showAndWait(&dialog);
    QVERIFY(!child<QPushButton>(&dialog, "pbOk")->isVisible());
    QVERIFY(child<QPushButton>(&dialog, "pbCancel")->isVisible());
    QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("Select provider parameters:"));
}

// Checks how the nested parameters of provider 201 become flat rows. The nested item follows its
// parent, and its name is the path "account->digit".
void TestDialogs::paramRows()
{
    ProviderFormParamDialog dialog(201);
    QAbstractItemModel* model = child<QTableView>(&dialog, "tvProviderParams")->model();
    QStringList shown;
    QStringList names;
    QStringList captions;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // A row shows "name (caption)", while name and caption are also kept apart in their own
        // roles. That way the selected names can be returned without taking the shown text to
        // pieces.
        shown << index.data().toString();
        names << index.data(ProviderFormParamDialog::kNameRole).toString();
        captions << index.data(ProviderFormParamDialog::kCaptionRole).toString();
        QCOMPARE(index.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model->flags(index) & Qt::ItemIsUserCheckable);
    }
    QCOMPARE(shown,
             (QStringList{"account (Account number)", "account->digit (digit)", "code (Receipt code)",
                          "plain (plain)"}));
    QCOMPARE(names, (QStringList{"account", "account->digit", "code", "plain"}));
    // The caption is the label where there is one, else the check label, else the parameter's own
    // name: "Account number", "Receipt code", "plain". The nested item uses its short name
    // "digit", not the path.
    QCOMPARE(captions, (QStringList{"Account number", "digit", "Receipt code", "plain"}));
    showAndWait(&dialog);
    QVERIFY(child<QPushButton>(&dialog, "pbOk")->isVisible());
    dialog.setLabelText(QStringLiteral("Select provider parameter reletion this component"));
    QCOMPARE(child<QLabel>(&dialog, "label")->text(),
             QStringLiteral("Select provider parameter reletion this component"));
}

// Clicks OK on one dialog three times: with no tick, with two ticks in single selection, and with
// exactly one. The first two have to leave it open.
void TestDialogs::paramOkChecks()
{
    ProviderFormParamDialog dialog(201);
    QVERIFY(!dialog.singleSelection());
    dialog.setSingleSelection(true);
    QVERIFY(dialog.singleSelection());
    showAndWait(&dialog);
    // The ticks are set through the items, which only QStandardItemModel offers, hence the cast.
    auto* model = qobject_cast<QStandardItemModel*>(child<QTableView>(&dialog, "tvProviderParams")->model());
    QVERIFY(model);

    click(&dialog, "pbOk");
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warninng"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("No selected parameters"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // Two ticks are possible even in single selection: the limit is checked at OK, not when a box
    // is ticked.
    model->item(0)->setCheckState(Qt::Checked);
    model->item(2)->setCheckState(Qt::Checked);
    click(&dialog, "pbOk");
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warninng"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("You can select only one parameter"));

    model->item(0)->setCheckState(Qt::Unchecked);
    model->item(2)->setCheckState(Qt::Unchecked);
    model->item(1)->setCheckState(Qt::Checked);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedParameters(), QStringList{QStringLiteral("account->digit")});
    QCOMPARE(dialog.selectedParameterLabels(), QStringList{QStringLiteral("digit")});
    // One message for each of the two refused clicks, and none for the click that was accepted.
    QCOMPARE(m_prompt.requests.size(), 2);
}

// Ticks rows 3, 0 and 2 in this order and expects rows 0, 2 and 3 back. The result follows the
// rows, not the order of ticking, and names and labels match by position.
void TestDialogs::paramSelectionInRowOrder()
{
    ProviderFormParamDialog dialog(201);
    showAndWait(&dialog);
    auto* model = qobject_cast<QStandardItemModel*>(child<QTableView>(&dialog, "tvProviderParams")->model());
    model->item(3)->setCheckState(Qt::Checked);
    model->item(0)->setCheckState(Qt::Checked);
    model->item(2)->setCheckState(Qt::Checked);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedParameters(), (QStringList{"account", "code", "plain"}));
    QCOMPARE(dialog.selectedParameterLabels(), (QStringList{"Account number", "Receipt code", "plain"}));

    // Cancel keeps what the last Ok filled in.
    ProviderFormParamDialog cancelled(201);
    showAndWait(&cancelled);
    click(&cancelled, "pbCancel");
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    // This dialog never had an OK, so there is nothing selected to return.
    QVERIFY(cancelled.selectedParameters().isEmpty());
}

// ---- server item dialog ----

void TestDialogs::serverItemsForm()
{
    // The second id is 2 to the power of 40, which does not fit into 32 bits. The 1 is made a
    // qint64 before the shift, as shifting a plain int that far would be undefined.
    const QList<BoxFileDescriptor> items{
        serverItem(5, QStringLiteral("Skin five"), QStringLiteral("u5")),
        serverItem(qint64(1) << 40, QStringLiteral("Big"), QStringLiteral("ub"))};
    // The last argument says whether the dialog is for choosing only. With false it also offers
    // "Create new" and a title field; serverItemsChooseOnly() covers true.
    SelectBoxDescriptorItem dialog(QStringLiteral("Select skin <i>to send</i>"), items, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select upload target"));
    QCOMPARE(dialog.size(), QSize(400, 477));
    QCOMPARE(child<QLabel>(&dialog, "lbHeader")->text(), QStringLiteral("Select skin <i>to send</i>"));
    QTableView* table = child<QTableView>(&dialog, "tableView");
    QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Id"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("1099511627776"));
    // Id and url are read from the title column here, so the row's data can be reached from a cell
    // other than the one showing the id.
    QCOMPARE(model->index(1, 1).data(SelectBoxDescriptorItem::kIdRole).toLongLong(), qint64(1) << 40);
    QCOMPARE(model->index(1, 1).data(SelectBoxDescriptorItem::kUrlRole).toString(), QStringLiteral("ub"));
    QVERIFY(table->isSortingEnabled());
    QVERIFY(!table->verticalHeader()->isVisibleTo(&dialog));
    QCOMPARE(child<QCheckBox>(&dialog, "cbCreateNew")->text(), QStringLiteral("Create new"));
    QVERIFY(child<QCheckBox>(&dialog, "cbCreateNew")->isEnabled());
    QVERIFY(!child<QCheckBox>(&dialog, "cbCreateNew")->isChecked());
    QCOMPARE(child<QLabel>(&dialog, "lbName")->text(), QStringLiteral("Title for save"));

    // Editing the title after a click keeps the row's id and url; 64-bit ids come back whole.
    showAndWait(&dialog);
    // The table sorts, so the row of the big id is looked up again after showing: as text
    // "1099511627776" comes before "5", which may have moved it from row 1 to row 0.
    const int big = model->index(0, 0).data().toString() == QLatin1String("5") ? 1 : 0;
    clickCell(table, big, 0);
    QCOMPARE(child<QLineEdit>(&dialog, "leTittle")->text(), QStringLiteral("Big"));
    child<QLineEdit>(&dialog, "leTittle")->setText(QStringLiteral("Big, edited"));
    // Has to be queued before the click, because the question about overwriting is asked and
    // answered while the click is being handled.
    m_prompt.answerButton(QMessageBox::Yes);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const BoxFileDescriptor chosen = dialog.selectedDescriptor();
    QCOMPARE(chosen.id(), qint64(1) << 40);
    QCOMPARE(chosen.title(), QStringLiteral("Big, edited"));
    QCOMPARE(chosen.url(), QStringLiteral("ub"));
}

// With no items there is nothing to overwrite, so "Create new" is ticked and locked. When the
// dialog is for choosing only, an empty list leaves Cancel as the way out.
void TestDialogs::serverItemsEmptyList()
{
    {
        SelectBoxDescriptorItem dialog(QStringLiteral("Send"), {}, false);
        QCheckBox* createNew = child<QCheckBox>(&dialog, "cbCreateNew");
        QVERIFY(createNew->isChecked());
        QVERIFY(!createNew->isEnabled());
        showAndWait(&dialog);
        child<QLineEdit>(&dialog, "leTittle")->setText(QStringLiteral("Fresh"));
        click(&dialog, "pbOk");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Id 0 marks the descriptor as a new item that has no counterpart in the list.
        QCOMPARE(dialog.selectedDescriptor().id(), qint64(0));
        QCOMPARE(dialog.selectedDescriptor().title(), QStringLiteral("Fresh"));
    }
    SelectBoxDescriptorItem chooser(QStringLiteral("Load"), {}, true);
    showAndWait(&chooser);
    // Clicks OK twice to show that the refusal repeats: the first message neither closes the
    // dialog nor lets the second click through.
    for (int i = 0; i < 2; ++i) {
        click(&chooser, "pbOk");
        QVERIFY(chooser.isVisible());
        QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
        QCOMPARE(m_prompt.last().text, QStringLiteral("No selected item"));
        QCOMPARE(m_prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    click(&chooser, "pbCancel");
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
}

// When only choosing, the widgets for creating and naming are hidden, and OK asks no question, as
// nothing will be overwritten.
void TestDialogs::serverItemsChooseOnly()
{
    const QList<BoxFileDescriptor> items{serverItem(3, QStringLiteral("Three"), QStringLiteral("u3")),
                                         serverItem(4, QStringLiteral("Four"), QStringLiteral("u4"))};
    {
        SelectBoxDescriptorItem dialog(QStringLiteral("Load"), items, true);
        showAndWait(&dialog);
        QVERIFY(!child<QCheckBox>(&dialog, "cbCreateNew")->isVisible());
        QVERIFY(!child<QLabel>(&dialog, "lbName")->isVisible());
        QVERIFY(!child<QLineEdit>(&dialog, "leTittle")->isVisible());
        // Row 1 and not row 0, so a dialog that always returned its first item would fail here.
        clickCell(child<QTableView>(&dialog, "tableView"), 1, 0);
        click(&dialog, "pbOk");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_prompt.requests.isEmpty());
        const BoxFileDescriptor chosen = dialog.selectedDescriptor();
        QCOMPARE(chosen.id(), qint64(4));
        QCOMPARE(chosen.title(), QStringLiteral("Four"));
        QCOMPARE(chosen.url(), QStringLiteral("u4"));
    }
    // Selected with the keyboard only: the title stays empty.
    SelectBoxDescriptorItem dialog(QStringLiteral("Load"), items, true);
    showAndWait(&dialog);
    // Selects the row without a mouse click. The id comes from the selected row, but the title
    // comes from the edit field, which only a click on the table fills.
    child<QTableView>(&dialog, "tableView")->selectRow(0);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedDescriptor().id(), qint64(3));
    QCOMPARE(dialog.selectedDescriptor().title(), QString());
}

// Selects a row first and ticks "Create new" afterwards, to show that the earlier selection no
// longer counts.
void TestDialogs::serverItemsCreateNew()
{
    const QList<BoxFileDescriptor> items{serverItem(3, QStringLiteral("Three"), QStringLiteral("u3"))};
    SelectBoxDescriptorItem dialog(QStringLiteral("Send"), items, false);
    showAndWait(&dialog);
    clickCell(child<QTableView>(&dialog, "tableView"), 0, 1);
    clickCheckBox(child<QCheckBox>(&dialog, "cbCreateNew"));
    QVERIFY(child<QCheckBox>(&dialog, "cbCreateNew")->isChecked());
    child<QLineEdit>(&dialog, "leTittle")->setText(QStringLiteral("New one"));
    // With "Create new" a click copies nothing.
    clickCell(child<QTableView>(&dialog, "tableView"), 0, 1);
    QCOMPARE(child<QLineEdit>(&dialog, "leTittle")->text(), QStringLiteral("New one"));
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_prompt.requests.isEmpty());
    const BoxFileDescriptor chosen = dialog.selectedDescriptor();
    // The row with id 3 is still in the table and was clicked twice, yet neither its id nor its
    // url gets into the new item.
    QCOMPARE(chosen.id(), qint64(0));
    QCOMPARE(chosen.title(), QStringLiteral("New one"));
    QVERIFY(chosen.url().isEmpty());
}

// Walks through the steps before an overwrite: a title is needed, then a selected row, then a Yes.
// Each OK click raises one prompt, which makes four in all.
void TestDialogs::serverItemsRewrite()
{
    const QList<BoxFileDescriptor> items{serverItem(3, QStringLiteral("Three"), QStringLiteral("u3"))};
    SelectBoxDescriptorItem dialog(QStringLiteral("Send"), items, false);
    showAndWait(&dialog);
    click(&dialog, "pbOk");
    QCOMPARE(m_prompt.last().text, QStringLiteral("You must input tittle"));
    child<QLineEdit>(&dialog, "leTittle")->setText(QStringLiteral("Typed"));
    click(&dialog, "pbOk");
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt.last().text,
             QStringLiteral("You must select item to rewrite it or check for create new item"));
    // The click copies the row's title over the typed text, which is why the final title is
    // "Three" and not "Typed".
    clickCell(child<QTableView>(&dialog, "tableView"), 0, 0);
    m_prompt.answerButton(QMessageBox::No);
    click(&dialog, "pbOk");
    // Answering No returns to the open dialog with the selection kept, so the next OK only asks
    // again.
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompt.last().title, QStringLiteral("Accepting"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Selected item be rewrited on server. Continue"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::Yes | QMessageBox::No);
    m_prompt.answerButton(QMessageBox::Yes);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_prompt.requests.size(), 4);
    QCOMPARE(dialog.selectedDescriptor().id(), qint64(3));
    QCOMPARE(dialog.selectedDescriptor().title(), QStringLiteral("Three"));
}

// Ids are sorted as text. "10" comes before "9" because the character 1 is smaller than 9; sorted
// as numbers, the rows would be the other way round.
void TestDialogs::serverItemsSortAsText()
{
    const QList<BoxFileDescriptor> items{serverItem(9, QStringLiteral("nine"), QString()),
                                         serverItem(10, QStringLiteral("ten"), QString())};
    SelectBoxDescriptorItem dialog(QStringLiteral("Load"), items, true);
    QTableView* table = child<QTableView>(&dialog, "tableView");
    table->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("10"));
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("9"));
}

// ---- settings dialog ----

void TestDialogs::settingsForm()
{
    // Checks the untouched dialog: tabs, page types, object names and captions. The object names
    // matter beyond this test, as the other settings tests find their widgets by them.
    SettingsDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Application settings"));
    QCOMPARE(dialog.size(), QSize(531, 336));
    QTabWidget* tabs = child<QTabWidget>(&dialog, "tabWidget");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Common"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Server settings"));
    QVERIFY(qobject_cast<DesignerSettingsPage*>(tabs->widget(0)));
    QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("tabDesignerSettings"));
    QVERIFY(qobject_cast<ConnectionSettingsPage*>(tabs->widget(1)));
    QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("tabConnection"));
    QCOMPARE(tabs->tabPosition(), QTabWidget::North);
    QVERIFY(!tabs->tabsClosable());
    const QList<QPair<const char*, const char*>> buttons{{"pbReset", "Reset"},
                                                         {"pbOk", "OK"},
                                                         {"pbSave", "Save"},
                                                         {"pbApply", "Apply"},
                                                         {"pbCancel", "Cancel"}};
    for (const auto& button : buttons)
        QCOMPARE(child<QPushButton>(&dialog, button.first)->text(), QLatin1String(button.second));

    QComboBox* types = child<QComboBox>(&dialog, "cbProxyType");
    const QStringList texts{"No proxy",   "Default proxy",      "Socks5 proxy",
                            "Http proxy", "Http caching proxy", "Ftp caching proxy"};
    // The entry's data is the number of the QNetworkProxy type, and it differs from the position
    // in the box: "No proxy" is first but carries 2, and "Default proxy" is second with 0. From
    // "Http proxy" at position 3 onwards the two agree.
    const QList<int> codes{2, 0, 1, 3, 4, 5};
    QCOMPARE(types->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(types->itemText(i), texts.at(i));
        QCOMPARE(types->itemData(i).toInt(), codes.at(i));
    }
    QCOMPARE(child<QSpinBox>(&dialog, "sbPort")->maximum(), 65535);
    QCOMPARE(child<QSpinBox>(&dialog, "sbProxyPort")->minimum(), 0);
    QCOMPARE(child<QLineEdit>(&dialog, "leProxypassword")->echoMode(), QLineEdit::Password);
    QVERIFY(child<QLineEdit>(&dialog, "leThemesPath")->isReadOnly());
    QCOMPARE(child<QPushButton>(&dialog, "pbChangeThemesPath")->text(), QStringLiteral("Change"));
}

void TestDialogs::settingsShowsStored()
{
    {
        // The block ends the settings object before the dialog is built, so the dialog depends on
        // the stored values alone.
        SrvConnectionSettings settings;
        settings.setHost(QStringLiteral("box.example.org"));
        settings.setPort(8443);
        settings.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("socks.example.org"), 1080,
                                        QStringLiteral("anna"), QStringLiteral("pw")));
    }
    SettingsDlg dialog;
    QCOMPARE(child<QLineEdit>(&dialog, "leHost")->text(), QStringLiteral("box.example.org"));
    QCOMPARE(child<QSpinBox>(&dialog, "sbPort")->value(), 8443);
    QCOMPARE(child<QComboBox>(&dialog, "cbProxyType")->currentText(), QStringLiteral("Socks5 proxy"));
    QCOMPARE(child<QLineEdit>(&dialog, "leProxyHost")->text(), QStringLiteral("socks.example.org"));
    QCOMPARE(child<QSpinBox>(&dialog, "sbProxyPort")->value(), 1080);
    QCOMPARE(child<QLineEdit>(&dialog, "leProxyUser")->text(), QStringLiteral("anna"));
    QCOMPARE(child<QLineEdit>(&dialog, "leProxypassword")->text(), QStringLiteral("pw"));
    QVERIFY(child<QLineEdit>(&dialog, "leProxyHost")->isEnabled());

    // An empty store shows the defaults, with the proxy fields disabled.
    clearStore();
    SettingsDlg fresh;
    QCOMPARE(child<QLineEdit>(&fresh, "leHost")->text(),
             QString::fromLatin1(SrvConnectionSettings::kDefaultHost));
    // The defaults come from the settings classes, not from the form: after clearStore() a new
    // dialog shows port 443, no proxy, and "localhost" in a disabled host field.
    QCOMPARE(child<QSpinBox>(&fresh, "sbPort")->value(), 443);
    QCOMPARE(child<QComboBox>(&fresh, "cbProxyType")->currentText(), QStringLiteral("No proxy"));
    QCOMPARE(child<QLineEdit>(&fresh, "leProxyHost")->text(), QStringLiteral("localhost"));
    QVERIFY(!child<QLineEdit>(&fresh, "leProxyHost")->isEnabled());
}

void TestDialogs::settingsProxyFieldsFollowType()
{
    SettingsDlg dialog;
    QComboBox* types = child<QComboBox>(&dialog, "cbProxyType");
    const QList<QWidget*> fields{
        child<QLineEdit>(&dialog, "leProxyHost"), child<QSpinBox>(&dialog, "sbProxyPort"),
        child<QLineEdit>(&dialog, "leProxyUser"), child<QLineEdit>(&dialog, "leProxypassword")};
    // The first two entries, "No proxy" and "Default proxy", need no address, so the four fields
    // are off for them and on from position 2.
    for (int i = 0; i < types->count(); ++i) {
        types->setCurrentIndex(i);
        for (QWidget* field : fields)
            QCOMPARE(field->isEnabled(), i >= 2);
    }
    // "No proxy": the disabled fields are still stored.
    types->setCurrentIndex(3);
    child<QLineEdit>(&dialog, "leProxyHost")->setText(QStringLiteral("kept.example.org"));
    child<QLineEdit>(&dialog, "leProxyUser")->setText(QStringLiteral("kept"));
    // Back to "No proxy" after typing, so the host and user fields are disabled when Save is
    // clicked. Their text must still reach the store.
    types->setCurrentIndex(0);
    showAndWait(&dialog);
    click(&dialog, "pbSave");
    const QNetworkProxy proxy = SrvConnectionSettings().proxy();
    QCOMPARE(proxy.type(), QNetworkProxy::NoProxy);
    QCOMPARE(proxy.hostName(), QStringLiteral("kept.example.org"));
    QCOMPARE(proxy.user(), QStringLiteral("kept"));
}

// Apply puts the proxy into effect for the application and emits applySettings(), but it keeps the
// dialog open and writes nothing.
void TestDialogs::settingsApply()
{
    SettingsDlg dialog;
    showAndWait(&dialog);
    QSignalSpy applied(&dialog, &SettingsDlg::applySettings);
    // Position 3 is "Http proxy", and the type read back below must be HttpProxy.
    child<QComboBox>(&dialog, "cbProxyType")->setCurrentIndex(3);
    child<QLineEdit>(&dialog, "leProxyHost")->setText(QStringLiteral("proxy1"));
    child<QSpinBox>(&dialog, "sbProxyPort")->setValue(3128);
    child<QLineEdit>(&dialog, "leProxyUser")->setText(QStringLiteral("anna"));
    child<QLineEdit>(&dialog, "leProxypassword")->setText(QStringLiteral("secret"));
    child<QLineEdit>(&dialog, "leHost")->setText(QStringLiteral("other.example.org"));
    click(&dialog, "pbApply");
    QCOMPARE(applied.size(), 1);
    QVERIFY(dialog.isVisible());
    // Read from Qt itself, which shows that the values took effect and did not just stay in the
    // fields.
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(proxy.hostName(), QStringLiteral("proxy1"));
    QCOMPARE(proxy.port(), quint16(3128));
    QCOMPARE(proxy.user(), QStringLiteral("anna"));
    QCOMPARE(proxy.password(), QStringLiteral("secret"));
    // Nothing was stored: a new dialog shows the stored proxy, not the applied one.
    QVERIFY(storeIsEmpty());
    // Built while the first dialog is still open and its proxy is in force. It shows the defaults,
    // so the dialog loads from the store and not from the running application.
    SettingsDlg reopened;
    QCOMPARE(child<QComboBox>(&reopened, "cbProxyType")->currentText(), QStringLiteral("No proxy"));
    QCOMPARE(child<QLineEdit>(&reopened, "leHost")->text(),
             QString::fromLatin1(SrvConnectionSettings::kDefaultHost));
}

// The counterpart of settingsApply(): Save writes the values but emits no signal and leaves the
// application's proxy as it was.
void TestDialogs::settingsSave()
{
    SettingsDlg dialog;
    showAndWait(&dialog);
    QSignalSpy applied(&dialog, &SettingsDlg::applySettings);
    child<QLineEdit>(&dialog, "leHost")->setText(QStringLiteral("saved.example.org"));
    child<QSpinBox>(&dialog, "sbPort")->setValue(9443);
    child<QComboBox>(&dialog, "cbProxyType")->setCurrentIndex(3);
    child<QLineEdit>(&dialog, "leProxyHost")->setText(QStringLiteral("proxy2"));
    child<QSpinBox>(&dialog, "sbProxyPort")->setValue(8080);
    child<QLineEdit>(&dialog, "leProxypassword")->setText(QStringLiteral("pass-word"));
    click(&dialog, "pbSave");
    QVERIFY(dialog.isVisible());
    QCOMPARE(applied.size(), 0);
    QCOMPARE(QNetworkProxy::applicationProxy(), m_startProxy);
    SrvConnectionSettings settings;
    QCOMPARE(settings.host(), QStringLiteral("saved.example.org"));
    QCOMPARE(settings.port(), quint16(9443));
    QCOMPARE(settings.proxy().hostName(), QStringLiteral("proxy2"));
    QCOMPARE(settings.proxy().port(), quint16(8080));
    // The password comes back whole through the settings class, while the raw value checked next
    // must not be the typed text.
    QCOMPARE(settings.proxy().password(), QStringLiteral("pass-word"));
    QVERIFY(stored(QStringLiteral("PROXI"), QStringLiteral("password")).toString()
            != QLatin1String("pass-word"));
}

// OK does what Save and Apply do together and then closes the dialog, so the values must be both
// in the store and in the application proxy, with applySettings() emitted once.
void TestDialogs::settingsOk()
{
    SettingsDlg dialog;
    showAndWait(&dialog);
    QSignalSpy applied(&dialog, &SettingsDlg::applySettings);
    child<QLineEdit>(&dialog, "leHost")->setText(QStringLiteral("ok.example.org"));
    child<QComboBox>(&dialog, "cbProxyType")->setCurrentIndex(3);
    child<QLineEdit>(&dialog, "leProxyHost")->setText(QStringLiteral("proxy3"));
    child<QSpinBox>(&dialog, "sbProxyPort")->setValue(3129);
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(applied.size(), 1);
    QCOMPARE(SrvConnectionSettings().host(), QStringLiteral("ok.example.org"));
    QCOMPARE(SrvConnectionSettings().proxy().hostName(), QStringLiteral("proxy3"));
    QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("proxy3"));
    QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(3129));
}

// Reset loads the stored values again. It goes back to the saved host, not to the built-in
// default, and writes nothing of the edit.
void TestDialogs::settingsReset()
{
    SrvConnectionSettings().setHost(QStringLiteral("stored.example.org"));
    SettingsDlg dialog;
    showAndWait(&dialog);
    child<QLineEdit>(&dialog, "leHost")->setText(QStringLiteral("edited.example.org"));
    click(&dialog, "pbReset");
    QCOMPARE(child<QLineEdit>(&dialog, "leHost")->text(), QStringLiteral("stored.example.org"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(SrvConnectionSettings().host(), QStringLiteral("stored.example.org"));
}

// Cancel does not undo an earlier Apply: the Socks5 proxy stays in force for the application
// although nothing was stored.
void TestDialogs::settingsCancelKeepsApplied()
{
    SettingsDlg dialog;
    showAndWait(&dialog);
    QSignalSpy applied(&dialog, &SettingsDlg::applySettings);
    child<QComboBox>(&dialog, "cbProxyType")->setCurrentIndex(2);
    child<QLineEdit>(&dialog, "leProxyHost")->setText(QStringLiteral("socks1"));
    click(&dialog, "pbApply");
    click(&dialog, "pbCancel");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Still the one signal from Apply; Cancel emits none of its own.
    QCOMPARE(applied.size(), 1);
    QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::Socks5Proxy);
    QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("socks1"));
    QVERIFY(storeIsEmpty());
}

void TestDialogs::settingsUnknownProxyType()
{
    // The entries carry the codes 0 to 5, so 9 matches none of them. The box then has no current
    // entry, and the proxy fields are off.
    store(QStringLiteral("PROXI"), QStringLiteral("type"), 9);
    SettingsDlg dialog;
    QCOMPARE(child<QComboBox>(&dialog, "cbProxyType")->currentIndex(), -1);
    QVERIFY(!child<QLineEdit>(&dialog, "leProxyHost")->isEnabled());
    QVERIFY(!child<QSpinBox>(&dialog, "sbProxyPort")->isEnabled());
    showAndWait(&dialog);
    click(&dialog, "pbSave");
    // Saving without a current entry replaces the 9 by 0, the code of "Default proxy".
    QCOMPARE(stored(QStringLiteral("PROXI"), QStringLiteral("type")).toInt(), 0);
}

void TestDialogs::settingsLanguage()
{
    // The box is expected to hold one entry for each locale Qt knows, in the same order, so this
    // list gives both the count and the positions.
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    DesignerSettings().setLocale(QStringLiteral("ru_RU"));
    SettingsDlg dialog;
    QComboBox* languages = child<QComboBox>(&dialog, "cbDesignerLanguage");
    QCOMPARE(languages->count(), locales.size());
    QCOMPARE(languages->currentData().toString(), QStringLiteral("ru_RU"));
    // Language and country are written in the locale's own language, not in that of the running
    // program.
    QCOMPARE(languages->currentText(), QString::fromUtf8("русский(Россия)"));
    // Looks at a sample of the entries: positions 0, 97, 194 and so on. A shifted order would show
    // up here although the count is right.
    for (int i = 0; i < locales.size(); i += 97)
        QCOMPARE(languages->itemData(i).toString(), locales.at(i).name());

    showAndWait(&dialog);
    // Found by the locale name kept as the entry's data, so the step does not depend on how the
    // shown texts are sorted or spelled.
    languages->setCurrentIndex(languages->findData(QStringLiteral("de_DE")));
    click(&dialog, "pbSave");
    QVERIFY(dialog.isVisible());
    QCOMPARE(DesignerSettings().locale(), QStringLiteral("de_DE"));
    // The language took effect at once: its locale is the default now.
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));

    // A stored language that no entry carries leaves the first entry selected.
    DesignerSettings().setLocale(QStringLiteral("xx_XX"));
    SettingsDlg unknown;
    QCOMPARE(child<QComboBox>(&unknown, "cbDesignerLanguage")->currentIndex(), 0);
    showAndWait(&unknown);
    click(&unknown, "pbSave");
    // Save writes whatever entry is selected, so the unmatched "xx_XX" is replaced by the first
    // locale's name without a change by the user.
    QCOMPARE(DesignerSettings().locale(), locales.first().name());
    // Save changed the default locale of the whole process, and init() does not put it back, so
    // this is done here for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

void TestDialogs::settingsThemesPath()
{
    QTemporaryDir skins;
    SettingsDlg dialog;
    QLineEdit* path = child<QLineEdit>(&dialog, "leThemesPath");
    // The field shows the path with the system's own separators, while the store keeps Qt's form
    // with "/"; hence the conversion on one side of the comparisons.
    QCOMPARE(path->text(), QDir::toNativeSeparators(DesignerSettings().themesCatalog()));
    showAndWait(&dialog);
    // Saving without a change stores no skins folder.
    click(&dialog, "pbSave");
    // isValid() matters here: the field does show a folder, but it is the default one, and the key
    // has to be absent and not just empty.
    QVERIFY(!stored(QStringLiteral("DESIGNER"), QStringLiteral("themesCatalog")).isValid());

    // An empty path stands for a folder chooser that was closed without a choice. The field must
    // keep its folder.
    m_prompt.answerPath(QString());
    click(&dialog, "pbChangeThemesPath");
    QCOMPARE(m_prompt.last().kind, PromptRequest::Directory);
    QCOMPARE(path->text(), QDir::toNativeSeparators(DesignerSettings().themesCatalog()));
    m_prompt.answerPath(skins.path());
    click(&dialog, "pbChangeThemesPath");
    QCOMPARE(path->text(), QDir::toNativeSeparators(skins.path()));
    // The chosen folder is only shown until now; Save is what stores it.
    click(&dialog, "pbSave");
    QCOMPARE(DesignerSettings().themesCatalog(), skins.path());
    // Save also sets the default locale from the language box, so the process is put back to the C
    // locale, as in settingsLanguage().
    QLocale::setDefault(QLocale::c());
}

// ---- skin folder chooser ----

void TestDialogs::treeShowsFoldersOnly()
{
    // The folder gets two plain folders, a hidden one and a file. Only the plain folders may
    // appear in the tree.
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/b")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/A")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/.hidden")));
    writeFile(root + QStringLiteral("/file.qrc"), "x");

    FileSystemTreeWidget tree;
    QCOMPARE(tree.objectName(), QStringLiteral("FileSystemTreeWidget"));
    QTreeView* view = child<QTreeView>(&tree, "treeView");
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    QVERIFY(model);
    // One top row for each drive. On Unix this is the single root "/".
    QCOMPARE(model->rowCount(), QDir::drives().size());
    QStandardItem* drive = model->item(0);
    QCOMPARE(drive->text(), QDir::drives().first().absolutePath());
    QVERIFY(drive->data(FileSystemTreeWidget::kDriveRole).toBool());
    QVERIFY(!drive->icon().isNull());
    // A drive starts with one dummy child, so the view can offer to expand it before its folders
    // have been read.
    QCOMPARE(drive->rowCount(), 1);  // the placeholder

    // Goes down from the drive to the folder and makes it current, so the item can be fetched from
    // the view below.
    tree.setCurrentPath(root);
    QStandardItem* item = model->itemFromIndex(view->currentIndex());
    QVERIFY(item);
    QCOMPARE(item->data(FileSystemTreeWidget::kPathRole).toString(), root);
    // Only top rows carry the drive mark; a folder has no value there at all, rather than false.
    QVERIFY(!item->data(FileSystemTreeWidget::kDriveRole).isValid());
    view->expand(item->index());
    QStringList names;
    for (int row = 0; row < item->rowCount(); ++row)
        names << item->child(row)->text();
    QCOMPARE(names, (QStringList{"A", "b"}));
    QVERIFY(!item->child(0)->icon().isNull());

    // Each expansion reads the folder anew.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/c")));
    QVERIFY(QDir(root + QStringLiteral("/A")).removeRecursively());
    // Collapsing first is needed: expanding an item that is already open does nothing, and the
    // folder would not be read again.
    view->collapse(item->index());
    view->expand(item->index());
    names.clear();
    for (int row = 0; row < item->rowCount(); ++row)
        names << item->child(row)->text();
    // The removed "A" is gone and the new "c" is there, so the old children were replaced and not
    // added to.
    QCOMPARE(names, (QStringList{"b", "c"}));
}

// The list runs from the root down to the path itself, the order in which a tree can be opened
// level by level. For "/" the root and the path are the same, and it must be listed once, not
// twice.
void TestDialogs::treeAncestors()
{
    QCOMPARE(FileSystemTreeWidget::ancestorPaths(QStringLiteral("/a/b/c")),
             (QStringList{"/", "/a", "/a/b", "/a/b/c"}));
    QCOMPARE(FileSystemTreeWidget::ancestorPaths(QStringLiteral("/")), QStringList{"/"});
}

// Checks where the tree ends up for paths that exist in full or in part, and counts newSelection()
// after each call.
void TestDialogs::treeGoesToPath()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/skins/blue")));
    FileSystemTreeWidget tree;
    QSignalSpy selections(&tree, &FileSystemTreeWidget::newSelection);
    tree.setCurrentPath(dir.path() + QStringLiteral("/skins/blue"));
    QCOMPARE(tree.currentPath(), dir.path() + QStringLiteral("/skins/blue"));
    // Four folders or more lie on the way down, but only the final one is reported.
    QCOMPARE(selections.size(), 1);
    // A missing element leaves the match where it was; the paths below it are not found
    // under that match either.
    tree.setCurrentPath(dir.path() + QStringLiteral("/skins/missing/blue"));
    QCOMPARE(tree.currentPath(), dir.path() + QStringLiteral("/skins"));
    QCOMPARE(selections.size(), 2);
    tree.setCurrentPath(dir.path() + QStringLiteral("/skins/gone"));
    QCOMPARE(tree.currentPath(), dir.path() + QStringLiteral("/skins"));
    // The signal comes even though the current folder is the same as before, so a listener must
    // expect repeated reports of one folder.
    QCOMPARE(selections.size(), 3);
}

// A folder counts as a theme when it holds a .qrc file. The dialog follows the tree's selection:
// with a file it shows the path and the OK button, without one it shows the header text.
void TestDialogs::themeFolderChoice()
{
    QTemporaryDir dir;
    const QString none = dir.path() + QStringLiteral("/none");
    const QString two = dir.path() + QStringLiteral("/two");
    QVERIFY(QDir().mkpath(none));
    // Two visible files and a hidden one. The dialog is expected to take "b.qrc", the later of the
    // two visible names, and not the hidden file.
    writeFile(two + QStringLiteral("/b.qrc"), "b");
    writeFile(two + QStringLiteral("/A.qrc"), "a");
    writeFile(two + QStringLiteral("/.hidden.qrc"), "h");

    OpenThemeDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Open theme"));
    QCOMPARE(dialog.size(), QSize(673, 445));
    showAndWait(&dialog);
    // The test moves the tree directly, which causes the same selection signal the dialog listens
    // to when a user clicks a folder.
    auto* tree = child<FileSystemTreeWidget>(&dialog, "fsWidget");

    tree->setCurrentPath(none);
    QVERIFY(!child<QPushButton>(&dialog, "pbOk")->isVisible());
    QVERIFY(child<QLabel>(&dialog, "lbHeader")->isVisible());
    QVERIFY(!child<QLabel>(&dialog, "lbFilePath")->isVisible());
    QVERIFY(dialog.selectedPath().isEmpty());
    click(&dialog, "pbOk");  // hidden and without a file: nothing happens
    QVERIFY(dialog.isVisible());

    tree->setCurrentPath(two);
    QCOMPARE(dialog.selectedPath(), two + QStringLiteral("/b.qrc"));
    QVERIFY(child<QPushButton>(&dialog, "pbOk")->isVisible());
    QVERIFY(!child<QLabel>(&dialog, "lbHeader")->isVisible());
    QCOMPARE(child<QLabel>(&dialog, "lbFilePath")->text(), two + QStringLiteral("/b.qrc"));
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK stores the file, not the folder, and the next dialog starts from it.
    QCOMPARE(UserCacheSettings().lastOpenDialogTheme(), two + QStringLiteral("/b.qrc"));

    // Going elsewhere clears the choice.
    OpenThemeDialog again;
    // This dialog opens with "b.qrc" already chosen from the stored path, so moving to the empty
    // folder has something to clear.
    showAndWait(&again);
    child<FileSystemTreeWidget>(&again, "fsWidget")->setCurrentPath(none);
    QVERIFY(again.selectedPath().isEmpty());
}

// The preview comes from preview.png in the selected folder and must fit into 400 x 300.
void TestDialogs::themePreview()
{
    QTemporaryDir dir;
    // Twice the allowed size in both directions, so it has to be scaled down. The small image at
    // 100 x 50 already fits and must not be enlarged.
    writeImage(dir.path() + QStringLiteral("/big/preview.png"), 800, 600);
    writeImage(dir.path() + QStringLiteral("/small/preview.png"), 100, 50);
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/plain")));
    OpenThemeDialog dialog;
    showAndWait(&dialog);
    auto* tree = child<FileSystemTreeWidget>(&dialog, "fsWidget");
    QLabel* preview = child<QLabel>(&dialog, "previewImage");
    QCOMPARE(preview->maximumSize(), QSize(400, 300));

    tree->setCurrentPath(dir.path() + QStringLiteral("/big"));
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(preview->pixmap(Qt::ReturnByValue).width() <= 400);
    QVERIFY(preview->pixmap(Qt::ReturnByValue).height() <= 300);
    tree->setCurrentPath(dir.path() + QStringLiteral("/small"));
    QCOMPARE(preview->pixmap(Qt::ReturnByValue).size(), QSize(100, 50));
    tree->setCurrentPath(dir.path() + QStringLiteral("/plain"));
    // A folder without preview.png hides the label, so the picture of the folder visited before
    // does not stay on the screen.
    QVERIFY(!preview->isVisible());
}

// The stored file decides both the tree's folder and the chosen file. Both are checked before the
// dialog is shown, so this is done while it is being built.
void TestDialogs::themeStartsAtLastFile()
{
    QTemporaryDir dir;
    const QString skin = dir.path() + QStringLiteral("/red/red.qrc");
    writeFile(skin, "red");
    UserCacheSettings().setLastOpenDialogTheme(skin);
    OpenThemeDialog dialog;
    QCOMPARE(child<FileSystemTreeWidget>(&dialog, "fsWidget")->currentPath(),
             dir.path() + QStringLiteral("/red"));
    QCOMPARE(dialog.selectedPath(), skin);
    showAndWait(&dialog);
    QVERIFY(child<QPushButton>(&dialog, "pbOk")->isVisible());
    QVERIFY(!child<QLabel>(&dialog, "lbHeader")->isVisible());
}

void TestDialogs::themeLastFileGone()
{
    // The empty start expected below holds only when there is no examples folder beside the test
    // program, so the test is skipped otherwise.
    if (QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/examples")))
        QSKIP("The test program's folder holds an examples folder");
    // Neither the file nor its folder is ever created, so the stored path leads nowhere. The
    // dialog then starts with no folder and no file, and OK stays hidden.
    UserCacheSettings().setLastOpenDialogTheme(m_appDir.path() + QStringLiteral("/gone/gone.qrc"));
    OpenThemeDialog dialog;
    QVERIFY(child<FileSystemTreeWidget>(&dialog, "fsWidget")->currentPath().isEmpty());
    QVERIFY(dialog.selectedPath().isEmpty());
    showAndWait(&dialog);
    QVERIFY(!child<QPushButton>(&dialog, "pbOk")->isVisible());
    QVERIFY(!child<QLabel>(&dialog, "lbFilePath")->isVisible());
}

// Supplies main() with the application object that widgets need, and runs the slots of the class.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
