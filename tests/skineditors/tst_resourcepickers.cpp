// File name transliteration, the skin image picker, its cell delegate and the media file
// pickers of a project, over real skin and project folders, with the file and message
// dialogs answered by a scripted prompt.

#include "gifimagesdialog.h"
#include "otherfilesdialog.h"
#include "skintestsupport.h"
#include "swffilesdialog.h"
#include "themeimageitemdelegate.h"
#include "themeimagesdialog.h"
#include "transliteratefilename.h"
#include "usercachesettings.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

// Drives the pickers through their real widgets: buttons are found by object name and clicked,
// cells are chosen in the grid's selection model, and the outcome is read from the folders, the
// grid's model and the requests the prompt recorded. A test queues its answer first and clicks
// afterwards, because the click opens the dialog that takes the answer. The skin, project and
// prompt are rebuilt around every test, while the remembered folder lives in the user settings and
// outlasts them, so it is cleared separately.
PELMARK_USE_NAMESPACE
using namespace SkinTestSupport;

namespace {

// Searches all descendants, so the layout of the dialog does not matter, but a dialog with two
// tables would make the result ambiguous. The view belongs to the dialog and dies with it.
QTableView* gridOf(QDialog* dialog)
{
    return dialog->findChild<QTableView*>();
}

// Goes through the selection model instead of a mouse event, so the dialog need not be shown.
// ClearAndSelect drops the former selection; the current index of the view is left alone.
void selectCell(QDialog* dialog, int row, int column)
{
    QTableView* view = gridOf(dialog);
    view->selectionModel()->select(view->model()->index(row, column), QItemSelectionModel::ClearAndSelect);
}

// click() runs the connected slots before it returns, so the effects can be checked on the next
// line, and any answer must already be queued. The text has to match the object name of the button
// exactly.
void click(QDialog* dialog, const char* button)
{
    dialog->findChild<QPushButton*>(QLatin1String(button))->click();
}

}  // namespace

// Qt Test calls init() and cleanup() around every data row as well as every plain test, so rows of
// one table cannot see each other's files.
class TestResourcePickers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void transliteration_data();
    void transliteration();
    void copyIntoFolder_data();
    void copyIntoFolder();

    void themeImagesGrid();
    void themeImagesAdd();
    void themeImagesRemove();
    void themeImagesSelect();
    void themeImagesWithoutSkin();
    void delegateCells();

    void mediaDialogs_data();
    void mediaDialogs();
    void mediaDialogsWithoutProject();
    void sharedRememberedFolder();

private:
    // Lives for the whole run, unlike the fixture, because the application data folder is set only
    // once.
    QTemporaryDir m_data;
    std::unique_ptr<KioskFixture> kiosk;
    // Owned here and deleted by hand in cleanup(), once the installer that was given this pointer
    // is gone.
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<ScriptedPrompt::Installer> installer;
    QString source;  // a folder outside the skin and project with files to add
};

// Runs once, before the first init(), so the settings name and data folder are in place before a
// fixture or a settings object is created.
void TestResourcePickers::initTestCase()
{
    QVERIFY(m_data.isValid());
    privateSettings(QStringLiteral("PelmarkResourcePickersTest"), m_data.path());
}

// The fixture comes first because the source folder is made inside its directory and disappears
// with it.
void TestResourcePickers::init()
{
    kiosk.reset(new KioskFixture);
    QVERIFY(kiosk->loadSkin({}));
    prompt = new ScriptedPrompt;
    installer.reset(new ScriptedPrompt::Installer(prompt));
    // The trailing slash is part of the value: tests append file names directly.
    source = kiosk->dir.path() + QStringLiteral("/outside/");
    QVERIFY(QDir().mkpath(source));
    // The settings persist from one test to the next, so a folder stored by an earlier test would
    // otherwise show up as the starting folder of this one.
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QString());
}

void TestResourcePickers::cleanup()
{
    // An answer left in the queue means that a dialog the test counted on never opened, which the
    // test body alone might not notice.
    QCOMPARE(prompt->pendingAnswers(), 0);
    // The installer goes before the prompt it was built with, so it never holds a pointer to a
    // deleted object.
    installer.reset();
    delete prompt;
    kiosk.reset();
}

// Each row pins one rule of the spelling. Letter case is kept, Latin-1 characters pass through,
// both signs become an underscore, and Cyrillic letters outside the Russian alphabet become x.
void TestResourcePickers::transliteration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ascii") << QStringLiteral("fon_1.png") << QStringLiteral("fon_1.png");
    QTest::newRow("case kept") << QStringLiteral("\u041a\u043d\u043e\u043f\u043a\u0430-1.PNG")
                               << QStringLiteral("Knopka-1.PNG");
    // Two different letters at the end of the first word both turn into i, hence the double i. The
    // mapping loses information, so two names can end up equal.
    QTest::newRow("space stays") << QStringLiteral("\u041d\u043e\u0432\u044b\u0439 \u0444\u043e\u043d.png")
                                 << QStringLiteral("Novii fon.png");
    QTest::newRow("soft sign") << QStringLiteral("\u042f\u041d\u0412\u0410\u0420\u042c")
                               << QStringLiteral("YANVAR_");
    QTest::newRow("hard sign") << QStringLiteral("\u041f\u043e\u0434\u044a\u0435\u0437\u0434")
                               << QStringLiteral("Pod_ezd");
    QTest::newRow("yo") << QStringLiteral("\u0441\u044a\u0451\u043c\u043a\u0430") << QStringLiteral("s_emka");
    // This letter gets the same SH as the one in the "two-letter spellings" row, and the vowel
    // after it becomes y, not u.
    QTest::newRow("shch") << QStringLiteral("\u0429\u0443\u043a\u0430.png") << QStringLiteral("SHyka.png");
    QTest::newRow("zh") << QStringLiteral("\u0416\u0451\u043b\u0442\u044b\u0439") << QStringLiteral("Jeltii");
    QTest::newRow("yu") << QStringLiteral("\u042e\u043b\u0430") << QStringLiteral("Ula");
    QTest::newRow("ukrainian") << QStringLiteral("\u0404\u0432\u0430") << QStringLiteral("xva");
    QTest::newRow("other letters") << QStringLiteral("\u0406\u0407\u0490\u045e\u0400")
                                   << QStringLiteral("xxxxx");
    QTest::newRow("numero sign") << QStringLiteral(
        "\u0424\u043e\u043d \u043a\u043d\u043e\u043f\u043a\u0438 \u21162.png")
                                 << QStringLiteral("Fon knopki x2.png");
    QTest::newRow("two-letter spellings")
        << QStringLiteral("\u0427\u0447\u0428\u0448\u042f\u044f") << QStringLiteral("CHchSHshYAya");
    // The character takes two UTF-16 units and each is replaced on its own, so one visible sign
    // yields xx.
    QTest::newRow("outside the plane") << QStringLiteral("a\U0001F600b") << QStringLiteral("axxb");
    // Built from a QChar, the string has length one and holds a NUL; it is not the empty string of
    // the first row.
    QTest::newRow("nul") << QString(QChar(0)) << QStringLiteral("x");
    // U+00E9 stays as it is, whereas U+0404 in the "ukrainian" row becomes x: being outside ASCII
    // is not enough to be replaced.
    QTest::newRow("latin-1") << QStringLiteral("caf\u00e9.png") << QStringLiteral("caf\u00e9.png");
    QTest::newRow("colon untouched") << QStringLiteral("a:b") << QStringLiteral("a:b");
}

void TestResourcePickers::transliteration()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(transliterateFileName(name), expected);
}

// The name is the one the copy should get in the target folder. Only a plain, unused file name is
// accepted; anything that could lead elsewhere or hit an existing entry must be refused.
void TestResourcePickers::copyIntoFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("copied");
    QTest::newRow("plain") << QStringLiteral("new.png") << true;
    QTest::newRow("taken") << QStringLiteral("taken.png") << false;
    QTest::newRow("parent folder") << QStringLiteral("../escape.png") << false;
    // The test creates the folder sub beforehand, so the refusal is due to the separator and not
    // to a missing folder.
    QTest::newRow("separator") << QStringLiteral("sub/inner.png") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("empty") << QString() << false;
    // On Windows a colon can mark a drive or a stream of a file. The name is refused on every
    // platform, although transliterateFileName() leaves colons in place.
    QTest::newRow("colon") << QStringLiteral("c:x.png") << false;
}

// The checks on the old file and on the two stray paths run for every row, the successful one
// included. The contents "old" and "new" differ so that an overwrite would be visible.
void TestResourcePickers::copyIntoFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, copied);
    const QString folder = kiosk->dir.path() + QStringLiteral("/target/");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("sub")));
    QVERIFY(writeBytes(folder + QStringLiteral("taken.png"), "old"));
    QVERIFY(writeBytes(source + QStringLiteral("in.png"), "new"));
    QCOMPARE(copyFileIntoFolder(source + QStringLiteral("in.png"), folder, name), copied);
    QCOMPARE(TestFiles::readFile(folder + QStringLiteral("taken.png")), QByteArray("old"));
    QVERIFY(!QFile::exists(kiosk->dir.path() + QStringLiteral("/escape.png")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("sub/inner.png")));
    if (copied) {
        QCOMPARE(TestFiles::readFile(folder + name), QByteArray("new"));
        // QFile::copy takes over the permissions of the source, so this holds the result to a
        // stricter rule: neither group nor others may write to the copied file.
        QVERIFY(!(QFile::permissions(folder + name) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    }
}

// Files are created out of order and in mixed case. The expected grid is four columns wide and
// sorted without regard to case; a plain byte order would put F.png right after A.png.
void TestResourcePickers::themeImagesGrid()
{
    const QString images = kiosk->theme->imagesPath();
    for (const char* name : {"b.png", "A.png", "c.png", "d.png", "e.png", "F.png", "g.png", "h.png"})
        QVERIFY(writePng(images + QLatin1String(name)));
    // The listing is not limited to images: this file is expected as the ninth entry, alone in the
    // third row. gridTexts() drops the empty cells after it.
    QVERIFY(writeBytes(images + QStringLiteral("notes.txt"), "text"));
    ThemeImagesDialog dialog(&kiosk->session, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("ThemeImagesDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Theme images"));
    QCOMPARE(dialog.size(), QSize(532, 486));
    QTableView* view = gridOf(&dialog);
    QCOMPARE(view->model()->rowCount(), 0);  // nothing listed before reloadImages
    dialog.reloadImages();
    QCOMPARE(gridTexts(view->model()),
             (QStringList{QStringLiteral("A.png|b.png|c.png|d.png"),
                          QStringLiteral("e.png|F.png|g.png|h.png"), QStringLiteral("notes.txt")}));
    QVERIFY(!view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(view->iconSize(), QSize(100, 100));
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(qobject_cast<ThemeImageItemDelegate*>(view->itemDelegate()));
    QVERIFY(prompt->requests.isEmpty());
}

void TestResourcePickers::themeImagesAdd()
{
    const QString images = kiosk->theme->imagesPath();
    QVERIFY(writePng(source + QStringLiteral("\u0424\u043e\u043d.png")));
    QVERIFY(writePng(source + QStringLiteral("taken.png"), QSize(4, 4), Qt::red));
    // The two files named taken.png differ in size, 4x4 outside and 2x2 in the skin, so the size
    // read back later tells which one survived.
    QVERIFY(writePng(images + QStringLiteral("taken.png"), QSize(2, 2)));
    // The folder need not exist, since the scripted prompt only records the directory it is given.
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QStringLiteral("/remembered"));
    ThemeImagesDialog dialog(&kiosk->session, nullptr);
    dialog.reloadImages();

    prompt->answerPath(source + QStringLiteral("\u0424\u043e\u043d.png"));
    click(&dialog, "pbAddImage");
    QCOMPARE(prompt->last().kind, PromptRequest::OpenFile);
    QCOMPARE(prompt->last().title, QStringLiteral("Adding image to theme"));
    QCOMPARE(prompt->last().directory, QStringLiteral("/remembered"));
    QCOMPARE(prompt->last().filter, QStringLiteral("Image files(*.png)"));
    QCOMPARE(fileNames(images), (QStringList{QStringLiteral("Fon.png"), QStringLiteral("taken.png")}));
    QCOMPARE(gridTexts(gridOf(&dialog)->model()), QStringList{QStringLiteral("Fon.png|taken.png")});
    // absolutePath() drops the trailing slash of source, and the stored folder has to have that
    // same form.
    QCOMPARE(UserCacheSettings().lastUserSelectThemeImagesDialogDir(), QDir(source).absolutePath());

    // A taken name: nothing copied, nothing said.
    prompt->answerPath(source + QStringLiteral("taken.png"));
    click(&dialog, "pbAddImage");
    QCOMPARE(QImage(images + QStringLiteral("taken.png")).size(), QSize(2, 2));
    // Two requests are the two file dialogs; a message about the taken name would have made a
    // third.
    QCOMPARE(prompt->requests.size(), 2);

    // Cancelled: the remembered folder stays.
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QStringLiteral("/kept"));
    // An empty path plays the part of a cancelled file dialog.
    prompt->answerPath(QString());
    click(&dialog, "pbAddImage");
    QCOMPARE(UserCacheSettings().lastUserSelectThemeImagesDialogDir(), QStringLiteral("/kept"));
    QCOMPARE(prompt->requests.size(), 3);
}

void TestResourcePickers::themeImagesRemove()
{
    const QString images = kiosk->theme->imagesPath();
    QVERIFY(writePng(images + QStringLiteral("a.png")));
    QVERIFY(writePng(images + QStringLiteral("b.png")));
    ThemeImagesDialog dialog(&kiosk->session, nullptr);
    dialog.reloadImages();

    click(&dialog, "pbRemoveImage");  // nothing selected: nothing asked
    QVERIFY(prompt->requests.isEmpty());

    // Two files fill the first row as a.png and b.png, so column 1 is b.png.
    selectCell(&dialog, 0, 1);
    prompt->answerButton(QMessageBox::No);
    click(&dialog, "pbRemoveImage");
    QCOMPARE(prompt->last().title, QStringLiteral("Confirm"));
    QCOMPARE(prompt->last().text, QStringLiteral("Remove image b.png?"));
    QCOMPARE(prompt->last().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(QFile::exists(images + QStringLiteral("b.png")));

    prompt->answerButton(QMessageBox::Yes);
    // No cell is selected again after the refusal, so this also shows that answering No keeps the
    // selection.
    click(&dialog, "pbRemoveImage");
    QCOMPARE(fileNames(images), QStringList{QStringLiteral("a.png")});
    QCOMPARE(gridTexts(gridOf(&dialog)->model()), QStringList{QStringLiteral("a.png")});

    // A file gone meanwhile: nothing removed, the grid is not reloaded, nothing said.
    selectCell(&dialog, 0, 0);
    QVERIFY(QFile::remove(images + QStringLiteral("a.png")));
    prompt->answerButton(QMessageBox::Yes);
    click(&dialog, "pbRemoveImage");
    // The deleted name is still in the grid, which is the evidence that no reload took place.
    QCOMPARE(gridTexts(gridOf(&dialog)->model()), QStringList{QStringLiteral("a.png")});
    // One request for the No and one for each Yes; a failed removal adds no message of its own.
    QCOMPARE(prompt->requests.size(), 3);
}

// Accepting without a selection is allowed here and gives an empty name, unlike the media pickers,
// which warn and stay unaccepted.
void TestResourcePickers::themeImagesSelect()
{
    QVERIFY(writePng(kiosk->theme->imagesPath() + QStringLiteral("a.png")));
    {
        ThemeImagesDialog dialog(&kiosk->session, nullptr);
        dialog.reloadImages();
        click(&dialog, "pbSelect");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedImage(), QString());
    }
    {
        ThemeImagesDialog dialog(&kiosk->session, nullptr);
        dialog.reloadImages();
        selectCell(&dialog, 0, 0);
        click(&dialog, "pbSelect");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedImage(), QStringLiteral("a.png"));
    }
    ThemeImagesDialog manager(&kiosk->session, nullptr);
    manager.hideSelectButton();
    // isVisible() is false for every child of a window that is not shown, so without show() the
    // next check would hold even if the button had not been hidden.
    manager.show();
    QVERIFY(!manager.findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisible());
    click(&manager, "pbCancel");
    QCOMPARE(manager.result(), int(QDialog::Rejected));
}

void TestResourcePickers::themeImagesWithoutSkin()
{
    QVERIFY(writePng(kiosk->theme->imagesPath() + QStringLiteral("a.png")));
    ThemeImagesDialog dialog(&kiosk->session, nullptr);
    dialog.reloadImages();
    // The skin is taken away after the grid was filled, so there is old content that the second
    // reload could wrongly clear.
    kiosk->session.setCurrentTheme(nullptr);
    dialog.reloadImages();  // keeps what it shows
    QCOMPARE(gridTexts(gridOf(&dialog)->model()), QStringList{QStringLiteral("a.png")});
    // With a cell selected, the Remove click cannot end early for lack of a selection; what stops
    // it is the missing skin.
    selectCell(&dialog, 0, 0);
    click(&dialog, "pbAddImage");
    click(&dialog, "pbRemoveImage");
    QVERIFY(prompt->requests.isEmpty());
}

// Paints single cells into an image and finds the text and the icon by colour, so the test depends
// on neither a visible window nor exact glyph shapes.
void TestResourcePickers::delegateCells()
{
    // A cell without an icon has its text centred both ways; with an icon the text sits at
    // the bottom under it.
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("WWWW")));
    auto* withIcon = new QStandardItem(QStringLiteral("WWWW"));
    QPixmap icon(40, 40);
    icon.fill(Qt::red);
    withIcon->setIcon(QIcon(icon));
    model.setItem(0, 1, withIcon);
    QTableView view;
    view.setModel(&model);
    ThemeImageItemDelegate delegate;
    // Returns the first dark row, the last dark row and the first red row of the painted cell. A
    // value stays -1 when no such pixel is found.
    const auto textRows = [&](int column) {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 0, 130, 130);
        option.state |= QStyle::State_HasFocus;
        option.decorationSize = QSize(40, 40);
        // Black text on the white image is forced, because the palette taken from the view may
        // come from a dark desktop theme and defeat the thresholds below.
        option.palette.setColor(QPalette::Text, Qt::black);
        QImage image(130, 130, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, column));
        painter.end();
        int top = -1;
        int bottom = -1;
        int iconTop = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits leave a gap between them: blended edge pixels may count as neither,
                // and a red icon pixel can never count as dark because its red part is above 200.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80 && iconTop < 0)
                    iconTop = y;
                if (c.red() < 100 && c.green() < 100 && c.blue() < 100) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        }
        return QVector<int>{top, bottom, iconTop};
    };
    const QVector<int> plain = textRows(0);
    QVERIFY(plain.at(0) >= 0);
    // The cell is 130 high, so its middle is 65. Dark rows from 60 to 70 give (60 + 70) / 2 = 65
    // and a distance of 0; middles from 61 to 69 pass, which leaves room for font differences.
    QVERIFY2(qAbs((plain.at(0) + plain.at(1)) / 2 - 65) <= 4, qPrintable(QString::number(plain.at(0))));
    QCOMPARE(plain.at(2), -1);
    const QVector<int> iconed = textRows(1);
    QVERIFY(iconed.at(2) >= 0);
    // The text must start in the last 29 of the 130 rows, far below where centred text would be.
    QVERIFY(iconed.at(0) > 100);
    QVERIFY(iconed.at(2) < iconed.at(0));
}

// One row for each picker, with the expectations that differ between them; mediaDialogs() runs the
// same steps for all three.
void TestResourcePickers::mediaDialogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("files");  // written into the folder
    QTest::addColumn<QStringList>("grid");
    // Decides two checks: whether the first cell has a decoration and whether the view uses
    // 100x100 icons.
    QTest::addColumn<bool>("icons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("added");  // the transliterated name of the added file
    QTest::addColumn<QString>("question");

    // Five unsorted names fill one row of four and spill into a second, which tests the order and
    // the wrapping together.
    const QStringList five{QStringLiteral("e.gif"), QStringLiteral("a.gif"), QStringLiteral("B.gif"),
                           QStringLiteral("c.gif"), QStringLiteral("d.gif")};
    QTest::newRow("gif") << QStringLiteral("gif") << QStringLiteral("GifImagesDialog")
                         << QStringLiteral("Gif images") << QSize(400, 474) << five
                         << QStringList{QStringLiteral("a.gif|B.gif|c.gif|d.gif"), QStringLiteral("e.gif")}
                         << true << QStringLiteral("Adding gif image ") << QStringLiteral("Gif files(*.gif)")
                         << QStringLiteral("Fon.gif") << QStringLiteral("Remove image a.gif?");
    QTest::newRow("swf") << QStringLiteral("swf") << QStringLiteral("SwfFilesDialog")
                         << QStringLiteral("Swf files") << QSize(454, 456)
                         << QStringList{QStringLiteral("b.swf"), QStringLiteral("a.swf"),
                                        QStringLiteral("c.swf"), QStringLiteral("d.swf"),
                                        QStringLiteral("e.swf")}
                         << QStringList{QStringLiteral("a.swf"), QStringLiteral("b.swf"),
                                        QStringLiteral("c.swf"), QStringLiteral("d.swf"),
                                        QStringLiteral("e.swf")}
                         << false << QStringLiteral("Adding swf file ") << QStringLiteral("Swf files(*.swf)")
                         << QStringLiteral("Fon.swf") << QStringLiteral("Remove file a.swf?");
    // c.pdf matches neither pattern and must stay out of the grid, while b.HTML matches *.html in
    // spite of its case.
    QTest::newRow("other") << QStringLiteral("other") << QStringLiteral("OtherFilesDialog")
                           << QStringLiteral("Dialog") << QSize(454, 438)
                           << QStringList{QStringLiteral("b.HTML"), QStringLiteral("a.txt"),
                                          QStringLiteral("c.pdf")}
                           << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.HTML")} << false
                           << QStringLiteral("Adding file") << QStringLiteral("Text files(*.txt *.html)")
                           << QStringLiteral("Fon.txt") << QStringLiteral("Remove file a.txt?");
}

// Walks one picker through its whole use. The steps build on each other: files added or removed
// early change what the dialogs created later list, so their order matters.
void TestResourcePickers::mediaDialogs()
{
    QFETCH(QString, kind);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QStringList, files);
    QFETCH(QStringList, grid);
    QFETCH(bool, icons);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, added);
    QFETCH(QString, question);

    FormProject& project = kiosk->project;
    const QString folder = kind == QLatin1String("gif") ? project.gifDir()
        : kind == QLatin1String("swf")                  ? project.swfDir()
                                                        : project.otherFilesDir();
    QVERIFY(QDir(folder).exists());
    // Every file gets PNG data whatever its suffix, which works because writePng() names the
    // format explicitly.
    for (const QString& file : files)
        QVERIFY(writePng(folder + file));
    // Builds a new picker of the kind under test over the same session. The constructor lists the
    // folder, so each call shows the files as they are at that moment.
    const auto make = [&]() -> std::unique_ptr<MediaFilesDialog> {
        if (kind == QLatin1String("gif"))
            return std::make_unique<GifImagesDialog>(&kiosk->session, nullptr);
        if (kind == QLatin1String("swf"))
            return std::make_unique<SwfFilesDialog>(&kiosk->session, nullptr);
        return std::make_unique<OtherFilesDialog>(
            &kiosk->session, QStringList{QStringLiteral("*.txt"), QStringLiteral("*.html")},
            QStringLiteral("Text files"), nullptr);
    };
    std::unique_ptr<MediaFilesDialog> dialog = make();
    QCOMPARE(dialog->objectName(), objectName);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->size(), size);
    // Belongs to this first dialog and must not be used after dialog is assigned again; later
    // steps fetch the grid anew.
    QTableView* view = gridOf(dialog.get());
    // Listed at once by the constructor.
    QCOMPARE(gridTexts(view->model()), grid);
    QCOMPARE(view->model()->index(0, 0).data(Qt::DecorationRole).isValid(), icons);
    QCOMPARE(view->iconSize() == QSize(100, 100), icons);

    // Select without a selection warns and keeps the dialog open.
    click(dialog.get(), "pbSelect");
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, QStringLiteral("No selection or selected file is corrupt"));
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    // Add: caption, filter, remembered folder, transliterated name; a taken name is silent.
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QStringLiteral("/remembered"));
    // Keeps the dot: "Fon.gif" gives ".gif", which is then put after the Cyrillic name.
    const QString suffix = added.mid(added.indexOf(QLatin1Char('.')));
    QVERIFY(writeBytes(source + QStringLiteral("\u0424\u043e\u043d") + suffix, "new"));
    prompt->answerPath(source + QStringLiteral("\u0424\u043e\u043d") + suffix);
    click(dialog.get(), "pbAdd");
    QCOMPARE(prompt->last().title, caption);
    QCOMPARE(prompt->last().filter, filter);
    QCOMPARE(prompt->last().directory, QStringLiteral("/remembered"));
    QCOMPARE(TestFiles::readFile(folder + added), QByteArray("new"));
    QVERIFY(gridTexts(view->model()).join(QLatin1Char('|')).contains(added));
    // This source file already has the name that the first one was given in the folder, but other
    // content, so a replaced file would be noticed.
    QVERIFY(writeBytes(source + QStringLiteral("again") + suffix, "other"));
    QVERIFY(QFile::rename(source + QStringLiteral("again") + suffix, source + added));
    const int asked = prompt->requests.size();
    prompt->answerPath(source + added);
    click(dialog.get(), "pbAdd");
    QCOMPARE(TestFiles::readFile(folder + added), QByteArray("new"));
    // One more request is the file dialog itself; a message about the taken name would make it two
    // more.
    QCOMPARE(prompt->requests.size(), asked + 1);

    // Remove asks with the name; No keeps the file.
    const QString first = grid.first().section(QLatin1Char('|'), 0, 0);
    selectCell(dialog.get(), 0, 0);
    prompt->answerButton(QMessageBox::No);
    click(dialog.get(), "pbRemove");
    QCOMPARE(prompt->last().title, QStringLiteral("Confirm"));
    QCOMPARE(prompt->last().text, question);
    QVERIFY(QFile::exists(folder + first));

    // A file that vanished: Select warns, Remove does nothing.
    QVERIFY(QFile::remove(folder + first));
    click(dialog.get(), "pbSelect");
    QCOMPARE(prompt->last().text, QStringLiteral("No selection or selected file is corrupt"));
    QCOMPARE(dialog->selectedFile(), QString());
    // The question is still asked and takes this answer; otherwise cleanup() would find it
    // pending.
    prompt->answerButton(QMessageBox::Yes);
    click(dialog.get(), "pbRemove");
    QCOMPARE(gridTexts(view->model()).first().section(QLatin1Char('|'), 0, 0), first);

    // Cancel after the failed Select: rejected, nothing picked.
    click(dialog.get(), "pbCancel");
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(dialog->selectedFile(), QString());

    // Ctrl+S picks an existing file and accepts.
    dialog = make();
    dialog->show();
    dialog->activateWindow();
    // Qt delivers shortcuts only to the active window, so the key must not be sent before
    // activation is complete.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QTableView* fresh = gridOf(dialog.get());
    const QModelIndex second = fresh->model()->index(0, 0);
    fresh->selectionModel()->select(second, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(dialog.get(), Qt::Key_S, Qt::ControlModifier);
    // A shortcut clicks the button after its short press animation.
    QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->selectedFile(), second.data().toString());
    QVERIFY(QFile::exists(folder + dialog->selectedFile()));

    // Remove with Yes deletes the file and lists the folder again.
    dialog = make();
    selectCell(dialog.get(), 0, 0);
    // Read before the click, because the reload puts another file into this cell.
    const QString doomed = gridOf(dialog.get())->model()->index(0, 0).data().toString();
    prompt->answerButton(QMessageBox::Yes);
    click(dialog.get(), "pbRemove");
    QVERIFY(!QFile::exists(folder + doomed));
    QVERIFY(!gridTexts(gridOf(dialog.get())->model()).join(QLatin1Char('|')).contains(doomed));
}

void TestResourcePickers::mediaDialogsWithoutProject()
{
    // With a file in the folder, an empty grid can only come from the missing project.
    QVERIFY(writePng(kiosk->project.gifDir() + QStringLiteral("a.gif")));
    kiosk->session.setCurrentProject(nullptr);
    GifImagesDialog dialog(&kiosk->session, nullptr);
    QCOMPARE(gridOf(&dialog)->model()->rowCount(), 0);
    click(&dialog, "pbAdd");
    // In a project, Select without a selection shows a warning; without a project it has to stay
    // silent.
    click(&dialog, "pbSelect");
    QVERIFY(prompt->requests.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// init() has cleared the remembered folder, so the directory seen at the end can only come from
// the first picker.
void TestResourcePickers::sharedRememberedFolder()
{
    // The image picker stores the folder; the GIF picker opens its dialog there.
    QVERIFY(writePng(source + QStringLiteral("one.png")));
    ThemeImagesDialog images(&kiosk->session, nullptr);
    prompt->answerPath(source + QStringLiteral("one.png"));
    click(&images, "pbAddImage");
    GifImagesDialog gifs(&kiosk->session, nullptr);
    // The second dialog is cancelled, since only the directory it opens in is of interest.
    prompt->answerPath(QString());
    click(&gifs, "pbAdd");
    QCOMPARE(prompt->last().directory, QDir(source).absolutePath());
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestResourcePickers)
#include "tst_resourcepickers.moc"
