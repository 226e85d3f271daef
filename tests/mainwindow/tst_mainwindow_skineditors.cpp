// The main window's commands of the skin editors and the server files dialog on the real
// window, with real skin and project folders and a real mirror of server files: "Edit
// current theme" and the "Open theme in editor" question open the skin style editor
// maximised and a Save there re-styles the open screen editors; "Textures editor", "Theme
// images" and "File dialog" run their dialogs, driven as the active modal dialog.

#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "pushbutton.h"
#include "serverfilescontainer.h"
#include "standardqsseditor.h"
#include "themeeditor.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

using namespace MainWindowFixture;

namespace {

// Finds the editor by scanning the application's top-level widgets, because triggering the action
// hands back no pointer to it. Hidden editors are passed over, so one that was closed by Save but
// not yet deleted does not count. A null result is itself used as proof that no editor was opened.
ThemeEditor* openThemeEditorWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<ThemeEditor*>(widget)) {
            if (editor->isVisible())
                return editor;
        }
    }
    return nullptr;
}

// A click on the root entry of the text in the skin style editor's tree.
void clickRoot(ThemeEditor* editor, const QString& text)
{
    // The tree is found by its object name, so renaming tvThemeTree in the form breaks this
    // helper. Root rows alone are compared, and a text that matches none of them returns without a
    // click.
    auto* tree = editor->findChild<QTreeView*>(QStringLiteral("tvThemeTree"));
    for (int r = 0; r < tree->model()->rowCount(); ++r) {
        const QModelIndex root = tree->model()->index(r, 0);
        if (root.data().toString() == text) {
            // visualRect() gives viewport coordinates, so an entry scrolled out of view would
            // yield a point outside the viewport and the click would miss it.
            tree->scrollTo(root);
            // Item views take their mouse events on the viewport, not on the view itself.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualRect(root).center());
            return;
        }
    }
}

}  // namespace

// Each slot builds its own Window, so an opened skin, project or editor does not carry over into
// the next test.
class TestMainWindowSkinEditors : public QObject
{
    Q_OBJECT
private slots:
    void editCurrentTheme();
    void openThemeAsksForEditor();
    void savedStylesReachOpenEditors();
    void texturesEditor();
    void themeImages();
    void fileDialog();
};

void TestMainWindowSkinEditors::editCurrentTheme()
{
    Window w;
    w.window->openTheme(w.makeSkin(QStringLiteral("-5")));
    QVERIFY(w.ui->actThemeEditor->isVisible());
    QVERIFY(w.ui->actThemeEditor->isEnabled());
    w.ui->actThemeEditor->trigger();
    // QPointer turns null when the object is deleted, which is what the later checks on first and
    // second rely on. The editor is not modal: trigger() returns while it is still open.
    QPointer<ThemeEditor> first = openThemeEditorWindow();
    QVERIFY(first);
    QVERIFY(first->isWindow());
    QVERIFY(first->windowState() & Qt::WindowMaximized);
    // isVisibleTo() asks whether the button would show along with the editor. Opened from the main
    // window, the editor offers Save and hides Select.
    QVERIFY(first->findChild<QPushButton*>(QStringLiteral("pbSave"))->isVisibleTo(first));
    QVERIFY(!first->findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisibleTo(first));
    // Again: the old window goes, a new one comes.
    w.ui->actThemeEditor->trigger();
    // An object given to deleteLater() lives until its DeferredDelete event is handled. No event
    // loop runs here, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QPointer<ThemeEditor> second = openThemeEditorWindow();
    QVERIFY(second);
    // The window takes it along when it goes.
    w.window.reset();
    // No deferred deletes are flushed this time, so the editor has to be destroyed together with
    // the window.
    QVERIFY(!second);
}

void TestMainWindowSkinEditors::openThemeAsksForEditor()
{
    Window w;
    const QString skin = w.makeSkin(QStringLiteral("-6"));
    // Opens the skin through the project dialog with a prepared answer to the question that
    // follows. Both the modal handler and the answer must be in place before trigger(), which does
    // not return until the dialog has closed.
    const auto openThroughDialog = [&](QMessageBox::StandardButton answer) {
        ModalDriver::onModal(QStringLiteral("OpenLocalProjectDialog"), [](QDialog* dialog) {
            auto* list = dialog->findChild<QTableView*>(QStringLiteral("tableView"));
            // Emitting clicked() for the first row stands in for a mouse click on it; the Select
            // button then accepts that row.
            emit list->clicked(list->model()->index(0, 0));
            dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->click();
        });
        w.prompt.answerButton(answer);
        w.ui->actionOpenTheme->trigger();
    };
    openThroughDialog(QMessageBox::No);
    // Answering No declines the editor alone: the skin is opened all the same.
    QVERIFY(w.session.currentTheme());
    QCOMPARE(w.prompt.last().title, QStringLiteral("Confirm"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("Open theme in editor"));
    QCOMPARE(w.prompt.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!openThemeEditorWindow());
    openThroughDialog(QMessageBox::Yes);
    ThemeEditor* editor = openThemeEditorWindow();
    QVERIFY(editor);
    QVERIFY(editor->windowState() & Qt::WindowMaximized);
    QCOMPARE(w.session.currentTheme()->fileName(), skin);
}

void TestMainWindowSkinEditors::savedStylesReachOpenEditors()
{
    Window w;
    const QString project = w.makeProject(QStringLiteral("-902"));
    w.window->openProject(project);
    w.window->openTheme(w.makeSkin(QStringLiteral("-7")));
    w.prompt.clear();
    // The payment form lies in the same folder as the project file. absolutePath() ends without a
    // separator, so one is added.
    const QString payment
        = QFileInfo(project).absolutePath() + QLatin1Char('/') + WidgetNames::paymentFormFileName();
    emit w.ui->wgStructureTree->openEditorWithParameters(payment, -1, -1, -1, -1, QString(), QString(),
                                                         false);
    WidgetEditor* screen = w.window->editor();
    QVERIFY(screen);
    PushButton* button = nullptr;
    // The cast assigns button on every pass, so when no widget is a PushButton the last pass
    // leaves null and the check below catches it.
    for (QWidget* widget : screen->widgets()) {
        if ((button = qobject_cast<PushButton*>(widget)))
            break;
    }
    QVERIFY(button);
    // The colour must be absent beforehand, otherwise finding it after Save would prove nothing.
    QVERIFY(!button->styleSheet().contains(QStringLiteral("#13579b")));

    w.ui->actThemeEditor->trigger();
    ThemeEditor* editor = openThemeEditorWindow();
    QVERIFY(editor);
    // The root entry is chosen before the style is created, and the style panel is looked up after
    // both steps.
    clickRoot(editor, QStringLiteral("Buttons"));
    editor->findChild<QPushButton*>(QStringLiteral("pbCreateStyle"))->click();
    auto* panel = editor->findChild<StandardQssEditor*>();
    QVERIFY(panel);
    WidgetStyle style;
    style.setColor(QStringLiteral("#13579b"));
    panel->setRealStyle(style);
    // Not before Save.
    QVERIFY(!button->styleSheet().contains(QStringLiteral("#13579b")));
    editor->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    // The same button object is checked, so the open screen editor was re-styled in place and not
    // reopened. On failure the whole style sheet is printed.
    QVERIFY2(button->styleSheet().contains(QStringLiteral("#13579b")), qPrintable(button->styleSheet()));
    QVERIFY(!editor->isVisible());
}

void TestMainWindowSkinEditors::texturesEditor()
{
    Window w;
    w.ui->actOpenTexturesEditor->trigger();  // no skin: nothing
    w.window->openTheme(w.makeSkin(QStringLiteral("-8")));
    QVERIFY(w.ui->actOpenTexturesEditor->isVisible());
    QVERIFY(w.ui->actOpenTexturesEditor->isEnabled());
    // Both flags start with the value that fails the test, so a dialog that never appears cannot
    // pass unnoticed.
    bool selectShown = true;
    bool shown = false;
    ModalDriver::onModal(QStringLiteral("TextureEditor"), [&](QDialog* dialog) {
        shown = true;
        // Visibility has to be read inside the handler, while the dialog is on screen; once it
        // closes, its buttons all report invisible.
        selectShown = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisible();
        // Cancel ends the dialog's own event loop, which lets trigger() below return.
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    w.ui->actOpenTexturesEditor->trigger();
    QVERIFY(shown);
    QVERIFY(!selectShown);
}

void TestMainWindowSkinEditors::themeImages()
{
    Window w;
    w.window->openTheme(w.makeSkin(QStringLiteral("-9")));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The name is appended directly, so imagesPath() has to end in a separator. The picture is
    // written before the dialog opens so that it can be listed.
    QVERIFY(image.save(w.session.currentTheme()->imagesPath() + QStringLiteral("red.png")));
    bool selectShown = true;
    QString listed;
    ModalDriver::onModal(QStringLiteral("ThemeImagesDialog"), [&](QDialog* dialog) {
        selectShown = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisible();
        listed = dialog->findChild<QAbstractItemView*>()->model()->index(0, 0).data().toString();
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    w.ui->actThemeImagesEditor->trigger();
    QVERIFY(!selectShown);
    QCOMPARE(listed, QStringLiteral("red.png"));
}

void TestMainWindowSkinEditors::fileDialog()
{
    Window w;
    ServerFilesContainer files(1001, w.appDir + QStringLiteral("/files"), nullptr);
    // An empty file is enough, since the dialog shows its size and not its sound. It must exist
    // under the same name that addItem() is given below.
    QFile sound(files.soundDir() + QStringLiteral("bell"));
    QVERIFY(sound.open(QIODevice::WriteOnly));
    sound.close();
    files.addItem(ServerFileItem::kSoundType, 3, QStringLiteral("bell"), QStringLiteral("Bell"));
    w.ops.serverFiles = &files;
    QVERIFY(w.ui->actServerFilesDialog->isEnabled());
    bool selectShown = true;
    QStringList rows;
    ModalDriver::onModal(QStringLiteral("ServerFilesDialog"), [&](QDialog* dialog) {
        selectShown = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisible();
        auto* list = dialog->findChild<QListView*>();
        for (int r = 0; r < list->model()->rowCount(); ++r)
            rows << list->model()->index(r, 0).data().toString();
        dialog->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    });
    w.ui->actServerFilesDialog->trigger();
    QVERIFY(!selectShown);
    // A row is the item's title, a tab and the file's size. Comparing the whole list also proves
    // that there is exactly one row.
    QCOMPARE(rows, QStringList{QStringLiteral("Bell\t0 byte")});
}

QTEST_MAIN(TestMainWindowSkinEditors)
#include "tst_mainwindow_skineditors.moc"
