// The skin and resource dialogs on their real callers: the property panel's dialog cells
// and the style editor's image buttons open the designer's dialogs, which are driven as the
// active modal dialog, over a real skin, project and mirror of server files.

#include "designervaluedialogs.h"
#include "modaldriver.h"
#include "propertypanel.h"
#include "serverfilescontainer.h"
#include "serverfilesdialog.h"
#include "skintestsupport.h"
#include "standardqsseditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

// Follows a picked value from the dialog to where it is stored. A test puts files into a skin,
// project or mirror, opens the property panel or style editor on a widget, registers a handler for
// the dialog expected next, and clicks the cell or button that opens it. The handler picks a row
// and presses a button, and the test then checks the widget or style record, the text or image
// shown, and in places the saved file or the project's references. The handler must be in place
// before the click, which comes back only after the dialog has closed.
PELMARK_USE_NAMESPACE
using namespace PanelSupport;
using namespace SkinTestSupport;

namespace {

// Serves two purposes: the key of the panel cell for the green state, and the path of the built-in
// image shown when that state has none of its own.
const QString kGreen = QStringLiteral(":/swf/resources/img/signal_green.png");

// Clicks the cell's tool button. Register the dialog's handler first, because control does not
// return here until the dialog is closed.
void openCell(PropertyEditor* panel, const QString& key)
{
    auto* cell = cellOf<ExternalDialogItem>(panel, key);
    QVERIFY2(cell && cell->isDialogEnabled(), qPrintable(key));
    cell->findChild<QToolButton*>(QStringLiteral("toolButton"))->click();
}

// Selects the grid cell (when row >= 0) and presses the button of the dialog.
void onGrid(const QString& dialogName, int row, const char* button, QString* title = nullptr,
            QStringList* listed = nullptr)
{
    // The handler keeps the title and listed pointers and writes through them while the dialog is
    // open, so they must point to variables that outlive the click, such as locals of the test.
    ModalDriver::onModal(dialogName, [row, button, title, listed](QDialog* dialog) {
        if (title)
            *title = dialog->windowTitle();
        // Looked up by the base class, so one helper serves dialogs whatever kind of item view
        // they use.
        auto* view = dialog->findChild<QAbstractItemView*>();
        if (listed)
            *listed = gridTexts(view->model());
        // A negative row leaves the dialog's selection as it opened. The "WithoutPick" tests pass
        // -1 to press Select with nothing chosen.
        if (row >= 0)
            view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    });
}

}  // namespace

// The dialogs, the prompt and the server file sources are set globally, so init() and cleanup()
// install and remove them around each test slot and each data row. Skins, projects and widgets are
// locals of the tests.
class TestSkinAttach : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customStyle();
    void statusImage_data();
    void statusImage();
    void statusImageWithoutPick();
    void mediaFiles_data();
    void mediaFiles();
    void otherFile();
    void soundFile();
    void styleEditorImages();
    void styleEditorImageWithoutPick();

private:
    QTemporaryDir m_data;
    DesignerValueDialogs designer;
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<ScriptedPrompt::Installer> installer;
};

void TestSkinAttach::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Points the settings at a temporary folder before any test opens a dialog, so that the run
    // neither reads nor changes the user's own.
    privateSettings(QStringLiteral("PelmarkSkinAttachTest"), m_data.path());
}

void TestSkinAttach::init()
{
    // The panel and the style editor reach their dialogs through the default ValueDialogs, so it
    // has to be the designer's before a test clicks a cell.
    DesignerValueDialogs::installAsDefault();
    prompt = new ScriptedPrompt;
    installer.reset(new ScriptedPrompt::Installer(prompt));
}

void TestSkinAttach::cleanup()
{
    // Catches a queued answer that no prompt asked for.
    QCOMPARE(prompt->pendingAnswers(), 0);
    // The installer was given this prompt, so it goes before the prompt is deleted.
    installer.reset();
    delete prompt;
    ValueDialogs::setDefault(nullptr);
    // soundFile() sets sources that capture one of its locals by reference. That local is gone
    // once the test returns, so both sources are cleared here before the next test can call them.
    PropertyEditor::setServerFilesSource({});
    ServerFilesDialog::setServerFilesSource({});
}

// Picks a custom style in the skin's tree and follows it into three places: the theme's entry for
// the widget, the text of the cell and the skin's "styles" file.
void TestSkinAttach::customStyle()
{
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({}, {}, {{QStringLiteral("Labels/@/Big"), WidgetStyle()}});
    QWidget* label = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lblTitle"));
    PropertyEditor* panel = fixture.open({label});
    ModalDriver::onModal(QStringLiteral("ThemeEditorDialog"), [](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("tvThemeTree"));
        QModelIndex big;
        // Finds the "Labels" branch by its text, as its position among the roots is not fixed
        // here, and takes its first child, the only style loaded under it.
        for (int r = 0; r < tree->model()->rowCount(); ++r) {
            const QModelIndex root = tree->model()->index(r, 0);
            if (root.data().toString() == QLatin1String("Labels"))
                big = tree->model()->index(0, 0, root);
        }
        // scrollTo() also expands the parents of the index. Without it the child could sit in a
        // collapsed branch, where visualRect() is empty and the click would miss.
        tree->scrollTo(big);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(big).center());
        dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->click();
    });
    openCell(panel, QStringLiteral("wgt-style"));
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("lblTitle"), false), QStringLiteral("Labels/@/Big"));
    // The theme keeps the full name "Labels/@/Big", while the cell shows just its last part.
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("wgt-style"))->text(), QStringLiteral("Big"));
    QVERIFY(TestFiles::readFile(theme->path() + QStringLiteral("styles")).contains("Labels/@/Big"));
    QVERIFY(prompt->requests.isEmpty());
}

// One row for each signal state. The number passed along is the position in this list, so its
// order must match the getters in statusImage(): signal_green is 1 here and greenSignalImage is at
// index 1 there.
void TestSkinAttach::statusImage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("getter");  // index into the getters of statusImage()
    const QStringList keys{QStringLiteral("signal_none_red"),  QStringLiteral("signal_green"),
                           QStringLiteral("signal_med_green"), QStringLiteral("signal_bad_green"),
                           QStringLiteral("signal_yellow"),    QStringLiteral("signal_med_yellow"),
                           QStringLiteral("signal_bad_yellow")};
    for (int i = 0; i < keys.size(); ++i)
        QTest::newRow(qPrintable(keys.at(i)))
            << QStringLiteral(":/swf/resources/img/%1.png").arg(keys.at(i)) << i;
}

void TestSkinAttach::statusImage()
{
    QFETCH(QString, key);
    QFETCH(int, getter);
    using Getter = QString (ConnectionStatusWidget::*)() const;
    const QList<Getter> getters{
        &ConnectionStatusWidget::noConnectionImage,   &ConnectionStatusWidget::greenSignalImage,
        &ConnectionStatusWidget::greenMedSignalImage, &ConnectionStatusWidget::greenBadSignalImage,
        &ConnectionStatusWidget::yellowSignalImage,   &ConnectionStatusWidget::yellowMedSignalImage,
        &ConnectionStatusWidget::yellowBadSignalImage};
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({});
    // The only image written into the skin's folder, so row 0 of the dialog is this file.
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("own.png")));
    // add() returns a plain QWidget, and the cast is right only while the class name in the string
    // matches it.
    auto* status = static_cast<ConnectionStatusWidget*>(
        fixture.add(QStringLiteral("ConnectionStatusWidget"), QStringLiteral("status")));
    PropertyEditor* panel = fixture.open({status});
    onGrid(QStringLiteral("ThemeImagesDialog"), 0, "pbSelect");
    openCell(panel, key);
    // Checks the other states as well as the chosen one. For signal_yellow, index 4 must hold
    // own.png and the remaining six must not, so a cell wired to the wrong state fails.
    for (int i = 0; i < getters.size(); ++i)
        QCOMPARE((status->*getters.at(i))() == QLatin1String("own.png"), i == getter);
}

void TestSkinAttach::statusImageWithoutPick()
{
    // Select with no cell selected empties the state's image: the widget and the cell show the
    // built-in signal image. Cancel changes nothing.
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({});
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("own.png")));
    auto* status = static_cast<ConnectionStatusWidget*>(
        fixture.add(QStringLiteral("ConnectionStatusWidget"), QStringLiteral("status")));
    status->setGreenSignalImage(QStringLiteral("own.png"));
    // Yellow gets the same image as green, so the test can tell clearing one state from clearing
    // several.
    status->setYellowSignalImage(QStringLiteral("own.png"));
    PropertyEditor* panel = fixture.open({status});
    auto* cell = cellOf<ExternalDialogItem>(panel, kGreen);
    QVERIFY(cell);
    const auto shown = [cell] {
        auto* label = cell->findChild<QLabel*>(QStringLiteral("lbImage"));
        // A missing label gives a null image, which equals neither of the expected ones, so the
        // check fails instead of crashing. Both sides are converted to ARGB32 because QImage also
        // compares the format.
        return label ? label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32)
                     : QImage();
    };
    const auto scaled = [](const QString& path) {
        // Height and transformation have to match how the cell scales its preview, since the
        // images are compared pixel by pixel.
        return QPixmap(path)
            .scaledToHeight(64, Qt::FastTransformation)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QImage own = scaled(theme->imagesPath() + QStringLiteral("own.png"));
    const QImage builtIn = scaled(kGreen);
    // The later comparisons prove something only if both images loaded and differ from each other.
    QVERIFY(!own.isNull() && !builtIn.isNull() && own != builtIn);
    const auto shows = [&shown](const QImage& image) { return shown() == image; };
    QVERIFY(shows(own));

    // Cancel is tried first, while own.png is still set; after the Select below there would be
    // nothing left to keep.
    onGrid(QStringLiteral("ThemeImagesDialog"), -1, "pbCancel");
    openCell(panel, kGreen);
    QCOMPARE(status->greenSignalImage(), QStringLiteral("own.png"));
    QVERIFY(shows(own));

    onGrid(QStringLiteral("ThemeImagesDialog"), -1, "pbSelect");
    openCell(panel, kGreen);
    // The stored name becomes empty and not the built-in path. Only the cell's preview falls back
    // to the built-in image.
    QCOMPARE(status->greenSignalImage(), QString());
    QCOMPARE(status->yellowSignalImage(), QStringLiteral("own.png"));
    QVERIFY(shows(builtIn));
}

void TestSkinAttach::mediaFiles_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("file");
    QTest::newRow("gif") << "GifImage"
                         << "giffile"
                         << "GifImagesDialog"
                         << "clock.gif";
    QTest::newRow("swf") << "SwfWidget"
                         << "swffile"
                         << "SwfFilesDialog"
                         << "intro.swf";
}

void TestSkinAttach::mediaFiles()
{
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(QString, dialogName);
    QFETCH(QString, file);
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    // Each dialog lists its own project folder, so the file has to be written to the one that fits
    // the key, or row 0 would not exist.
    const QString folder
        = key == QLatin1String("giffile") ? fixture.kiosk.project.gifDir() : fixture.kiosk.project.swfDir();
    QVERIFY(writeBytes(folder + file, "media"));
    QWidget* widget = fixture.add(className, QStringLiteral("media"));
    PropertyEditor* panel = fixture.open({widget});
    onGrid(dialogName, 0, "pbSelect");
    openCell(panel, key);
    // The key decides the cast as well, because GifImage and SwfWidget are different classes and a
    // static_cast to the wrong one would be undefined.
    const QString stored = key == QLatin1String("giffile") ? static_cast<GifImage*>(widget)->fileName()
                                                           : static_cast<SwfWidget*>(widget)->fileName();
    QCOMPARE(stored, file);
    QCOMPARE(cellOf<ExternalDialogItem>(panel, key)->text(), file);
    // Cancel changes nothing.
    onGrid(dialogName, -1, "pbCancel");
    openCell(panel, key);
    QCOMPARE(cellOf<ExternalDialogItem>(panel, key)->text(), file);
}

// Two files share the folder, but the dialog opened from this cell must list just the text file.
// The handler records title and rows before it presses Select.
void TestSkinAttach::otherFile()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    const QString folder = fixture.kiosk.project.otherFilesDir();
    QVERIFY(writeBytes(folder + QStringLiteral("rules.txt"), "text"));
    QVERIFY(writeBytes(folder + QStringLiteral("offer.pdf"), "pdf"));
    auto* tab = static_cast<InformationTabButton*>(
        fixture.add(QStringLiteral("InformationTabButton"), QStringLiteral("tab")));
    PropertyEditor* panel = fixture.open({tab});
    QString title;
    QStringList listed;
    onGrid(QStringLiteral("OtherFilesDialog"), 0, "pbSelect", &title, &listed);
    openCell(panel, QStringLiteral("textFileName"));
    QCOMPARE(title, QStringLiteral("Text files"));
    QCOMPARE(listed, QStringList{QStringLiteral("rules.txt")});
    QCOMPARE(tab->textFileName(), QStringLiteral("rules.txt"));
}

void TestSkinAttach::soundFile()
{
    PanelFixture fixture;
    ServerFilesContainer files(1001, fixture.kiosk.dir.path() + QStringLiteral("/files"), nullptr);
    QVERIFY(writeBytes(files.soundDir() + QStringLiteral("bell"), "mp3"));
    QVERIFY(writeBytes(files.soundDir() + QStringLiteral("horn"), "mp3"));
    files.addItem(ServerFileItem::kSoundType, 4, QStringLiteral("bell"), QStringLiteral("Bell"));
    files.addItem(ServerFileItem::kSoundType, -1, QStringLiteral("horn"), QStringLiteral("Horn"));
    // Both sources are needed: the panel uses its own to show "Horn" for the uid "horn", and the
    // dialog uses the other to fill its list.
    PropertyEditor::setServerFilesSource([&files] { return &files; });
    ServerFilesDialog::setServerFilesSource([&files] { return &files; });
    FormProject& project = fixture.kiosk.project;
    auto* player = static_cast<SoundFilePlayer*>(
        fixture.add(QStringLiteral("SoundFilePlayer"), QStringLiteral("snd")));
    // Sets up a sound already in use: the player's uid and one matching reference in the project,
    // which the change has to release.
    player->setUid(QStringLiteral("bell"));
    project.addServerFileReference(QStringLiteral("bell"));
    PropertyEditor* panel = fixture.open({player});
    bool selectShown = false;
    ModalDriver::onModal(QStringLiteral("ServerFilesDialog"), [&selectShown](QDialog* dialog) {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        auto* select = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"));
        // Read while the dialog is open, since after the click it is closed and the button no
        // longer visible. The check itself waits until openCell() has returned.
        selectShown = select->isVisible();
        select->click();
    });
    openCell(panel, QStringLiteral("soundfile"));
    QVERIFY(selectShown);
    QCOMPARE(player->uid(), QStringLiteral("horn"));
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("soundfile"))->text(), QStringLiteral("Horn"));
    // One use moved from the old sound to the new one.
    QCOMPARE(project.serverFileReferences(), QStringList{QStringLiteral("horn")});
}

// Sets the background image in two ways on one record: from the skin's images, then from a texture
// part. The second pick must replace the first.
void TestSkinAttach::styleEditorImages()
{
    KioskFixture kiosk;
    TerminalTheme* theme = kiosk.loadSkin({});
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("back.png")));
    QVERIFY(writeQuadrants(theme->texturePath() + QStringLiteral("wood.png"), QSize(40, 40)));
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("texture_wood_png_top.png")));
    TextureFile wood;
    wood.setFileName(QStringLiteral("wood.png"));
    // The part covers the upper half of the 40 x 40 texture, from 0,0 with size 40 x 20, and names
    // the image file written above, which is what a pick must return.
    wood.addPart(QStringLiteral("top"), QStringLiteral("texture_wood_png_top.png"), 0, 0, 40, 20);
    theme->textureInfo().updateFile(wood);
    QWidget window;
    auto* preview = new PushButton(&kiosk.session, QStringLiteral("preview"), &window);
    // The panel works on this record and on the preview by pointer, so both are declared before it
    // and outlive it.
    WidgetStyle record;
    StandardQssEditor panel(&kiosk.session, preview, &record, QStringLiteral("Button style"), -1);
    auto* image = panel.findChild<QToolButton*>(QStringLiteral("tbEditBgImage"));
    auto* texture = panel.findChild<QAbstractButton*>(QStringLiteral("tbBrowseTextureImage"));
    // click() does nothing on a disabled button. Without these checks the test would fail later,
    // at the image names, for a less obvious reason.
    QVERIFY(image->isEnabled());
    QVERIFY(texture->isEnabled());

    // The skin's image folder holds back.png and the texture part's image; row 0 is back.png.
    onGrid(QStringLiteral("ThemeImagesDialog"), 0, "pbSelect");
    image->click();
    QCOMPARE(record.bgImage(), QStringLiteral("back.png"));

    // The texture editor in pick mode: the chosen part's image.
    ModalDriver::onModal(QStringLiteral("TextureEditor"), [](QDialog* dialog) {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->click();
    });
    texture->click();
    QCOMPARE(record.bgImage(), QStringLiteral("texture_wood_png_top.png"));
    QVERIFY(prompt->requests.isEmpty());
}

void TestSkinAttach::styleEditorImageWithoutPick()
{
    // Select with no cell selected clears the style's image and turns "Fit to border" on;
    // Cancel changes nothing.
    KioskFixture kiosk;
    TerminalTheme* theme = kiosk.loadSkin({});
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("back.png")));
    QWidget window;
    auto* preview = new PushButton(&kiosk.session, QStringLiteral("preview"), &window);
    WidgetStyle record;
    record.setBgImage(QStringLiteral("back.png"));
    StandardQssEditor panel(&kiosk.session, preview, &record, QStringLiteral("Button style"), -1);
    // Created after the record got its image and the panel was built, so the counts below cover
    // only what the two clicks cause.
    QSignalSpy edited(&panel, &StandardQssEditor::styleEdited);
    auto* image = panel.findChild<QToolButton*>(QStringLiteral("tbEditBgImage"));
    auto* stretch = panel.findChild<QCheckBox*>(QStringLiteral("cbBackgroundStretch"));

    onGrid(QStringLiteral("ThemeImagesDialog"), -1, "pbCancel");
    image->click();
    QCOMPARE(record.bgImage(), QStringLiteral("back.png"));
    QCOMPARE(edited.count(), 0);

    onGrid(QStringLiteral("ThemeImagesDialog"), -1, "pbSelect");
    image->click();
    QCOMPARE(record.bgImage(), QString());
    QVERIFY(record.isBgStretch());
    QVERIFY(stretch->isChecked());
    // Clearing the image and switching the stretch on reach listeners as one edit, not two. The
    // record and the check box must agree by then.
    QCOMPARE(edited.count(), 1);
    QVERIFY(prompt->requests.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc include below belongs to
// the class defined in this source file.
QTEST_MAIN(TestSkinAttach)
#include "tst_skinattach.moc"
