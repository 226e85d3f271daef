// The main window's editor hosting: one editor per form, closing, undo, the components
// dock, the preview pictures before a save, and the grid size dialog and command.

#include "backgroundwidget.h"
#include "gridsizedialog.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "structuretree.h"
#include "testfiles.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QDockWidget>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>

using namespace MainWindowFixture;

// Drives a real main window through its signals, actions and slots, and checks the state of the
// editors, docks and files that results. Each test builds its own ProjectWindow, which opens a
// freshly made project, then asks for a form by emitting the structure tree's signal and reads the
// shown editor back from the window. Undo records belong to the window and not to an editor, so
// several tests watch how closing an editor changes them. Modal dialogs are answered by a handler
// that has to be registered before the action that opens them is triggered.
class TestMainWindowEditors : public QObject
{
    Q_OBJECT

private slots:
    void oneEditorPerForm();
    // QtTest runs a slot ending in _data first, then calls the slot of the same name once for each
    // row it made.
    void formLabel_data();
    void formLabel();
    void closeEditor();
    void threeUndos();
    void undoNeverReachesClosedEditor();
    void editorsGoBeforeTheWindow();
    void componentButtons();
    void doubleClickExpandsOnlyForAdded();
    void editorSelectionSelectsComponents();
    void propertyPanelKeepsTheFormInPlace();
    void previewPicturesBeforeSave();
    void unreadableFormWarnsAtOpening_data();
    void unreadableFormWarnsAtOpening();

    void gridDialogValues_data();
    void gridDialogValues();
    void gridCommand_data();
    void gridCommand();
    void gridCommandWithoutEditor();
};

namespace {

// A window with an open project; the structure panel has opened the main screen.
struct ProjectWindow : Window
{
    // The project is opened before the folder is taken, and the prompts are cleared last, so a
    // test that counts prompts starts from zero whatever was asked while the project opened.
    ProjectWindow()
    {
        path = makeProject(QStringLiteral("-801"));
        window->openProject(path);
        folder = QFileInfo(path).absolutePath();
        prompt.clear();
    }
    // Gives an absolute path, in the same form as the file name an editor reports, so the two can
    // be compared as strings.
    QString form(const QString& name) const { return folder + QLatin1Char('/') + name; }
    // Emits the signal by hand, so the window reacts as if the structure panel had asked for the
    // form. Tests name only the arguments they check; the ids default to -1.
    void open(const QString& file, qint64 profile = -1, qint64 group = -1, qint64 provider = -1,
              qint64 plugin = -1, const QString& name = QStringLiteral("name"),
              const QString& description = QStringLiteral("description"), bool custom = false)
    {
        emit ui->wgStructureTree->openEditorWithParameters(file, profile, group, provider, plugin, name,
                                                           description, custom);
    }
    // findChildren searches the whole tree below the window, so editors on pages that are not
    // shown count too. Tests compare with a count taken earlier, because the main screen already
    // has one.
    int editorCount() const { return window->findChildren<WidgetEditor*>().size(); }
    // Brings the widget with the index to the back through the shown editor's own command,
    // which sends a snapshot first.
    void editOnce(int index)
    {
        // Acts on the shown editor, so the form to change must have been opened last. The index
        // must be below the number of widgets, and the list is read afresh on each call because
        // the command changes the form.
        WidgetEditor* editor = window->editor();
        editor->setWidgetSelected(nullptr, true);
        editor->setWidgetSelected(editor->widgets().at(index), true);
        // The slot is called by name, and invokeMethod returns false if there is none. A failed
        // QVERIFY here leaves only this helper, not the test that called it.
        QVERIFY(QMetaObject::invokeMethod(editor, "on_actBringToBack_triggered"));
    }

    QString path;
    QString folder;
};

// Looks only at the second level of the tree: top rows are taken as groups and are not returned
// themselves. Gives an invalid index when no child has the kind.
QModelIndex firstOfKind(QAbstractItemModel* model, int kind)
{
    for (int top = 0; top < model->rowCount(); ++top) {
        const QModelIndex group = model->index(top, 0);
        for (int row = 0; row < model->rowCount(group); ++row) {
            const QModelIndex child = model->index(row, 0, group);
            if (child.data(WidgetEditor::EntryTypeRole).toInt() == kind)
                return child;
        }
    }
    return QModelIndex();
}

// A mouse event at a point of the editor's view, as the window system hands it over.
void viewportMouse(WidgetEditor* editor, QEvent::Type type, const QPoint& at)
{
    // A graphics view receives its mouse input through its viewport, so the event goes there and
    // the point is in viewport coordinates.
    QWidget* viewport = editor->form().graphicsView->viewport();
    // The first button is the one that caused the event, the second the buttons held during it. A
    // press has left in both, a move has none and then left, a release has left and then none. A
    // drag is recognised by the held button, so a move without it would be mere hovering.
    QMouseEvent event(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

}  // namespace

void TestMainWindowEditors::oneEditorPerForm()
{
    ProjectWindow w;
    const int before = w.editorCount();
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    // 5000000000 is above the 32-bit limit of 4294967296; cut to 32 bits it would come back as
    // 705032704.
    w.open(payment, 5, 6, 7, 5000000000LL);
    QCOMPARE(w.editorCount(), before + 1);
    WidgetEditor* editor = w.window->editor();
    QCOMPARE(editor->fileName(), payment);
    QCOMPARE(editor->formProfileId(), 5);
    QCOMPARE(editor->customGroupId(), 6);
    QCOMPARE(editor->providerId(), 7);
    // The plug-in provider id keeps all its 64 bits.
    QCOMPARE(editor->pluginProviderId(), 5000000000LL);
    QCOMPARE(w.ui->stackedWidget->currentWidget(), editor);

    // Another form has to be in front before the payment form is asked for again, or the switch
    // back to its editor would not be tested.
    w.open(w.form(WidgetNames::providersFormFileName()));
    QVERIFY(w.window->editor() != editor);
    w.open(payment, 8, 9, 10, 11);
    // Still one more than at the start after three requests, so the providers form is expected to
    // have had its editor already and the payment form to get no second one.
    QCOMPARE(w.editorCount(), before + 1);
    QCOMPARE(w.window->editor(), editor);
    QCOMPARE(w.ui->stackedWidget->currentWidget(), editor);
    // Asking again for an open form keeps the editor but gives it the new ids: 5 becomes 8, and
    // 5000000000 becomes 11.
    QCOMPARE(editor->formProfileId(), 8);
    QCOMPARE(editor->pluginProviderId(), 11);
    QVERIFY(w.ui->dockPropertyEditor->isHidden());
}

void TestMainWindowEditors::formLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("label");
    QTest::newRow("both") << "payment_form.pmf"
                          << "Payment" << false << "Payment (payment_form.pmf)";
    // The text is the description followed by the name in brackets, so a missing name leaves an
    // empty pair.
    QTest::newRow("description only") << QString() << "Payment" << true << "Payment ()";
    // An empty expected label means that the label is hidden, not that it shows an empty text.
    QTest::newRow("none") << QString() << QString() << false << QString();
}

void TestMainWindowEditors::formLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, custom);
    QFETCH(QString, label);
    ProjectWindow w;
    w.open(w.form(WidgetNames::paymentFormFileName()), -1, -1, -1, -1, name, description, custom);
    // isHidden reads the widget's own state, so the check holds even when the window is not on the
    // screen; isVisible would also depend on the parents.
    QCOMPARE(w.ui->lbCurrentFormName->isHidden(), label.isEmpty());
    if (!label.isEmpty())
        QCOMPARE(w.ui->lbCurrentFormName->text(), label);
    QCOMPARE(w.ui->lbCustomFormIndicator->isHidden(), !custom);
}

void TestMainWindowEditors::closeEditor()
{
    ProjectWindow w;
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    w.open(payment);
    // The QPointer turns null when the editor is destroyed, so it can be tested after the close
    // without touching freed memory.
    QPointer<WidgetEditor> editor = w.window->editor();
    const int pages = w.ui->stackedWidget->count();
    // A file without an editor must leave the pages alone.
    w.window->closeEditor(w.form(QStringLiteral("no_such_form.pmf")));
    QCOMPARE(w.ui->stackedWidget->count(), pages);
    emit w.ui->wgStructureTree->closeEditor(payment);
    // No event loop runs between the signal and this check, so the editor has to be deleted within
    // the call and not by a deferred delete.
    QVERIFY(!editor);
    // Closing the shown editor leaves the window without a current one, even if other pages
    // remain.
    QVERIFY(!w.window->editor());
    QCOMPARE(w.ui->stackedWidget->count(), pages - 1);
}

void TestMainWindowEditors::threeUndos()
{
    ProjectWindow w;
    w.open(w.form(WidgetNames::paymentFormFileName()));
    WidgetEditor* editor = w.window->editor();
    // The loop below uses the indexes 1 to 3, so four widgets are needed.
    QVERIFY(editor->widgets().size() >= 4);
    const QVariantMap original = editor->formMap();
    for (int i = 1; i <= 3; ++i)
        w.editOnce(i);
    // Without this the comparison after the undos would also pass if the edits had changed
    // nothing.
    QVERIFY(editor->formMap() != original);
    QCOMPARE(w.window->undoRecords().size(), 3);

    // The undo action's state is brought up to date when the Edit menu is about to open, so the
    // tests emit that signal before they read it.
    emit w.ui->menuEdit->aboutToShow();
    QVERIFY(w.ui->actionUndo->isEnabled());
    w.ui->actionUndo->trigger();
    w.ui->actionUndo->trigger();
    // Two of three steps are taken back, so one edit must still show; the third undo restores the
    // first map and uses up the last record.
    QVERIFY(editor->formMap() != original);
    w.ui->actionUndo->trigger();
    QCOMPARE(editor->formMap(), original);
    QCOMPARE(w.window->undoRecords().size(), 0);
    emit w.ui->menuEdit->aboutToShow();
    QVERIFY(!w.ui->actionUndo->isEnabled());
    // A fourth undo does nothing.
    w.ui->actionUndo->trigger();
    QCOMPARE(editor->formMap(), original);
}

void TestMainWindowEditors::editorsGoBeforeTheWindow()
{
    // Editors with undo records, destroyed with the window: each must go while the window
    // is still a whole MainWindow, whose records its removal drops.
    auto w = std::make_unique<ProjectWindow>();
    w->open(w->form(WidgetNames::paymentFormFileName()));
    w->editOnce(1);
    w->open(w->form(WidgetNames::messageFormFileName()));
    w->editOnce(1);
    // One record from each editor: the window keeps both, although only the second editor is
    // shown.
    QCOMPARE(w->window->undoRecords().size(), 2);
    QPointer<MainWindow> window = w->window.get();
    QList<bool> wholeWindow;
    // destroyed is emitted from the QObject destructor of the editor. If the editors were left to
    // the window's base class to delete as children, the MainWindow part would be gone by then and
    // the cast would give null, which records false.
    for (WidgetEditor* editor : w->window->findChildren<WidgetEditor*>())
        connect(editor, &QObject::destroyed, this,
                [&]() { wholeWindow << (qobject_cast<MainWindow*>(window.data()) != nullptr); });
    QVERIFY(wholeWindow.isEmpty());
    w.reset();
    // An empty list contains no false either, so this makes sure that at least one editor reported
    // its end.
    QVERIFY(!wholeWindow.isEmpty());
    QVERIFY(!wholeWindow.contains(false));
}

void TestMainWindowEditors::undoNeverReachesClosedEditor()
{
    ProjectWindow w;
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    w.open(payment);
    w.editOnce(1);
    QCOMPARE(w.window->undoRecords().size(), 1);
    emit w.ui->wgStructureTree->closeEditor(payment);
    // The record must go together with the editor, since it belongs to a form that can no longer
    // be changed through it.
    QCOMPARE(w.window->undoRecords().size(), 0);

    w.open(w.form(WidgetNames::messageFormFileName()));
    // Taken before the undo is triggered, to show that a step made in the closed form does not
    // land in the one now shown.
    const QVariantMap shown = w.window->editor()->formMap();
    emit w.ui->menuEdit->aboutToShow();
    QVERIFY(!w.ui->actionUndo->isEnabled());
    w.ui->actionUndo->trigger();
    QCOMPARE(w.window->editor()->formMap(), shown);
    // Reopened, the form starts without undo steps.
    w.open(payment);
    emit w.ui->menuEdit->aboutToShow();
    QVERIFY(!w.ui->actionUndo->isEnabled());
}

void TestMainWindowEditors::componentButtons()
{
    ProjectWindow w;
    w.open(w.form(WidgetNames::paymentFormFileName()));
    QTreeView* tree = w.ui->componentsTree;
    QAbstractItemModel* model = tree->model();
    QVERIFY(model);
    // Nothing is selected in the tree yet, so neither button has anything to act on.
    QVERIFY(w.ui->tbComponentsTreeShowComponent->isHidden());
    QVERIFY(w.ui->tbComponentsTreeAddComponentToScreen->isHidden());

    const QModelIndex placed = firstOfKind(model, WidgetEditor::ScreenComponent);
    const QModelIndex available = firstOfKind(model, WidgetEditor::AvailableComponent);
    QVERIFY(placed.isValid());
    QVERIFY(available.isValid());
    // The clicked slot is called directly, which bypasses the view's own mouse handling, so the
    // selection a real click would make has to be set first.
    tree->selectionModel()->select(placed, QItemSelectionModel::ClearAndSelect);
    QVERIFY(
        QMetaObject::invokeMethod(w.window.get(), "on_componentsTree_clicked", Q_ARG(QModelIndex, placed)));
    QVERIFY(!w.ui->tbComponentsTreeShowComponent->isHidden());
    QVERIFY(w.ui->tbComponentsTreeAddComponentToScreen->isHidden());
    // The click selected the widget in the editor.
    QCOMPARE(w.window->editor()->selectedWidgets().size(), 1);

    tree->selectionModel()->select(available, QItemSelectionModel::ClearAndSelect);
    QVERIFY(QMetaObject::invokeMethod(w.window.get(), "on_componentsTree_clicked",
                                      Q_ARG(QModelIndex, available)));
    // The two buttons swap: a component already on the screen can be shown, an available one can
    // be added.
    QVERIFY(w.ui->tbComponentsTreeShowComponent->isHidden());
    QVERIFY(!w.ui->tbComponentsTreeAddComponentToScreen->isHidden());
    // Counted just before the click, so the difference of one comes from the button alone.
    const int widgets = w.window->editor()->widgets().size();
    w.ui->tbComponentsTreeAddComponentToScreen->click();
    QCOMPARE(w.window->editor()->widgets().size(), widgets + 1);
}

void TestMainWindowEditors::doubleClickExpandsOnlyForAdded()
{
    ProjectWindow w;
    w.open(w.form(WidgetNames::paymentFormFileName()));
    QTreeView* tree = w.ui->componentsTree;
    // Every group starts closed, so an open first group can only be the result of a double click.
    tree->collapseAll();
    const QModelIndex placed = firstOfKind(tree->model(), WidgetEditor::ScreenComponent);
    QVERIFY(QMetaObject::invokeMethod(w.window.get(), "on_componentsTree_doubleClicked",
                                      Q_ARG(QModelIndex, placed)));
    QVERIFY(!tree->isExpanded(tree->model()->index(0, 0)));
    // Indexes are looked up again after each step, because a plain QModelIndex is only good until
    // the model changes.
    const QModelIndex available = firstOfKind(tree->model(), WidgetEditor::AvailableComponent);
    QVERIFY(QMetaObject::invokeMethod(w.window.get(), "on_componentsTree_doubleClicked",
                                      Q_ARG(QModelIndex, available)));
    QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
}

void TestMainWindowEditors::editorSelectionSelectsComponents()
{
    ProjectWindow w;
    w.open(w.form(WidgetNames::paymentFormFileName()));
    WidgetEditor* editor = w.window->editor();
    const QList<QWidget*> widgets = editor->widgets();
    QVERIFY(widgets.size() >= 3);
    // The signal is emitted by hand, so only the way from the editor to the tree is tested. The
    // indexes 0 and 2 need the three widgets checked above.
    emit editor->userSelectetWidgets({widgets.at(0), widgets.at(2)});
    // A set ignores the order of the selection and counts a widget once even if several columns of
    // its row are selected.
    QSet<QWidget*> selected;
    for (const QModelIndex& index : w.ui->componentsTree->selectionModel()->selectedIndexes())
        selected << index.data(WidgetEditor::EntryObjectRole).value<QWidget*>();
    QCOMPARE(selected, (QSet<QWidget*>{widgets.at(0), widgets.at(2)}));

    QWidget stranger;
    // A widget without an entry in the tree must also clear the earlier selection, not leave it
    // standing.
    emit editor->userSelectetWidgets({&stranger});
    QVERIFY(w.ui->componentsTree->selectionModel()->selectedIndexes().isEmpty());
}

void TestMainWindowEditors::propertyPanelKeepsTheFormInPlace()
{
    ProjectWindow w;
    w.window->resize(1600, 1000);
    w.window->show();
    // Positions on the screen and the widths of the docks mean something only once the window is
    // really laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    WidgetEditor* editor = w.window->editor();
    QVERIFY(editor);
    QVERIFY(w.ui->dockPropertyEditor->isHidden());
    // A widget of the main screen with room to go two columns to the right.
    QWidget* widget = nullptr;
    // Only a starting value; the loop overwrites it and stops at the chosen widget, so afterwards
    // it holds that widget's place before the drag.
    WidgetPlacement placement(&w.session);
    for (QWidget* candidate : editor->widgets()) {
        placement = editor->widgetsController()->widgetPlacement(candidate);
        // The grid size keeps rows in its width and columns in its height, so height() is the
        // limit for a move to the right. With 30 columns, a widget whose x1 is 28 still fits and
        // one at 29 does not.
        if (!qobject_cast<BackgroundWidget*>(candidate) && placement.x1 + 2 <= editor->gridSize().height()) {
            widget = candidate;
            break;
        }
    }
    QVERIFY(widget);
    QGraphicsView* view = editor->form().graphicsView;
    const QPointF centre = QRectF(widget->geometry()).center();
    // The point is kept in view and in screen coordinates before the panel opens; both are
    // compared after it.
    const QPoint at = view->mapFromScene(centre);
    const QPoint onScreen = view->viewport()->mapToGlobal(at);
    const int viewWidth = view->width();
    // The main screen of a project bound to a profile shows its warning above the view.
    QVERIFY(editor->form().lbInfoMessage->isVisible());

    // The first selection opens the property panel beside the view.
    viewportMouse(editor, QEvent::MouseButtonPress, at);
    viewportMouse(editor, QEvent::MouseButtonRelease, at);
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{widget});
    QVERIFY(w.ui->dockPropertyEditor->isVisible());
    // Opening a dock posts layout requests. They are delivered here at once, and the short wait
    // lets what follows from them settle before anything is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::qWait(50);
    // Wide enough for the property names and their values.
    QDockWidget* dock = w.ui->dockPropertyEditor;
    QVERIFY2(dock->width() >= dock->sizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(dock->width()).arg(dock->sizeHint().width())));
    // The view must really have become narrower, or the form staying in place would prove nothing.
    QVERIFY(view->width() < viewWidth);
    QCOMPARE(view->mapFromScene(centre), at);
    // The check in view coordinates alone would miss a view that moved as a whole; this one
    // catches it.
    QCOMPARE(view->viewport()->mapToGlobal(view->mapFromScene(centre)), onScreen);

    // A press where the widget was seen, and a drag: the widget goes two columns right.
    const QPoint step(qRound(2 * editor->widgetsController()->columnWidth()), 0);
    // Uses the point from before the panel opened, so the press finds the widget only if the form
    // did not shift under the pointer.
    viewportMouse(editor, QEvent::MouseButtonPress, at);
    // The way is split in two moves, as a real drag comes in several steps, and the release is at
    // the point of the last one.
    viewportMouse(editor, QEvent::MouseMove, at + step / 2);
    viewportMouse(editor, QEvent::MouseMove, at + step);
    viewportMouse(editor, QEvent::MouseButtonRelease, at + step);
    const WidgetPlacement moved = editor->widgetsController()->widgetPlacement(widget);
    QCOMPARE(moved.x, placement.x + 2);
    QCOMPARE(moved.y, placement.y);
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{widget});
}

void TestMainWindowEditors::previewPicturesBeforeSave()
{
    ProjectWindow w;
    const QString skin = w.makeSkin(QStringLiteral("-802"));
    w.window->openTheme(skin);
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    w.open(payment);
    const QString skinFolder = QFileInfo(skin).absolutePath();
    // Old pictures are removed first, so the ones found later must come from this save.
    QFile::remove(w.form(QStringLiteral("preview.png")));
    QFile::remove(skinFolder + QStringLiteral("/preview.png"));
    w.ui->actionSaveProject->trigger();
    for (const QString& picture :
         {w.form(QStringLiteral("preview.png")), skinFolder + QStringLiteral("/preview.png")}) {
        // A missing or unreadable file gives a null image, so one check covers both cases.
        QImage image(picture);
        QVERIFY2(!image.isNull(), qPrintable(picture));
        QCOMPARE(image.width(), 200);
    }
    // Making the pictures must not leave another form in front of the user.
    QCOMPARE(w.window->editor()->fileName(), payment);
    QCOMPARE(w.ui->stackedWidget->currentWidget(), w.window->editor());
}

void TestMainWindowEditors::unreadableFormWarnsAtOpening_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null content cuts the form's own text in half.
    QTest::newRow("cut in half") << QByteArray();
    // Valid JSON, but with an array at the top where a form needs an object.
    QTest::newRow("not an object") << QByteArray("[{\"gridRows\": 50}]");
    QTest::newRow("not JSON") << QByteArray("terminal information");
    // The length is given because the constructor would otherwise stop at the NUL and make an
    // empty array.
    QTest::newRow("nothing before a NUL byte") << QByteArray("\0{}", 3);
    // Empty but not null, which keeps this row apart from the one that asks for the cut.
    QTest::newRow("empty file") << QByteArray("");
}

void TestMainWindowEditors::unreadableFormWarnsAtOpening()
{
    QFETCH(QByteArray, content);
    ProjectWindow w;
    const QString form = w.form(WidgetNames::terminalInformationViewFileName());
    // The form is spoiled after the project was opened and before its editor is, so the warning
    // comes from opening the form. The returned bytes are what the file is compared with later.
    const QByteArray broken = TestFiles::spoilFile(form, content);
    QVERIFY(!broken.isNull());

    w.open(form);
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(w.prompt.last().text.contains(QDir::toNativeSeparators(form)), qPrintable(w.prompt.last().text));
    // The editor shows the empty form; the file stays as it is.
    WidgetEditor* editor = w.window->editor();
    QVERIFY(editor);
    QCOMPARE(editor->fileName(), form);
    QVERIFY(editor->widgets().isEmpty());
    QCOMPARE(w.ui->stackedWidget->currentWidget(), editor);
    QCOMPARE(TestFiles::readFile(form), broken);

    // Showing the open editor again reads nothing and warns no more.
    w.open(w.form(WidgetNames::providersFormFileName()));
    w.open(form);
    QCOMPARE(w.prompt.requests.size(), 1);

    // Saving the project does not write the empty form over the file.
    w.ui->actionSaveProject->trigger();
    // One more prompt than before: the refused save reports itself and names the form that caused
    // it.
    QCOMPARE(w.prompt.requests.size(), 2);
    QVERIFY2(w.prompt.last().text.startsWith(QStringLiteral("The project was not saved:")),
             qPrintable(w.prompt.last().text));
    QVERIFY2(w.prompt.last().text.contains(QDir::toNativeSeparators(form)), qPrintable(w.prompt.last().text));
    QCOMPARE(TestFiles::readFile(form), broken);
}

void TestMainWindowEditors::gridDialogValues_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("shownRows");
    QTest::addColumn<int>("shownCols");
    QTest::newRow("inside") << 30 << 40 << 30 << 40;
    // Values outside 5 to 2000 are moved to the nearer limit: 3 becomes 5, and both 2001 and 99999
    // become 2000.
    QTest::newRow("small grid") << 3 << 3 << 5 << 5;
    QTest::newRow("large grid") << 2001 << 99999 << 2000 << 2000;
}

void TestMainWindowEditors::gridDialogValues()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, shownRows);
    QFETCH(int, shownCols);
    GridSizeDialog dialog(rows, cols, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("GridSizeDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid size"));
    QCOMPARE(dialog.size(), QSize(250, 193));
    // The pair holds rows first and columns second, in the order of the constructor.
    QCOMPARE(dialog.gridSize(), qMakePair(shownRows, shownCols));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pbOk"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"));
    QCOMPARE(ok->text(), QStringLiteral("Apply"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // The dialog is not run; clicking the button is enough to set its result.
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.setResult(0);
    cancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestMainWindowEditors::gridCommand_data()
{
    QTest::addColumn<bool>("apply");
    QTest::newRow("apply") << true;
    QTest::newRow("cancel") << false;
}

void TestMainWindowEditors::gridCommand()
{
    QFETCH(bool, apply);
    ProjectWindow w;
    w.open(w.form(WidgetNames::paymentFormFileName()));
    WidgetEditor* editor = w.window->editor();
    const QSize before = editor->gridSize();
    // A default QSize is -1 by -1, so if the dialog does not appear the comparison with the old
    // grid size fails.
    QSize shown;
    // Registered before the action is triggered, because a modal dialog holds up the trigger until
    // it is closed.
    ModalDriver::onModal(QStringLiteral("GridSizeDialog"), [&shown, apply](QDialog* dialog) {
        auto* rows = dialog->findChild<QSpinBox*>(QStringLiteral("sbRowsCount"));
        auto* cols = dialog->findChild<QSpinBox*>(QStringLiteral("sbColsCount"));
        shown = QSize(rows->value(), cols->value());
        // The new values are entered in both rows of the test, so the cancel row shows that they
        // are dropped.
        rows->setValue(20);
        cols->setValue(30);
        dialog->findChild<QPushButton*>(apply ? QStringLiteral("pbOk") : QStringLiteral("pbCancel"))->click();
    });
    w.ui->actionEditGridSize->trigger();
    QCOMPARE(shown, before);
    // Rows come first here too: 20 rows and 30 columns are read back as QSize(20, 30).
    QCOMPARE(editor->gridSize(), apply ? QSize(20, 30) : before);
}

void TestMainWindowEditors::gridCommandWithoutEditor()
{
    ProjectWindow w;
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    w.open(payment);
    emit w.ui->wgStructureTree->closeEditor(payment);
    bool shown = false;
    ModalDriver::onModal(
        QStringLiteral("GridSizeDialog"),
        [&shown](QDialog* dialog) {
            shown = true;
            // If a dialog did open it would block the test, so it is closed at once and the flag
            // reports it.
            dialog->reject();
        },
        300);
    w.ui->actionEditGridSize->trigger();
    // Waits longer than the 300 given to the handler, so a dialog that opens late is still noticed
    // and the handler does not outlive the flag it refers to.
    QTest::qWait(350);
    QVERIFY(!shown);
}

// Makes the application object the widgets need and runs the slots. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(TestMainWindowEditors)
#include "tst_mainwindow_frame_editors.moc"
