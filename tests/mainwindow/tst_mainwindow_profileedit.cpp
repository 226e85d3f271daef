// The main window opens the form profile edit dialog: from the structure panel's request,
// from the screen editor's sub-profile request and from the edit command, and reloads
// after it closed.

#include "dbtestconnection.h"
#include "formprofilesview.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "structuretree.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace MainWindowFixture;

// Tests the three routes by which the main window opens the profile edit dialog: the structure
// panel's signal, the screen editor's signal, and the edit action with its tool button. Each case
// registers a dialog handler first and then fires the route, because the checks on the next lines
// rely on the dialog having run and closed before that call returns. The first two cases rename a
// profile and read the name back from the database; the last only checks that the dialog opens.
class TestMainWindowProfileEdit : public QObject
{
    Q_OBJECT

private slots:
    void structurePanelRequest();
    void screenEditorRequest();
    void editCommandsEnabled();
};

namespace {

// Renames the profile in the next edit dialog, saves and closes it; notes what it showed.
void renameInNextDialog(QString* shownName, const QString& newName)
{
    // The handler keeps a copy of the pointer, so the string behind shownName must outlive the
    // dialog; both callers pass a local that does.
    ModalDriver::onModal(QStringLiteral("FormProfileEditDialog"), [shownName, newName](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("leProfileName"));
        *shownName = name->text();
        // The old name has to be read before this, since setText replaces it.
        name->setText(newName);
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    });
}

QString storedName(Environment& env, qint64 id)
{
    // Reads the table directly, so a panel that merely displays the new name cannot satisfy the
    // check.
    return DbTestSupport::scalar(DbTestSupport::connection(*env.connector),
                                 QStringLiteral("select name from formProfiles where id=%1").arg(id))
        .toString();
}

// Whether a row of the profiles panel shows the text.
bool panelShows(Window& env, const QString& text)
{
    QAbstractItemModel* model = env.ui->formProfileTreeWidget->treeView()->model();
    // Searches column 0 from the first row down through child rows and stops at one hit.
    // MatchContains accepts a row whose text merely includes the wanted name.
    return !model
                ->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                        Qt::MatchContains | Qt::MatchRecursive | Qt::MatchWrap)
                .isEmpty();
}

}  // namespace

void TestMainWindowProfileEdit::structurePanelRequest()
{
    Window w;
    w.addProfile(7000, QStringLiteral("Panel profile"), QStringLiteral("uid-7000"));
    w.ui->formProfileTreeWidget->reload();
    QVERIFY(panelShows(w, QStringLiteral("Panel profile")));
    QString shown;
    renameInNextDialog(&shown, QStringLiteral("Renamed in dialog"));
    // If no dialog opens, shown stays empty and the first comparison fails.
    emit w.ui->wgStructureTree->needEditFormProfile(7000);
    QCOMPARE(shown, QStringLiteral("Panel profile"));
    QCOMPARE(storedName(w, 7000), QStringLiteral("Renamed in dialog"));
    // The panel was read again after the dialog.
    QVERIFY(panelShows(w, QStringLiteral("Renamed in dialog")));
    QVERIFY(!panelShows(w, QStringLiteral("Panel profile")));
    QCOMPARE(w.prompt.last().text, QStringLiteral("Profile saved to local database"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindowProfileEdit::screenEditorRequest()
{
    Window w;
    w.addProfile(7100, QStringLiteral("Sub of a screen"), QStringLiteral("uid-7100"), 1);
    const QString path = w.makeProject(QStringLiteral("-901"));
    w.window->openProject(path);
    const QString form
        = QFileInfo(path).absolutePath() + QLatin1Char('/') + WidgetNames().providersFormFileName();
    emit w.ui->wgStructureTree->openEditorWithParameters(form, -1, -1, -1, -1, QStringLiteral("name"),
                                                         QStringLiteral("description"), false);
    // Fetched after the emit above, which is what opens the editor; the check keeps the later emit
    // off a null pointer.
    WidgetEditor* editor = w.window->editor();
    QVERIFY(editor);
    QString shown;
    renameInNextDialog(&shown, QStringLiteral("Sub renamed"));
    emit editor->editSubprofile(7100);
    QCOMPARE(shown, QStringLiteral("Sub of a screen"));
    QCOMPARE(storedName(w, 7100), QStringLiteral("Sub renamed"));
}

void TestMainWindowProfileEdit::editCommandsEnabled()
{
    Window w;
    w.window->show();
    QVERIFY(w.ui->actEditFormProfile->isEnabled());
    QVERIFY(w.ui->tbProfilesTreeEdit->isEnabled());
    // The command runs the dialog for the panel's selection.
    bool opened = false;
    ModalDriver::onModal(QStringLiteral("FormProfileEditDialog"), [&opened](QDialog* dialog) {
        opened = true;
        // Rejected without saving, as only the opening matters here.
        dialog->reject();
    });
    w.ui->actEditFormProfile->trigger();
    QVERIFY(opened);
    // Without this reset the second check would pass on the first route's result.
    opened = false;
    ModalDriver::onModal(QStringLiteral("FormProfileEditDialog"), [&opened](QDialog* dialog) {
        opened = true;
        dialog->reject();
    });
    // The window hides this button after a panel reload until a profile is clicked, so the test
    // shows it by hand instead.
    w.ui->tbProfilesTreeEdit->setVisible(true);
    w.ui->tbProfilesTreeEdit->click();
    QVERIFY(opened);
}

QTEST_MAIN(TestMainWindowProfileEdit)
#include "tst_mainwindow_profileedit.moc"
