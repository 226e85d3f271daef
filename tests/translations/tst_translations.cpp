// The translations editor, the project translation dialog and the locale dialogs on real
// project folders: a project file, form files with text widgets, and the dialogs driven
// as the operator uses them.

#include "activelocalesdialog.h"
#include "basewidgetscontroller.h"
#include "formproject.h"
#include "modaldriver.h"
#include "nativewidgetcontroller.h"
#include "projecttranslationdialog.h"
#include "scriptedprompt.h"
#include "selectlocaledialog.h"
#include "sessionmanager.h"
#include "testfiles.h"
#include "translationseditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDirIterator>
#include <QGlyphRun>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using TestFiles::readFile;
using TestFiles::writeFile;

namespace {

// Builds one placement entry of a form file. The grid rectangle runs from x to x + 2 and from row
// 1 to row 3, and z repeats x, so widgets at growing x also stack in that order: x 10 gives
// columns 10 to 12 and z 10. Callers space their x values more than 2 apart to keep the rectangles
// separate.
QVariantMap widget(const QString& className, const QString& name, const QVariantMap& texts, int x)
{
    QVariantMap wgt{{QStringLiteral("className"), className}, {QStringLiteral("objectName"), name}};
    // A widget without texts gets no localeText key at all, rather than an empty object, which is
    // how the images in these forms are written.
    if (!texts.isEmpty())
        wgt.insert(QStringLiteral("localeText"), texts);
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), 1},
                                    {QStringLiteral("x1"), x + 2},
                                    {QStringLiteral("y1"), 3},
                                    {QStringLiteral("z"), x}}},
                       {QStringLiteral("required"), false},
                       {QStringLiteral("wgt"), wgt}};
}

// The grid is fixed at 50 by 50 cells, so the x passed to widget() has to stay below 48 for the
// rectangle to end inside it. The order of the list becomes the order of the widgets in the file.
QByteArray formText(const QVariantList& widgets)
{
    return QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("gridCols"), 50},
                                                  {QStringLiteral("gridRows"), 50},
                                                  {QStringLiteral("widgets"), widgets}})
        .toJson();
}

// A null string leaves its locale out of the map, while an empty but non-null one would be stored
// as an empty text. The result serves both as input for widget() and as the expected value beside
// localeTextOf(), so the difference decides whether the maps compare equal.
QVariantMap texts(const QString& en, const QString& ru)
{
    QVariantMap map;
    if (!en.isNull())
        map.insert(QStringLiteral("en_US"), en);
    if (!ru.isNull())
        map.insert(QStringLiteral("ru_RU"), ru);
    return map;
}

// Reads the form from disk again, so a test sees what was saved and not what an editor holds in
// memory. The first widget with the name wins. A name that is not found and a widget without
// localeText both give an empty map, so only a comparison with a non-empty map proves that the
// widget is there.
QVariantMap localeTextOf(const QString& formFile, const QString& objectName)
{
    QVariantMap form;
    BaseWidgetsController::readFormFile(formFile, &form);
    for (const QVariant& entry : form.value(QStringLiteral("widgets")).toList()) {
        const QVariantMap wgt = entry.toMap().value(QStringLiteral("wgt")).toMap();
        if (wgt.value(QStringLiteral("objectName")).toString() == objectName)
            return wgt.value(QStringLiteral("localeText")).toMap();
    }
    return QVariantMap();
}

// Every file below the folder with its content.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by path, so two snapshots are equal only if the same files exist with the same bytes;
    // a file added, removed or changed makes them differ.
    QMap<QString, QByteArray> files;
    // QDir::Files leaves folders out, so a new empty folder does not change a snapshot.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readFile(path));
    }
    return files;
}

// A project folder: the providers screen with two labels around an image, the payment
// screen without text widgets, and one custom parameter screen of provider 77.
class ProjectFixture
{
public:
    // Saves a project file, writes three forms beside it and then loads the project into the
    // session. The order matters: the load comes last, when all files are in place. A failure to
    // save or load ends the whole run through qFatal, as no check on a half-built project would
    // mean anything.
    explicit ProjectFixture(const QStringList& locales = {QStringLiteral("en_US"), QStringLiteral("ru_RU")})
    {
        // The project sits one level below the temporary folder, and mkpath makes that level
        // together with provider_forms in one call, before anything is saved into either.
        folder = dir.filePath(QStringLiteral("project"));
        QDir().mkpath(folder + QStringLiteral("/provider_forms"));
        projectFile = folder + QStringLiteral("/project.pmfpro");
        {
            // The writer lives only in this block. The project the tests use is a second object
            // that reads the saved file, so its settings have passed through the file format.
            FormProject writer(&session);
            writer.setFileName(projectFile);
            writer.setActiveTranslationLocales(locales);
            // The map holds the bare file name; the file itself goes below provider_forms, as
            // customForm shows further down.
            writer.customProviderForms[77][1] = QStringLiteral("provider77_1.pmf");
            writer.providerQuickSearchScreens[1] = QStringLiteral("search");
            if (!writer.save(projectFile))
                qFatal("the project file can't be written");
        }
        // These labels become rows 0 and 1 of the translations table: "title" has both texts,
        // "hint" has no en_US text, and the image between them has none and gives no row.
        providersForm = folder + QStringLiteral("/providers_form.pmf");
        writeFile(providersForm,
                  formText({widget(QStringLiteral("TextLabel"), QStringLiteral("title"),
                                   texts(QStringLiteral("Pay"), QStringLiteral("Oplata")), 1),
                            widget(QStringLiteral("CustomImage"), QStringLiteral("logo"), QVariantMap(), 10),
                            widget(QStringLiteral("TextLabel"), QStringLiteral("hint"),
                                   texts(QString(), QStringLiteral("Vyberite")), 20)}));
        // This form gives no table row, which lets the tests check that a form without texts is
        // still loaded and saved.
        paymentForm = folder + QStringLiteral("/payment_form.pmf");
        writeFile(
            paymentForm,
            formText({widget(QStringLiteral("CustomImage"), QStringLiteral("picture"), QVariantMap(), 1)}));
        // The only custom form; its button "next" becomes row 2 of the table, after the two labels
        // of the providers screen.
        customForm = folder + QStringLiteral("/provider_forms/provider77_1.pmf");
        writeFile(customForm,
                  formText({widget(QStringLiteral("PushButton"), QStringLiteral("next"),
                                   texts(QStringLiteral("Next"), QStringLiteral("Dalee")), 1)}));
        // The session is handed a plain pointer, so the fixture keeps ownership and has to outlive
        // the editors and dialogs that work on its session. Tests therefore declare the fixture
        // first.
        project = std::make_unique<FormProject>(&session);
        if (!project->load(projectFile))
            qFatal("the project does not load");
        session.setCurrentProject(project.get());
    }

    // Members are destroyed from the last to the first: the project goes before the session it was
    // built on, and the temporary folder is removed at the very end.
    QTemporaryDir dir;
    SessionManager session;
    QString folder;
    QString projectFile;
    QString providersForm;
    QString paymentForm;
    QString customForm;
    std::unique_ptr<FormProject> project;
};

// The model's rows as "file|object|text|text...". The table names a file from the project
// folder on, with the whole path as its tool tip; a file named otherwise shows both.
QStringList tableRows(const QStandardItemModel* model, const QString& folder)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            // The item is used without a null check, so the model has to hold an item in every
            // cell. A missing text must be an empty item, which shows as nothing between two bars,
            // as in "hint||Vyberite".
            const QStandardItem* item = model->item(row, column);
            QString text = item->text();
            // For the text "providers_form.pmf" the expected tool tip is the folder, a slash and
            // that name, with native separators. Any other tool tip is added to the cell, so the
            // row no longer matches and the failure message shows both values.
            if (column == 0 && item->toolTip() != QDir::toNativeSeparators(folder + QLatin1Char('/') + text))
                text += QStringLiteral(" (tool tip %1)").arg(item->toolTip());
            cells << text;
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Gives the column titles from left to right, and an empty list for a model without columns. Each
// column needs a header item, since it is used unchecked.
QStringList headers(const QStandardItemModel* model)
{
    QStringList names;
    for (int column = 0; column < model->columnCount(); ++column)
        names << model->horizontalHeaderItem(column)->text();
    return names;
}

// Call this before the click that opens the dialog: the click does not return until the modal
// dialog is closed. The name is captured by value because this function has returned by the time
// the handler runs.
void selectLocaleInNextDialog(const QString& name)
{
    ModalDriver::onModal(QStringLiteral("SelectLocaleDialog"), [name](QDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("cbLocale"));
        // The entry is found by its data, the locale name such as "de_DE", and not by the title on
        // display. An unknown name gives -1, which leaves the box without a selection.
        combo->setCurrentIndex(combo->findData(name));
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
}

}  // namespace

// QTest runs each private slot as a test of its own. A slot ending in _data fills the table for
// the test of the same name, which then runs once per row. The class has no members, so nothing is
// carried over here: a test that needs a project builds its own fixture.
class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void editorStartsHiddenAndEmpty();
    void tableOfAProject();
    void savingWritesTheTextsBack();
    void savingWithoutChangeRewritesEveryFile();
    void savingReadsTheFilesAgain_data();
    void savingReadsTheFilesAgain();
    void unreadableFormIsNeverSavedOver_data();
    void unreadableFormIsNeverSavedOver();
    void withoutProjectOrLocalesTheTableIsEmpty();
    void columnsFitTheirTexts_data();
    void columnsFitTheirTexts();
    void editedColumnsFitAgainOnResize();
    void reloadsKeepOneSelectionModel();
    void changeButtonRunsTheLocalesDialog();
    void changeButtonStopsAfterAFailedSave();

    void translationDialogOkSaves();
    void translationDialogCancelWritesNothing();
    void translationDialogStaysOpenAfterAFailedSave_data();
    void translationDialogStaysOpenAfterAFailedSave();
    void translationDialogColumnsShowTheirTexts();

    void activeLocalesTable();
    void addingLocales_data();
    void addingLocales();
    void removingLocales();
    void okNeedsALocale();
    void cancelKeepsTheProjectsList();
    void selectLocaleStartsAtTheDefaultLocale();
    void everyLocaleNameRenders();
};

// Works on an editor without a session. isHidden is checked rather than isVisible, because it
// tells whether the widget itself was hidden, whatever the state of its parents.
void TranslationsTest::editorStartsHiddenAndEmpty()
{
    TranslationsEditor editor;
    editor.show();
    auto* table = editor.findChild<QTableView*>(QStringLiteral("tvTranslations"));
    auto* box = editor.findChild<QWidget*>(QStringLiteral("wgtActiveLocalesBox"));
    QVERIFY(table->isHidden());
    QVERIFY(box->isHidden());
    QCOMPARE(table->model(), editor.model());
    // The first reload reveals the table and the locales box even though there is nothing to fill
    // them with; the model stays at 0 rows and 0 columns.
    editor.reloadTranslationsTable();
    QVERIFY(!table->isHidden());
    QVERIFY(!box->isHidden());
    QCOMPARE(editor.model()->rowCount(), 0);
    QCOMPARE(editor.model()->columnCount(), 0);
    // There is no result to compare: the call only has to return when there is no project to save.
    editor.saveProject();
}

void TranslationsTest::tableOfAProject()
{
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    // The parentheses around the braced list keep its commas from being taken as separate
    // arguments of the macro.
    QCOMPARE(headers(editor.model()),
             (QStringList{QStringLiteral("File"), QStringLiteral("Object"), QStringLiteral("en_US"),
                          QStringLiteral("ru_RU")}));
    QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("lbActiveLocales"))->text(),
             QStringLiteral("en_US, ru_RU"));
    // Rows of the standard screens come before those of the custom form. The payment form and the
    // image give none, and the missing en_US text of "hint" is an empty cell.
    QCOMPARE(tableRows(editor.model(), fixture.folder),
             (QStringList{QStringLiteral("providers_form.pmf|title|Pay|Oplata"),
                          QStringLiteral("providers_form.pmf|hint||Vyberite"),
                          QStringLiteral("provider_forms/provider77_1.pmf|next|Next|Dalee")}));
    // The placements count from the form's background on, and the image between the
    // labels still counts for the widget index.
    QCOMPARE(editor.model()->item(0, 0)->data(TranslationsEditor::WidgetIndexRole).toInt(), 1);
    // Counting gives background 0, title 1, logo 2 and hint 3. An index that counted only text
    // widgets would be 2 here and would point at the image.
    QCOMPARE(editor.model()->item(1, 0)->data(TranslationsEditor::WidgetIndexRole).toInt(), 3);
    // The role on the first cell of a row leads to the form in loadedForms(). The row number
    // cannot serve for that, as a form may give several rows or none.
    const int customFormIndex = editor.model()->item(2, 0)->data(TranslationsEditor::FormIndexRole).toInt();
    QCOMPARE(editor.loadedForms().at(customFormIndex)->fileName(), fixture.customForm);
    // One hidden form per file of the project: every standard screen and the custom one.
    QCOMPARE(editor.loadedForms().size(), fixture.project->standardScreens().size() + 1);
    // Columns 0 and 1 hold the file and the object, so the locales start at 2: en_US is column 2
    // and ru_RU column 3. The other tests address cells by these numbers.
    QCOMPARE(editor.model()->item(0, 3)->data(TranslationsEditor::LocaleRole).toString(),
             QStringLiteral("ru_RU"));
    // Only the texts may be edited; the file and object cells name the widget a row belongs to.
    QVERIFY(editor.model()->item(0, 2)->isEditable());
    QVERIFY(!editor.model()->item(0, 0)->isEditable());
    QVERIFY(!editor.model()->item(0, 1)->isEditable());
}

// Edits one cell that was empty, the en_US text of "hint", and one that held a text, the ru_RU
// text of "next", in two different forms, so both adding and replacing a text are covered.
void TranslationsTest::savingWritesTheTextsBack()
{
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    editor.model()->item(1, 2)->setText(QStringLiteral("Choose"));
    editor.model()->item(2, 3)->setText(QStringLiteral("Vperyod"));
    editor.saveProject();
    QVERIFY2(editor.errorString().isEmpty(), qPrintable(editor.errorString()));

    // The whole map is compared, so the untouched ru_RU text must survive beside the new en_US
    // one, and no further locale may appear.
    QCOMPARE(localeTextOf(fixture.providersForm, QStringLiteral("hint")),
             texts(QStringLiteral("Choose"), QStringLiteral("Vyberite")));
    QCOMPARE(localeTextOf(fixture.customForm, QStringLiteral("next")),
             texts(QStringLiteral("Next"), QStringLiteral("Vperyod")));
    // The table was reloaded from what was saved.
    QCOMPARE(tableRows(editor.model(), fixture.folder).at(1),
             QStringLiteral("providers_form.pmf|hint|Choose|Vyberite"));
    // A standard screen whose file was missing is written with its empty form.
    for (const StandardScreen& screen : fixture.project->standardScreens())
        QVERIFY2(QFileInfo::exists(fixture.folder + QLatin1Char('/') + screen.fileName()),
                 qPrintable(screen.fileName()));
}

void TranslationsTest::savingWithoutChangeRewritesEveryFile()
{
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    // The files were written a moment ago, so their times are first set back by an hour; otherwise
    // a rewrite could carry nearly the same time as the fixture's own write.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& path :
         {fixture.projectFile, fixture.providersForm, fixture.paymentForm, fixture.customForm}) {
        // setFileTime needs an open file, and ReadWrite opens it without cutting its content. The
        // QFile ends with each pass of the loop and so is closed before the editor saves.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    editor.saveProject();
    // A rewritten file is about 3600 seconds newer than the old time, so the limit of 60 leaves
    // ample room for file systems that store coarse times. The payment form is in the list too,
    // although it has no text to save.
    for (const QString& path :
         {fixture.projectFile, fixture.providersForm, fixture.paymentForm, fixture.customForm})
        QVERIFY2(QFileInfo(path).lastModified() > old.addSecs(60), qPrintable(path));
    // Writing a form again must not lose or alter the texts it already had.
    QCOMPARE(localeTextOf(fixture.providersForm, QStringLiteral("title")),
             texts(QStringLiteral("Pay"), QStringLiteral("Oplata")));
}

void TranslationsTest::savingReadsTheFilesAgain_data()
{
    QTest::addColumn<bool>("formAdded");  // a custom screen, else a locale
    QTest::newRow("a form added") << true;
    QTest::newRow("a locale added") << false;
}

// After the forms and the project are saved, the table is built again from them: it shows
// what was added to the project since it was built.
void TranslationsTest::savingReadsTheFilesAgain()
{
    QFETCH(bool, formAdded);
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    // Typed before the project changes. It has to be in the rebuilt table, which only works if the
    // forms are saved before they are read again.
    editor.model()->item(0, 2)->setText(QStringLiteral("Payment"));
    if (formAdded) {
        // File and project entry are both added after the table was built, so the forms the editor
        // has loaded so far do not include this one.
        writeFile(fixture.folder + QStringLiteral("/provider_forms/provider88_1.pmf"),
                  formText({widget(QStringLiteral("TextLabel"), QStringLiteral("extra"),
                                   texts(QStringLiteral("More"), QStringLiteral("Eshche")), 1)}));
        fixture.project->customProviderForms[88][1] = QStringLiteral("provider88_1.pmf");
    } else {
        // The new locale is set on the project in memory only; no form has a de_DE text, so its
        // column will be empty.
        fixture.project->setActiveTranslationLocales(
            {QStringLiteral("en_US"), QStringLiteral("ru_RU"), QStringLiteral("de_DE")});
    }
    editor.saveProject();
    QVERIFY2(editor.errorString().isEmpty(), qPrintable(editor.errorString()));
    QStringList rows{QStringLiteral("providers_form.pmf|title|Payment|Oplata"),
                     QStringLiteral("providers_form.pmf|hint||Vyberite"),
                     QStringLiteral("provider_forms/provider77_1.pmf|next|Next|Dalee")};
    if (formAdded) {
        rows << QStringLiteral("provider_forms/provider88_1.pmf|extra|More|Eshche");
    } else {
        // A third locale adds an empty last cell to each row, which joins as a closing bar:
        // "providers_form.pmf|hint||Vyberite" becomes "providers_form.pmf|hint||Vyberite|".
        for (QString& row : rows)
            row += QLatin1Char('|');
        QCOMPARE(headers(editor.model()).last(), QStringLiteral("de_DE"));
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("lbActiveLocales"))->text(),
                 QStringLiteral("en_US, ru_RU, de_DE"));
    }
    QCOMPARE(tableRows(editor.model(), fixture.folder), rows);
}

void TranslationsTest::unreadableFormIsNeverSavedOver_data()
{
    QTest::addColumn<QByteArray>("content");
    // Two ways for a file not to be a form: the first row does not parse at all, the second is
    // valid JSON whose root is a list and not an object.
    QTest::newRow("no JSON") << QByteArray("{ this is not a form");
    QTest::newRow("a JSON list") << QByteArray("[1, 2, 3]");
}

void TranslationsTest::unreadableFormIsNeverSavedOver()
{
    QFETCH(QByteArray, content);
    ProjectFixture fixture;
    // The file is spoiled before the editor exists, so the editor meets it on its first load.
    writeFile(fixture.providersForm, content);
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    // With no rows from the providers screen, the button of the custom form moves up from row 2 to
    // row 0, which is the row edited below.
    QCOMPARE(tableRows(editor.model(), fixture.folder),
             QStringList{QStringLiteral("provider_forms/provider77_1.pmf|next|Next|Dalee")});
    editor.model()->item(0, 2)->setText(QStringLiteral("Onward"));
    editor.saveProject();
    // Compared byte for byte: the file must keep its content, not be replaced by an empty form.
    QCOMPARE(readFile(fixture.providersForm), content);
    // It gave no rows, so keeping it fails nothing that was typed.
    QVERIFY2(editor.errorString().isEmpty(), qPrintable(editor.errorString()));
    // One unreadable form does not stop the save of the others.
    QCOMPARE(
        localeTextOf(fixture.customForm, QStringLiteral("next")).value(QStringLiteral("en_US")).toString(),
        QStringLiteral("Onward"));
}

void TranslationsTest::withoutProjectOrLocalesTheTableIsEmpty()
{
    ProjectFixture fixture;
    // Taken before the locales are cleared; that change stays in memory, so the files must still
    // match at the end.
    const QMap<QString, QByteArray> before = snapshot(fixture.folder);
    fixture.project->setActiveTranslationLocales({});
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    QCOMPARE(editor.model()->rowCount(), 0);
    QCOMPARE(editor.model()->columnCount(), 0);
    // Without locales the forms are not loaded either, not merely left out of the table.
    QCOMPARE(editor.loadedForms().size(), 0);

    // A reload and a save without a current project must both return quietly, and the snapshot
    // shows that the save wrote nothing.
    fixture.session.setCurrentProject(nullptr);
    editor.reloadTranslationsTable();
    editor.saveProject();
    QCOMPARE(editor.model()->rowCount(), 0);
    QCOMPARE(snapshot(fixture.folder), before);
}

void TranslationsTest::columnsFitTheirTexts_data()
{
    // The texts of the providers screen's labels, in en_US and ru_RU.
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("russian");
    QTest::newRow("one text on every row")
        << QStringList{QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("Next")}
        << QStringList{QStringLiteral("Dalee"), QStringLiteral("Dalee"), QStringLiteral("Dalee")};
    // The widest text is in the last label, so a fit that looked only at the first rows would be
    // too narrow. The null string leaves that label without a ru_RU text, which adds an empty
    // cell.
    QTest::newRow("the widest text last")
        << QStringList{QStringLiteral("Pay"), QStringLiteral("Pay"),
                       QStringLiteral("Pay for the mobile phone")}
        << QStringList{QStringLiteral("Oplata"), QStringLiteral("Oplata"), QString()};
    // The same two texts with the columns swapped: both columns have the same widest text, but on
    // different rows.
    QTest::newRow("one text in both columns")
        << QStringList{QStringLiteral("WWWWWWWWWWWW"), QStringLiteral("iii")}
        << QStringList{QStringLiteral("iii"), QStringLiteral("WWWWWWWWWWWW")};
    // Texts for which counting characters says little about the width: a line break, blanks at
    // either end, and scripts other than Latin.
    QTest::newRow("lines, blanks and other scripts")
        << QStringList{QStringLiteral("First line\nA second, longer line"),
                       QStringLiteral("Trailing blanks   "),
                       QStringLiteral("\u041e\u043f\u043b\u0430\u0442\u0430 \u0443\u0441\u043b\u0443\u0433")}
        << QStringList{QStringLiteral("\u652f\u4ed8"), QStringLiteral("  Leading blanks"),
                       QStringLiteral("\u0627\u0644\u062f\u0641\u0639")};
}

void TranslationsTest::columnsFitTheirTexts()
{
    // Each column ends as wide as the view's own fit to the contents makes it.
    QFETCH(QStringList, english);
    QFETCH(QStringList, russian);
    ProjectFixture fixture;
    QVariantList labels;
    // The x values are 1, 5, 9 and so on; each label is 2 columns wide, so they do not overlap.
    // The name follows the index and keeps the labels apart.
    for (int i = 0; i < english.size(); ++i)
        labels << widget(QStringLiteral("TextLabel"), QStringLiteral("label%1").arg(i),
                         texts(english.at(i), russian.at(i)), 1 + 4 * i);
    writeFile(fixture.providersForm, formText(labels));
    TranslationsEditor editor(&fixture.session);
    // Narrow enough that the locale columns get no share of free width beyond their fit.
    editor.resize(300, 600);
    editor.show();
    editor.reloadTranslationsTable();
    // The extra row is the button of the custom form, which the fixture still provides.
    QCOMPARE(editor.model()->rowCount(), english.size() + 1);
    auto* table = editor.findChild<QTableView*>(QStringLiteral("tvTranslations"));
    QList<int> fitted;
    for (int column = 0; column < editor.model()->columnCount(); ++column) {
        fitted << table->columnWidth(column);
        // Each width is noted and then shrunk, so the second measurement comes from
        // resizeColumnsToContents alone and cannot match merely because the old width was left
        // standing.
        table->setColumnWidth(column, 1);
    }
    table->resizeColumnsToContents();
    QList<int> measured;
    for (int column = 0; column < editor.model()->columnCount(); ++column)
        measured << table->columnWidth(column);
    QCOMPARE(fitted, measured);
}

void TranslationsTest::editedColumnsFitAgainOnResize()
{
    // A locale column is measured once per fill; after a text is edited shorter, the next
    // resize fits the column to the texts as they are now.
    ProjectFixture fixture;
    // Only label0 has a long en_US text. Once it is shortened, the widest one left in that column
    // is far narrower, so a width kept from the first fill would stand out.
    writeFile(fixture.providersForm,
              formText({widget(QStringLiteral("TextLabel"), QStringLiteral("label0"),
                               texts(QStringLiteral("Pay for the mobile phone, the internet and the TV"),
                                     QStringLiteral("Oplata")),
                               1),
                        widget(QStringLiteral("TextLabel"), QStringLiteral("label1"),
                               texts(QStringLiteral("Pay"), QStringLiteral("Oplata")), 5)}));
    TranslationsEditor editor(&fixture.session);
    editor.resize(300, 600);
    editor.show();
    editor.reloadTranslationsTable();
    // Lets the events of showing and resizing run first, so that the width noted next is the
    // settled one.
    QCoreApplication::processEvents();
    auto* table = editor.findChild<QTableView*>(QStringLiteral("tvTranslations"));
    const int english = 2;
    const int wide = table->columnWidth(english);
    // The cell is looked up by its text and not by a row number; the check for null comes first
    // because a model may have no item at a position.
    for (int row = 0; row < editor.model()->rowCount(); ++row) {
        if (QStandardItem* cell = editor.model()->item(row, english);
            cell && cell->text().startsWith(QLatin1String("Pay for")))
            cell->setText(QStringLiteral("Pay"));
    }
    // Ten more pixels are enough to cause a resize, while the window stays so narrow that the
    // locale columns should get no spare width.
    editor.resize(310, 600);
    QCoreApplication::processEvents();
    const int fitted = table->columnWidth(english);
    QVERIFY2(fitted < wide, qPrintable(QStringLiteral("%1 of %2").arg(fitted).arg(wide)));
    // The fitted width is already noted, so the view's own fit can now overwrite the column and
    // serve as the reference.
    table->resizeColumnToContents(english);
    QCOMPARE(fitted, table->columnWidth(english));
}

void TranslationsTest::reloadsKeepOneSelectionModel()
{
    // The view makes a selection model for every model it is given; a reload leaves none of
    // the old ones behind, listening to the table's model.
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    auto* table = editor.findChild<QTableView*>(QStringLiteral("tvTranslations"));
    editor.reloadTranslationsTable();
    // Counted among the children of the table, because the view is the parent of the selection
    // model it makes. The first reload sets the count, and three more must not raise it.
    const int selectionModels = table->findChildren<QItemSelectionModel*>().size();
    for (int i = 0; i < 3; ++i)
        editor.reloadTranslationsTable();
    QCOMPARE(table->findChildren<QItemSelectionModel*>().size(), selectionModels);
    QCOMPARE(selectionModels, 1);
    // The one that is left must belong to the editor's model and still work, which the row
    // selection below shows.
    QCOMPARE(table->selectionModel()->model(), editor.model());
    table->selectRow(1);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
}

void TranslationsTest::changeButtonRunsTheLocalesDialog()
{
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    editor.model()->item(0, 2)->setText(QStringLiteral("Payment"));
    // The handler is set up before the click, as the dialog runs inside that click. It selects row
    // 0, en_US, so that removing it leaves ru_RU alone.
    ModalDriver::onModal(QStringLiteral("ActiveLocalesDialog"), [](QDialog* dialog) {
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tvActiveLocales"));
        table->selectRow(0);
        dialog->findChild<QPushButton*>(QStringLiteral("pbRemove"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    editor.findChild<QPushButton*>(QStringLiteral("pbChangeActiveLocales"))->click();
    // The edit was saved before the dialog ran, and the table follows the new list.
    QCOMPARE(localeTextOf(fixture.providersForm, QStringLiteral("title"))
                 .value(QStringLiteral("en_US"))
                 .toString(),
             QStringLiteral("Payment"));
    // By the time click() returns, the dialog has been accepted, the project holds the new list
    // and the table has been rebuilt from it.
    QCOMPARE(fixture.project->activeTranslationLocales(), QStringList{QStringLiteral("ru_RU")});
    QCOMPARE(headers(editor.model()),
             (QStringList{QStringLiteral("File"), QStringLiteral("Object"), QStringLiteral("ru_RU")}));
}

void TranslationsTest::changeButtonStopsAfterAFailedSave()
{
    ProjectFixture fixture;
    TranslationsEditor editor(&fixture.session);
    editor.reloadTranslationsTable();
    editor.model()->item(0, 2)->setText(QStringLiteral("Payment"));
    // A folder in the way of the form file: the save cannot replace it.
    QVERIFY(QFile::remove(fixture.providersForm));
    QVERIFY(QDir().mkpath(fixture.providersForm));
    // The prompt receives the warning in place of a message box that would wait for a user, and
    // keeps it in requests for the checks below.
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    bool localesShown = false;
    // No dialog is expected. If one does appear, the handler notes it and closes it, so the test
    // fails on the flag instead of waiting in a modal loop.
    ModalDriver::onModal(
        QStringLiteral("ActiveLocalesDialog"),
        [&localesShown](QDialog* dialog) {
            localesShown = true;
            dialog->reject();
        },
        200);
    editor.findChild<QPushButton*>(QStringLiteral("pbChangeActiveLocales"))->click();
    // Keeps the event loop running for a while, so that a dialog opening late would also be
    // noticed before the flag is checked.
    QTest::qWait(300);
    QVERIFY(!localesShown);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(prompt.last().text.contains(QDir::toNativeSeparators(fixture.providersForm)),
             qPrintable(prompt.last().text));
    // A failed save is not followed by a reload, which would replace the typed text with what is
    // on disk.
    QCOMPARE(editor.model()->item(0, 2)->text(), QStringLiteral("Payment"));
}

void TranslationsTest::translationDialogOkSaves()
{
    ProjectFixture fixture;
    ProjectTranslationDialog dialog(&fixture.session);
    QCOMPARE(dialog.objectName(), QStringLiteral("ProjectTranslationDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Project translation"));
    QCOMPARE(dialog.size(), QSize(679, 456));
    TranslationsEditor* editor = dialog.findChild<TranslationsEditor*>(QStringLiteral("translationsEditor"));
    QCOMPARE(editor, dialog.translationsEditor());
    // The dialog fills its table on construction; no reload is called here.
    QCOMPARE(editor->model()->rowCount(), 3);
    // Removing the file makes its mere existence after Ok a proof that the project was saved.
    QFile::remove(fixture.projectFile);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(QFileInfo::exists(fixture.projectFile));
    // A separate project object reads the file, so the comparison is with what was written and not
    // with the project in memory.
    FormProject reread(&fixture.session);
    QVERIFY(reread.load(fixture.projectFile));
    QCOMPARE(reread.activeTranslationLocales(), fixture.project->activeTranslationLocales());
}

void TranslationsTest::translationDialogCancelWritesNothing()
{
    ProjectFixture fixture;
    // Taken before the dialog is built, so opening it is covered as well as cancelling it.
    const QMap<QString, QByteArray> before = snapshot(fixture.folder);
    ProjectTranslationDialog dialog(&fixture.session);
    dialog.translationsEditor()->model()->item(0, 2)->setText(QStringLiteral("Changed"));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(snapshot(fixture.folder), before);
}

void TranslationsTest::translationDialogStaysOpenAfterAFailedSave_data()
{
    QTest::addColumn<bool>("projectFile");  // the project file fails, else a form
    QTest::newRow("a form") << false;
    QTest::newRow("the project file") << true;
}

// A file that cannot be written: Ok warns with the file's name and leaves the dialog open
// with what was typed; the other files take their texts, and Ok again once the file can be
// written saves everything.
void TranslationsTest::translationDialogStaysOpenAfterAFailedSave()
{
    QFETCH(bool, projectFile);
    ProjectFixture fixture;
    ProjectTranslationDialog dialog(&fixture.session);
    dialog.show();
    // The pointer is kept to check later that the failed save has not exchanged the model.
    QStandardItemModel* model = dialog.translationsEditor()->model();
    // The two edits lie in different forms: row 0 belongs to the providers form, which fails in
    // the first data row, and row 2 to the custom form, which can be written in both.
    model->item(0, 3)->setText(QStringLiteral("\u041e\u043f\u043b\u0430\u0442\u0430"));
    model->item(2, 2)->setText(QStringLiteral("Onward"));
    // A folder in the way of the file: the save cannot replace it.
    const QString failing = projectFile ? fixture.projectFile : fixture.providersForm;
    QVERIFY(QFile::remove(failing));
    QVERIFY(QDir().mkpath(failing));
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pbOk"));
    ok->click();
    // Ok with a failed file must neither accept nor hide the dialog; both are checked, as the
    // typed texts are kept nowhere else.
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    const QString text = prompt.last().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(failing)), qPrintable(text));
    // The warning names the file that failed and must not also name one that was saved.
    QVERIFY2(!text.contains(QDir::toNativeSeparators(fixture.customForm)), qPrintable(text));
    QCOMPARE(model, dialog.translationsEditor()->model());
    QCOMPARE(model->item(0, 3)->text(), QStringLiteral("\u041e\u043f\u043b\u0430\u0442\u0430"));
    QCOMPARE(model->item(2, 2)->text(), QStringLiteral("Onward"));
    // The files that could be written were.
    QCOMPARE(
        localeTextOf(fixture.customForm, QStringLiteral("next")).value(QStringLiteral("en_US")).toString(),
        QStringLiteral("Onward"));

    // With the folder gone, the path is free again and the second Ok can write the file.
    QVERIFY(QDir(failing).removeRecursively());
    ok->click();
    QCOMPARE(accepted.count(), 1);
    // Still the one request of the first attempt: the second Ok raised no further warning.
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(localeTextOf(fixture.providersForm, QStringLiteral("title")),
             texts(QStringLiteral("Pay"), QStringLiteral("\u041e\u043f\u043b\u0430\u0442\u0430")));
    // Covers both data rows: the project file has to load whether it was merely saved again or had
    // been removed and had to be created anew.
    FormProject reread(&fixture.session);
    QVERIFY(reread.load(fixture.projectFile));
}

void TranslationsTest::translationDialogColumnsShowTheirTexts()
{
    // Locales whose texts are mostly missing: their columns start with nothing to fit.
    ProjectFixture fixture({QStringLiteral("en_US"), QStringLiteral("ru_RU"), QStringLiteral("de_DE")});
    ProjectTranslationDialog dialog(&fixture.session);
    // The dialog as the main window opens it, maximised on a screen of 1600 x 1000.
    dialog.resize(1600, 1000);
    dialog.show();
    // Waits for the window to be on screen, so the column widths checked below come from its real
    // size.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTableView*>(QStringLiteral("tvTranslations"));
    QStandardItemModel* model = dialog.translationsEditor()->model();
    QCOMPARE(model->item(2, 0)->text(), QStringLiteral("provider_forms/provider77_1.pmf"));
    QCOMPARE(model->item(2, 0)->toolTip(), QDir::toNativeSeparators(fixture.customForm));
    // The file column is as wide as its names, not as their whole paths.
    QVERIFY(view->columnWidth(0) < view->fontMetrics().horizontalAdvance(fixture.customForm));
    // Five columns here: file, object and three locales, so the last index is 4, the de_DE column.
    const int lastColumn = model->columnCount() - 1;
    QCOMPARE(model->horizontalHeaderItem(lastColumn)->text(), QStringLiteral("de_DE"));
    for (int column = TranslationsEditor::LocaleColumn; column <= lastColumn; ++column) {
        QVERIFY(view->columnWidth(column) >= view->horizontalHeader()->sectionSizeHint(column));
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, hence the
        // cast. The call is virtual and still reaches the table's own measurement.
        QVERIFY(view->columnWidth(column)
                >= static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column));
    }
    // The columns fill the table.
    int total = 0;
    for (int column = 0; column <= lastColumn; ++column)
        total += view->columnWidth(column);
    // The sum may fall short by up to lastColumn pixels, here 4: with a viewport 1000 wide, 996 is
    // enough.
    QVERIFY2(total >= view->viewport()->width() - lastColumn, qPrintable(QString::number(total)));

    // A text typed into a cell of the last locale shows whole.
    const QString typed = QStringLiteral("Bitte waehlen Sie einen Anbieter aus der Liste der Gruppe");
    // Row 0 has no de_DE text, so the cell starts empty and the typed text is its whole content.
    const QModelIndex cell = model->index(0, lastColumn);
    view->setCurrentIndex(cell);
    view->edit(cell);
    // An open cell editor is a child of the viewport, not of the view itself.
    auto* field = view->viewport()->findChild<QLineEdit*>();
    QVERIFY(field);
    QTest::keyClicks(field, typed);
    // The editor hands the text over on the next turn of the event loop.
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(model->item(0, lastColumn)->text(), typed);
    // Nothing resized the window in between, so the column must have grown because of the edit.
    QVERIFY(view->columnWidth(lastColumn) >= view->fontMetrics().horizontalAdvance(typed));
}

void TranslationsTest::activeLocalesTable()
{
    ProjectFixture fixture;
    ActiveLocalesDialog dialog(&fixture.session);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Active languages"));
    QCOMPARE(headers(dialog.model()),
             (QStringList{QStringLiteral("Language"), QStringLiteral("Short name")}));
    QCOMPARE(dialog.model()->rowCount(), 2);
    // The expected title is put together from Qt's own locale data, so the test does not depend on
    // how a Qt version spells the native names.
    const QLocale english(QStringLiteral("en_US"));
    QCOMPARE(dialog.model()->item(0, 0)->text(),
             QStringLiteral("%1(%2)").arg(english.nativeLanguageName(), english.nativeCountryName()));
    QCOMPARE(dialog.model()->item(1, 1)->text(), QStringLiteral("ru_RU"));
    QCOMPARE(dialog.tableLocales(), (QStringList{QStringLiteral("en_US"), QStringLiteral("ru_RU")}));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvActiveLocales"));
    // Remove works on the selected row, so a click on any cell must select the whole row, and only
    // one at a time.
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);

    // Without a project the dialog still has its two headers and just no rows, unlike the
    // translations table, which then has no columns either.
    SessionManager empty;
    ActiveLocalesDialog none(&empty);
    QCOMPARE(none.model()->rowCount(), 0);
    QCOMPARE(none.model()->columnCount(), 2);
}

void TranslationsTest::addingLocales_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QString>("warning");
    // An empty warning stands for no prompt at all, and a new locale goes to the end of the list.
    QTest::newRow("new locale") << QStringLiteral(
        "de_DE") << QStringList{QStringLiteral("en_US"), QStringLiteral("ru_RU"), QStringLiteral("de_DE")}
                                << QString();
    QTest::newRow("listed locale") << QStringLiteral("ru_RU")
                                   << QStringList{QStringLiteral("en_US"), QStringLiteral("ru_RU")}
                                   << QStringLiteral("This locale already exists");
}

void TranslationsTest::addingLocales()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, table);
    QFETCH(QString, warning);
    ProjectFixture fixture;
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    ActiveLocalesDialog dialog(&fixture.session);
    // The choice is prepared before Add is clicked, because the language dialog opens and closes
    // within that click.
    selectLocaleInNextDialog(chosen);
    dialog.findChild<QPushButton*>(QStringLiteral("pbAdd"))->click();
    QCOMPARE(dialog.tableLocales(), table);
    QCOMPARE(prompt.requests.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QCOMPARE(prompt.requests.at(0).title, QStringLiteral("Warning"));
        QCOMPARE(prompt.requests.at(0).text, warning);
    }
    // Nothing reaches the project before Ok.
    QCOMPARE(fixture.project->activeTranslationLocales(),
             (QStringList{QStringLiteral("en_US"), QStringLiteral("ru_RU")}));
    // In both data rows Ok accepts. After a refused duplicate it writes back the list the project
    // already had.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(fixture.project->activeTranslationLocales(), table);
}

void TranslationsTest::removingLocales()
{
    ProjectFixture fixture;
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    ActiveLocalesDialog dialog(&fixture.session);
    // No row is selected when the dialog opens, so Remove warns and leaves both rows in place.
    dialog.findChild<QPushButton*>(QStringLiteral("pbRemove"))->click();
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.at(0).text, QStringLiteral("No selected items"));
    QCOMPARE(dialog.model()->rowCount(), 2);
    // Row 1 is ru_RU, which leaves en_US as the only locale.
    dialog.findChild<QTableView*>(QStringLiteral("tvActiveLocales"))->selectRow(1);
    dialog.findChild<QPushButton*>(QStringLiteral("pbRemove"))->click();
    QCOMPARE(dialog.tableLocales(), QStringList{QStringLiteral("en_US")});
}

void TranslationsTest::okNeedsALocale()
{
    ProjectFixture fixture;
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    ActiveLocalesDialog dialog(&fixture.session);
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvActiveLocales"));
    // After the first removal the second locale moves up to row 0, so removing row 0 twice empties
    // the list.
    for (int i = 0; i < 2; ++i) {
        table->selectRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("pbRemove"))->click();
    }
    QCOMPARE(dialog.model()->rowCount(), 0);
    // finished is emitted for accepting and rejecting alike, so a count of 0 shows that the dialog
    // was not closed in either way.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(prompt.requests.at(0).text, QStringLiteral("Cant save. You must add languages!"));
    QCOMPARE(fixture.project->activeTranslationLocales(),
             (QStringList{QStringLiteral("en_US"), QStringLiteral("ru_RU")}));
}

void TranslationsTest::cancelKeepsTheProjectsList()
{
    ProjectFixture fixture;
    ActiveLocalesDialog dialog(&fixture.session);
    dialog.findChild<QTableView*>(QStringLiteral("tvActiveLocales"))->selectRow(0);
    dialog.findChild<QPushButton*>(QStringLiteral("pbRemove"))->click();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    QCOMPARE(rejected.count(), 1);
    // The removal took place in the dialog's own table and is dropped with it.
    QCOMPARE(fixture.project->activeTranslationLocales(),
             (QStringList{QStringLiteral("en_US"), QStringLiteral("ru_RU")}));
}

void TranslationsTest::selectLocaleStartsAtTheDefaultLocale()
{
    // A default-constructed QLocale is the current default. It is put back at the end, since the
    // default applies to the whole process and would reach the tests that run later.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    {
        // The default has to be set before the dialog is built, as the preselection is already
        // checked right after construction. The block ends this dialog before the default changes
        // again.
        SelectLocaleDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select language"));
        QCOMPARE(dialog.selectedLocale(), QStringLiteral("de_DE"));
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbLocale"));
        const QList<QLocale> all
            = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
        // The list has one entry for each locale Qt knows, with none dropped or merged.
        QCOMPARE(combo->count(), all.size());
        QCOMPARE(combo->itemText(combo->currentIndex()),
                 SelectLocaleDialog::localeTitle(QLocale(QStringLiteral("de_DE"))));
    }
    QLocale::setDefault(QLocale(QLocale::Esperanto, QLocale::AnyCountry));
    {
        SelectLocaleDialog dialog;
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbLocale"));
        // Whether this default is in the list depends on Qt's locale data, so both outcomes are
        // accepted: the first entry if it is not found, the locale itself if it is.
        if (combo->findData(QLocale().name()) < 0)
            QCOMPARE(combo->currentIndex(), 0);
        else
            QCOMPARE(dialog.selectedLocale(), QLocale().name());
    }
    QLocale::setDefault(saved);
}

void TranslationsTest::everyLocaleNameRenders()
{
    // Each name of the language list in the list's font, the fonts of the machine taking the
    // characters that font lacks: glyph 0 is the empty box of a character no font has.
    SelectLocaleDialog dialog;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbLocale"));
    // An empty list would pass the loop below without testing a single name.
    QVERIFY(combo && combo->count() > 0);
    QStringList boxed;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        QTextLayout layout(text, combo->view()->font());
        // glyphRuns gives nothing until a line has been laid out. One line without a set width is
        // enough here.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A name may be split into several runs, one for each font that had to step in, so all of
        // them are searched.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // One missing glyph is enough; leaving the loop here lists the name only once.
            if (run.glyphIndexes().contains(0)) {
                boxed << text;
                break;
            }
        }
    }
    // The names are gathered first and reported together, so one run shows the full extent of what
    // the fonts lack.
    QVERIFY2(boxed.isEmpty(),
             qPrintable(QStringLiteral("%1 names show empty boxes (the fonts of "
                                       "scripts/install-deps.sh are missing?): %2")
                            .arg(boxed.size())
                            .arg(boxed.join(QStringLiteral(", ")))));
}

// The generated main creates the application object that widgets need before any test runs. As the
// class is declared in this source file, its moc output has to be included after it.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
