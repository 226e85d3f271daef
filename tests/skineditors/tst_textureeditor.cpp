// The texture viewer, the texture part editor under scene mouse events on a real
// quadrant-coloured image, and the texture editor over a real skin folder with its texture
// description file; message and file dialogs answered by a scripted prompt, the name dialog
// driven as the active modal dialog.

#include "lineeditdialog.h"
#include "modaldriver.h"
#include "skintestsupport.h"
#include "textureeditor.h"
#include "textureeditorwidget.h"
#include "textureviewer.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

// Drives the texture widgets as a user would and compares what they show with what they leave on
// disk. The helpers find child widgets by object name, send mouse events to the graphics scene and
// click the tool buttons; the tests then read outlines, prompt requests, PNG files, the skin's
// texture entries and the JSON description. Every test function and data row gets a new skin
// fixture and a new scripted prompt from init(), and cleanup() takes them down with the widgets
// first. A scripted answer has to be queued before the click that needs it, because the click does
// not return until the dialog has been answered.
PELMARK_USE_NAMESPACE
using namespace SkinTestSupport;

namespace {

// The editor needs a child view named graphicsView that already has its scene; the result is used
// without a check.
QGraphicsScene* sceneOf(QWidget* editor)
{
    return editor->findChild<QGraphicsView*>(QStringLiteral("graphicsView"))->scene();
}

// The event goes straight to the scene instead of the view's viewport, so positions are scene
// coordinates, may have fractions and do not depend on scrolling or window size. sendEvent
// delivers synchronously, so a local event object is enough.
void sceneMouse(QWidget* editor, QEvent::Type type, const QPointF& pos,
                Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    // This follows Qt's convention: button() is the button that caused the event, buttons() those
    // still held. With the left button, a press has Left and Left, a move NoButton and Left, a
    // release Left and NoButton.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    QCoreApplication::sendEvent(sceneOf(editor), &event);
}

// A drag through a few scene mouse moves.
void drag(QWidget* editor, const QPointF& from, const QPointF& to)
{
    // The first move goes to the midpoint, so a drag from (40, 30) to (60, 50) passes (50, 40).
    // The selection thus has to grow from one move to the next, and only the last position may
    // count.
    sceneMouse(editor, QEvent::GraphicsSceneMousePress, from);
    sceneMouse(editor, QEvent::GraphicsSceneMouseMove, (from + to) / 2);
    sceneMouse(editor, QEvent::GraphicsSceneMouseMove, to);
    sceneMouse(editor, QEvent::GraphicsSceneMouseRelease, to);
}

// The dashed outlines of the colour on the scene.
QList<QRectF> outlines(QWidget* editor, const QColor& colour)
{
    // Rectangles come bottom-most first. An item in the right colour but with another line style,
    // width or fill is left out, so a change to the outline's look makes the callers' counts fail.
    // rect() is in item coordinates, which equal scene coordinates as long as the item stays at
    // position zero.
    QList<QRectF> rects;
    for (QGraphicsItem* item : sceneOf(editor)->items(Qt::AscendingOrder)) {
        auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item);
        if (rect && rect->pen().color() == colour) {
            if (rect->pen().style() == Qt::DashLine && rect->pen().width() == 2
                && rect->brush() == Qt::NoBrush)
                rects << rect->rect();
        }
    }
    return rects;
}

// The textures that the part editor reported, in order.
struct ChangeRecorder
{
    // The connection captures this and has no context object, so it lasts as long as the editor.
    // The recorder must neither be copied nor go away while the editor can still report a change.
    explicit ChangeRecorder(TextureEditorWidget* editor)
    {
        QObject::connect(editor, &TextureEditorWidget::fileChanged,
                         [this](const TextureFile& file) { files << file; });
    }
    int size() const { return files.size(); }
    // Copies taken at the time of each signal, so later edits in the widget do not alter an entry
    // already recorded.
    QList<TextureFile> files;
};

// Gives null when no tool button has that object name; the callers use the result directly.
QToolButton* tool(QWidget* editor, const char* name)
{
    return editor->findChild<QToolButton*>(QLatin1String(name));
}

// Answers the part name dialog.
void answerName(const QString& name, QString* label = nullptr)
{
    // Only registers the handler; it runs once the dialog is open, inside the click on the save
    // button. A label passed in must therefore outlive that click.
    ModalDriver::onModal(QStringLiteral("LineEditDialog"), [name, label](QDialog* dialog) {
        // Read before OK is clicked, because the click ends the dialog.
        if (label)
            *label = dialog->findChild<QLabel*>(QStringLiteral("lbValueDescription"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(name);
        dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
    });
}

QListView* partList(QWidget* editor)
{
    return editor->findChild<QListView*>(QStringLiteral("listView"));
}

QStringList partNames(QWidget* editor)
{
    // Reads the model's texts, so the order is that of the rows in the list and not the order in
    // which parts were added.
    return gridTexts(partList(editor)->model());
}

// Parsed from the file on every call and not taken from theme->textureInfo(), so a test sees what
// was really written. A file that is absent or not valid JSON gives an empty object, and the
// arrays read from it are then empty too.
QJsonObject textureInfoJson(TerminalTheme* theme)
{
    return QJsonDocument::fromJson(TestFiles::readFile(theme->path() + QStringLiteral("textureInfo")))
        .object();
}

// The parts of the first texture as the texture description file holds them.
QJsonArray firstTextureParts(TerminalTheme* theme)
{
    // The tests that use this register a single texture, so the first entry is the one they mean.
    const QJsonArray files = textureInfoJson(theme).value(QStringLiteral("files")).toArray();
    return files.first().toObject().value(QStringLiteral("parts")).toArray();
}

}  // namespace

// Qt Test runs the private slots in declaration order and calls init() and cleanup() around each
// test function, and around each row of a data-driven one. No test may rely on files or state left
// by another.
class TestTextureEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewerMissingImage();
    void viewerZoom();

    void partEditorForm();
    void dragExampleAndSave();
    void savedPixelsAndClamping();
    void narrowSelectionNotOffered();
    void clickWithoutDrag();
    void duplicatePartName();
    void existingPartFileRefused();
    void partNameNotPlain();
    void partListRows();
    void partOutlines();
    void pickModeSelectsNothing();

    void noTextures();
    void addTexture();
    void addUniqueAfterTransliteration();
    void removeButton();
    void removeAnswers_data();
    void removeAnswers();
    void removeFailureKeepsRemainingParts();
    void removeFailureIsTold_data();
    void removeFailureIsTold();
    void storedNamesNotPlain();
    void partSaveWritesDescription();
    void descriptionWriteFailureShown();
    void pickMode();

private:
    // The skin's texture wood.png (a 100 x 80 quadrant image) with the parts given.
    TextureFile woodTexture(const QList<TexturePart>& parts = {});
    // The widget belongs to the editor member. A second call in one test destroys the first
    // widget, so pointers to it and to its children are invalid from then on.
    TextureEditorWidget* makeEditor(const TextureFile& file, bool pick = false);

    // Lives for the whole run, unlike the fixture. The viewer tests expect texture.png in this
    // folder.
    QTemporaryDir m_data;
    std::unique_ptr<KioskFixture> kiosk;
    // Obtained from the fixture by loadSkin() in each init() and never deleted here.
    TerminalTheme* theme = nullptr;
    // Owned by this class through init() and cleanup(). The installer refers to it, so it has to
    // outlive the installer.
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<ScriptedPrompt::Installer> installer;
    // Holds a raw pointer to the fixture's session, so it must be destroyed before the fixture.
    std::unique_ptr<TextureEditorWidget> editor;
};

void TestTextureEditor::initTestCase()
{
    QVERIFY(m_data.isValid());
    privateSettings(QStringLiteral("PelmarkTextureEditorTest"), m_data.path());
}

// The prompt has to be installed before a test body starts: the viewer, for one, already shows a
// message from its constructor.
void TestTextureEditor::init()
{
    kiosk.reset(new KioskFixture);
    theme = kiosk->loadSkin({});
    QVERIFY(theme);
    prompt = new ScriptedPrompt;
    installer.reset(new ScriptedPrompt::Installer(prompt));
}

void TestTextureEditor::cleanup()
{
    // The widget goes first because it was built on the fixture's session, which is destroyed
    // further down.
    editor.reset();
    // An answer still queued means that a dialog the test expected was never opened. Checking it
    // here covers every test without a line in each.
    QCOMPARE(prompt->pendingAnswers(), 0);
    // The installer is released while the prompt still exists, and only then is the prompt
    // deleted.
    installer.reset();
    delete prompt;
    kiosk.reset();
    // viewerZoom writes this file, and viewerMissingImage needs it absent, so it must not survive
    // into another test. The result is ignored because most tests never create it.
    QFile::remove(m_data.path() + QStringLiteral("/texture.png"));
}

TextureFile TestTextureEditor::woodTexture(const QList<TexturePart>& parts)
{
    // Rewritten on every call, which also restores an image that was changed or removed. The
    // quadrants are red and green above, blue and yellow below, meeting at (50, 40), so a pixel's
    // colour tells which area a part was cut from.
    writeQuadrants(theme->texturePath() + QStringLiteral("wood.png"), QSize(100, 80));
    TextureFile file;
    file.setFileName(QStringLiteral("wood.png"));
    for (const TexturePart& part : parts)
        file.addPart(part.name(), part.file(), part.x(), part.y(), part.w(), part.h());
    // Only the description is built here. The parts' own images are not written; a test that needs
    // them creates them in the images folder, and tests for missing images leave them out.
    return file;
}

TextureEditorWidget* TestTextureEditor::makeEditor(const TextureFile& file, bool pick)
{
    // The new widget is built before reset() deletes the old one. It is shown because isVisible()
    // is false for a child of a hidden window, whatever the child's own state.
    editor.reset(new TextureEditorWidget(&kiosk->session, file, pick));
    editor->show();
    return editor.get();
}

TexturePart makePart(const QString& name, const QString& file, const QRect& r)
{
    // The rectangle's size is stored, not its right and bottom edges: QRect(1, 2, 3, 4) gives x 1,
    // y 2, w 3 and h 4.
    TexturePart part;
    part.setName(name);
    part.setFile(file);
    part.setX(r.x());
    part.setY(r.y());
    part.setW(r.width());
    part.setH(r.height());
    return part;
}

void TestTextureEditor::viewerMissingImage()
{
    TextureViewer viewer;
    QCOMPARE(viewer.objectName(), QStringLiteral("TextureViewer"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Dialog"));
    // The request is there as soon as the constructor returns: the viewer loads its image while it
    // is being built and needs no show() for that.
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().icon, QMessageBox::Information);
    // The message uses native separators, so the expected path is converted as well and the
    // comparison holds on every platform.
    QCOMPARE(prompt->last().text,
             QStringLiteral("Cannot load %1.")
                 .arg(QDir::toNativeSeparators(m_data.path() + QStringLiteral("/texture.png"))));
    auto* label = viewer.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->findChild<QLabel*>();
    QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    // A failed load leaves the scale at its starting value and the label without a pixmap; the
    // viewer itself stays usable.
    QCOMPARE(viewer.scale(), 1.0);
    QCOMPARE(viewer.findChild<QPushButton*>(QStringLiteral("pbClose"))->text(), QStringLiteral("PushButton"));
}

void TestTextureEditor::viewerZoom()
{
    // Written before the viewer is made, since the constructor is what reads it.
    QVERIFY(writePng(m_data.path() + QStringLiteral("/texture.png"), QSize(40, 20)));
    TextureViewer viewer;
    QVERIFY(prompt->requests.isEmpty());
    // The label is the scroll area's own widget. Zooming resizes this label, which is why the
    // checks below look at its size and not at the pixmap's.
    auto* label = viewer.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->widget();
    QCOMPARE(qobject_cast<QLabel*>(label)->pixmap(Qt::ReturnByValue).size(), QSize(40, 20));
    QCOMPARE(label->styleSheet(),
             QStringLiteral("QLabel{border-style: solid; border-width: 1px; border-color: red; }"));
    // One step in multiplies the scale by 1.25: 40 x 20 becomes 50 x 25, and the second step gives
    // 62.5 x 31.25, rounded to 63 x 31. The size is computed from the original image and not from
    // the rounded label.
    viewer.zoomIn();
    QCOMPARE(label->size(), QSize(50, 25));
    viewer.zoomIn();
    QCOMPARE(label->size(), QSize(63, 31));
    viewer.zoomOut();
    viewer.zoomOut();
    // Two steps in and two out should cancel out, but repeated floating-point multiplication may
    // miss 1.0 by a tiny amount, hence the tolerance. The label's size must still come back
    // exactly.
    QVERIFY(qAbs(viewer.scale() - 1.0) < 1e-12);
    QCOMPARE(label->size(), QSize(40, 20));
}

void TestTextureEditor::partEditorForm()
{
    TextureEditorWidget* w = makeEditor(woodTexture());
    QCOMPARE(w->windowTitle(), QStringLiteral("Form"));
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("lbTextureImage"))->isVisible());
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lbPartsPreview"))->isVisible());
    // With nothing selected and no outlines drawn there is nothing to save or clear, so these
    // three buttons start hidden, while showing all parts is offered from the start.
    QVERIFY(!tool(w, "tbSaveSelection")->isVisible());
    QVERIFY(!tool(w, "tbClearSelection")->isVisible());
    QVERIFY(!tool(w, "tbClearPartRects")->isVisible());
    QVERIFY(tool(w, "tbShowAllParts")->isVisible());
    QCOMPARE(partList(w)->iconSize(), QSize(50, 50));
    // The image at the scene origin at its natural size.
    QCOMPARE(sceneOf(w)->itemsBoundingRect(), QRectF(0, 0, 100, 80));
}

void TestTextureEditor::dragExampleAndSave()
{
    TextureFile wood = woodTexture();
    TextureEditorWidget* w = makeEditor(wood);
    ChangeRecorder changed(w);
    // Dragged leftwards and down, so the corners need sorting: x runs from 10.4 to 30.7 and y from
    // 10.2 to 40.9. The outline keeps the fractions, giving a width of 20.3 and a height of 30.7.
    drag(w, QPointF(30.7, 10.2), QPointF(10.4, 40.9));
    const QList<QRectF> red = outlines(w, QColor(255, 0, 0));
    QCOMPARE(red.size(), 1);
    QCOMPARE(red.first().x(), 10.4);
    QCOMPARE(red.first().y(), 10.2);
    // The width is the difference of two binary fractions and may not equal the literal 20.3
    // exactly, so it is compared within a tolerance; x and y are taken over unchanged and compare
    // equal.
    QVERIFY(qAbs(red.first().width() - 20.3) < 1e-9);
    QVERIFY(qAbs(red.first().height() - 30.7) < 1e-9);
    QVERIFY(tool(w, "tbSaveSelection")->isVisible());
    QVERIFY(tool(w, "tbClearSelection")->isVisible());

    QString label;
    // A Cyrillic name, to show that the typed text is transliterated before it is used: both the
    // part and its file are expected as "Knopka".
    answerName(QStringLiteral("\u041a\u043d\u043e\u043f\u043a\u0430"), &label);
    tool(w, "tbSaveSelection")->click();
    QCOMPARE(label, QStringLiteral("Input saved part name"));
    QVERIFY(prompt->requests.isEmpty());
    QCOMPARE(changed.size(), 1);
    const TextureFile saved = changed.files.first();
    QCOMPARE(saved.parts().size(), 1);
    const TexturePart part = saved.parts().first();
    QCOMPARE(part.name(), QStringLiteral("Knopka"));
    // The file name joins the texture's file name, its dot turned into an underscore, with the
    // part name: wood.png and Knopka give texture_wood_png_Knopka.png.
    QCOMPARE(part.file(), QStringLiteral("texture_wood_png_Knopka.png"));
    // Fractions are dropped, not rounded: 10.4 and 10.2 become 10, 20.3 becomes 20, and 30.7
    // becomes 30 and not 31.
    QCOMPARE(part.rect(), QRect(10, 10, 20, 30));
    // The image on disk must have the same size as the stored rectangle, since the two describe
    // the same part.
    QCOMPARE(QImage(theme->imagesPath() + part.file()).size(), QSize(20, 30));
    // Saved: listed, the red outline gone, the buttons hidden.
    QCOMPARE(partNames(w), QStringList{QStringLiteral("Knopka")});
    QVERIFY(outlines(w, QColor(255, 0, 0)).isEmpty());
    QVERIFY(!tool(w, "tbSaveSelection")->isVisible());
    QCOMPARE(w->textureFile().parts().size(), 1);
}

void TestTextureEditor::savedPixelsAndClamping()
{
    TextureEditorWidget* w = makeEditor(woodTexture());
    // Across the centre: one pixel block of each quadrant at the corners.
    drag(w, QPointF(40, 30), QPointF(60, 50));
    answerName(QStringLiteral("centre"));
    tool(w, "tbSaveSelection")->click();
    QImage centre(theme->imagesPath() + QStringLiteral("texture_wood_png_centre.png"));
    QCOMPARE(centre.size(), QSize(20, 20));
    // The part starts at (40, 30), so its pixel (0, 0) is image pixel (40, 30) in the red quadrant
    // and its pixel (19, 19) is (59, 49) in the yellow one. An offset or swapped axes would change
    // at least one of the four corners.
    QCOMPARE(centre.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(centre.pixelColor(19, 0), QColor(Qt::green));
    QCOMPARE(centre.pixelColor(0, 19), QColor(Qt::blue));
    QCOMPARE(centre.pixelColor(19, 19), QColor(Qt::yellow));
    // The list shows the saved pixels.
    const auto listedIcon = [w](int row) {
        return partList(w)->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    };
    QImage shown = listedIcon(0).pixmap(QSize(20, 20)).toImage();
    QCOMPARE(shown.size(), QSize(20, 20));
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(19, 19), QColor(Qt::yellow));
    // A part's file changed on disk is shown anew when the list is made again (by the next
    // save).
    QImage replaced(20, 20, QImage::Format_ARGB32);
    // Cyan occurs in none of the quadrants, so an icon of that colour can only come from the
    // replaced file.
    replaced.fill(Qt::cyan);
    const QString centrePath = theme->imagesPath() + QStringLiteral("texture_wood_png_centre.png");
    QVERIFY(replaced.save(centrePath, "PNG"));
    QFile centreFile(centrePath);
    // setFileTime() works only on an open file. The two writes happen within moments of each
    // other, so the time is moved a minute ahead to make the modification times differ clearly.
    QVERIFY(centreFile.open(QIODevice::ReadWrite));
    QVERIFY(
        centreFile.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    centreFile.close();

    // A drag beyond the image's edges keeps the part inside the image.
    drag(w, QPointF(90.5, 70.5), QPointF(130, 120));
    answerName(QStringLiteral("corner"));
    tool(w, "tbSaveSelection")->click();
    const TextureFile saved = w->textureFile();
    QVERIFY(saved.hasPart(QStringLiteral("corner")));
    QCOMPARE(saved.parts().at(1).name(), QStringLiteral("corner"));
    QCOMPARE(saved.parts().at(1).rect(), QRect(90, 70, 10, 10));
    QImage corner(theme->imagesPath() + QStringLiteral("texture_wood_png_corner.png"));
    QCOMPARE(corner.size(), QSize(10, 10));
    QCOMPARE(corner.pixelColor(5, 5), QColor(Qt::yellow));
    QCOMPARE(partNames(w), (QStringList{QStringLiteral("centre"), QStringLiteral("corner")}));
    // Row 0 was red at the start and is cyan now: saving the second part rebuilt the list, and the
    // first part's icon was read from its file again.
    QCOMPARE(listedIcon(0).pixmap(QSize(20, 20)).toImage().pixelColor(10, 10), QColor(Qt::cyan));
    QCOMPARE(listedIcon(1).pixmap(QSize(10, 10)).toImage().pixelColor(5, 5), QColor(Qt::yellow));
    // The same limit at the other edges: a drag from (-30, -20) to (5, 4) is cut to start at (0,
    // 0), which leaves 5 x 4 and no negative position.
    drag(w, QPointF(-30, -20), QPointF(5, 4));
    answerName(QStringLiteral("origin"));
    tool(w, "tbSaveSelection")->click();
    for (const TexturePart& part : w->textureFile().parts()) {
        if (part.name() == QLatin1String("origin"))
            QCOMPARE(part.rect(), QRect(0, 0, 5, 4));
    }
}

void TestTextureEditor::narrowSelectionNotOffered()
{
    TextureEditorWidget* w = makeEditor(woodTexture());
    // A purely vertical drag, and a drag below one pixel: Clear only.
    drag(w, QPointF(20, 10), QPointF(20, 60));
    QCOMPARE(outlines(w, QColor(255, 0, 0)).size(), 1);
    QVERIFY(tool(w, "tbClearSelection")->isVisible());
    QVERIFY(!tool(w, "tbSaveSelection")->isVisible());
    // From 20.2 to 20.9 is 0.7 wide, which becomes zero whole pixels. The 50 pixels of height do
    // not make up for it: both sides need at least one.
    drag(w, QPointF(20.2, 10), QPointF(20.9, 60));
    QVERIFY(!tool(w, "tbSaveSelection")->isVisible());
    // A drag entirely outside the image.
    drag(w, QPointF(120, 10), QPointF(160, 60));
    QVERIFY(!tool(w, "tbSaveSelection")->isVisible());
    tool(w, "tbClearSelection")->click();
    QVERIFY(outlines(w, QColor(255, 0, 0)).isEmpty());
    QVERIFY(!tool(w, "tbClearSelection")->isVisible());
}

void TestTextureEditor::clickWithoutDrag()
{
    TextureEditorWidget* w = makeEditor(woodTexture());
    drag(w, QPointF(10, 10), QPointF(30, 30));
    // A press alone must not discard the selection: without a move, the earlier 20 x 20 rectangle
    // and its save button stay as they were.
    sceneMouse(w, QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    sceneMouse(w, QEvent::GraphicsSceneMouseRelease, QPointF(50, 50));
    QCOMPARE(outlines(w, QColor(255, 0, 0)), (QList<QRectF>{QRectF(10, 10, 20, 20)}));
    QVERIFY(tool(w, "tbSaveSelection")->isVisible());
    // Another button starts nothing.
    sceneMouse(w, QEvent::GraphicsSceneMousePress, QPointF(0, 0), Qt::RightButton);
    sceneMouse(w, QEvent::GraphicsSceneMouseMove, QPointF(70, 70), Qt::RightButton);
    QCOMPARE(outlines(w, QColor(255, 0, 0)), (QList<QRectF>{QRectF(10, 10, 20, 20)}));
}

void TestTextureEditor::duplicatePartName()
{
    // The existing part has a real image under a different file name, so the refusal below can
    // only come from the part's name.
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("p.png")));
    TextureEditorWidget* w = makeEditor(
        woodTexture({makePart(QStringLiteral("Knopka"), QStringLiteral("p.png"), QRect(0, 0, 5, 5))}));
    ChangeRecorder changed(w);
    drag(w, QPointF(10, 10), QPointF(30, 30));
    // The typed name differs from the existing "Knopka" until it is transliterated, so the
    // duplicate check has to use the transliterated form.
    answerName(QStringLiteral("\u041a\u043d\u043e\u043f\u043a\u0430"));
    tool(w, "tbSaveSelection")->click();
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, QStringLiteral("This part name already exists"));
    QCOMPARE(changed.size(), 0);
    // A refusal keeps the selection and its save button, so the user can try another name without
    // dragging again.
    QCOMPARE(outlines(w, QColor(255, 0, 0)).size(), 1);
    QVERIFY(tool(w, "tbSaveSelection")->isVisible());
    // The name is checked before anything is written, so a refused part leaves no image behind.
    QVERIFY(!QFile::exists(theme->imagesPath() + QStringLiteral("texture_wood_png_Knopka.png")));
}

void TestTextureEditor::existingPartFileRefused()
{
    // a.b.png and a_b.png give the same part file names: the second never replaces the first.
    const QString existing = theme->imagesPath() + QStringLiteral("texture_wood_png_x.png");
    // Deliberately 3 x 3 while the selection is 20 x 20: the size alone shows whether the file was
    // replaced.
    QVERIFY(writePng(existing, QSize(3, 3)));
    TextureEditorWidget* w = makeEditor(woodTexture());
    ChangeRecorder changed(w);
    drag(w, QPointF(10, 10), QPointF(30, 30));
    answerName(QStringLiteral("x"));
    tool(w, "tbSaveSelection")->click();
    QCOMPARE(prompt->last().text, QStringLiteral("Can't save file part on disk. Check file name"));
    QCOMPARE(QImage(existing).size(), QSize(3, 3));
    QCOMPARE(changed.size(), 0);
    // No image was written, so no part may be added either; an entry would otherwise point to an
    // image with other content.
    QVERIFY(w->textureFile().parts().isEmpty());
    QVERIFY(tool(w, "tbSaveSelection")->isVisible());
}

void TestTextureEditor::partNameNotPlain()
{
    TextureEditorWidget* w = makeEditor(woodTexture());
    ChangeRecorder changed(w);
    // This folder makes the path built from the typed name resolvable:
    // texture_wood_png_a/../../escape.png leads from the images folder to the skin folder. Without
    // it, saving could fail merely because a folder is absent, and the test would prove nothing
    // about the name.
    QVERIFY(QDir().mkpath(theme->imagesPath() + QStringLiteral("texture_wood_png_a")));
    drag(w, QPointF(10, 10), QPointF(30, 30));
    answerName(QStringLiteral("a/../../escape"));
    tool(w, "tbSaveSelection")->click();
    QCOMPARE(prompt->last().text, QStringLiteral("Can't save file part on disk. Check file name"));
    QCOMPARE(changed.size(), 0);
    QVERIFY(!QFile::exists(theme->path() + QStringLiteral("escape.png")));
    QVERIFY(!QFile::exists(kiosk->dir.path() + QStringLiteral("/escape.png")));
}

void TestTextureEditor::partListRows()
{
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("b.png")));
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("a.png")));
    // Added as b, a, gone; the rows are expected as a, b, so the list is sorted by name.
    TextureEditorWidget* w = makeEditor(
        woodTexture({makePart(QStringLiteral("b"), QStringLiteral("b.png"), QRect(1, 2, 3, 4)),
                     makePart(QStringLiteral("a"), QStringLiteral("a.png"), QRect(5, 6, 7, 8)),
                     makePart(QStringLiteral("gone"), QStringLiteral("gone.png"), QRect(9, 9, 9, 9))}));
    // Parts whose image is missing are not listed.
    QCOMPARE(partNames(w), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Nor one whose image is a link to a file outside the images folder.
    QVERIFY(writePng(kiosk->dir.path() + QStringLiteral("/outside.png")));
    QVERIFY(QFile::link(kiosk->dir.path() + QStringLiteral("/outside.png"),
                        theme->imagesPath() + QStringLiteral("l.png")));
    // The counterpart: this link leads to a file inside the images folder, so its part must be
    // listed. The link's target decides, not the fact that it is a link.
    QVERIFY(QFile::link(theme->imagesPath() + QStringLiteral("a.png"),
                        theme->imagesPath() + QStringLiteral("in.png")));
    // A copy, taken while the first widget still exists; makeEditor() below destroys that widget.
    TextureFile linked = w->textureFile();
    linked.addPart(QStringLiteral("link"), QStringLiteral("l.png"), 0, 0, 1, 1);
    linked.addPart(QStringLiteral("inner"), QStringLiteral("in.png"), 0, 0, 1, 1);
    QCOMPARE(partNames(makeEditor(linked)),
             (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("inner")}));
    // The earlier pointer became invalid with the second makeEditor() call, so it is taken again
    // from the owner.
    w = editor.get();
    const QModelIndex a = partList(w)->model()->index(0, 0);
    // Row 0 is part a although b was added first, so the roles must travel with the sorted row.
    QCOMPARE(a.data(TextureEditorWidget::RectRole).toRect(), QRect(5, 6, 7, 8));
    QCOMPARE(a.data(TextureEditorWidget::FileRole).toString(), QStringLiteral("a.png"));
    QVERIFY(!a.data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(w->selectedPartFile(), QString());
    // Selected through the selection model and without a mouse click: selectedPartFile() depends
    // on the selection alone.
    partList(w)->selectionModel()->select(partList(w)->model()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect);
    QCOMPARE(w->selectedPartFile(), QStringLiteral("b.png"));
}

void TestTextureEditor::partOutlines()
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        QVERIFY(writePng(theme->imagesPath() + QLatin1String(name)));
    TextureEditorWidget* w = makeEditor(
        woodTexture({makePart(QStringLiteral("a"), QStringLiteral("a.png"), QRect(0, 0, 10, 10)),
                     makePart(QStringLiteral("b"), QStringLiteral("b.png"), QRect(50, 40, 20, 20)),
                     makePart(QStringLiteral("c"), QStringLiteral("c.png"), QRect(0, 0, 10, 10)),
                     makePart(QStringLiteral("gone"), QStringLiteral("gone.png"), QRect(70, 60, 5, 5))}));
    const QColor blue(0, 0, 255);
    // Four parts but three outlines, because a and c both cover (0, 0, 10, 10). The fourth part is
    // absent from the list but not from the outlines, which come from the description.
    tool(w, "tbShowAllParts")->click();
    // Equal geometries share an outline; a part without its image is outlined too.
    QCOMPARE(outlines(w, blue).size(), 3);
    QVERIFY(outlines(w, blue).contains(QRectF(70, 60, 5, 5)));
    QVERIFY(tool(w, "tbClearPartRects")->isVisible());
    // A list click leaves the clicked part's outline only.
    QListView* list = partList(w);
    // An item view receives its mouse events on the viewport, and visualRect() is in viewport
    // coordinates, so the two fit together. Row 1 is part b, whose rectangle is then the only one
    // left.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(outlines(w, blue), (QList<QRectF>{QRectF(50, 40, 20, 20)}));
    tool(w, "tbClearPartRects")->click();
    QVERIFY(outlines(w, blue).isEmpty());
    QVERIFY(!tool(w, "tbClearPartRects")->isVisible());

    // From here the first editor and its list are gone; only the new widget may be used.
    TextureEditorWidget* bare = makeEditor(woodTexture());
    tool(bare, "tbShowAllParts")->click();
    QCOMPARE(prompt->last().text, QStringLiteral("This texture don't contains user parts"));
}

void TestTextureEditor::pickModeSelectsNothing()
{
    // In pick mode the preview caption takes the place of the image caption, and dragging must
    // leave neither an outline nor a save button.
    TextureEditorWidget* w = makeEditor(woodTexture(), true);
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lbTextureImage"))->isVisible());
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("lbPartsPreview"))->isVisible());
    drag(w, QPointF(10, 10), QPointF(30, 30));
    QVERIFY(outlines(w, QColor(255, 0, 0)).isEmpty());
    QVERIFY(!tool(w, "tbSaveSelection")->isVisible());
}

void TestTextureEditor::noTextures()
{
    // The second argument is the pick flag, false here. The skin has no texture entries, so the
    // dialog shows its empty notice in place of the tabs and offers nothing to select or remove.
    TextureEditor dialog(&kiosk->session, false, nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Texture editor"));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lbEmptyTexture"))->isVisible());
    QVERIFY(!dialog.findChild<QTabWidget*>()->isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("pbSelect"))->isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"))->isVisible());
}

void TestTextureEditor::addTexture()
{
    const QString outside = kiosk->dir.path() + QStringLiteral("/outside/");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writePng(outside + QStringLiteral("wood.png"), QSize(6, 6)));
    QVERIFY(writePng(outside + QStringLiteral("\u0424\u043e\u043d.png"), QSize(7, 7)));
    // The skin already has a 100 x 80 wood.png, while the file to be added under the same name is
    // 6 x 6. The sizes show which image ended up under which name.
    theme->textureInfo().updateFile(woodTexture());
    TextureEditor dialog(&kiosk->session, false, nullptr);
    dialog.show();
    prompt->answerPath(outside + QStringLiteral("wood.png"));
    dialog.findChild<QToolButton*>(QStringLiteral("tbAddTextrureFile"))->click();
    QCOMPARE(prompt->last().title, QStringLiteral("Open texture file"));
    QCOMPARE(prompt->last().directory, QString());
    QCOMPARE(prompt->last().filter, QStringLiteral("PNG files(*.png)"));
    // The number goes after the whole name, extension included: wood.png becomes wood.png_1.
    // QImage still loads it, since for an unknown suffix it recognises the format from the
    // content.
    QCOMPARE(QImage(theme->texturePath() + QStringLiteral("wood.png_1")).size(), QSize(6, 6));
    QCOMPARE(QImage(theme->texturePath() + QStringLiteral("wood.png")).size(), QSize(100, 80));
    prompt->answerPath(outside + QStringLiteral("\u0424\u043e\u043d.png"));
    dialog.findChild<QToolButton*>(QStringLiteral("tbAddTextrureFile"))->click();
    // This name is free once transliterated, so the copy gets no number.
    QCOMPARE(QImage(theme->texturePath() + QStringLiteral("Fon.png")).size(), QSize(7, 7));
    auto* tabs = dialog.findChild<QTabWidget*>();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // The tabs are sorted by file name, not by the order of adding; the capital F sorts before the
    // small w.
    QCOMPARE(
        titles,
        (QStringList{QStringLiteral("Fon.png"), QStringLiteral("wood.png"), QStringLiteral("wood.png_1")}));
    // Adding a texture also writes the description file; the test itself never calls save().
    const QJsonArray files = textureInfoJson(theme).value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 3);
    // Cancelled: nothing happens.
    prompt->answerPath(QString());
    dialog.findChild<QToolButton*>(QStringLiteral("tbAddTextrureFile"))->click();
    QCOMPARE(tabs->count(), 3);
}

void TestTextureEditor::addUniqueAfterTransliteration()
{
    // An entry Fon.png with parts whose image is gone: adding the Cyrillic "Fon.png" never replaces it.
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("p.png")));
    TextureFile fon;
    fon.setFileName(QStringLiteral("Fon.png"));
    fon.addPart(QStringLiteral("p"), QStringLiteral("p.png"), 0, 0, 1, 1);
    // The name is free in the texture folder but taken in the description. Uniqueness must
    // therefore be checked against the entries too, and after transliteration, because the
    // original Cyrillic name clashes with neither.
    theme->textureInfo().updateFile(fon);
    const QString outside = kiosk->dir.path() + QStringLiteral("/outside/");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writePng(outside + QStringLiteral("\u0424\u043e\u043d.png"), QSize(7, 7)));
    TextureEditor dialog(&kiosk->session, false, nullptr);
    prompt->answerPath(outside + QStringLiteral("\u0424\u043e\u043d.png"));
    dialog.findChild<QToolButton*>(QStringLiteral("tbAddTextrureFile"))->click();
    QVERIFY(QFile::exists(theme->texturePath() + QStringLiteral("Fon.png_1")));
    // The old entry still has its one part, so the new texture did not take over its place.
    QCOMPARE(theme->textureInfo().files().value(QStringLiteral("Fon.png")).parts().size(), 1);
    QVERIFY(theme->textureInfo().files().contains(QStringLiteral("Fon.png_1")));
}

void TestTextureEditor::removeButton()
{
    theme->textureInfo().updateFile(woodTexture());
    TextureFile missing;
    missing.setFileName(QStringLiteral("absent.png"));
    theme->textureInfo().updateFile(missing);
    TextureEditor dialog(&kiosk->session, false, nullptr);
    dialog.show();
    auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"));
    auto* tabs = dialog.findChild<QTabWidget*>();
    // Tabs are sorted, so absent.png comes first and is the current one. Its image does not exist,
    // which is why no removal is offered until the wood.png tab is chosen.
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("absent.png"));
    QVERIFY(!remove->isVisible());
    tabs->setCurrentIndex(1);
    QVERIFY(remove->isVisible());
    // The caption names the current tab's texture, so it has to be updated on every tab change
    // along with the visibility.
    QCOMPARE(remove->text(), QStringLiteral("Remove texture wood.png"));
    tabs->setCurrentIndex(0);
    QVERIFY(!remove->isVisible());
}

void TestTextureEditor::removeAnswers_data()
{
    // The answer is an index into the choices checked in removeAnswers(): 0 removes the parts as
    // well, 1 only the texture, 2 cancels.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("textureKept");
    QTest::addColumn<QStringList>("partImagesLeft");
    QTest::addColumn<bool>("entryKept");
    // other.png belongs to no part of the texture and must survive even the removal with parts.
    // The lists are in name order to match the folder listing they are compared with.
    QTest::newRow("with parts") << 0 << false << QStringList{QStringLiteral("other.png")} << false;
    QTest::newRow("texture only") << 1 << false
                                  << QStringList{QStringLiteral("a.png"), QStringLiteral("c.png"),
                                                 QStringLiteral("other.png")}
                                  << false;
    QTest::newRow("cancel") << 2 << true
                            << QStringList{QStringLiteral("a.png"), QStringLiteral("c.png"),
                                           QStringLiteral("other.png")}
                            << true;
}

void TestTextureEditor::removeAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, textureKept);
    QFETCH(QStringList, partImagesLeft);
    QFETCH(bool, entryKept);
    // Part b's image is already gone: it counts as removed.
    for (const char* name : {"a.png", "c.png", "other.png"})
        QVERIFY(writePng(theme->imagesPath() + QLatin1String(name)));
    theme->textureInfo().updateFile(
        woodTexture({makePart(QStringLiteral("a"), QStringLiteral("a.png"), QRect(0, 0, 1, 1)),
                     makePart(QStringLiteral("b"), QStringLiteral("b.png"), QRect(0, 0, 2, 2)),
                     makePart(QStringLiteral("c"), QStringLiteral("c.png"), QRect(0, 0, 3, 3))}));
    // The cancel row expects the entry in the description file although the dialog changes
    // nothing, so it has to be written beforehand.
    QVERIFY(theme->textureInfo().save());
    TextureEditor dialog(&kiosk->session, false, nullptr);
    prompt->answerChoice(answer);
    dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"))->click();
    QCOMPARE(prompt->last().kind, PromptRequest::Choice);
    QCOMPARE(prompt->last().icon, QMessageBox::Warning);
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, QStringLiteral("Confirm remove texture file"));
    QCOMPARE(prompt->last().choices,
             (QList<PromptButton>{{QStringLiteral("Remove with texture parts"), QMessageBox::YesRole},
                                  {QStringLiteral("Remove only texture file"), QMessageBox::NoRole},
                                  {QStringLiteral("Cancel"), QMessageBox::RejectRole}}));
    QCOMPARE(QFile::exists(theme->texturePath() + QStringLiteral("wood.png")), textureKept);
    QCOMPARE(fileNames(theme->imagesPath()), partImagesLeft);
    QCOMPARE(theme->textureInfo().files().contains(QStringLiteral("wood.png")), entryKept);
    const QJsonArray files = textureInfoJson(theme).value(QStringLiteral("files")).toArray();
    // The file must agree with the entries in memory: one texture after a cancel, none after
    // either kind of removal.
    QCOMPARE(files.size(), entryKept ? 1 : 0);
    // The dialog is never shown in this test, so isVisible() would be false in each row.
    // isVisibleTo() tells whether the label would appear if the dialog were shown.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbEmptyTexture"))->isVisibleTo(&dialog), !entryKept);
}

void TestTextureEditor::removeFailureKeepsRemainingParts()
{
    // Part b's "image" is a folder that a file removal cannot delete: a is removed before
    // it, c and the texture stay, and the entry keeps b and c.
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("a.png")));
    // The inner folder keeps b.png from being empty.
    QVERIFY(QDir().mkpath(theme->imagesPath() + QStringLiteral("b.png/inner")));
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("c.png")));
    theme->textureInfo().updateFile(
        woodTexture({makePart(QStringLiteral("a"), QStringLiteral("a.png"), QRect(0, 0, 1, 1)),
                     makePart(QStringLiteral("b"), QStringLiteral("b.png"), QRect(0, 0, 2, 2)),
                     makePart(QStringLiteral("c"), QStringLiteral("c.png"), QRect(0, 0, 3, 3))}));
    TextureEditor dialog(&kiosk->session, false, nullptr);
    prompt->answerChoice(0);
    dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"))->click();
    QVERIFY(QFile::exists(theme->texturePath() + QStringLiteral("wood.png")));
    QVERIFY(!QFile::exists(theme->imagesPath() + QStringLiteral("a.png")));
    QVERIFY(QFile::exists(theme->imagesPath() + QStringLiteral("c.png")));
    // Removal follows the parts' order and stops at the first failure. Part a has lost its image
    // and must leave the entry; b and c still have something on disk and stay, so the entry
    // matches what is left.
    const TextureFile kept = theme->textureInfo().files().value(QStringLiteral("wood.png"));
    QStringList names;
    for (const TexturePart& part : kept.parts())
        names << part.name();
    QCOMPARE(names, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    // The shortened entry must reach the description file as well, even though the removal as a
    // whole failed.
    const QJsonArray parts = firstTextureParts(theme);
    QCOMPARE(parts.size(), 2);
}

void TestTextureEditor::removeFailureIsTold_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("imagesLeft");
    QTest::addColumn<QStringList>("partsKept");
    // The full path is unknown here, because the rows are built before init() creates the skin
    // folder; the test fills in {blocked}. Part a goes first, b fails, and c is not reached. Only
    // c.png is listed since b.png is a folder.
    QTest::newRow("part image, with parts")
        << 0 << "images/b.png"
        << "The part image {blocked} could not be removed" << QStringList{QStringLiteral("c.png")}
        << QStringList{QStringLiteral("b"), QStringLiteral("c")};
    // The part images go before the texture image, so when the texture fails no part image is left
    // and the entry keeps no part.
    QTest::newRow("texture image, with parts")
        << 0 << "texture/wood.png"
        << "The texture image {blocked} could not be removed" << QStringList() << QStringList();
    // The part images are not touched here. Part b still drops out of the entry because its image
    // was already gone before the removal.
    QTest::newRow("texture image, texture only")
        << 1 << "texture/wood.png"
        << "The texture image {blocked} could not be removed"
        << QStringList{QStringLiteral("a.png"), QStringLiteral("c.png")}
        << QStringList{QStringLiteral("a"), QStringLiteral("c")};
}

void TestTextureEditor::removeFailureIsTold()
{
    QFETCH(int, answer);
    QFETCH(QString, blocked);
    QFETCH(QString, reason);
    QFETCH(QStringList, imagesLeft);
    QFETCH(QStringList, partsKept);
    // A folder in the place of an image: a file removal cannot delete it. Part b's image is
    // gone already unless it is the one blocked.
    const TextureFile wood
        = woodTexture({makePart(QStringLiteral("a"), QStringLiteral("a.png"), QRect(0, 0, 1, 1)),
                       makePart(QStringLiteral("b"), QStringLiteral("b.png"), QRect(0, 0, 2, 2)),
                       makePart(QStringLiteral("c"), QStringLiteral("c.png"), QRect(0, 0, 3, 3))});
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("a.png")));
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("c.png")));
    const QString blockedPath = theme->path() + blocked;
    // For wood.png the removal itself succeeds, as woodTexture() has just written it; for b.png
    // there is nothing to remove and the second condition holds. Either way the path is free for
    // the folder made next.
    QVERIFY(QFile::remove(blockedPath) || !QFileInfo::exists(blockedPath));
    QVERIFY(QDir().mkpath(blockedPath + QStringLiteral("/inner")));
    theme->textureInfo().updateFile(wood);
    QVERIFY(theme->textureInfo().save());
    reason.replace(QStringLiteral("{blocked}"), QDir::toNativeSeparators(blockedPath));

    TextureEditor dialog(&kiosk->session, false, nullptr);
    dialog.show();
    auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"));
    // The button is offered even where a folder stands in for wood.png, so the attempt can be made
    // and its failure reported.
    QVERIFY(remove->isVisible());
    prompt->answerChoice(answer);
    remove->click();
    // The confirmation, then the failure with its reason.
    QCOMPARE(prompt->requests.size(), 2);
    QCOMPARE(prompt->last().kind, PromptRequest::Message);
    QCOMPARE(prompt->last().icon, QMessageBox::Warning);
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    // Only the beginning is compared, so the message may go on with further detail after the
    // reason. The full text is printed if the check fails.
    QVERIFY2(prompt->last().text.startsWith(QStringLiteral("Can't remove texture file wood.png\n") + reason),
             qPrintable(prompt->last().text));
    // The texture stays listed, its entry naming only the part images still there, in the
    // skin and in its description file.
    QVERIFY(QFileInfo::exists(theme->texturePath() + QStringLiteral("wood.png")));
    QCOMPARE(fileNames(theme->imagesPath()), imagesLeft);
    QStringList names;
    for (const TexturePart& part : theme->textureInfo().files().value(QStringLiteral("wood.png")).parts())
        names << part.name();
    QCOMPARE(names, partsKept);
    // The count in the file is compared with the same expectation as the entries in memory, so a
    // failed removal may not leave the two apart.
    QCOMPARE(firstTextureParts(theme).size(), partsKept.size());
    QCOMPARE(dialog.findChild<QTabWidget*>()->count(), 1);
}

void TestTextureEditor::storedNamesNotPlain()
{
    // Texture images that lie outside the texture folder are neither shown nor offered for
    // removal: a name with a path, and a plain name that is a link leading outside.
    const QString victim = kiosk->dir.path() + QStringLiteral("/victim.png");
    // The size serves as the marker: a scene narrower than 50 cannot contain this image.
    QVERIFY(writePng(victim, QSize(50, 50)));
    TextureFile foreign;
    foreign.setFileName(QStringLiteral("../../victim.png"));
    // Confirms that the path really leads to the file, so the image is left out because of its
    // name and not because nothing was found.
    QVERIFY(QFile::exists(theme->texturePath() + foreign.fileName()));
    QVERIFY(makeEditor(foreign)->findChild<QGraphicsView*>()->scene()->itemsBoundingRect().width() < 50);

    QVERIFY(QFile::link(victim, theme->texturePath() + QStringLiteral("linked.png")));
    TextureFile linked;
    linked.setFileName(QStringLiteral("linked.png"));
    QVERIFY(sceneOf(makeEditor(linked))->itemsBoundingRect().width() < 50);
    theme->textureInfo().updateFile(linked);
    TextureEditor dialog(&kiosk->session, false, nullptr);
    dialog.show();
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"))->isVisible());
    // Calls the slot by name, past the hidden button: the slot has to check the texture itself and
    // return before it even asks for confirmation.
    QMetaObject::invokeMethod(&dialog, "on_pbRemoveTexture_clicked");
    QVERIFY(prompt->requests.isEmpty());
    QCOMPARE(QImage(victim).size(), QSize(50, 50));
    // Neither the link nor its target may be touched.
    QVERIFY(QFileInfo(theme->texturePath() + QStringLiteral("linked.png")).isSymLink());
}

void TestTextureEditor::partSaveWritesDescription()
{
    theme->textureInfo().updateFile(woodTexture());
    TextureEditor dialog(&kiosk->session, false, nullptr);
    dialog.show();
    auto* page = qobject_cast<TextureEditorWidget*>(dialog.findChild<QTabWidget*>()->currentWidget());
    QVERIFY(page);
    // The page is the one inside the dialog, so the saved part has to pass from the page to the
    // dialog and on to the description file. The test never calls save().
    drag(page, QPointF(10, 10), QPointF(30, 30));
    answerName(QStringLiteral("p"));
    page->findChild<QToolButton*>(QStringLiteral("tbSaveSelection"))->click();
    const QJsonArray parts = firstTextureParts(theme);
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().toObject().value(QStringLiteral("file")).toString(),
             QStringLiteral("texture_wood_png_p.png"));
}

void TestTextureEditor::descriptionWriteFailureShown()
{
    theme->textureInfo().updateFile(woodTexture());
    // A folder at the description file's path makes writing it fail, while the part's own image
    // can still be saved.
    QVERIFY(QDir().mkpath(theme->path() + QStringLiteral("textureInfo")));
    TextureEditor dialog(&kiosk->session, false, nullptr);
    auto* page = qobject_cast<TextureEditorWidget*>(dialog.findChild<QTabWidget*>()->currentWidget());
    drag(page, QPointF(10, 10), QPointF(30, 30));
    answerName(QStringLiteral("p"));
    page->findChild<QToolButton*>(QStringLiteral("tbSaveSelection"))->click();
    // The name dialog is handled by the modal driver and is not counted here, so the one request
    // is the message about the failed write.
    QCOMPARE(prompt->requests.size(), 1);
    QCOMPARE(prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt->last().text, theme->textureInfo().errorString());
    QVERIFY(!prompt->last().text.isEmpty());
}

void TestTextureEditor::pickMode()
{
    QVERIFY(writePng(theme->imagesPath() + QStringLiteral("a.png")));
    theme->textureInfo().updateFile(
        woodTexture({makePart(QStringLiteral("a"), QStringLiteral("a.png"), QRect(0, 0, 1, 1))}));
    TextureEditor dialog(&kiosk->session, true, nullptr);
    dialog.show();
    auto* select = dialog.findChild<QPushButton*>(QStringLiteral("pbSelect"));
    QVERIFY(select->isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("pbRemoveTexture"))->isVisible());
    // Nothing is selected yet, so the click gives a message and does not accept the dialog.
    // Rejected is also a dialog's initial result, so the check shows only that it was not
    // accepted.
    select->click();
    QCOMPARE(prompt->last().text, QStringLiteral("No selected texture part"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    auto* page = qobject_cast<TextureEditorWidget*>(dialog.findChild<QTabWidget*>()->currentWidget());
    QListView* list = partList(page);
    // The same button now accepts, and the part's file name can still be read from the dialog
    // afterwards.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    select->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedPartFile(), QStringLiteral("a.png"));
    // The remove command does nothing in pick mode.
    QMetaObject::invokeMethod(&dialog, "on_pbRemoveTexture_clicked");
    // Still only the message about the lacking selection: the slot returned without asking for
    // confirmation.
    QCOMPARE(prompt->requests.size(), 1);
}

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTextureEditor)
#include "tst_textureeditor.moc"
