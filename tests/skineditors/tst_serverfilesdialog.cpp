// The server files dialog over a real mirror of server files ("info.json" and its sound
// folder) and a real project, with the message and file dialogs answered by a scripted
// prompt and the description dialog driven as the active modal dialog.

#include "lineeditdialog.h"
#include "modaldriver.h"
#include "serverfilescontainer.h"
#include "serverfilesdialog.h"
#include "skintestsupport.h"
#include "soundcontroller.h"
#include "usercachesettings.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMediaPlayer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// Checks the dialog from outside: each test fills a fresh mirror, builds the dialog on the stack,
// presses its buttons by object name, then compares the list rows, the mirror's items, the files
// on disk and the project's reference list. The dialog gets its mirror through a static source
// function, so init() must set it before a dialog is built and cleanup() must clear it. Answers to
// prompts are queued before the click that needs them, since that click returns only once the
// prompts and modal dialogs it opened are done.
PELMARK_USE_NAMESPACE
using namespace SkinTestSupport;

namespace {

QListView* listOf(QDialog* dialog)
{
    return dialog->findChild<QListView*>(QStringLiteral("listView"));
}

QPushButton* button(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Replaces the selection through the selection model, so the list sees no mouse click.
// buttonsFollowClicks() relies on that difference; use clickRow() where the buttons have to react.
void selectRows(QDialog* dialog, const QList<int>& rows)
{
    QListView* list = listOf(dialog);
    list->selectionModel()->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
}

// A mouse click on the row, as the user makes it.
void clickRow(QDialog* dialog, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QListView* list = listOf(dialog);
    // visualRect() answers in viewport coordinates, which is why the click is sent to the viewport
    // and not to the list. The tests that click show the dialog first, so the rows are laid out.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

QStringList rowTexts(QDialog* dialog)
{
    return gridTexts(listOf(dialog)->model());
}

// Answers the description dialog with the text, or cancels it.
void answerDescription(const QString& text, bool accept)
{
    // Must be called before the click that opens the dialog: the handler acts while that dialog is
    // running modally. The text is captured by value because the handler runs after this function
    // has returned.
    ModalDriver::onModal(QStringLiteral("LineEditDialog"), [text, accept](QDialog* dialog) {
        // The text is typed in the cancelling case too, so addCancelled() shows that an entered
        // description is dropped and not merely missing.
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(text);
        if (accept)
            dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
        else
            dialog->reject();
    });
}

}  // namespace

// QtTest runs initTestCase() once, and init() and cleanup() around each test slot. The settings
// folder is therefore shared by the whole run, while kiosk, mirror and prompt are new for each
// test.
class TestServerFilesDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rows();
    void buttonsFollowClicks();
    void removeRefusesUploaded();
    void removeLocal();
    void removeNothingSelected();
    void add();
    void addCancelled();
    void select();
    void managerMode();
    void play();
    void withoutMirror();

private:
    QTemporaryDir m_data;
    std::unique_ptr<KioskFixture> kiosk;
    std::unique_ptr<ServerFilesContainer> mirror;
    // Owned by this class through a plain pointer: created in init() and deleted in cleanup(),
    // after the installer that refers to it.
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<ScriptedPrompt::Installer> installer;
    QString filesFolder;
};

void TestServerFilesDialog::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Done before the first test, because add() and addCancelled() write the remembered folder
    // through UserCacheSettings and must not touch the user's own settings.
    privateSettings(QStringLiteral("PelmarkServerFilesTest"), m_data.path());
}

void TestServerFilesDialog::init()
{
    kiosk.reset(new KioskFixture);
    // The mirror lives below the kiosk's own folder, so a new kiosk also means a mirror without
    // items left by the previous test.
    filesFolder = kiosk->dir.path() + QStringLiteral("/files/");
    mirror.reset(new ServerFilesContainer(1001, filesFolder, nullptr));
    // The lambda reads the member when it is called, so it returns whichever mirror is current.
    // withoutMirror() replaces this source with one that returns null.
    ServerFilesDialog::setServerFilesSource([this] { return mirror.get(); });
    prompt = new ScriptedPrompt;
    installer.reset(new ScriptedPrompt::Installer(prompt));
}

void TestServerFilesDialog::cleanup()
{
    // An answer still in the queue means that a prompt the test counted on never appeared, even if
    // its other checks passed.
    QCOMPARE(prompt->pendingAnswers(), 0);
    // Teardown goes against the order of init(): the installer before the prompt it was given, the
    // source before the mirror it returns, and the mirror before the kiosk whose folder holds its
    // files.
    installer.reset();
    delete prompt;
    ServerFilesDialog::setServerFilesSource({});
    mirror.reset();
    kiosk.reset();
}

// Covers the row text for three kinds of sound and the filter by type. Four items are added but
// three rows are expected, since the item of type 3 is not a sound (5).
void TestServerFilesDialog::rows()
{
    QVERIFY(writeBytes(mirror->soundDir() + QStringLiteral("local-1"), QByteArray(1536, 'a')));
    QVERIFY(writeBytes(mirror->soundDir() + QStringLiteral("small"), QByteArray(100, 'a')));
    mirror->addItem(5, -1, QStringLiteral("local-1"), QStringLiteral("Bell"));
    mirror->addItem(5, 17, QStringLiteral("uploaded"), QStringLiteral("Up"));
    mirror->addItem(5, 0, QStringLiteral("small"), QStringLiteral("Tiny"));
    mirror->addItem(3, 4, QStringLiteral("other"), QStringLiteral("Not a sound"));
    ServerFilesDialog dialog(&kiosk->session, true, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("ServerFilesDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Server files editor"));
    QCOMPARE(dialog.size(), QSize(460, 545));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("cbFileType"));
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), QStringLiteral("Sound"));
    QCOMPARE(types->itemData(0).toInt(), 5);
    // The star marks ids -1 and 0, while id 17 has none. Sizes come from the files: 1536 / 1024
    // gives "1.5 Kb", 100 stays below 1024 and is shown in bytes, and "uploaded" has no file on
    // disk, which gives "0 " with an empty unit.
    QCOMPARE(rowTexts(&dialog),
             (QStringList{QStringLiteral("Bell*\t1.5 Kb"), QStringLiteral("Up\t0 "),
                          QStringLiteral("Tiny*\t100 byte")}));
    const QModelIndex first = listOf(&dialog)->model()->index(0, 0);
    // The roles carry the raw values behind the decorated text: the uid without the star, and the
    // id as a 64-bit number that can be negative.
    QCOMPARE(first.data(ServerFilesDialog::UidRole).toString(), QStringLiteral("local-1"));
    QCOMPARE(first.data(ServerFilesDialog::IdRole).toLongLong(), -1LL);
    QCOMPARE(first.data(ServerFilesDialog::TypeRole).toInt(), 5);
    QVERIFY(!first.data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(listOf(&dialog)->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Follows the two buttons through no click, one selected row and two selected rows. The dialog has
// to be on screen, because isVisible() is false for a child of a hidden window.
void TestServerFilesDialog::buttonsFollowClicks()
{
    mirror->addItem(5, -1, QStringLiteral("a"), QStringLiteral("A"));
    mirror->addItem(5, -1, QStringLiteral("b"), QStringLiteral("B"));
    ServerFilesDialog dialog(&kiosk->session, true, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!button(&dialog, "pbRemove")->isVisible());
    QVERIFY(button(&dialog, "pbProcessFile")->isVisible());
    QCOMPARE(button(&dialog, "pbProcessFile")->text(), QStringLiteral("Process"));
    clickRow(&dialog, 0);
    QVERIFY(button(&dialog, "pbRemove")->isVisible());
    QVERIFY(button(&dialog, "pbProcessFile")->isVisible());
    QCOMPARE(button(&dialog, "pbProcessFile")->text(), QStringLiteral("Play"));
    // Ctrl adds row 1 to row 0 under extended selection. With two rows selected, removing still
    // applies, but playing needs a single sound, so that button goes away.
    clickRow(&dialog, 1, Qt::ControlModifier);
    QVERIFY(button(&dialog, "pbRemove")->isVisible());
    QVERIFY(!button(&dialog, "pbProcessFile")->isVisible());
    // A selection changed without a click leaves the buttons as they were.
    selectRows(&dialog, {0});
    QVERIFY(!button(&dialog, "pbProcessFile")->isVisible());
}

// One uploaded file in the selection blocks the whole removal: l1 and l2 are local and could go,
// yet items, files, info file and project references must all stay as they were.
void TestServerFilesDialog::removeRefusesUploaded()
{
    for (const char* uid : {"l1", "l2"})
        QVERIFY(writeBytes(mirror->soundDir() + QLatin1String(uid), "x"));
    mirror->addItem(5, -1, QStringLiteral("l1"), QStringLiteral("L1"));
    mirror->addItem(5, 0, QStringLiteral("l2"), QStringLiteral("L2"));
    mirror->addItem(5, 17, QStringLiteral("up"), QStringLiteral("Up"));
    kiosk->project.addServerFileReference(QStringLiteral("l1"));
    // Taken after the last addItem(), so the later byte comparison shows whether the refused
    // removal rewrote the info file.
    const QByteArray info = TestFiles::readFile(mirror->infoFilePath());
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);
    selectRows(&dialog, {0, 1, 2});
    // One answer serves two requests: the confirmation uses it up, and the refusal that follows is
    // a plain message that needs none. The check for local files thus comes after the user has
    // said Yes.
    prompt->answerButton(QMessageBox::Yes);
    button(&dialog, "pbRemove")->click();
    QCOMPARE(prompt->requests.size(), 2);
    QCOMPARE(prompt->requests.at(0).title, QStringLiteral("Confirm"));
    QCOMPARE(prompt->requests.at(0).text, QStringLiteral("Remove selected files?"));
    QCOMPARE(prompt->last().text, QStringLiteral("One or more file are not local. Removing impossible"));
    QCOMPARE(mirror->items().size(), 3);
    QVERIFY(QFile::exists(mirror->soundDir() + QStringLiteral("l1")));
    QCOMPARE(TestFiles::readFile(mirror->infoFilePath()), info);
    QCOMPARE(kiosk->project.serverFileReferences(), QStringList{QStringLiteral("l1")});
}

// Removes two local files around an uploaded one. Rows 0 and 2 are chosen on purpose: once row 0
// is gone, l2 moves from row 2 to row 1, so a removal that trusted the old row numbers would hit
// the wrong item.
void TestServerFilesDialog::removeLocal()
{
    for (const char* uid : {"l1", "l2"})
        QVERIFY(writeBytes(mirror->soundDir() + QLatin1String(uid), "x"));
    mirror->addItem(5, -1, QStringLiteral("l1"), QStringLiteral("L1"));
    mirror->addItem(5, 17, QStringLiteral("up"), QStringLiteral("Up"));
    mirror->addItem(5, 0, QStringLiteral("l2"), QStringLiteral("L2"));
    // l1 is referenced twice and l2 once, which tells releasing one use apart from dropping a uid
    // altogether: [l1, l1, l2] must end as [l1].
    kiosk->project.addServerFileReference(QStringLiteral("l1"));
    kiosk->project.addServerFileReference(QStringLiteral("l1"));
    kiosk->project.addServerFileReference(QStringLiteral("l2"));
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);

    selectRows(&dialog, {0, 2});
    prompt->answerButton(QMessageBox::No);
    button(&dialog, "pbRemove")->click();
    QCOMPARE(mirror->items().size(), 3);

    // The selection survives the refusal, so this second click works on the same two rows without
    // selecting them again.
    prompt->answerButton(QMessageBox::Yes);
    button(&dialog, "pbRemove")->click();
    QCOMPARE(mirror->items().size(), 1);
    QCOMPARE(mirror->items().first().uid(), QStringLiteral("up"));
    QVERIFY(!QFile::exists(mirror->soundDir() + QStringLiteral("l1")));
    QVERIFY(!QFile::exists(mirror->soundDir() + QStringLiteral("l2")));
    QCOMPARE(rowTexts(&dialog), QStringList{QStringLiteral("Up\t0 ")});
    // One reference of each removed file is released.
    QCOMPARE(kiosk->project.serverFileReferences(), QStringList{QStringLiteral("l1")});
    // Read from disk and not from the mirror object, to show that the removal was also saved.
    const QByteArray info = TestFiles::readFile(mirror->infoFilePath());
    QVERIFY(info.contains("\"up\""));
    QVERIFY(!info.contains("\"l1\""));
    QVERIFY(!info.contains("\"l2\""));
}

// The confirmation is asked even with an empty selection, so a Yes has to be queued. Only then
// does the warning appear, and the item stays.
void TestServerFilesDialog::removeNothingSelected()
{
    mirror->addItem(5, -1, QStringLiteral("l1"), QStringLiteral("L1"));
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);
    prompt->answerButton(QMessageBox::Yes);
    button(&dialog, "pbRemove")->click();
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, QStringLiteral("No selected files available to removing"));
    QCOMPARE(mirror->items().size(), 1);
}

void TestServerFilesDialog::add()
{
    const QString outside = kiosk->dir.path() + QStringLiteral("/outside/");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeBytes(outside + QStringLiteral("bell.mp3"), QByteArray(2048, 'b')));
    // A known starting folder, so that the file prompt can be seen to open there and the setting
    // can be seen to change afterwards.
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QStringLiteral("/remembered"));
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);
    // The two answers are used in this order by one click on pbAdd: first the path for the file
    // prompt, then the description dialog.
    prompt->answerPath(outside + QStringLiteral("bell.mp3"));
    answerDescription(QStringLiteral("Door bell"), true);
    button(&dialog, "pbAdd")->click();
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().title, QStringLiteral("Adding sound file "));
    QCOMPARE(prompt->last().directory, QStringLiteral("/remembered"));
    QCOMPARE(prompt->last().filter, QStringLiteral("Sound files(*.mp3);;All(*.*)"));
    QCOMPARE(mirror->items().size(), 1);
    const ServerFileItem item = mirror->items().first();
    // The stored name is a new lower-case UUID without braces, not the name of the chosen file, so
    // "bell.mp3" does not appear in the mirror.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
            .match(item.uid())
            .hasMatch(),
        qPrintable(item.uid()));
    // A newly added file gets id -1, the local state, hence the star in its row. Its 2048 bytes
    // are shown as "2 Kb".
    QCOMPARE(item.id(), -1LL);
    QCOMPARE(item.type(), 5);
    QCOMPARE(item.descr(), QStringLiteral("Door bell"));
    QCOMPARE(TestFiles::readFile(mirror->soundDir() + item.uid()), QByteArray(2048, 'b'));
    QCOMPARE(rowTexts(&dialog), QStringList{QStringLiteral("Door bell*\t2 Kb")});
    QCOMPARE(UserCacheSettings().lastUserSelectThemeImagesDialogDir(), QDir(outside).absolutePath());
    // A second container on the same folder sees only what was written to disk, so one item here
    // means the info file was saved.
    ServerFilesContainer reread(1001, filesFolder, nullptr);
    QCOMPARE(reread.items().size(), 1);
}

// Cancelling the description, after a file has already been picked, must leave no trace: no item,
// no copied sound, no info file, and the remembered folder still "/kept".
void TestServerFilesDialog::addCancelled()
{
    const QString outside = kiosk->dir.path() + QStringLiteral("/outside/");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeBytes(outside + QStringLiteral("bell.mp3"), "b"));
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QStringLiteral("/kept"));
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);
    prompt->answerPath(outside + QStringLiteral("bell.mp3"));
    answerDescription(QStringLiteral("ignored"), false);
    button(&dialog, "pbAdd")->click();
    QVERIFY(mirror->items().isEmpty());
    QVERIFY(fileNames(mirror->soundDir()).isEmpty());
    QVERIFY(!QFile::exists(mirror->infoFilePath()));
    QCOMPARE(UserCacheSettings().lastUserSelectThemeImagesDialogDir(), QStringLiteral("/kept"));
}

// Select demands exactly one row. With none or two it shows a message and stays open; with one it
// accepts and hands out that row's uid.
void TestServerFilesDialog::select()
{
    mirror->addItem(5, -1, QStringLiteral("a"), QStringLiteral("A"));
    mirror->addItem(5, 9, QStringLiteral("b"), QStringLiteral("B"));
    ServerFilesDialog dialog(&kiosk->session, true, nullptr);
    dialog.show();
    QVERIFY(button(&dialog, "pbSelect")->isVisible());
    button(&dialog, "pbSelect")->click();
    QCOMPARE(prompt->last().text, QStringLiteral("No selected files"));
    selectRows(&dialog, {0, 1});
    button(&dialog, "pbSelect")->click();
    QCOMPARE(prompt->last().text, QStringLiteral("You must select only one file"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // result() is Rejected before the dialog has finished as well, so visibility is what shows
    // that the refused click did not close it.
    QVERIFY(dialog.isVisible());
    selectRows(&dialog, {1});
    button(&dialog, "pbSelect")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedUid(), QStringLiteral("b"));
}

void TestServerFilesDialog::managerMode()
{
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);
    // Needed for the next check to mean anything: in a dialog that was never shown, isVisible()
    // would be false for the button in either mode.
    dialog.show();
    QVERIFY(!button(&dialog, "pbSelect")->isVisible());
    button(&dialog, "pushButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestServerFilesDialog::play()
{
    QVERIFY(writeBytes(mirror->soundDir() + QStringLiteral("bell"), "mp3"));
    mirror->addItem(5, -1, QStringLiteral("bell"), QStringLiteral("Bell"));
    mirror->addItem(5, 3, QStringLiteral("gone"), QStringLiteral("Gone"));
    ServerFilesDialog dialog(&kiosk->session, false, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A sound without its file plays nothing.
    clickRow(&dialog, 1);
    // The sound without a file goes first, while the controller has no player yet. After the other
    // one has played, an empty player list could no longer be expected.
    button(&dialog, "pbProcessFile")->click();
    QVERIFY(kiosk->session.soundController()->findChildren<QMediaPlayer*>().isEmpty());
    clickRow(&dialog, 0);
    button(&dialog, "pbProcessFile")->click();
    const QList<QMediaPlayer*> players = kiosk->session.soundController()->findChildren<QMediaPlayer*>();
    QCOMPARE(players.size(), 1);
    QCOMPARE(players.first()->media().request().url(),
             QUrl::fromLocalFile(mirror->soundDir() + QStringLiteral("bell")));
}

void TestServerFilesDialog::withoutMirror()
{
    // The mirror does hold an item, so an empty list shows that the dialog goes by the source,
    // which returns null here.
    mirror->addItem(5, -1, QStringLiteral("a"), QStringLiteral("A"));
    ServerFilesDialog::setServerFilesSource([] { return nullptr; });
    ServerFilesDialog dialog(&kiosk->session, true, nullptr);
    QCOMPARE(listOf(&dialog)->model()->rowCount(), 0);
    button(&dialog, "pbAdd")->click();
    button(&dialog, "pbRemove")->click();
    button(&dialog, "pbProcessFile")->click();
    // With no mirror the three buttons return before asking anything, not even the removal's
    // confirmation. Select still reports that nothing is selected.
    QVERIFY(prompt->requests.isEmpty());
    button(&dialog, "pbSelect")->click();
    QCOMPARE(prompt->last().text, QStringLiteral("No selected files"));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestServerFilesDialog)
#include "tst_serverfilesdialog.moc"
