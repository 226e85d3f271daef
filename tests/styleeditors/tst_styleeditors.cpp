/*
 * Drives the style editor panels the way a user does: it finds controls by object name, clicks or
 * types into them, then checks what came out. A panel writes through a pointer into a WidgetStyle
 * owned by the test, so results are read from that record, from the styleEdited signal and from
 * the preview widget's style sheet. Index -1 edits the record itself, another index one of its
 * sub-styles. Dialogs are mostly replaced by scripted ones, whose answers have to be queued before
 * the click that opens them. Each test builds its own Fixture or form, so no panel or record is
 * shared between tests.
 */
#include "backgroundwidget.h"
#include "backgroundwidgetqsseditor.h"
#include "favoritestableqsseditor.h"
#include "gradientmanager.h"
#include "gradientutils.h"
#include "kioskfixture.h"
#include "modaldriver.h"
#include "pushbutton.h"
#include "qssaligneditor.h"
#include "scriptedprompt.h"
#include "scriptedvaluedialogs.h"
#include "standardqsseditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// Serves as the preview's object name, as the name in the expected style sheet and as the expected
// argument of styleEdited, so the three cannot drift apart.
const QString kPreviewName = QStringLiteral("btnProvidersWidgetNext");

// A file that cannot be opened gives a marker instead of empty bytes, so it is not mistaken for a
// file that exists and is empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Replaces the whole content; empty bytes leave an empty file behind. The data is flushed when the
// local QFile is destroyed, so a caller can read the file right after the call. A failed check
// returns from this helper, not from the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

void writePng(const QString& path, const QSize& size)
{
    // A new QImage holds uninitialised pixels, hence the fill before saving.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path, "PNG"));
}

// The values differ from the WidgetStyle defaults, so a control that was never filled shows up:
// border width is 2 against a default of 0, border style 3 against 0. The tests rely on these
// exact numbers.
WidgetStyle sampleRecord()
{
    WidgetStyle record;
    record.setObjectClassName(QStringLiteral("PushButton"));
    record.setBgColor(QStringLiteral("rgb(1, 2, 3)"));
    record.setColor(QStringLiteral("rgb(200, 100, 50)"));
    record.setBorderColor(QStringLiteral("rgb(9, 9, 9)"));
    record.setBorderWidth(2);
    record.setBorderStyle(3);
    record.setBorderRadius(1.5);
    record.setBgAlignment(Qt::AlignLeft | Qt::AlignTop);
    WidgetStyle sub;
    sub.setBgColor(QStringLiteral("rgb(7, 7, 7)"));
    // Key 0 is the one sub-style present. Tests that use index 2 or 5 therefore work on a
    // sub-style that does not exist yet, and this one shows whether an edit disturbs its
    // neighbours.
    record.substyles.insert(0, sub);
    return record;
}

// A skin with a real folder, a kiosk button as preview widget and its style record.
struct Fixture
{
    KioskFixture kiosk;
    TerminalTheme* theme = nullptr;
    PushButton* preview = nullptr;
    WidgetStyle record = sampleRecord();
    // Declared last and so destroyed first: it deletes the preview, its child, while the session
    // inside kiosk still exists.
    QWidget window;

    Fixture()
    {
        theme = kiosk.loadSkin({});
        preview = new PushButton(&kiosk.session, kPreviewName, &window);
        preview->setObjectName(kPreviewName);
        preview->resize(120, 40);
    }
    // Built from the record as it is at the time of the call, so call it after the edit. The whole
    // record goes in, even when a test edits one sub-style.
    QString expectedSheet() const
    {
        return theme->buildStyleSheet(false, kPreviewName, QStringLiteral("PushButton"), record);
    }
    // No separator is added, so this relies on path() ending with one.
    QString gradientsFile() const { return theme->path() + QStringLiteral("gradients"); }
};

// Searches the whole tree below the panel and matches both name and type, so a QLabel's name asked
// for as QSpinBox gives null. Callers that use the result directly depend on the name being right;
// the warning says which one was not found.
template <typename T>
T* child(QWidget* panel, const char* name)
{
    T* found = panel->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// QAbstractButton covers tool buttons, push buttons and check boxes alike; a check box is toggled
// by the click. The connected slots run before this returns, including a dialog they open, so
// scripted answers must be queued beforehand. A disabled button ignores the click.
void click(QWidget* panel, const char* name)
{
    auto* button = child<QAbstractButton>(panel, name);
    QVERIFY(button);
    button->click();
}

// The field of a style by its style file key.
QVariant field(const WidgetStyle& style, const QString& name)
{
    if (name == QLatin1String("bgcolor"))
        return style.bgColor();
    if (name == QLatin1String("color"))
        return style.color();
    if (name == QLatin1String("bordercolor"))
        return style.borderColor();
    if (name == QLatin1String("borderwidth"))
        return style.borderWidth();
    if (name == QLatin1String("borderstyle"))
        return style.borderStyle();
    if (name == QLatin1String("borderradius"))
        return style.borderRadius();
    if (name == QLatin1String("bgstratch"))
        return style.isBgStretch();
    if (name == QLatin1String("bgrepeat"))
        return style.isBgRepeat();
    // Turned into an int because the expected values in edits_data() are stored as int variants.
    if (name == QLatin1String("bgalignment"))
        return int(style.bgAlignment());
    if (name == QLatin1String("bgimage"))
        return style.bgImage();
    // Family and point size joined into one text, so 17 point DejaVu Serif reads "DejaVu Serif17".
    if (name == QLatin1String("font"))
        return style.font().family() + QString::number(style.font().pointSize());
    // An unknown key gives an invalid variant, which matches no expected value in edits_data(), so
    // a mistyped key fails its row.
    return QVariant();
}

// Mirrors the panels' index rule: -1 is the record itself. For a key that is absent value()
// returns a default style and inserts nothing, so looking at a part does not create it.
WidgetStyle part(const WidgetStyle& record, int index)
{
    return index == -1 ? record : record.substyles.value(index);
}

// The second stop is partly transparent, so the alpha value has to survive the conversion to style
// sheet code as well.
QLinearGradient sampleGradient()
{
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setColorAt(0, QColor(255, 0, 0));
    gradient.setColorAt(1, QColor(0, 0, 255, 128));
    return gradient;
}

}  // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name.
class TestStyleEditors : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void edits_data();
    void edits();
    void colourText_data();
    void colourText();
    void missingSubStyle();
    void copyAndPasteAcrossPanels();
    void emptyClipboardWarning();
    void imagePicks_data();
    void imagePicks();
    void imageOutsideTheFolderIsNotShown();
    void withoutPreviewWidget();
    void gradientList_data();
    void gradientList();
    void gradientListWriteFailure();
    void gradientFromTheRealPicker();
    void alignEditor();
    void alignmentWithOneCentreFlag();
    void backgroundVariant();
    void backgroundVariantWithoutPreview();
    void favoritesForm();
};

void TestStyleEditors::construction()
{
    Fixture f;
    QVERIFY(f.theme);
    // Copied before the panel exists, so anything the constructor wrote into the record would show
    // as a difference.
    const WidgetStyle before = f.record;
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QStringLiteral("Button style"), -1);
    QCOMPARE(child<QLabel>(&panel, "lbStyleDescrioption")->text(), QStringLiteral("Button style"));
    QCOMPARE(child<QSpinBox>(&panel, "sbEditBorderWidth")->value(), 2);
    QCOMPARE(child<QComboBox>(&panel, "cbEditBorderStyle")->currentIndex(), 3);
    QCOMPARE(child<QDoubleSpinBox>(&panel, "sbEditBorderRadius")->value(), 1.5);
    QVERIFY(!child<QCheckBox>(&panel, "cbBackgroundStretch")->isChecked());
    QVERIFY(child<QCheckBox>(&panel, "cbAlignLeft")->isChecked());
    QVERIFY(child<QCheckBox>(&panel, "cbAlignTop")->isChecked());
    QVERIFY(!child<QCheckBox>(&panel, "cbAlignVCenter")->isChecked());
    // The panel is not shown in this test, so isVisible() would be false for every child.
    // isHidden() tells whether the control itself is hidden.
    QVERIFY(child<QToolButton>(&panel, "tbPasteStyle")->isHidden());
    QCOMPARE(child<QWidget>(&panel, "wgtBgColorPreview")->styleSheet(),
             QStringLiteral("#wgtBgColorPreview{background-color : rgb(1, 2, 3);}"));
    QCOMPARE(child<QWidget>(&panel, "wgtTextColorPreview")->styleSheet(),
             QStringLiteral("#wgtTextColorPreview{background-color : rgb(200, 100, 50);}"));
    QCOMPARE(child<QWidget>(&panel, "wgtBorderColorPreview")->styleSheet(),
             QStringLiteral("#wgtBorderColorPreview{background-color : rgb(9, 9, 9);}"));
    QVERIFY(child<QLabel>(&panel, "lbBgImagePreview")->isHidden());
    QVERIFY(child<QPushButton>(&panel, "pbRemoveImage")->isHidden());
    // Filling the controls writes nothing.
    QCOMPARE(WidgetStyle::toVariantMap(f.record), WidgetStyle::toVariantMap(before));
    // The preview gets a style sheet from an edit, not from opening a panel on it.
    QVERIFY(f.preview->styleSheet().isEmpty());
    // The designer's image pickers are not attached yet.
    QVERIFY(!child<QToolButton>(&panel, "tbEditBgImage")->isEnabled());
    // imagePicks() installs ScriptedValueDialogs before it builds its panel and expects the same
    // two buttons to be enabled.
    QVERIFY(!child<QPushButton>(&panel, "tbBrowseTextureImage")->isEnabled());
    QVERIFY(!child<QToolButton>(&panel, "tbCopyStyle")->icon().isNull());
    QVERIFY(!child<QToolButton>(&panel, "tbPasteStyle")->icon().isNull());
}

// Each case appears twice, for the record and for sub-style 2, which sampleRecord() lacks and
// which therefore starts from the defaults. The action is a small command split at the colons by
// edits(): verb, then control or value. The colour is used by the click actions on tbEdit buttons.
// With applied false the row expects no signal, no change to the record and no style sheet.
void TestStyleEditors::edits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("applied");

    // An invalid colour. In the "colour cancelled" rows it is handed to the prompt as the answer
    // and must count as a cancel.
    const QColor none;
    for (int index : {-1, 2}) {
        const QByteArray at = index == -1 ? QByteArray("record: ") : QByteArray("sub-style 2: ");
        QTest::newRow(at + "border width typed")
            << index << "type:sbEditBorderWidth:7" << none << "borderwidth" << QVariant(7) << true;
        // Confirming the field counts as an edit even with the value unchanged. For the missing
        // sub-style this means that it is created, with border width 0.
        QTest::newRow(at + "border width confirmed unchanged")
            << index << "enter:sbEditBorderWidth" << none << "borderwidth" << QVariant(index == -1 ? 2 : 0)
            << true;
        // 4.25 needs two decimals. QDoubleSpinBox rounds to its number of decimals, so a field
        // limited to one would fail here.
        QTest::newRow(at + "border radius")
            << index << "radius:4.25" << none << "borderradius" << QVariant(4.25) << true;
        QTest::newRow(at + "border style")
            << index << "style:8" << none << "borderstyle" << QVariant(8) << true;
        // Unlike a confirmed spin box, choosing the current entry again is no edit: QComboBox
        // emits no change signal when the index stays the same.
        QTest::newRow(at + "border style unchanged")
            << index << QStringLiteral("style:%1").arg(index == -1 ? 3 : 0) << none << "borderstyle"
            << QVariant(index == -1 ? 3 : 0) << false;
        QTest::newRow(at + "background colour")
            << index << "click:tbEditBgColor" << QColor(10, 20, 30) << "bgcolor"
            << QVariant(QStringLiteral("rgb(10, 20, 30)")) << true;
        // Alpha 40 selects the rgba form; the opaque colour in the row above is written as rgb
        // without an alpha part.
        QTest::newRow(at + "text colour with alpha")
            << index << "click:tbEditTextColor" << QColor(10, 20, 30, 40) << "color"
            << QVariant(QStringLiteral("rgba(10, 20, 30, 40)")) << true;
        // Fully transparent black has only zero components but is a valid colour, so it must be
        // stored and not taken for a cancel.
        QTest::newRow(at + "border colour")
            << index << "click:tbEditBorderColor" << QColor(0, 0, 0, 0) << "bordercolor"
            << QVariant(QStringLiteral("rgba(0, 0, 0, 0)")) << true;
        QTest::newRow(at + "colour cancelled")
            << index << "click:tbEditBgColor" << none << "bgcolor"
            << QVariant(index == -1 ? QStringLiteral("rgb(1, 2, 3)") : QString()) << false;
        // Sub-style 2 has no background colour to begin with, yet the removal still counts as an
        // edit and creates the sub-style.
        QTest::newRow(at + "background colour removed")
            << index << "click:pbRemoveBgColor" << none << "bgcolor" << QVariant(QString()) << true;
        QTest::newRow(at + "stretch")
            << index << "click:cbBackgroundStretch" << none << "bgstratch" << QVariant(true) << true;
        QTest::newRow(at + "tiling") << index << "click:cbBackGroundRepeat" << none << "bgrepeat"
                                     << QVariant(true) << true;
        // The click adds one flag to those already set. The record goes from left and top (0x21)
        // to 0x61; the missing sub-style starts from the default AlignCenter (0x84) and ends at
        // 0xC4.
        QTest::newRow(at + "alignment")
            << index << "click:cbAlignBottom" << none << "bgalignment"
            << QVariant(int(index == -1 ? Qt::AlignLeft | Qt::AlignTop | Qt::AlignBottom
                                        : Qt::AlignCenter | Qt::AlignBottom))
            << true;
        QTest::newRow(at + "font") << index << "font:DejaVu Serif:17" << none << "font"
                                   << QVariant(QStringLiteral("DejaVu Serif17")) << true;
        // edits() gives the record the default font before the panel opens, so the same expected
        // text fits both the record and the sub-style.
        QTest::newRow(at + "font cancelled")
            << index << "font:cancel" << none << "font"
            << QVariant(WidgetStyle().font().family() + QString::number(WidgetStyle().font().pointSize()))
            << false;
        QTest::newRow(at + "background gradient")
            << index << "gradient:tbEditBgGradient" << none << "bgcolor"
            << QVariant(GradientUtils::styleSheetCode(sampleGradient())) << true;
        QTest::newRow(at + "text gradient")
            << index << "gradient:tbEditTextGradient" << none << "color"
            << QVariant(GradientUtils::styleSheetCode(sampleGradient())) << true;
        QTest::newRow(at + "border gradient")
            << index << "gradient:tbEditBorderGradient" << none << "bordercolor"
            << QVariant(GradientUtils::styleSheetCode(sampleGradient())) << true;
        // The sample record keeps its own border colour, while the missing sub-style still reads
        // as empty because it was not created.
        QTest::newRow(at + "gradient cancelled")
            << index << "nogradient:tbEditBorderGradient" << none << "bordercolor"
            << QVariant(index == -1 ? QStringLiteral("rgb(9, 9, 9)") : QString()) << false;
    }
}

// Runs one row: build the panel, carry out the action, then compare the stored field, the signal,
// the preview and the controls.
void TestStyleEditors::edits()
{
    QFETCH(int, index);
    QFETCH(QString, action);
    QFETCH(QColor, colour);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(bool, applied);

    ScriptedPrompt prompt;
    // Declared after the prompt it points to, so it is destroyed first and does not outlive it.
    // The dialogs below follow the same order.
    ScriptedPrompt::Installer promptInstaller(&prompt);
    ScriptedValueDialogs dialogs;
    ScriptedValueDialogs::Installer dialogsInstaller(&dialogs);
    Fixture f;
    // Sets the start value the font rows count on. It has to come before the copy below, or the
    // copy would differ from the record without an edit.
    if (index == -1)
        f.record.setFont(WidgetStyle().font());
    const WidgetStyle before = f.record;
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QStringLiteral("d"), index);
    // Shown first, because a hidden widget cannot hold the keyboard focus that the typing rows ask
    // for.
    panel.show();
    // Connected after construction, so it counts the signals of the action alone.
    QSignalSpy edited(&panel, &StandardQssEditor::styleEdited);

    // "type:sbEditBorderWidth:7" becomes the verb, the control name and the text 7. For the
    // radius, style and font verbs the second piece is a value, and the name made from it goes
    // unused.
    const QStringList parts = action.split(QLatin1Char(':'));
    const QByteArray name = parts.value(1).toLatin1();
    if (parts.at(0) == QLatin1String("type")) {
        auto* spin = child<QSpinBox>(&panel, name.constData());
        spin->setFocus();
        // Selecting the old text makes the typed digit replace it; otherwise 7 would be added to
        // the 2 already there.
        spin->selectAll();
        QTest::keyClicks(spin, parts.at(2));
        // Return makes the spin box emit editingFinished(). As exactly one styleEdited is expected
        // below, the panel may not also report the keystroke itself.
        QTest::keyClick(spin, Qt::Key_Return);
    } else if (parts.at(0) == QLatin1String("enter")) {
        QTest::keyClick(child<QSpinBox>(&panel, name.constData()), Qt::Key_Return);
    } else if (parts.at(0) == QLatin1String("radius")) {
        auto* spin = child<QDoubleSpinBox>(&panel, "sbEditBorderRadius");
        spin->setValue(parts.at(1).toDouble());
        // setValue() does not emit editingFinished(), so the signal is sent by hand to stand for
        // the user leaving the field.
        emit spin->editingFinished();
    } else if (parts.at(0) == QLatin1String("style")) {
        child<QComboBox>(&panel, "cbEditBorderStyle")->setCurrentIndex(parts.at(1).toInt());
    } else if (parts.at(0) == QLatin1String("click")) {
        // Only the tbEdit buttons among the click rows ask for a colour. The check boxes and
        // pbRemoveBgColor act at once, so no answer is queued for them.
        if (name.startsWith("tbEdit"))
            prompt.answerColour(colour);
        click(&panel, name.constData());
    } else if (parts.at(0) == QLatin1String("font")) {
        if (parts.at(1) == QLatin1String("cancel")) {
            prompt.answerFont(QFont(), false);
        } else {
            QFont font(parts.at(1));
            font.setPointSize(parts.at(2).toInt());
            prompt.answerFont(font);
        }
        click(&panel, "tbEditFont");
        QCOMPARE(prompt.last().kind, PromptRequest::Font);
        QVERIFY(prompt.last().title.isEmpty());
        // The dialog has to open on the font of the edited part. For sub-style 2 that is the
        // default font, since part() finds no such key in the copy.
        QCOMPARE(prompt.last().initialFont, part(before, index).font());
    } else if (parts.at(0) == QLatin1String("gradient")) {
        dialogs.answerGradient(sampleGradient());
        click(&panel, name.constData());
    } else if (parts.at(0) == QLatin1String("nogradient")) {
        dialogs.answerCancel();
        click(&panel, name.constData());
    }

    const WidgetStyle edited_ = part(f.record, index);
    // The fetched string named field hides the helper function of that name; the leading ::
    // reaches the function.
    QCOMPARE(::field(edited_, field), expected);
    if (!applied) {
        QCOMPARE(edited.count(), 0);
        QCOMPARE(WidgetStyle::toVariantMap(f.record), WidgetStyle::toVariantMap(before));
        QVERIFY(f.preview->styleSheet().isEmpty());
        return;
    }
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), kPreviewName);
    // Compared after the edit, so both sides come from the changed record. An edit of a sub-style
    // must refresh the sheet of the whole record.
    QCOMPARE(f.preview->styleSheet(), f.expectedSheet());
    // Without this, two empty sheets would pass the comparison above.
    QVERIFY(!f.preview->styleSheet().isEmpty());
    if (index == -1) {
        QCOMPARE(f.record.substyles.keys(), QList<int>{0});
    } else {
        // The sub-style is made from the default style with the one change; the record
        // itself is untouched.
        QCOMPARE(f.record.substyles.keys(), (QList<int>{0, 2}));
        // With sub-style 2 taken out again the copy must equal the state before the edit, which
        // covers the record's own fields and sub-style 0 in one comparison.
        WidgetStyle withoutSub = f.record;
        withoutSub.substyles.remove(2);
        QCOMPARE(WidgetStyle::toVariantMap(withoutSub), WidgetStyle::toVariantMap(before));
    }
    // The controls show the stored part.
    QCOMPARE(child<QSpinBox>(&panel, "sbEditBorderWidth")->value(), edited_.borderWidth());
    QCOMPARE(child<QComboBox>(&panel, "cbEditBorderStyle")->currentIndex(), edited_.borderStyle());
    QCOMPARE(child<QCheckBox>(&panel, "cbBackgroundStretch")->isChecked(), edited_.isBgStretch());
    const QString bgSheet = child<QWidget>(&panel, "wgtBgColorPreview")->styleSheet();
    // The colour sample has a sheet exactly when the part has a background colour, so removing the
    // colour must clear the sheet too.
    QCOMPARE(bgSheet.isEmpty(), edited_.bgColor().isEmpty());
    if (!bgSheet.isEmpty())
        QVERIFY(bgSheet.contains(edited_.bgColor()));
}

// Pairs a stored border colour text with the colour the dialog must open on. Opaque white is
// expected for an empty text and for forms other than rgb and rgba, even "red" and "#102030",
// which QColor itself could read.
void TestStyleEditors::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("initial");
    QTest::newRow("rgb") << QStringLiteral("rgb(10, 20, 30)") << QColor(10, 20, 30, 255);
    QTest::newRow("rgba") << QStringLiteral("rgba(10,20,30,40)") << QColor(10, 20, 30, 40);
    QTest::newRow("empty") << QString() << QColor(255, 255, 255, 255);
    QTest::newRow("colour name") << QStringLiteral("red") << QColor(255, 255, 255, 255);
    QTest::newRow("hexadecimal") << QStringLiteral("#102030") << QColor(255, 255, 255, 255);
    // Gradient code does not fall back to white like the other texts that are not plain colours:
    // opaque black is expected here.
    QTest::newRow("gradient expression")
        << GradientUtils::styleSheetCode(sampleGradient()) << QColor(0, 0, 0, 255);
    // Each component is handled alone: 300 is limited to 255, -5 to 0, the unreadable x counts as
    // 0, and the alpha that is absent becomes 255.
    QTest::newRow("out of range") << QStringLiteral("rgb(300, -5, x)") << QColor(255, 0, 0, 255);
}

void TestStyleEditors::colourText()
{
    QFETCH(QString, text);
    QFETCH(QColor, initial);
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    Fixture f;
    // Set before the panel is built, so it is in place whether the panel reads the text on opening
    // or on the click.
    f.record.setBorderColor(text);
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    click(&panel, "tbEditBorderColor");  // unanswered: cancelled
    QCOMPARE(prompt.requests.size(), 1);
    const PromptRequest& request = prompt.last();
    QCOMPARE(request.kind, PromptRequest::Colour);
    QCOMPARE(request.initialColour, initial);
    QCOMPARE(request.initialColour.alpha(), initial.alpha());
    QVERIFY(request.title.isEmpty());
    QCOMPARE(request.colourOptions, QColorDialog::ColorDialogOptions(QColorDialog::ShowAlphaChannel));
    // A cancelled dialog must not rewrite the text, even in a form the dialog could not show:
    // "red" stays "red".
    QCOMPARE(f.record.borderColor(), text);
}

// Opens a panel on sub-style 5 without editing anything. Looking must not create the sub-style;
// edits() shows that the first edit does.
void TestStyleEditors::missingSubStyle()
{
    Fixture f;
    const WidgetStyle before = f.record;
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), 5);
    // The default style is shown and the record stays as it was.
    QCOMPARE(child<QSpinBox>(&panel, "sbEditBorderWidth")->value(), 0);
    // The default alignment is centred, which this one box stands for.
    QVERIFY(child<QCheckBox>(&panel, "cbAlignVCenter")->isChecked());
    QVERIFY(child<QWidget>(&panel, "wgtBgColorPreview")->styleSheet().isEmpty());
    QCOMPARE(WidgetStyle::toVariantMap(f.record), WidgetStyle::toVariantMap(before));
}

void TestStyleEditors::copyAndPasteAcrossPanels()
{
    Fixture f;
    WidgetStyle other;
    other.setObjectClassName(QStringLiteral("TextLabel"));
    WidgetStyle otherSub;
    otherSub.setColor(QStringLiteral("rgb(4, 4, 4)"));
    WidgetStyle otherSubSub;
    otherSubSub.setBorderWidth(9);
    // A sub-style nested in the paste target, there to show that a paste leaves the target's own
    // sub-styles in place.
    otherSub.substyles.insert(3, otherSubSub);
    other.substyles.insert(1, otherSub);
    // Owns both panels. It is declared after the fixture and the other style, so the panels are
    // gone before the records they point to.
    QWidget window;
    auto* a = new StandardQssEditor(&f.kiosk.session, f.preview, &f.record, QStringLiteral("A"), -1, &window);
    auto* b = new StandardQssEditor(&f.kiosk.session, f.preview, &other, QStringLiteral("B"), 1, &window);
    QVERIFY(child<QToolButton>(a, "tbPasteStyle")->isHidden());
    QVERIFY(child<QToolButton>(b, "tbPasteStyle")->isHidden());

    // The copied part is kept by the theme, not by the panel, which is why the paste button also
    // appears in the other panel.
    click(a, "tbCopyStyle");
    QVERIFY(f.theme->hasStylePartClipboard());
    QVERIFY(!child<QToolButton>(a, "tbPasteStyle")->isHidden());
    QVERIFY(!child<QToolButton>(b, "tbPasteStyle")->isHidden());
    // A panel made later shows it too.
    StandardQssEditor later(&f.kiosk.session, nullptr, &other, QString(), -1);
    QVERIFY(!child<QToolButton>(&later, "tbPasteStyle")->isHidden());

    QSignalSpy edited(b, &StandardQssEditor::styleEdited);
    click(b, "tbPasteStyle");
    QCOMPARE(edited.count(), 1);
    const WidgetStyle pasted = other.substyles.value(1);
    // Everything but the sub-styles comes from the copied part, the class name included.
    QCOMPARE(pasted.objectClassName(), QStringLiteral("PushButton"));
    QCOMPARE(pasted.bgColor(), f.record.bgColor());
    QCOMPARE(pasted.borderWidth(), 2);
    // Key 3 belongs to the target. The copied record's sub-style 0 does not come along.
    QCOMPARE(pasted.substyles.keys(), QList<int>{3});
    QCOMPARE(pasted.substyles.value(3).borderWidth(), 9);
    // The paste went into sub-style 1, so the style around it keeps its own class name.
    QCOMPARE(other.objectClassName(), QStringLiteral("TextLabel"));
    // The controls show the pasted part, so confirming a field keeps the pasted value.
    auto* width = child<QSpinBox>(b, "sbEditBorderWidth");
    QCOMPARE(width->value(), 2);
    QCOMPARE(child<QComboBox>(b, "cbEditBorderStyle")->currentIndex(), 3);
    QCOMPARE(child<QDoubleSpinBox>(b, "sbEditBorderRadius")->value(), 1.5);
    QVERIFY(child<QCheckBox>(b, "cbAlignLeft")->isChecked());
    // If the spin box still held its value from before the paste, the default 0, this would write
    // it over the pasted 2.
    emit width->editingFinished();
    QCOMPARE(other.substyles.value(1).borderWidth(), 2);
    // The second signal comes from confirming the field, which counts as an edit even though the
    // width stays at 2.
    QCOMPARE(edited.count(), 2);
}

void TestStyleEditors::emptyClipboardWarning()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    Fixture f;
    const WidgetStyle before = f.record;
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    QSignalSpy edited(&panel, &StandardQssEditor::styleEdited);
    // The paste button is hidden while nothing has been copied, so the slot is called by name.
    // invokeMethod() returns false if no such slot exists, so a rename fails here.
    QVERIFY(QMetaObject::invokeMethod(&panel, "on_tbPasteStyle_clicked"));
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.last().text, QStringLiteral("Style part keyboard is empty"));
    QCOMPARE(prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(edited.count(), 0);
    QCOMPARE(WidgetStyle::toVariantMap(f.record), WidgetStyle::toVariantMap(before));
}

// The stored column is the style's image before the click; accepted and picked describe the
// dialog's answer. The stretch column has two uses in imagePicks(): the expected flag, and whether
// an edit is reported at all, because setting or clearing the image turns stretch on.
void TestStyleEditors::imagePicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("stretch");
    QTest::newRow("image of the skin") << "tbEditBgImage" << QString() << true << "a.png"
                                       << "a.png" << true;
    QTest::newRow("texture part") << "tbBrowseTextureImage"
                                  << "a.png" << true << "part_1.png"
                                  << "part_1.png" << true;
    // Picking the same image again is no edit, so stretch stays off too.
    QTest::newRow("the image it already has") << "tbEditBgImage"
                                              << "a.png" << true << "a.png"
                                              << "a.png" << false;
    // Select with no image chosen clears the image the style has.
    QTest::newRow("accepted without a selection") << "tbEditBgImage"
                                                  << "a.png" << true << QString() << QString() << true;
    QTest::newRow("accepted without a selection, no image set")
        << "tbEditBgImage" << QString() << true << QString() << QString() << false;
    // An empty answer means different things: from the texture editor it leaves the image alone,
    // whereas from the image picker it clears it.
    QTest::newRow("texture editor without a part") << "tbBrowseTextureImage"
                                                   << "a.png" << true << QString() << "a.png" << false;
    QTest::newRow("cancelled") << "tbEditBgImage" << QString() << false << "a.png" << QString() << false;
}

void TestStyleEditors::imagePicks()
{
    QFETCH(QString, button);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    QFETCH(QString, picked);
    QFETCH(QString, expected);
    QFETCH(bool, stretch);
    ScriptedValueDialogs dialogs;
    ScriptedValueDialogs::Installer installer(&dialogs);
    Fixture f;
    // Both files must exist before the panel looks for them. One is wider and one narrower than
    // the 150 pixel preview, so scaling is tested in both directions.
    writePng(f.theme->imagesPath() + QStringLiteral("a.png"), QSize(300, 100));
    writePng(f.theme->imagesPath() + QStringLiteral("part_1.png"), QSize(50, 50));
    f.record.setBgImage(stored);
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    panel.show();
    QVERIFY(child<QAbstractButton>(&panel, qPrintable(button))->isEnabled());
    QSignalSpy edited(&panel, &StandardQssEditor::styleEdited);
    // For the cancelled row nothing is queued, and a request without an answer counts as
    // cancelled.
    if (accepted)
        dialogs.answerImage(picked);
    click(&panel, qPrintable(button));
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests.at(0).session, &f.kiosk.session);
    // The two buttons must open different dialogs, although both end up setting the background
    // image.
    QCOMPARE(dialogs.requests.at(0).kind,
             button == QLatin1String("tbEditBgImage") ? ScriptedValueDialogs::Kind::ThemeImage
                                                      : ScriptedValueDialogs::Kind::TexturePart);
    QCOMPARE(f.record.bgImage(), expected);
    QCOMPARE(f.record.isBgStretch(), stretch);
    QCOMPARE(child<QCheckBox>(&panel, "cbBackgroundStretch")->isChecked(), stretch);
    // A changed image and the stretch flag it brings are reported as one edit, not two.
    QCOMPARE(edited.count(), stretch ? 1 : 0);
    auto* preview = child<QLabel>(&panel, "lbBgImagePreview");
    QCOMPARE(preview->isVisible(), !expected.isEmpty());
    QCOMPARE(child<QPushButton>(&panel, "pbRemoveImage")->isVisible(), !expected.isEmpty());
    if (!expected.isEmpty()) {
        // The preview width is fixed: a.png shrinks from 300 to 150 pixels and part_1.png grows
        // from 50 to 150.
        QCOMPARE(preview->pixmap(Qt::ReturnByValue).width(), 150);
        // Removing keeps stretch, tiling and alignment.
        click(&panel, "pbRemoveImage");
        QVERIFY(f.record.bgImage().isEmpty());
        QCOMPARE(f.record.isBgStretch(), stretch);
        QVERIFY(!preview->isVisible());
    }
}

void TestStyleEditors::imageOutsideTheFolderIsNotShown()
{
    Fixture f;
    // The file really exists, so the absolute name below is turned down for where it points and
    // not because nothing is there.
    writePng(f.theme->path() + QStringLiteral("outside.png"), QSize(20, 20));
    for (const QString& name : {QStringLiteral("../outside.png"), QStringLiteral("missing.png"),
                                f.theme->path() + QStringLiteral("outside.png")}) {
        f.record.setBgImage(name);
        StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
        panel.show();
        // The name goes into the failure message, since all three passes of the loop share this
        // check.
        QVERIFY2(!child<QLabel>(&panel, "lbBgImagePreview")->isVisible(), qPrintable(name));
        QVERIFY(!child<QPushButton>(&panel, "pbRemoveImage")->isVisible());
        // The name stays in the style.
        QCOMPARE(f.record.bgImage(), name);
    }
}

// With no preview widget the width, style and radius fields are hidden with their labels, while
// the colours can still be edited.
void TestStyleEditors::withoutPreviewWidget()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    Fixture f;
    StandardQssEditor panel(&f.kiosk.session, nullptr, &f.record, QString(), -1);
    panel.show();
    for (const char* name : {"lbEditBorderWidth", "sbEditBorderWidth", "lbEditBorderStyle",
                             "cbEditBorderStyle", "lbEditBorderRadius", "sbEditBorderRadius"})
        QVERIFY2(child<QWidget>(&panel, name)->isHidden(), name);
    QVERIFY(child<QWidget>(&panel, "wgtBorderColorPreview")->isVisible());
    QSignalSpy edited(&panel, &StandardQssEditor::styleEdited);
    prompt.answerColour(QColor(1, 1, 1));
    click(&panel, "tbEditBgColor");
    QCOMPARE(f.record.bgColor(), QStringLiteral("rgb(1, 1, 1)"));
    QCOMPARE(edited.count(), 1);
    // The edit is still reported, but with no widget there is no name to pass on.
    QVERIFY(edited.at(0).at(0).toString().isEmpty());
}

// The written column tells whether the gradients file is expected to change, and offered how many
// gradients the picker gets to see at first.
void TestStyleEditors::gradientList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("offered");  // gradients the picker opened on

    // The names are out of order on purpose for the check in gradientList(), which expects them
    // sorted.
    const QByteArray two = "<gradients>\n <gradient name=\"b\"/>\n <gradient name=\"a\"/>\n</gradients>\n";
    QTest::newRow("list changed and a gradient picked") << two << true << true << 2;
    QTest::newRow("cancelled: list changes dropped") << two << false << false << 2;
    // An empty file counts as an empty list and may be replaced.
    QTest::newRow("empty file: written") << QByteArray() << true << true << 0;
    // A cut-off file offers no gradients either, but it must stay as it is: writing the list back
    // would destroy what it still holds. The picked gradient is applied all the same.
    QTest::newRow("file that does not parse: kept") << QByteArray("<gradients><grad") << true << false << 0;
}

void TestStyleEditors::gradientList()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QFETCH(bool, written);
    QFETCH(int, offered);
    ScriptedValueDialogs dialogs;
    ScriptedValueDialogs::Installer installer(&dialogs);
    // Created before the theme loads the file, so a warning is caught whether it comes from
    // loading or from opening the picker.
    WarningCatcher warnings;
    Fixture f;
    writeAll(f.gradientsFile(), file);
    // The file was just changed on disk behind the theme's back, so the theme has to read it
    // again.
    QVERIFY(f.theme->load(f.theme->fileName()));
    // Stands for a user adding a gradient inside the dialog. It is passed with the cancel answer
    // too, to prove that the change is then dropped.
    const auto edit
        = [](GradientManager* manager) { manager->addGradient(QStringLiteral("new"), sampleGradient()); };
    if (accepted)
        dialogs.answerGradient(sampleGradient(), edit);
    else
        dialogs.answerCancel(edit);

    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    click(&panel, "tbEditBgGradient");
    QCOMPARE(dialogs.requests.size(), 1);
    // Counts the list as the dialog received it: with two stored gradients this is 2, although the
    // edit brings the list to 3.
    QCOMPARE(dialogs.requests.at(0).gradients.size(), offered);
    QCOMPARE(f.record.bgColor(),
             accepted ? GradientUtils::styleSheetCode(sampleGradient()) : QStringLiteral("rgb(1, 2, 3)"));

    const QByteArray after = readAll(f.gradientsFile());
    if (!written) {
        // Compared byte for byte, so even rewriting the same list in another layout would fail.
        QCOMPARE(after, file);
    } else {
        GradientManager manager;
        QVERIFY(GradientUtils::restoreState(&manager, QString::fromUtf8(after)));
        QStringList names{QStringLiteral("new")};
        if (offered)
            names = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("new")};
        // gradients() returns its keys in sorted order: b and a from the file plus the added one
        // give a, b, new.
        QCOMPARE(manager.gradients().keys(), names);
        // The theme's own copy has to match the file, or the next picker would open on an outdated
        // list.
        QCOMPARE(f.theme->gradients(), QString::fromUtf8(after));
    }
    const bool logged = !warnings.matching(QStringLiteral("does not parse")).isEmpty();
    // The cut-off file alone may cause the warning; an empty file is normal and must load quietly.
    QCOMPARE(logged, file == "<gradients><grad");
}

void TestStyleEditors::gradientListWriteFailure()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer promptInstaller(&prompt);
    ScriptedValueDialogs dialogs;
    ScriptedValueDialogs::Installer installer(&dialogs);
    Fixture f;
    // A folder where the file should be: the write fails whoever runs the test.
    QFile::remove(f.gradientsFile());
    QVERIFY(QDir().mkpath(f.gradientsFile()));
    // The added gradient changes the list, so there is something to write back.
    dialogs.answerGradient(
        sampleGradient(), [](GradientManager* m) { m->addGradient(QStringLiteral("x"), QLinearGradient()); });
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    click(&panel, "tbEditTextGradient");
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(prompt.last().text.contains(QDir::toNativeSeparators(f.gradientsFile()))
                 || prompt.last().text.contains(QStringLiteral("gradients")),
             qPrintable(prompt.last().text));
    QVERIFY(prompt.last().text.contains(f.theme->errorString()));
    // Needed next to the line above, since contains() is true for an empty string and would pass
    // without any error text.
    QVERIFY(!f.theme->errorString().isEmpty());
    // The pick itself is applied.
    QCOMPARE(f.record.color(), GradientUtils::styleSheetCode(sampleGradient()));
}

// No scripted value dialogs are installed here, so the click opens the real picker and the whole
// path from file to preview is run.
void TestStyleEditors::gradientFromTheRealPicker()
{
    Fixture f;
    GradientManager stored;
    QRadialGradient radial(0.5, 0.5, 0.5, 0.5, 0.5);
    radial.setColorAt(0, Qt::yellow);
    radial.setColorAt(1, QColor(0, 0, 128));
    stored.addGradient(QStringLiteral("sun"), radial);
    stored.addGradient(QStringLiteral("sea"), sampleGradient());
    // Goes through the theme, so both gradients are stored before the panel opens its picker.
    QVERIFY(f.theme->setGradients(GradientUtils::saveState(&stored)));

    WarningCatcher warnings;
    f.window.resize(300, 200);
    f.window.show();
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    QString title;
    // Registered before the click, because the click does not return until the modal dialog
    // closes. The title is copied out inside the handler, while the dialog still exists.
    ModalDriver::onModal(QStringLiteral("GradientViewDialog"), [&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwGradients"));
        // "sun" sorts after "sea" and is radial where "sea" is linear, so taking the first entry
        // by mistake would give different code.
        list->setCurrentItem(list->findItems(QStringLiteral("sun"), Qt::MatchExactly).value(0));
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    click(&panel, "tbEditBgGradient");
    QCOMPARE(title, QStringLiteral("Select Gradient"));
    QCOMPARE(f.record.bgColor(), GradientUtils::styleSheetCode(radial));
    QVERIFY(f.record.bgColor().startsWith(QLatin1String("qradialgradient(")));
    QCOMPARE(f.preview->styleSheet(), f.expectedSheet());
    QVERIFY(f.preview->styleSheet().contains(QLatin1String("qradialgradient(")));
    // Rendering makes Qt apply the style sheet. Code it cannot read would show up as a "Could not
    // parse" warning, checked next.
    f.preview->grab();
    QVERIFY2(warnings.matching(QStringLiteral("Could not parse")).isEmpty(),
             qPrintable(warnings.messages.join(QLatin1Char('\n'))));
    // The list went back to the skin's file unchanged in content.
    GradientManager reread;
    QVERIFY(GradientUtils::restoreState(&reread, QString::fromUtf8(readAll(f.gradientsFile()))));
    QCOMPARE(reread.gradients().keys(), (QStringList{QStringLiteral("sea"), QStringLiteral("sun")}));
}

void TestStyleEditors::alignEditor()
{
    QssAlignEditor editor;
    QSignalSpy changed(&editor, &QssAlignEditor::changed);
    editor.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Setting the alignment from code stays silent; only the user's clicks below are reported.
    // Otherwise filling a panel would look like an edit.
    QCOMPARE(changed.count(), 0);
    QVERIFY(child<QCheckBox>(&editor, "cbAlignRight")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "cbAlignBottom")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "cbAlignLeft")->isChecked());
    child<QCheckBox>(&editor, "cbAlignLeft")->click();
    QCOMPARE(changed.count(), 1);
    // Contradicting flags stand as they are.
    QCOMPARE(changed.at(0).at(0).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignRight | Qt::AlignBottom);
    // This one box stands for both centre flags: AlignCenter is AlignHCenter together with
    // AlignVCenter.
    child<QCheckBox>(&editor, "cbAlignVCenter")->click();
    QCOMPARE(changed.at(1).at(0).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignRight | Qt::AlignBottom | Qt::AlignCenter);
    QCOMPARE(child<QCheckBox>(&editor, "cbAlignVCenter")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

// The centre box needs both centre flags to be checked. With AlignVCenter alone it stays off, and
// as the next click rebuilds the value from the boxes, the single flag is lost: VCenter and Right
// become Right and Top.
void TestStyleEditors::alignmentWithOneCentreFlag()
{
    Fixture f;
    f.record.setBgAlignment(Qt::AlignVCenter | Qt::AlignRight);
    StandardQssEditor panel(&f.kiosk.session, f.preview, &f.record, QString(), -1);
    QVERIFY(!child<QCheckBox>(&panel, "cbAlignVCenter")->isChecked());
    click(&panel, "cbAlignTop");
    QCOMPARE(f.record.bgAlignment(), Qt::AlignRight | Qt::AlignTop);
}

void TestStyleEditors::backgroundVariant()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    Fixture f;
    // A child of the fixture's window but placed on the stack. Being declared after the fixture it
    // is destroyed first and leaves the window's child list, so the window does not delete it
    // again.
    BackgroundWidget background(&f.window);
    background.setObjectName(QStringLiteral("backgroundWidget"));
    WidgetStyle record;
    record.setObjectClassName(QStringLiteral("BackgroundWidget"));
    BackgroundWidgetQssEditor panel(&f.kiosk.session, &background, &record,
                                    QStringLiteral("Background style"), -1);
    panel.show();
    // isVisible() is also false when a parent is hidden, so it does not matter whether the control
    // or the row around it was hidden.
    for (const char* name : {"wgtTextColorPreview", "lbEditFont", "tbEditFont", "lbEditColor",
                             "tbEditTextColor", "tbEditTextGradient"})
        QVERIFY2(!child<QWidget>(&panel, name)->isVisible(), name);
    for (const char* name :
         {"wgtBgColorPreview", "gbBackgroundImage", "wgtBorderColorPreview", "sbEditBorderWidth"})
        QVERIFY2(child<QWidget>(&panel, name)->isVisible(), name);

    QSignalSpy edited(&panel, &StandardQssEditor::styleEdited);
    prompt.answerColour(QColor(5, 6, 7));
    click(&panel, "tbEditBgColor");
    QCOMPARE(record.bgColor(), QStringLiteral("rgb(5, 6, 7)"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("backgroundWidget"));
    // Fixture::expectedSheet() is tied to the push button and its record, so the sheet is built
    // here from this widget's name and class.
    QCOMPARE(background.styleSheet(),
             f.theme->buildStyleSheet(false, QStringLiteral("backgroundWidget"),
                                      QStringLiteral("BackgroundWidget"), record));

    // A pasted part brings its text colour and font, only hidden here.
    WidgetStyle copied = KioskFixture::textStyle(QStringLiteral("rgb(1, 2, 3)"), 21);
    f.theme->setStylePartClipboard(copied);
    // Filling the clipboard directly in the theme must also reach a panel that is already open.
    QVERIFY(!child<QToolButton>(&panel, "tbPasteStyle")->isHidden());
    click(&panel, "tbPasteStyle");
    QCOMPARE(record.color(), QStringLiteral("rgb(1, 2, 3)"));
    QCOMPARE(record.font().pointSize(), 21);
}

// Lists everything still visible below the tool row, so a control that wrongly stays visible is
// caught without being named in advance.
void TestStyleEditors::backgroundVariantWithoutPreview()
{
    Fixture f;
    WidgetStyle record;
    BackgroundWidgetQssEditor panel(&f.kiosk.session, nullptr, &record, QString(), -1);
    panel.show();
    // Below the tool row: the background colour row, the image group and the border colour row.
    QStringList visible;
    // Direct children only: the controls inside a row or group would otherwise be listed beside
    // their container.
    const QList<QWidget*> all = panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : all) {
        // Leaves out unnamed helper widgets, the separator and the tool row itself, whose lower
        // edge is taken from the copy button. Positions are settled because the panel has been
        // shown.
        if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != QLatin1String("line")
            && w->y() > child<QWidget>(&panel, "tbCopyStyle")->geometry().bottom())
            visible << w->objectName();
    }
    // Sorted so that the comparison does not depend on the order in which the children were
    // created.
    visible.sort();
    QCOMPARE(visible,
             (QStringList{QStringLiteral("gbBackgroundImage"), QStringLiteral("wgtBgColorPreview"),
                          QStringLiteral("wgtBorderColorPreview")}));
}

void TestStyleEditors::favoritesForm()
{
    FavoritesTableQssEditor form(3);
    QCOMPARE(form.objectName(), QStringLiteral("FavoritesTableQssEditor"));
    QCOMPARE(form.size(), QSize(295, 300));
    // The source text is UTF-8, so the Cyrillic labels are decoded explicitly.
    QCOMPARE(child<QLabel>(&form, "lbFavoritesQssEditorDescription")->text(),
             QString::fromUtf8("Стиль компонента \"Избранные провайдеры\""));
    QCOMPARE(child<QLabel>(&form, "lbEditFavoritesNextImage")->text(),
             QString::fromUtf8("Картинка кнопки \"Вперед\""));
    QCOMPARE(child<QLabel>(&form, "lbEditFavoritesPrevImage")->text(),
             QString::fromUtf8("Картинка кнопки \"Назад\""));
    QCOMPARE(child<QToolButton>(&form, "tbEditFavoritesNextImage")->text(), QString::fromUtf8("изменить"));
    QCOMPARE(child<QToolButton>(&form, "tbEditFavoritesPrevImage")->text(), QString::fromUtf8("изменить"));
    form.show();
    // Taken after show(), so widgets created while showing are not mistaken for a result of the
    // clicks.
    const QList<QWidget*> before = form.findChildren<QWidget*>();
    child<QToolButton>(&form, "tbEditFavoritesNextImage")->click();
    child<QToolButton>(&form, "tbEditFavoritesPrevImage")->click();
    // The list holds pointers, so the same widgets must still be there in the same order: the
    // clicks open no child dialog and rebuild nothing.
    QCOMPARE(form.findChildren<QWidget*>(), before);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Creates the QApplication that widgets need and runs all the slots. The moc file is included
// after it because a class with Q_OBJECT defined in a .cpp file has no header for moc to process.
QTEST_MAIN(TestStyleEditors)
#include "tst_styleeditors.moc"
