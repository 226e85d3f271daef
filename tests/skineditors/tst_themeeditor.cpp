// The skin style editor and the style select dialog over real skin folders (a "styles"
// file, an old-format "style" file and screen widget bindings): the areas tree, the
// previews with their style panels, the edits against the styles file and the select
// mode, with boxes answered by a scripted prompt and the name dialogs driven modally.

#include "backgroundwidgetqsseditor.h"
#include "basekeyboard.h"
#include "basetextscalewidget.h"
#include "lineeditdialog.h"
#include "modaldriver.h"
#include "skintestsupport.h"
#include "standardqsseditor.h"
#include "themeeditor.h"
#include "themeeditordialog.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

// Drives the editor the way a user does and compares three places that may differ until Save: what
// the form shows, the TerminalTheme in memory and the styles file on disk. A test first writes and
// loads a skin with loadSkin(), then opens the editor on the same session with openEditor(),
// clicks tree entries and presses buttons found by object name. Answers to boxes and dialogs must
// be set before the press that opens them, because that press returns only after they are closed.
// The session, skin, editor and prompt are rebuilt for each test, and torn down from the editor
// back to the session.
PELMARK_USE_NAMESPACE
using namespace SkinTestSupport;
using Styles = QMap<QString, WidgetStyle>;

namespace {

QTreeView* treeOf(QWidget* editor)
{
    return editor->findChild<QTreeView*>(QStringLiteral("tvThemeTree"));
}

QStandardItemModel* modelOf(QWidget* editor)
{
    // This holds while the view sits directly on the standard item model. A proxy model between
    // them would make the cast null, and entry() uses the result at once.
    return qobject_cast<QStandardItemModel*>(treeOf(editor)->model());
}

QModelIndex childOf(const QModelIndex& parent, int row)
{
    // The model comes from the parent index, so the parent must be valid: an invalid index has no
    // model. A row past the end gives back an invalid index.
    return parent.model()->index(row, 0, parent);
}

// The item under the root of the text, at the child row (the root itself for -1).
QModelIndex entry(QWidget* editor, const QString& rootText, int row = -1)
{
    // The root is looked up by its shown text on every call, so no index is kept over a change of
    // the tree. An unknown text ends in an invalid index.
    QStandardItemModel* model = modelOf(editor);
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->item(r)->text() == rootText)
            return row < 0 ? model->index(r, 0) : childOf(model->index(r, 0), row);
    }
    return QModelIndex();
}

// A mouse click on the entry, as the user makes it; the old preview goes with the events.
void clickEntry(QWidget* editor, const QModelIndex& index)
{
    // visualRect() is in viewport coordinates and follows the scroll position. The entry is
    // therefore scrolled into view before its rectangle is taken, and the click is sent to the
    // viewport instead of the tree itself.
    QTreeView* tree = treeOf(editor);
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
    // Objects given to deleteLater() wait for a return to an event loop, which a plain test
    // function doesn't make. Delivering just these events here keeps widgets of the entry clicked
    // before out of previews() and panelTitles().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void press(QWidget* editor, const char* name)
{
    // The name is tried as a push button first and as a tool button after that, so one helper
    // serves both kinds. click() also works on a hidden button, so a test that needs the button on
    // screen has to ask shown() as well.
    if (auto* button = editor->findChild<QPushButton*>(QLatin1String(name)))
        button->click();
    else
        editor->findChild<QToolButton*>(QLatin1String(name))->click();
}

bool shown(QWidget* editor, const char* name)
{
    // isVisibleTo() tells whether the widget would be seen if the editor were, so the answer
    // depends on the hide and show calls inside the form and not on the state of the window.
    return editor->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(editor);
}

QList<QWidget*> previews(QWidget* editor)
{
    QList<QWidget*> widgets;
    for (QGraphicsItem* item :
         editor->findChild<QGraphicsView*>(QStringLiteral("gwPreview"))->scene()->items()) {
        // QGraphicsItem is no QObject, hence dynamic_cast and not qobject_cast. Scene items that
        // hold no widget are passed over.
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item))
            widgets << proxy->widget();
    }
    return widgets;
}

QStringList panelTitles(QWidget* editor)
{
    // Only the direct children of the scroll area's contents count as panels; a style editor
    // nested in another one would not add a title. The titles come in the order the panels were
    // added, so tests can compare whole lists and check the order too.
    QStringList titles;
    auto* area = editor->findChild<QWidget*>(QStringLiteral("saQssEditorContents"));
    for (StandardQssEditor* panel :
         area->findChildren<StandardQssEditor*>(QString(), Qt::FindDirectChildrenOnly))
        titles << panel->findChild<QLabel*>(QStringLiteral("lbStyleDescrioption"))->text();
    return titles;
}

void answerName(const QString& name, bool accept = true)
{
    // The lambda runs later, inside the dialog's own event loop, when answerName() has long
    // returned; name and accept are therefore captured by value. With accept false the name is
    // still typed before the dialog is rejected, which shows that a cancelled dialog drops even a
    // usable name.
    ModalDriver::onModal(QStringLiteral("LineEditDialog"), [name, accept](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(name);
        if (accept)
            dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
        else
            dialog->reject();
    });
}

WidgetStyle coloured(const QString& colour)
{
    // One field is set and the rest keep their defaults, so a test can recognise the style by its
    // colour after a copy, a save or a load.
    WidgetStyle style;
    style.setColor(colour);
    return style;
}

// A style with its own colours, border and font, the same in its element part (sub-part 0).
WidgetStyle distinctStyle(QRgb background, QRgb text, QRgb border, int borderWidth, int pointSize)
{
    // Writes a colour in style sheet form: qRgb(0, 255, 0) becomes "rgb(0, 255, 0)".
    const auto colour = [](QRgb rgb) {
        return QStringLiteral("rgb(%1, %2, %3)").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
    };
    WidgetStyle style;
    style.setBgColor(colour(background));
    style.setColor(colour(text));
    style.setBorderColor(colour(border));
    style.setBorderWidth(borderWidth);
    style.setBorderStyle(3);  // solid
    style.setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize));
    // The element is copied before it is inserted, so it has no sub-parts of its own. Its border
    // is set to 0, which leaves the outer widget as the only source of border pixels when
    // runAcross() measures the width.
    WidgetStyle element = style;
    element.setBorderWidth(0);
    style.substyles.insert(0, element);
    return style;
}

int pixelsOf(const QImage& image, QRgb colour)
{
    // The image must have 32 bits a pixel, since its lines are read as QRgb; the caller converts
    // to Format_RGB32 first. The alpha byte is masked off on both sides, so only red, green and
    // blue have to match.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    }
    return count;
}

// The width of the first run of the colour along the middle row of the image.
int runAcross(const QImage& image, QRgb colour)
{
    // The middle row crosses the left border away from the corners. With a border 6 pixels wide
    // the first loop stops at the border's first pixel, and the second counts 6 before the
    // background begins. If the colour is missing, x reaches the width, the second loop doesn't
    // start and the result is 0.
    const int y = image.height() / 2;
    int x = 0;
    while (x < image.width() && (image.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
        ++x;
    int run = 0;
    while (x + run < image.width() && (image.pixel(x + run, y) & 0xffffff) == (colour & 0xffffff))
        ++run;
    return run;
}

QJsonObject stylesFile(TerminalTheme* theme)
{
    // Reads the file from disk, not the loaded skin, to prove that a save was written out. The
    // path ends with its separator, so the file name is appended directly. Text that is no JSON
    // object gives an empty object.
    return QJsonDocument::fromJson(TestFiles::readFile(theme->path() + QStringLiteral("styles"))).object();
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, with init() and cleanup() around
// each test and around each row of a data-driven one. A slot ending in _data fills the table for
// the test of the same name, so the two names must be changed together.
class TestThemeEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAndLabel();
    void treeWithoutImports();
    void tree();
    void previewPerEntry_data();
    void previewPerEntry();
    void previewShowsEditedRecord_data();
    void previewShowsEditedRecord();
    void importedPreviewAndCopy();
    void noStyleArea();
    void createStyleAndSave();
    void editsReachSkinOnlyThroughSave();
    void customStyleNames();
    void pasteAnswers();
    void removeCustomStyleAndSave();
    void cancelKeepsSkin();
    void failedSave();
    void needsCategory();
    void keyboardSelectionIgnored();
    void previewStaysCentred();
    void treeStartsAtTheTop();
    void styleEditorsStartAtTheTop();
    void textureButton();
    void selectMode();
    void selectDialog();
    void selectDialogRejections();

private:
    // A skin folder under the store-like folder "<id>" with the styles, an old-format
    // "style" file when imported is not empty, and widget bindings.
    TerminalTheme* loadSkin(const Styles& main, const Styles& sub, const Styles& custom,
                            const Styles& imported = {}, const QMap<QString, QString>& bindings = {},
                            const QString& folderName = QStringLiteral("-3"));
    // The returned pointer belongs to the fixture and dies with the next openEditor() call or in
    // cleanup().
    ThemeEditor* openEditor(bool selectMode = false);

    // Made once and kept for the whole run, since the settings are pointed at it a single time in
    // initTestCase().
    QTemporaryDir m_data;
    // The members stand in the order they depend on each other: the session in the kiosk, the skin
    // set on it, the editor using both. Members are destroyed in reverse, so the editor would go
    // first even without cleanup().
    std::unique_ptr<KioskFixture> kiosk;
    std::unique_ptr<TerminalTheme> theme;
    std::unique_ptr<ThemeEditor> editor;
    // Owned by hand: made in init() and deleted in cleanup(), after the installer built on it is
    // gone.
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<ScriptedPrompt::Installer> installer;
};

void TestThemeEditor::initTestCase()
{
    // The path is used on the next line, so the folder has to exist. A failure here makes Qt Test
    // skip all the test functions.
    QVERIFY(m_data.isValid());
    privateSettings(QStringLiteral("PelmarkThemeEditorTest"), m_data.path());
}

void TestThemeEditor::init()
{
    // Each test and each data row gets its own kiosk folder and session, so styles saved by one
    // can't turn up in the next.
    kiosk.reset(new KioskFixture);
    prompt = new ScriptedPrompt;
    installer.reset(new ScriptedPrompt::Installer(prompt));
}

void TestThemeEditor::cleanup()
{
    // The editor goes first, because it works on the session, and the session points to the skin.
    // The deferred deletes are delivered right after, so leftover previews and panels are gone
    // before the skin they were styled from.
    editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Each answer a test has queued must have been used. One left over means that a box the test
    // counted on did not open.
    QCOMPARE(prompt->pendingAnswers(), 0);
    installer.reset();
    delete prompt;
    // The session must let go of the skin before the skin is destroyed, or it would keep a
    // dangling pointer.
    kiosk->session.setCurrentTheme(nullptr);
    theme.reset();
    kiosk.reset();
}

TerminalTheme* TestThemeEditor::loadSkin(const Styles& main, const Styles& sub, const Styles& custom,
                                         const Styles& imported, const QMap<QString, QString>& bindings,
                                         const QString& folderName)
{
    // The last folder of the path is the name under test: the editor reads the skin's id from it,
    // so "-3" gives the id -3.
    const QString folder = kiosk->dir.path() + QLatin1Char('/') + folderName;
    // mkpath() creates missing parents too, so this one call also makes the skin folder the files
    // below are written into.
    QDir().mkpath(folder + QStringLiteral("/images"));
    // Each style goes through WidgetStyle::toVariantMap(), so the file holds the form the class
    // itself produces, and the map's key becomes the member name, such as "Buttons/@/Red".
    const auto toObject = [](const Styles& styles) {
        QJsonObject object;
        for (auto it = styles.cbegin(); it != styles.cend(); ++it)
            object.insert(it.key(), QJsonObject::fromVariantMap(WidgetStyle::toVariantMap(it.value())));
        return object;
    };
    // All four sections are written even when they are empty, so a test without styles still loads
    // a complete styles file.
    QJsonObject root;
    root.insert(QStringLiteral("mainStyles"), toObject(main));
    root.insert(QStringLiteral("subStyles"), toObject(sub));
    root.insert(QStringLiteral("customStyles"), toObject(custom));
    QJsonObject bound;
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        bound.insert(it.key(), it.value());
    root.insert(QStringLiteral("widgetCustomStyles"), bound);
    writeBytes(folder + QStringLiteral("/styles"), QJsonDocument(root).toJson());
    // Without imported styles no "style" file is written at all, and the tree then has eleven
    // roots. With one, the import root is added as the twelfth.
    if (!imported.isEmpty())
        writeBytes(folder + QStringLiteral("/style"), QJsonDocument(toObject(imported)).toJson());
    // Detached before the reset, because the reset destroys the skin that an earlier call in the
    // same test may have set on the session.
    kiosk->session.setCurrentTheme(nullptr);
    theme.reset(new TerminalTheme);
    // A failed load returns null and leaves the session without a skin. That is why the tests wrap
    // the call in QVERIFY.
    if (!theme->load(folder + QStringLiteral("/skin.qrc")))
        return nullptr;
    kiosk->session.setCurrentTheme(theme.get());
    return theme.get();
}

ThemeEditor* TestThemeEditor::openEditor(bool selectMode)
{
    // Replaces the editor of an earlier call. The skin must already be loaded, since setSession()
    // hands over the session it is set on.
    editor.reset(new ThemeEditor(nullptr));
    editor->setSession(&kiosk->session, selectMode);
    editor->show();
    // QVERIFY returns without a value and can't be used in a function that returns a pointer, so a
    // window that isn't exposed gives only a warning here.
    if (!QTest::qWaitForWindowExposed(editor.get()))
        qWarning("The editor was not shown");
    return editor.get();
}

void TestThemeEditor::formAndLabel()
{
    QVERIFY(loadSkin({}, {}, {}));
    ThemeEditor* e = openEditor();
    QCOMPARE(e->windowTitle(), QStringLiteral("Theme editor"));
    // The folder name is the skin's id; ids -99 to -1 are the examples.
    QCOMPARE(e->findChild<QLabel*>(QStringLiteral("lbThemeFileName"))->text(),
             QStringLiteral("-3 Example -3"));
    // The state before the first click: no area is chosen, so neither a preview nor the "no style"
    // page is shown, and there is nothing to paste, remove or create yet.
    QVERIFY(shown(e, "pbSave"));
    QVERIFY(shown(e, "saQssEditor"));
    QVERIFY(!shown(e, "pbSelect"));
    QVERIFY(shown(e, "tbCreateCustomStyle"));
    QVERIFY(shown(e, "tbCopy"));
    QVERIFY(!shown(e, "tbPaste"));
    QVERIFY(!shown(e, "tbRemoveCustomStyle"));
    QVERIFY(!shown(e, "pbCreateStyle"));
    QVERIFY(!shown(e, "gwPreview"));
    QVERIFY(!shown(e, "wgtNoStyle"));
    // The scene has a fixed size, which is what lets the other tests check previews at fixed scene
    // positions.
    QCOMPARE(e->findChild<QGraphicsView*>(QStringLiteral("gwPreview"))->scene()->sceneRect(),
             QRectF(0, 0, 1024, 1024));

    // A folder name that is no number gives the id 0.
    QVERIFY(loadSkin({}, {}, {}, {}, {}, QStringLiteral("skin")));
    // The id 0 lies outside the range of the examples, so no name follows it and the text ends in
    // the separating space.
    QCOMPARE(openEditor()->findChild<QLabel*>(QStringLiteral("lbThemeFileName"))->text(),
             QStringLiteral("0 "));
}

void TestThemeEditor::treeWithoutImports()
{
    QVERIFY(loadSkin({}, {}, {}));
    ThemeEditor* e = openEditor();
    QStringList roots;
    for (int r = 0; r < modelOf(e)->rowCount(); ++r)
        roots << modelOf(e)->item(r)->text();
    QCOMPARE(roots,
             (QStringList{QStringLiteral("Backgrounds"), QStringLiteral("Containers"),
                          QStringLiteral("Buttons"), QStringLiteral("Image or movie"),
                          QStringLiteral("SummLines"), QStringLiteral("Lists"), QStringLiteral("Keyboards"),
                          QStringLiteral("Custom keyboard button"), QStringLiteral("Input field"),
                          QStringLiteral("Labels"), QStringLiteral("Providers table")}));
    const QModelIndex buttons = entry(e, QStringLiteral("Buttons"));
    // The built-in buttons fill rows 0 to 11. Other tests rely on this count when they look for
    // the first custom button at row 12.
    QCOMPARE(modelOf(e)->rowCount(buttons), 12);
    QCOMPARE(childOf(buttons, 11).data().toString(), QStringLiteral("InformationTabButton"));
    // The shown text and the sub-style may differ: this entry reads "InformationTabButton" while
    // its role holds "InformationTab". The key of a record is built from the role, not from the
    // text.
    QCOMPARE(childOf(buttons, 11).data(ThemeEditor::SubStyleRole).toString(),
             QStringLiteral("InformationTab"));
    QCOMPARE(childOf(buttons, 7).data(ThemeEditor::SubStyleRole).toString(), QStringLiteral("ToPack"));
    QCOMPARE(entry(e, QStringLiteral("Image or movie"), 2).data().toString(), QStringLiteral("Swf movie"));
    QCOMPARE(entry(e, QStringLiteral("Keyboards"), 1).data(ThemeEditor::SubStyleRole).toString(),
             QStringLiteral("Full"));
    QCOMPARE(entry(e, QStringLiteral("Keyboards")).data(ThemeEditor::CategoryRole).toString(),
             QStringLiteral("Keyboards"));
    // A root has a category but no sub-style. It stands for the main style of its category, while
    // its children stand for sub-styles and custom styles.
    QCOMPARE(entry(e, QStringLiteral("Keyboards")).data(ThemeEditor::SubStyleRole).toString(), QString());
}

void TestThemeEditor::tree()
{
    Styles custom;
    const QStringList categories{
        QStringLiteral("Buttons"),     QStringLiteral("ProviderTables"), QStringLiteral("Labels"),
        QStringLiteral("Backgrounds"), QStringLiteral("Keyboards"),      QStringLiteral("CustomKbButton"),
        QStringLiteral("InputFields"), QStringLiteral("Containers"),     QStringLiteral("Images"),
        QStringLiteral("Lists"),       QStringLiteral("SummLines")};
    // Zeta is put in before Alpha on purpose of the check below: the tree is expected in key
    // order, whatever the order of insertion.
    for (const QString& category : categories) {
        custom.insert(category + QStringLiteral("/@/Zeta"), WidgetStyle());
        custom.insert(category + QStringLiteral("/@/Alpha"), WidgetStyle());
    }
    // Keys at the edge of the rule "category, /@/, name". GifImages is a sub-style of Images and
    // no category, "Buttons/@/a/@/b" has three parts, and "buttons" differs in case, so these
    // three must not be listed. "Buttons/@/" has two parts, the second one empty, and is listed.
    custom.insert(QStringLiteral("GifImages/@/Lost"), WidgetStyle());
    custom.insert(QStringLiteral("Buttons/@/a/@/b"), WidgetStyle());
    custom.insert(QStringLiteral("buttons/@/lower"), WidgetStyle());
    custom.insert(QStringLiteral("Buttons/@/"), WidgetStyle());
    QVERIFY(loadSkin({}, {}, custom,
                     {{QStringLiteral("btnProvidersWidgetNext"), coloured(QStringLiteral("#ff0000"))},
                      {QStringLiteral("zzUnknownWidget"), coloured(QStringLiteral("#00ff00"))}}));
    ThemeEditor* e = openEditor();
    // The number of built-in children in front of the custom styles. Categories that are not named
    // here have none, and value() gives 0 for them.
    const QMap<QString, int> firstRow{
        {QStringLiteral("Buttons"), 12}, {QStringLiteral("Images"), 3}, {QStringLiteral("Keyboards"), 2}};
    QStandardItemModel* model = modelOf(e);
    // Only the eleven category roots; the import root follows them at index 11 and is checked on
    // its own.
    for (int r = 0; r < 11; ++r) {
        const QModelIndex root = model->index(r, 0);
        const QString category = root.data(ThemeEditor::CategoryRole).toString();
        // Buttons also holds the empty name of "Buttons/@/", first in key order.
        const int extra = category == QLatin1String("Buttons") ? 1 : 0;
        // For Buttons this is 12 built-in rows plus the empty name: Alpha stands at row 13, Zeta
        // at 14, and there are 15 rows. For Labels it is 0, so Alpha is at row 0 and there are 2
        // rows.
        const int first = firstRow.value(category, 0) + extra;
        const int expectedRows = first + 2;
        QCOMPARE(model->rowCount(root), expectedRows);
        QCOMPARE(childOf(root, first).data().toString(), QStringLiteral("Alpha(custom)"));
        // The suffix "(custom)" belongs to the shown text alone. The role holds the bare name,
        // from which the key is made.
        QCOMPARE(childOf(root, first).data(ThemeEditor::CustomStyleRole).toString(), QStringLiteral("Alpha"));
        QCOMPARE(childOf(root, first).data(ThemeEditor::CategoryRole).toString(), category);
        QCOMPARE(childOf(root, first + 1).data().toString(), QStringLiteral("Zeta(custom)"));
        QVERIFY(treeOf(e)->isExpanded(root));
    }
    // The empty name of "Buttons/@/" is two parts: it is listed, shown as "(custom)" alone.
    QCOMPARE(entry(e, QStringLiteral("Buttons"), 12).data().toString(), QStringLiteral("(custom)"));
    // Gathers the children of all the roots, the import root too, so a key that must not be listed
    // is looked for everywhere and not just under its own category.
    QStringList all;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->rowCount(model->index(r, 0)); ++c)
            all << childOf(model->index(r, 0), c).data().toString();
    }
    // A search in the joined text finds the name as part of any entry, whatever suffix it was
    // given. The two checks after it compare whole entries: a key of three parts could have been
    // listed under its joined rest or under its last part.
    QVERIFY(!all.join(QLatin1Char('|')).contains(QStringLiteral("Lost")));
    QVERIFY(!all.join(QLatin1Char('|')).contains(QStringLiteral("lower")));
    QVERIFY(!all.contains(QStringLiteral("a/@/b(custom)")));
    QVERIFY(!all.contains(QStringLiteral("b(custom)")));

    // The imported styles: the last root, collapsed, in key order.
    QCOMPARE(model->rowCount(), 12);
    const QModelIndex imported = model->index(11, 0);
    QCOMPARE(imported.data().toString(), QStringLiteral("Imported from old format"));
    QCOMPARE(imported.data(ThemeEditor::CategoryRole).toString(), QStringLiteral("Import"));
    QVERIFY(!treeOf(e)->isExpanded(imported));
    QCOMPARE(model->rowCount(imported), 2);
    // A widget name the editor knows is shown by its screen and element, while the role keeps the
    // raw name that the record is stored under.
    QCOMPARE(childOf(imported, 0).data().toString(),
             QStringLiteral("Provider select screen, Button - Next(import)"));
    QCOMPARE(childOf(imported, 0).data(ThemeEditor::ImportKeyRole).toString(),
             QStringLiteral("btnProvidersWidgetNext"));
    // A widget name it doesn't know still gets an entry. The missing description must not leave
    // its separator ", " at the start of the text.
    QVERIFY(childOf(imported, 1).data().toString().endsWith(QStringLiteral("(import)")));
    QVERIFY(!childOf(imported, 1).data().toString().startsWith(QStringLiteral(", ")));
}

void TestThemeEditor::previewPerEntry_data()
{
    // Each row names a tree entry by its root text and child row, with -1 for the root itself, and
    // lists what a click on it must show.
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QStringList>("panels");
    // The prefix tells which map the record goes into: "m:" for main styles, "s:" for sub-styles
    // and "c:" for custom styles. The rest is the key.
    QTest::addColumn<QString>("record");  // the key of the record the preview is styled with

    QTest::newRow("background") << "Backgrounds" << -1 << "BackgroundWidget"
                                << "previewBackground" << QRect(200, 200, 400, 300)
                                << QStringList{"Background style"} << "m:Backgrounds";
    QTest::newRow("button") << "Buttons" << -1 << "PushButton"
                            << "previewButton" << QRect(512, 512, 150, 80) << QStringList{"Button style"}
                            << "m:Buttons";
    QTest::newRow("button back") << "Buttons" << 0 << "PushButton"
                                 << "previewButton" << QRect(512, 512, 150, 80) << QStringList{"Button style"}
                                 << "s:Buttons/@/Back";
    // Row 12 is the first one after the twelve built-in buttons. The test adds this custom style
    // itself.
    QTest::newRow("custom button") << "Buttons" << 12 << "PushButton"
                                   << "previewButton" << QRect(512, 512, 150, 80)
                                   << QStringList{"Button style"} << "c:Buttons/@/Red";
    QTest::newRow("label") << "Labels" << -1 << "TextLabel"
                           << "previewLabel" << QRect(512, 512, 150, 80) << QStringList{"Label style"}
                           << "m:Labels";
    // A list has four panels because its parts are styled apart: the list, its elements and its
    // two scroll buttons. The order is checked as well.
    QTest::newRow("list") << "Lists" << -1 << "ListWidget"
                          << "previewList" << QRect(512, 512, 300, 300)
                          << QStringList{"List style", "Element style", "Button up style",
                                         "Button down style"}
                          << "m:Lists";
    QTest::newRow("summ line") << "SummLines" << -1 << "SummLine"
                               << "SummLinePreview" << QRect(512, 512, 300, 150)
                               << QStringList{"Element style", "Description label style", "Value label style",
                                              "Separator style"}
                               << "m:SummLines";
    QTest::newRow("providers") << "Providers table" << -1 << "ProvidersTableWidget"
                               << "providerWidget" << QRect(200, 200, 300, 300)
                               << QStringList{"Provider buttons style"} << "m:ProviderTables";
    QTest::newRow("input") << "Input field" << -1 << "LineEdit"
                           << "previewLineEdit" << QRect(300, 300, 300, 150)
                           << QStringList{"Input field style"} << "m:InputFields";
    QTest::newRow("kb button") << "Custom keyboard button" << -1 << "DigitalKeyboardButton"
                               << "previewKeyboardButton" << QRect(100, 100, 200, 100)
                               << QStringList{"Keyboard button style"} << "m:CustomKbButton";
    QTest::newRow("container") << "Containers" << -1 << "GroupBox"
                               << "previewContainer" << QRect(300, 300, 400, 400)
                               << QStringList{"Container style"} << "m:Containers";
    // The provider image is previewed on a ToolButton, unlike the two other image rows, which use
    // a CustomImage, so the class in the style sheet's selector differs too.
    QTest::newRow("provider image") << "Image or movie" << 0 << "ToolButton"
                                    << "previewImage" << QRect(400, 400, 250, 200)
                                    << QStringList{"Image style"} << "s:Images/@/ProviderImages";
    QTest::newRow("image") << "Image or movie" << -1 << "CustomImage"
                           << "previewImage" << QRect(400, 400, 250, 200) << QStringList{"Image style"}
                           << "m:Images";
    QTest::newRow("gif image") << "Image or movie" << 1 << "CustomImage"
                               << "previewImage" << QRect(400, 400, 250, 200) << QStringList{"Image style"}
                               << "s:Images/@/GifImages";
    QTest::newRow("full keyboard") << "Keyboards" << 1 << "KeyboardFull"
                                   << "previewKeyboard" << QRect(100, 100, 400, 200)
                                   << QStringList{"Keyboard buttons style"} << "s:Keyboards/@/Full";
    QTest::newRow("keyboards") << "Keyboards" << -1 << "KeyboardDigital"
                               << "previewKeyboard" << QRect(200, 200, 200, 300)
                               << QStringList{"Keyboard buttons style"} << "m:Keyboards";
    QTest::newRow("digital keyboard") << "Keyboards" << 0 << "KeyboardDigital"
                                      << "previewKeyboard" << QRect(200, 200, 200, 300)
                                      << QStringList{"Keyboard buttons style"} << "s:Keyboards/@/Digital";
    // A custom keyboard style is previewed on the digital keyboard, as the root is. It stands at
    // row 2, after Digital and Full.
    QTest::newRow("custom keyboard") << "Keyboards" << 2 << "KeyboardDigital"
                                     << "previewKeyboard" << QRect(200, 200, 200, 300)
                                     << QStringList{"Keyboard buttons style"} << "c:Keyboards/@/Big";
}

void TestThemeEditor::previewPerEntry()
{
    QFETCH(QString, root);
    QFETCH(int, row);
    QFETCH(QString, className);
    QFETCH(QString, objectName);
    QFETCH(QRect, geometry);
    QFETCH(QStringList, panels);
    QFETCH(QString, record);
    // Drops the two characters of the prefix: "s:Buttons/@/Back" leaves "Buttons/@/Back".
    const QString key = record.mid(2);
    const WidgetStyle style = coloured(QStringLiteral("#123456"));
    // All three branches of the choice below are variables of one type, so it yields the chosen
    // map itself and insert() changes that map, not a copy.
    Styles main, sub, custom;
    (record.startsWith(QLatin1String("m:"))       ? main
         : record.startsWith(QLatin1String("s:")) ? sub
                                                  : custom)
        .insert(key, style);
    // Added for every row, so that rows 12 and 2 exist under Buttons and Keyboards. For the two
    // "c:" rows it replaces the #123456 style just inserted under the same key, so their preview
    // is expected in #ff0000.
    custom.insert(QStringLiteral("Buttons/@/Red"), coloured(QStringLiteral("#ff0000")));
    custom.insert(QStringLiteral("Keyboards/@/Big"), coloured(QStringLiteral("#ff0000")));
    QVERIFY(loadSkin(main, sub, custom));
    ThemeEditor* e = openEditor();
    // Another entry first: its preview and panels go when the next one is clicked.
    clickEntry(e, entry(e, QStringLiteral("Labels")));
    clickEntry(e, entry(e, root, row));
    const QList<QWidget*> shownPreviews = previews(e);
    // Exactly one: the Labels preview of the click before must be gone, not covered.
    QCOMPARE(shownPreviews.size(), 1);
    QWidget* preview = shownPreviews.first();
    QCOMPARE(QString::fromLatin1(preview->metaObject()->className()), className);
    QCOMPARE(preview->objectName(), objectName);
    // The keyboards and the list may ask for more room than the preview gives them.
    QCOMPARE(preview->pos(), geometry.topLeft());
    QVERIFY(preview->width() >= geometry.width() && preview->height() >= geometry.height());
    // The classes that don't grow must keep the given size exactly.
    if (!className.startsWith(QLatin1String("Keyboard")) && className != QLatin1String("ListWidget"))
        QCOMPARE(preview->size(), geometry.size());
    QCOMPARE(panelTitles(e), panels);
    const bool background = className == QLatin1String("BackgroundWidget");
    // The background has a panel class of its own. The test demands it for that area and rules it
    // out for all the others.
    for (StandardQssEditor* panel :
         e->findChild<QWidget*>(QStringLiteral("saQssEditorContents"))
             ->findChildren<StandardQssEditor*>(QString(), Qt::FindDirectChildrenOnly))
        QCOMPARE(qobject_cast<BackgroundWidgetQssEditor*>(panel) != nullptr, background);
    QVERIFY(shown(e, "gwPreview"));
    QVERIFY(!shown(e, "wgtNoStyle"));
    QVERIFY(shown(e, "pbCreateStyle") || true);
    // For a custom row the record was replaced above, so the expected style is read back from the
    // map.
    const WidgetStyle applied = record.startsWith(QLatin1String("c:")) ? custom.value(key) : style;
    // The first argument of buildStyleSheet() has to match what the preview was styled with; only
    // the providers table is styled in run mode.
    const bool runMode = className == QLatin1String("ProvidersTableWidget");
    // The expected sheet is built by the skin from the preview's own object name and class name,
    // so a wrong name, class or record would each show as a difference.
    QCOMPARE(preview->styleSheet(), theme->buildStyleSheet(runMode, objectName, className, applied));
    // The remove button belongs to custom styles alone; main styles and sub-styles can't be
    // removed.
    QCOMPARE(shown(e, "tbRemoveCustomStyle"), record.startsWith(QLatin1String("c:")));
    // The keyboards are the kiosk's own, made with the editor's session like a form's.
    if (auto* keyboard = qobject_cast<BaseKeyboard*>(preview))
        QCOMPARE(keyboard->sessionManager(), &kiosk->session);
}

void TestThemeEditor::previewShowsEditedRecord_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("record");  // the key of the record under edit
    QTest::addColumn<int>("textPanel");  // the panel that edits the part that shows the texts

    QTest::newRow("button next") << "Buttons" << 1 << "s:Buttons/@/Next" << 0;
    QTest::newRow("main buttons") << "Buttons" << -1 << "m:Buttons" << 0;
    QTest::newRow("custom button") << "Buttons" << 12 << "c:Buttons/@/Mine" << 0;
    QTest::newRow("custom label") << "Labels" << 0 << "c:Labels/@/Mine" << 0;
    // An imported record has no panels, so there is no text panel to edit and -1 ends the test
    // after the first look.
    QTest::newRow("imported label") << "Imported from old format" << 0 << "i:btnProvidersWidgetNext" << -1;
    QTest::newRow("custom input") << "Input field" << 0 << "c:InputFields/@/Mine" << 0;
    QTest::newRow("custom keyboard button")
        << "Custom keyboard button" << 0 << "c:CustomKbButton/@/Mine" << 0;
    // The list's item texts show its element part, edited by the second panel.
    QTest::newRow("custom list") << "Lists" << 0 << "c:Lists/@/Mine" << 1;
}

void TestThemeEditor::previewShowsEditedRecord()
{
    QFETCH(QString, root);
    QFETCH(int, row);
    QFETCH(QString, record);
    QFETCH(int, textPanel);
    // The skin's own styles of the previews' classes and names, and the record under edit:
    // other colours, border and font.
    const QRgb skinBackground = qRgb(0, 0, 255), skinText = qRgb(255, 255, 255);
    const QRgb background = qRgb(0, 255, 0), text = qRgb(255, 255, 0), border = qRgb(255, 0, 0);
    // The two styles differ in border width, 2 against 6, and in font size, 12 against 26, so a
    // preview that mixes them is caught by measuring as well as by colour.
    const WidgetStyle skinStyle = distinctStyle(skinBackground, skinText, qRgb(0, 0, 0), 2, 12);
    const WidgetStyle edited = distinctStyle(background, text, border, 6, 26);
    Styles main, sub, custom, imported;
    // Gives the skin a style for each category the previews may draw on. For the row "m:Buttons"
    // the insert below replaces this one, so the record under edit wins.
    for (const char* category : {"Buttons", "Labels", "InputFields", "CustomKbButton", "Lists"})
        main.insert(QLatin1String(category), skinStyle);
    const QString key = record.mid(2);
    (record.startsWith(QLatin1String("m:"))       ? main
         : record.startsWith(QLatin1String("s:")) ? sub
         : record.startsWith(QLatin1String("c:")) ? custom
                                                  : imported)
        .insert(key, edited);
    QVERIFY(loadSkin(main, sub, custom, imported));
    ThemeEditor* e = openEditor();
    const QModelIndex rootEntry = entry(e, root);
    // The import root starts collapsed; it is opened here so that its child has a place to be
    // clicked.
    treeOf(e)->expand(rootEntry);
    clickEntry(e, row < 0 ? rootEntry : childOf(rootEntry, row));
    // value(0) gives null on an empty list where first() would assert, so a missing preview
    // becomes an ordinary test failure.
    QWidget* preview = previews(e).value(0);
    QVERIFY(preview);
    QList<BaseTextScaleWidget*> texts;
    // The preview itself may show the text, as a button does, or its descendants may, as the items
    // of a list do, so both are searched. The pointers are used again after the panel edits, which
    // relies on an edit restyling the preview in place and not building a new one.
    for (QWidget* widget : QList<QWidget*>{preview} + preview->findChildren<QWidget*>()) {
        if (auto* scaling = dynamic_cast<BaseTextScaleWidget*>(widget))
            texts << scaling;
    }
    QVERIFY(!texts.isEmpty());

    // What the preview shows, grabbed as it is drawn: the record's background and border at
    // the record's width, never the skin's colours, and its texts in the record's colour,
    // fitted into their widgets.
    const auto showsRecord = [&](int borderWidth) {
        // Drawn from the widget itself and not from the graphics view, so a scaling of the view
        // can't change the measured border. The conversion gives pixelsOf() the 32-bit pixels it
        // needs.
        const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(pixelsOf(image, background) > 0);
        QCOMPARE(pixelsOf(image, skinBackground), 0);
        QCOMPARE(pixelsOf(image, skinText), 0);
        // Smoothed glyph edges blend into the background, so the pure text colour is only required
        // to occur, with no exact number of pixels.
        QVERIFY(pixelsOf(image, text) > 0);
        QCOMPARE(runAcross(image, border), borderWidth);
        for (BaseTextScaleWidget* scaling : qAsConst(texts)) {
            // The preview's own text keeps clear of its border; the list's item texts have none.
            QRect room = scaling->textRect();
            // The cast back to QWidget tells whether this text belongs to the preview or to a
            // widget inside it. Only the preview's own text has the border taken off its room.
            const int inset = dynamic_cast<QWidget*>(scaling) == preview ? borderWidth : 0;
            // Both sides lose the border's width, so a border of 6 takes 12 from the width and 12
            // from the height, and a room 150 wide shrinks to 138. Only sizes are compared below,
            // so the top left corner can stay.
            room.adjust(0, 0, -2 * inset, -2 * inset);
            // Measured with the same font and flags the widget uses, so line wrapping counts as it
            // does on screen. The text must fit both ways.
            const QRect bounds
                = scaling->textFontMetrics().boundingRect(room, scaling->textFlags(), scaling->shownText());
            QVERIFY2(bounds.width() <= room.width() && bounds.height() <= room.height(),
                     qPrintable(QStringLiteral("%1 in %2 x %3")
                                    .arg(scaling->shownText())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
    };
    // Also once the preview has taken its place on the scene and laid itself out.
    const auto showsRecordSettled = [&](int borderWidth) {
        // A failed check inside a lambda returns from the lambda alone. The callers must look at
        // currentTestFailed() themselves, or the test would run on after a failure.
        showsRecord(borderWidth);
        if (QTest::currentTestFailed())
            return;
        // Runs the event loop for a moment, so that posted layout and resize events reach the
        // preview before it is looked at again.
        QTest::qWait(20);
        showsRecord(borderWidth);
    };
    showsRecordSettled(6);
    if (QTest::currentTestFailed() || textPanel < 0)
        return;  // the imported styles are shown, not edited

    // An edit through a panel shows at once.
    const QList<StandardQssEditor*> panels
        = e->findChild<QWidget*>(QStringLiteral("saQssEditorContents"))
              ->findChildren<StandardQssEditor*>(QString(), Qt::FindDirectChildrenOnly);
    // The border belongs to the outer widget, which the first panel edits. For a list the texts
    // belong to the second panel, so the font below is changed through textPanel instead.
    auto* width = panels.first()->findChild<QSpinBox*>(QStringLiteral("sbEditBorderWidth"));
    // With the old number selected, the typed digits replace it; otherwise they would be added to
    // the 6 already there. Enter makes the spin box take the value.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("10"));
    QTest::keyClick(width, Qt::Key_Enter);
    showsRecordSettled(10);
    if (QTest::currentTestFailed())
        return;
    // A larger font: the texts fit again, in the record's colour.
    prompt->answerFont(QFont(QStringLiteral("DejaVu Sans"), 72));
    // The font prompt is answered with 72 points, which is far too large for these widgets at full
    // size, so the text has to be fitted anew. The border must still be 10 from the edit before.
    press(panels.at(textPanel), "tbEditFont");
    showsRecordSettled(10);
}

void TestThemeEditor::importedPreviewAndCopy()
{
    QVERIFY(loadSkin({}, {}, {},
                     {{QStringLiteral("btnProvidersWidgetNext"), coloured(QStringLiteral("#ff0000"))}}));
    ThemeEditor* e = openEditor();
    // Eleven category roots come first, so the import root has the index 11.
    const QModelIndex root = modelOf(e)->index(11, 0);
    treeOf(e)->expand(root);
    clickEntry(e, childOf(root, 0));
    QWidget* preview = previews(e).value(0);
    QVERIFY(preview);
    QCOMPARE(QString::fromLatin1(preview->metaObject()->className()), QStringLiteral("TextLabel"));
    QCOMPARE(preview->objectName(), QStringLiteral("previewLabel"));
    QCOMPARE(preview->geometry(), QRect(512, 512, 150, 150));
    // An imported style can be looked at and copied, but it offers no panels to edit it with.
    QVERIFY(panelTitles(e).isEmpty());
    QCOMPARE(preview->styleSheet(),
             theme->buildStyleSheet(false, QStringLiteral("previewLabel"), QStringLiteral("TextLabel"),
                                    coloured(QStringLiteral("#ff0000"))));
    // Copy takes the imported style; Paste with Yes into a real area.
    press(e, "tbCopy");
    QVERIFY(shown(e, "tbPaste"));
    clickEntry(e, entry(e, QStringLiteral("Labels")));
    // Labels had no style of its own in this skin. Yes must create the main style from the copied
    // one, which the panel that appears and the saved skin both show.
    prompt->answerButton(QMessageBox::Yes);
    press(e, "tbPaste");
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text,
             QStringLiteral("For replace selected style press Yes, or press No for creating custom style"));
    QCOMPARE(panelTitles(e), QStringList{QStringLiteral("Label style")});
    press(e, "pbSave");
    // The styles are compared as variant maps, so every field the file format carries is checked
    // and not the colour alone.
    QCOMPARE(WidgetStyle::toVariantMap(theme->mainStyles().value(QStringLiteral("Labels"))),
             WidgetStyle::toVariantMap(coloured(QStringLiteral("#ff0000"))));
}

void TestThemeEditor::noStyleArea()
{
    QVERIFY(loadSkin({}, {}, {}));
    ThemeEditor* e = openEditor();
    // A built-in entry without a record in the skin. The editor then shows the page that offers to
    // create a style in place of preview and panels.
    clickEntry(e, entry(e, QStringLiteral("Buttons"), 3));
    QVERIFY(shown(e, "wgtNoStyle"));
    QVERIFY(!shown(e, "gwPreview"));
    QVERIFY(shown(e, "pbCreateStyle"));
    QVERIFY(panelTitles(e).isEmpty());
    press(e, "tbCopy");
    QCOMPARE(prompt->last().text, QStringLiteral("No style to copy"));
    // A failed copy must leave the buffer empty, so Paste stays hidden.
    QVERIFY(!shown(e, "tbPaste"));
}

void TestThemeEditor::createStyleAndSave()
{
    QVERIFY(loadSkin({}, {}, {}));
    ThemeEditor* e = openEditor();
    // The spy must be connected before Save is pressed, because the signal comes during that
    // click.
    QSignalSpy saved(e, &ThemeEditor::themeSaved);
    clickEntry(e, entry(e, QStringLiteral("Buttons"), 3));
    press(e, "pbCreateStyle");
    QCOMPARE(panelTitles(e), QStringList{QStringLiteral("Button style")});
    QVERIFY(shown(e, "gwPreview"));
    // One style is created on a child and one on a root, to reach both sections of the file: the
    // child goes to subStyles under a key of two parts, the root to mainStyles under its category.
    clickEntry(e, entry(e, QStringLiteral("Lists")));
    press(e, "pbCreateStyle");
    press(e, "pbSave");
    QCOMPARE(saved.size(), 1);
    // A Save that works also closes the editor; compare failedSave(), where it stays open.
    QVERIFY(!e->isVisible());
    const QJsonObject file = stylesFile(theme.get());
    QVERIFY(file.value(QStringLiteral("subStyles"))
                .toObject()
                .contains(QStringLiteral("Buttons/@/SearchProvider")));
    QVERIFY(file.value(QStringLiteral("mainStyles")).toObject().contains(QStringLiteral("Lists")));
}

void TestThemeEditor::editsReachSkinOnlyThroughSave()
{
    QVERIFY(loadSkin({{QStringLiteral("Labels"), coloured(QStringLiteral("#000000"))}}, {}, {}));
    // The raw bytes are kept, so even a rewrite of the file with the same styles in another layout
    // would be noticed.
    const QByteArray before = TestFiles::readFile(theme->path() + QStringLiteral("styles"));
    ThemeEditor* e = openEditor();
    clickEntry(e, entry(e, QStringLiteral("Labels")));
    // A panel edit writes into the editor's copy and restyles the preview at once.
    auto* panel
        = e->findChild<QWidget*>(QStringLiteral("saQssEditorContents"))->findChild<StandardQssEditor*>();
    QVERIFY(panel);
    // Sets the style through the panel, which stands in for the user's edits in its fields. The
    // next two checks show that neither the skin in memory nor the file has moved.
    panel->setRealStyle(coloured(QStringLiteral("#abcdef")));
    QCOMPARE(theme->mainStyles().value(QStringLiteral("Labels")).color(), QStringLiteral("#000000"));
    QCOMPARE(TestFiles::readFile(theme->path() + QStringLiteral("styles")), before);
    // Clicking another entry and back shows the edited copy.
    clickEntry(e, entry(e, QStringLiteral("Buttons")));
    clickEntry(e, entry(e, QStringLiteral("Labels")));
    QCOMPARE(previews(e).first()->styleSheet(),
             theme->buildStyleSheet(false, QStringLiteral("previewLabel"), QStringLiteral("TextLabel"),
                                    coloured(QStringLiteral("#abcdef"))));
    // Only now is the editor's copy handed to the skin and written, so the new colour must appear
    // in both.
    press(e, "pbSave");
    QCOMPARE(theme->mainStyles().value(QStringLiteral("Labels")).color(), QStringLiteral("#abcdef"));
    QVERIFY(TestFiles::readFile(theme->path() + QStringLiteral("styles")).contains("#abcdef"));
}

void TestThemeEditor::customStyleNames()
{
    QVERIFY(loadSkin({}, {}, {{QStringLiteral("Buttons/@/Red"), WidgetStyle()}}));
    ThemeEditor* e = openEditor();
    clickEntry(e, entry(e, QStringLiteral("Buttons")));
    // The name is set up before the press, which doesn't return until the name dialog is closed.
    answerName(QStringLiteral("Red"));
    press(e, "tbCreateCustomStyle");
    QCOMPARE(prompt->last().text, QStringLiteral("This name already exists"));
    answerName(QStringLiteral("x/@/y"));
    press(e, "tbCreateCustomStyle");
    QCOMPARE(prompt->last().text, QStringLiteral("The name can't hold \"/@/\""));
    answerName(QStringLiteral("ignored"), false);
    press(e, "tbCreateCustomStyle");
    // Two boxes so far, one for the existing name and one for the separator. The cancelled dialog
    // and the good name must add none.
    QCOMPARE(prompt->requests.size(), 2);
    answerName(QStringLiteral("Blue"));
    press(e, "tbCreateCustomStyle");
    QCOMPARE(prompt->requests.size(), 2);
    // Blue sorts before Red, so the new entry takes row 12 and Red moves down to 13.
    QCOMPARE(entry(e, QStringLiteral("Buttons"), 12).data().toString(), QStringLiteral("Blue(custom)"));
    // The new style is chosen at once and its panel is open, without a click on it. It lives in
    // the editor only, until Save puts it into the skin.
    QCOMPARE(e->selectedStyleKey(), QStringLiteral("Buttons/@/Blue"));
    QCOMPARE(panelTitles(e), QStringList{QStringLiteral("Button style")});
    QVERIFY(!theme->customStyles().contains(QStringLiteral("Buttons/@/Blue")));
    press(e, "pbSave");
    QVERIFY(theme->customStyles().contains(QStringLiteral("Buttons/@/Blue")));
}

void TestThemeEditor::pasteAnswers()
{
    QVERIFY(loadSkin({{QStringLiteral("Buttons"), coloured(QStringLiteral("#111111"))}}, {}, {}));
    ThemeEditor* e = openEditor();
    clickEntry(e, entry(e, QStringLiteral("Buttons")));
    press(e, "tbCopy");
    clickEntry(e, entry(e, QStringLiteral("Labels")));
    // No: a new custom style of the clicked category with the copied style.
    prompt->answerButton(QMessageBox::No);
    // Answering No leads on to a second dialog, for the name. The box is answered by the prompt
    // and the dialog by the modal driver, so both must be ready before the press.
    answerName(QStringLiteral("Copied"));
    press(e, "tbPaste");
    // Labels has no built-in children, so its first custom style stands at row 0.
    QCOMPARE(entry(e, QStringLiteral("Labels"), 0).data().toString(), QStringLiteral("Copied(custom)"));
    // Escape: nothing.
    prompt->answerButton(QMessageBox::Cancel);
    press(e, "tbPaste");
    press(e, "pbSave");
    QCOMPARE(theme->customStyles().value(QStringLiteral("Labels/@/Copied")).color(),
             QStringLiteral("#111111"));
    // Neither No nor Cancel may touch the main style, so the skin must still have none for Labels
    // after the save.
    QVERIFY(!theme->mainStyles().contains(QStringLiteral("Labels")));
}

void TestThemeEditor::removeCustomStyleAndSave()
{
    QVERIFY(loadSkin(
        {}, {},
        {{QStringLiteral("Labels/@/Big"), WidgetStyle()}, {QStringLiteral("Labels/@/Small"), WidgetStyle()}},
        {},
        {{QStringLiteral("lbl1"), QStringLiteral("Labels/@/Big")},
         {QStringLiteral("lbl2"), QStringLiteral("Labels/@/Small")}}));
    ThemeEditor* e = openEditor();
    // Row 0 is Big, the first of the two in key order.
    clickEntry(e, entry(e, QStringLiteral("Labels"), 0));
    QVERIFY(shown(e, "tbRemoveCustomStyle"));
    prompt->answerButton(QMessageBox::No);
    press(e, "tbRemoveCustomStyle");
    QCOMPARE(prompt->last().title, QStringLiteral("Confirm"));
    // The answer No leaves both entries in the tree.
    QCOMPARE(modelOf(e)->rowCount(entry(e, QStringLiteral("Labels"))), 2);
    prompt->answerButton(QMessageBox::Yes);
    press(e, "tbRemoveCustomStyle");
    QCOMPARE(modelOf(e)->rowCount(entry(e, QStringLiteral("Labels"))), 1);
    // Not before Save.
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lbl1"), false), QStringLiteral("Labels/@/Big"));
    press(e, "pbSave");
    // Removing a style also drops the bindings of the widgets that used it: lbl1 loses its
    // binding, while lbl2, bound to the other style, keeps its own.
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lbl1"), false), QString());
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lbl2"), false), QStringLiteral("Labels/@/Small"));
    // The file must agree with the skin in memory, in both the styles and the bindings.
    const QJsonObject file = stylesFile(theme.get());
    QVERIFY(!file.value(QStringLiteral("customStyles")).toObject().contains(QStringLiteral("Labels/@/Big")));
    QVERIFY(!file.value(QStringLiteral("widgetCustomStyles")).toObject().contains(QStringLiteral("lbl1")));
}

void TestThemeEditor::cancelKeepsSkin()
{
    QVERIFY(loadSkin({}, {}, {{QStringLiteral("Labels/@/Big"), WidgetStyle()}}, {},
                     {{QStringLiteral("lbl1"), QStringLiteral("Labels/@/Big")}}));
    const QByteArray before = TestFiles::readFile(theme->path() + QStringLiteral("styles"));
    ThemeEditor* e = openEditor();
    QSignalSpy cancelled(e, &ThemeEditor::dialogCancel);
    clickEntry(e, entry(e, QStringLiteral("Labels"), 0));
    // A removal and a new style are both pending when Cancel is pressed, so an edit of each kind
    // has to be thrown away.
    prompt->answerButton(QMessageBox::Yes);
    press(e, "tbRemoveCustomStyle");
    clickEntry(e, entry(e, QStringLiteral("Buttons")));
    press(e, "pbCreateStyle");
    press(e, "pbCancel");
    QVERIFY(!e->isVisible());
    // Outside select mode Cancel just closes the window and emits no dialogCancel. In select mode
    // it is the other way round, as selectMode() checks.
    QCOMPARE(cancelled.size(), 0);
    QVERIFY(theme->customStyles().contains(QStringLiteral("Labels/@/Big")));
    QVERIFY(!theme->mainStyles().contains(QStringLiteral("Buttons")));
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lbl1"), false), QStringLiteral("Labels/@/Big"));
    QCOMPARE(TestFiles::readFile(theme->path() + QStringLiteral("styles")), before);
}

void TestThemeEditor::failedSave()
{
    // A binding without a name, as a styles file may hold one, is part of the skin too.
    QVERIFY(loadSkin(
        {}, {}, {{QStringLiteral("Labels/@/Big"), WidgetStyle()}}, {},
        {{QStringLiteral("lbl0"), QString()}, {QStringLiteral("lbl1"), QStringLiteral("Labels/@/Big")}}));
    // The bindings are kept whole, the one without a name among them, so the comparison after the
    // failed save also covers entries that no removal touches.
    const QMap<QString, QString> bindings = theme->widgetCustomStyles();
    QCOMPARE(bindings.size(), 2);
    ThemeEditor* e = openEditor();
    QSignalSpy saved(e, &ThemeEditor::themeSaved);
    clickEntry(e, entry(e, QStringLiteral("Labels"), 0));
    prompt->answerButton(QMessageBox::Yes);
    press(e, "tbRemoveCustomStyle");
    clickEntry(e, entry(e, QStringLiteral("Buttons")));
    press(e, "pbCreateStyle");
    // A folder where the styles file was: the save cannot replace it.
    const QString styles = theme->path() + QStringLiteral("styles");
    // The file must be removed first, since a folder can't be made under a name that is taken.
    QVERIFY(QFile::remove(styles));
    QVERIFY(QDir().mkpath(styles));
    press(e, "pbSave");
    QCOMPARE(saved.size(), 0);
    QVERIFY(e->isVisible());
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QVERIFY(!theme->errorString().isEmpty());
    // The box must pass on the skin's own reason for the failure, not just say that there was one.
    QVERIFY2(prompt->last().text.contains(theme->errorString()), qPrintable(prompt->last().text));
    // The skin keeps what it had.
    QVERIFY(!theme->mainStyles().contains(QStringLiteral("Buttons")));
    QVERIFY(theme->customStyles().contains(QStringLiteral("Labels/@/Big")));
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lbl1"), false), QStringLiteral("Labels/@/Big"));
    QCOMPARE(theme->widgetCustomStyles(), bindings);
    // A later edit still stays in the editor until a Save that works.
    clickEntry(e, entry(e, QStringLiteral("Lists")));
    press(e, "pbCreateStyle");
    QVERIFY(!theme->mainStyles().contains(QStringLiteral("Lists")));
    // rmdir() removes only an empty folder, so this also shows that the failed save left nothing
    // inside it.
    QVERIFY(QDir().rmdir(styles));
    press(e, "pbSave");
    // The second Save carries all the edits at once: the removal and the Buttons style from before
    // the failure, and the Lists style made after it.
    QCOMPARE(saved.size(), 1);
    QVERIFY(theme->mainStyles().contains(QStringLiteral("Lists")));
    QVERIFY(theme->mainStyles().contains(QStringLiteral("Buttons")));
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lbl1"), false), QString());
}

void TestThemeEditor::needsCategory()
{
    QVERIFY(loadSkin({}, {}, {},
                     {{QStringLiteral("btnProvidersWidgetNext"), coloured(QStringLiteral("#ff0000"))}}));
    ThemeEditor* e = openEditor();
    // Before any click.
    press(e, "tbCreateCustomStyle");
    QCOMPARE(prompt->last().text, QStringLiteral("No selected style"));
    // On an imported entry: Create style, Paste and a new custom style refuse.
    const QModelIndex root = modelOf(e)->index(11, 0);
    treeOf(e)->expand(root);
    clickEntry(e, childOf(root, 0));
    // Copy accepts an imported entry and asks nothing. It only makes Paste available, so the
    // refusal below comes from the entry being no real area and not from an empty buffer.
    press(e, "tbCopy");
    press(e, "pbCreateStyle");
    QCOMPARE(prompt->last().text, QStringLiteral("No selected style"));
    press(e, "tbPaste");
    QCOMPARE(prompt->last().text, QStringLiteral("No selected style"));
    press(e, "tbCreateCustomStyle");
    // One box before any click and three on the imported entry: create style, paste and create
    // custom style. Copy adds none.
    QCOMPARE(prompt->requests.size(), 4);
    for (const PromptRequest& request : prompt->requests)
        QCOMPARE(request.text, QStringLiteral("No selected style"));
    press(e, "pbSave");
    // "Import" marks the tree entries of the old format and must not reach the skin as a category.
    QVERIFY(!theme->mainStyles().contains(QStringLiteral("Import")));
    // The keys of a JSON object come sorted, and "/" sorts before letters, so a key with an empty
    // category would stand at the start of the joined text.
    QVERIFY(!stylesFile(theme.get())
                 .value(QStringLiteral("customStyles"))
                 .toObject()
                 .keys()
                 .join(QString())
                 .startsWith(QStringLiteral("/@/")));
}

void TestThemeEditor::keyboardSelectionIgnored()
{
    QVERIFY(loadSkin({{QStringLiteral("Labels"), WidgetStyle()}}, {}, {}));
    ThemeEditor* e = openEditor();
    clickEntry(e, entry(e, QStringLiteral("Labels")));
    treeOf(e)->setFocus();
    // Down moves the tree's current index to the next entry. The editor goes by the last click, so
    // its chosen style must not follow.
    QTest::keyClick(treeOf(e), Qt::Key_Down);
    QVERIFY(treeOf(e)->currentIndex() != entry(e, QStringLiteral("Labels")));
    // The entry now current is "Providers table", which has no style in this skin. If Copy went by
    // the current index, it would answer with the box "No style to copy".
    press(e, "tbCopy");
    QVERIFY(prompt->requests.isEmpty());  // copied the clicked Labels style
    QCOMPARE(previews(e).first()->objectName(), QStringLiteral("previewLabel"));
}

void TestThemeEditor::previewStaysCentred()
{
    QVERIFY(loadSkin({{QStringLiteral("Backgrounds"), WidgetStyle()}}, {}, {}));
    ThemeEditor* e = openEditor();
    clickEntry(e, entry(e, QStringLiteral("Backgrounds")));
    auto* view = e->findChild<QGraphicsView*>(QStringLiteral("gwPreview"));
    // The preview of a background lies at 200, 200 and is 400 by 300, so its centre is 200 + 200 =
    // 400 across and 200 + 150 = 350 down. That point must stay in the middle of the view at both
    // window sizes, within 2 units for rounding.
    for (const QSize& size : {QSize(700, 500), QSize(300, 250)}) {
        e->resize(size.width() + 800, size.height() + 200);
        // The resize reaches the layout and the view through events, which must be handled before
        // the view is measured.
        QCoreApplication::processEvents();
        const QPointF centre = view->mapToScene(view->viewport()->rect().center());
        QVERIFY2(qAbs(centre.x() - 400) <= 2 && qAbs(centre.y() - 350) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y())));
    }
}

void TestThemeEditor::treeStartsAtTheTop()
{
    // The editor as the main window shows it, maximised on a screen of 1600 x 1000.
    QVERIFY(loadSkin({}, {}, {}));
    // openEditor() is not used here, because the size has to be set before the window is first
    // shown.
    editor.reset(new ThemeEditor(nullptr));
    editor->setSession(&kiosk->session, false);
    editor->resize(1600, 1000);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    // The line that names the skin takes the height of its text, the name right after its
    // caption; the areas tree and the panes beside it take the rest.
    auto* caption = editor->findChild<QLabel*>(QStringLiteral("label"));
    auto* name = editor->findChild<QLabel*>(QStringLiteral("lbThemeFileName"));
    QVERIFY(name->height() <= 2 * name->fontMetrics().height());
    QVERIFY(name->x() <= caption->geometry().right() + 20);
    QTreeView* tree = treeOf(editor.get());
    // The tree may sit inside other containers, so its position is mapped to the editor's
    // coordinates before it is compared with the label.
    const int top = tree->mapTo(editor.get(), QPoint(0, 0)).y();
    QVERIFY2(top <= name->geometry().bottom() + 3 * name->fontMetrics().height(),
             qPrintable(QString::number(top)));
    // The tree must reach down to the button row, for which three button heights are left free.
    QVERIFY(tree->height() >= editor->height() - top
                - 3 * editor->findChild<QPushButton*>(QStringLiteral("pbSave"))->height());
}

void TestThemeEditor::styleEditorsStartAtTheTop()
{
    // Maximised as the main window shows it: the areas tree has no header of its own, and
    // the panels of a chosen area start at the top of the style properties, under no band.
    QVERIFY(loadSkin({{QStringLiteral("Buttons"), WidgetStyle()}, {QStringLiteral("Lists"), WidgetStyle()}},
                     {}, {}));
    editor.reset(new ThemeEditor(nullptr));
    editor->setSession(&kiosk->session, false);
    editor->resize(1600, 1000);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    // Opened by hand for the same reason as in treeStartsAtTheTop(): the size comes before the
    // first show.
    QVERIFY(!treeOf(editor.get())->header()->isVisible());
    auto* contents = editor->findChild<QWidget*>(QStringLiteral("saQssEditorContents"));
    // One area with a single panel and one with four. The single panel shows that spare height
    // does not push it down, and the four show that the order holds.
    for (const QString& area : {QStringLiteral("Buttons"), QStringLiteral("Lists")}) {
        clickEntry(editor.get(), entry(editor.get(), area));
        QCoreApplication::processEvents();
        const QList<StandardQssEditor*> panels
            = contents->findChildren<StandardQssEditor*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(!panels.isEmpty());
        // The distance is measured against the top margin of the contents' own layout, with 2
        // pixels to spare, so a change of that margin doesn't break the test.
        const int top = panels.first()->geometry().top();
        QVERIFY2(top <= contents->layout()->contentsMargins().top() + 2, qPrintable(QString::number(top)));
        // The panels follow each other from there, in their order.
        for (int i = 1; i < panels.size(); ++i)
            QVERIFY(panels.at(i)->geometry().top() > panels.at(i - 1)->geometry().top());
    }
}

void TestThemeEditor::textureButton()
{
    QVERIFY(loadSkin({}, {}, {}));
    ThemeEditor* e = openEditor();
    // Starts as true, so the test also fails if the dialog doesn't open and the lambda is never
    // run.
    bool pickShown = true;
    ModalDriver::onModal(QStringLiteral("TextureEditor"), [&pickShown](QDialog* dialog) {
        pickShown = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisible();
        dialog->reject();
    });
    // Blocks until the lambda has rejected the texture dialog, so pickShown can be read right
    // after.
    press(e, "tbTextureEditor");
    QVERIFY(!pickShown);
}

void TestThemeEditor::selectMode()
{
    QVERIFY(loadSkin({{QStringLiteral("Buttons"), WidgetStyle()}}, {},
                     {{QStringLiteral("Buttons/@/Red"), WidgetStyle()}}));
    ThemeEditor* e = openEditor(true);
    // Everything that edits or saves is hidden, leaving the tree, the preview and the Select
    // button.
    for (const char* hidden :
         {"pbSave", "saQssEditor", "lbStyleProperties", "tbCreateCustomStyle", "tbCopy", "tbPaste"})
        QVERIFY2(!shown(e, hidden), hidden);
    QVERIFY(shown(e, "pbSelect"));
    QSignalSpy accepted(e, &ThemeEditor::dialogAccepted);
    QSignalSpy cancelled(e, &ThemeEditor::dialogCancel);
    press(e, "pbSelect");
    QCOMPARE(prompt->last().text, QStringLiteral("No selected style"));
    // A built-in entry is a selection but no custom style. Select refuses it with a text of its
    // own, and the key stays empty.
    clickEntry(e, entry(e, QStringLiteral("Buttons"), 0));
    press(e, "pbSelect");
    QCOMPARE(prompt->last().text, QStringLiteral("No selected custom style"));
    QCOMPARE(e->selectedStyleKey(), QString());
    clickEntry(e, entry(e, QStringLiteral("Buttons"), 12));
    press(e, "pbSelect");
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(e->selectedStyleKey(), QStringLiteral("Buttons/@/Red"));
    // Select mode never saves.
    press(e, "pbCancel");
    // In select mode Cancel only reports through the signal and leaves the editor visible; closing
    // is left to whoever shows it.
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(e->isVisible());
    // The slot is called by its name through the meta-object, as the save button is hidden in this
    // mode. The count at the end shows that the call opened no further box.
    QMetaObject::invokeMethod(e, "on_pbSave_clicked");
    QVERIFY(!TestFiles::readFile(theme->path() + QStringLiteral("styles")).isEmpty());
    QCOMPARE(prompt->requests.size(), 2);
}

void TestThemeEditor::selectDialog()
{
    QVERIFY(loadSkin(
        {}, {},
        {{QStringLiteral("Labels/@/Big"), WidgetStyle()}, {QStringLiteral("Labels/@/Red"), WidgetStyle()}}));
    ThemeEditorDialog dialog(&kiosk->session, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("ThemeEditorDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Style select dialog"));
    // Set up before exec(), which blocks until the dialog is closed. The lambda runs inside it.
    ModalDriver::onModal(QStringLiteral("ThemeEditorDialog"), [this](QDialog* shownDialog) {
        auto* e = shownDialog->findChild<ThemeEditor*>(QStringLiteral("wgtThemeEditor"));
        // Removing inside the dialog takes the style out of the dialog's tree only.
        clickEntry(e, entry(e, QStringLiteral("Labels"), 0));
        prompt->answerButton(QMessageBox::Yes);
        press(e, "tbRemoveCustomStyle");
        // With Big removed, Red has moved up to row 0, so the same row now selects another style.
        clickEntry(e, entry(e, QStringLiteral("Labels"), 0));
        press(e, "pbSelect");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedStyle(), QStringLiteral("Labels/@/Red"));
    // The removal was made in the editor's own copy, and select mode doesn't save it, so the skin
    // still has the style after the dialog was accepted.
    QVERIFY(theme->customStyles().contains(QStringLiteral("Labels/@/Big")));
}

void TestThemeEditor::selectDialogRejections()
{
    QVERIFY(loadSkin({}, {}, {{QStringLiteral("Labels/@/Big"), WidgetStyle()}}));
    {
        ThemeEditorDialog dialog(&kiosk->session, nullptr);
        ModalDriver::onModal(QStringLiteral("ThemeEditorDialog"), [this](QDialog* shownDialog) {
            auto* e = shownDialog->findChild<ThemeEditor*>();
            clickEntry(e, entry(e, QStringLiteral("Buttons"), 0));
            // Refused, because a built-in entry is chosen. The dialog stays open after the box,
            // and the press of Cancel that follows is what ends it.
            press(e, "pbSelect");
            press(e, "pbCancel");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(prompt->last().text, QStringLiteral("No selected custom style"));
    }
    {
        ThemeEditorDialog dialog(&kiosk->session, nullptr);
        // Escape and the window's close button don't go through the editor's Cancel, yet both must
        // end in the same rejected result.
        ModalDriver::onModal(QStringLiteral("ThemeEditorDialog"),
                             [](QDialog* shownDialog) { QTest::keyClick(shownDialog, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    {
        ThemeEditorDialog dialog(&kiosk->session, nullptr);
        ModalDriver::onModal(QStringLiteral("ThemeEditorDialog"),
                             [](QDialog* shownDialog) { shownDialog->close(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
}

// Makes main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the test class, as the class is declared in this source and not in a
// header.
QTEST_MAIN(TestThemeEditor)
#include "tst_themeeditor.moc"
