/*
 * Edits one part of a style, the whole record or one of its substyles, and writes each confirmed
 * change straight into the caller's record. A slot takes a copy from editedStyle(), changes it and
 * hands it to setRealStyle(), which stores it, refreshes the panel, restyles the preview widget
 * and emits styleEdited. The record is held by pointer, so it must outlive the panel's use of it.
 * The session's current theme supplies the images folder, the gradient list and the clipboard of
 * style parts; without a theme a style is still stored, but these are not available.
 */
#include "standardqsseditor.h"

#include "filesafety.h"
#include "gradientmanager.h"
#include "gradientutils.h"
#include "prompt.h"
#include "qssaligneditor.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "ui_standardqsseditor.h"
#include "valuedialogs.h"
#include "widgeteditorresources.h"
#include "widgetstyle.h"

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringList>

namespace {

// In pixels. The height follows the proportions, so an image of 300 by 100 is shown as 150 by 50.
constexpr int kImagePreviewWidth = 150;

// One component of a colour text, 0 for a part that is not a number.
int colourComponent(const QString& part)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    // Out of range values are clamped: "300" gives 255 and "-5" gives 0, while "50%" is no integer
    // and gives 0.
    return ok ? qBound(0, value, 255) : 0;
}

// Writes the form that selectColor() reads back, with alpha on the scale 0 to 255 and left out
// when opaque: half transparent red is "rgba(255, 0, 0, 128)".
QString colourText(const QColor& colour)
{
    if (colour.alpha() == 255)
        return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace

StandardQssEditor::StandardQssEditor(SessionManager* session, QWidget* previewWidget, WidgetStyle* style,
                                     const QString& description, int subStyleIndex, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_previewWidget(previewWidget)
    , m_style(style)
    , m_subStyleIndex(subStyleIndex)
    , ui(new Ui::StandardQssEditor)
{
    initWidgetEditorResources();
    ui->setupUi(this);
    ui->lbStyleDescrioption->setText(description);

    // setupUi() has already connected the on_... slots, so the values are shown with signals
    // blocked; opening the panel must not write to the record.
    showValues(editedStyle());

    TerminalTheme* skin = theme();
    ui->tbPasteStyle->setVisible(skin && skin->hasStylePartClipboard());
    updatePreviews();

    connect(ui->backgroundAlignEditor, &QssAlignEditor::changed, this,
            &StandardQssEditor::backgroundAlignChanged);
    // The clipboard belongs to the theme and other panels can fill it, so the paste button has to
    // follow its signal.
    if (skin) {
        connect(skin, &TerminalTheme::stylePartClipboardChanged, this,
                &StandardQssEditor::themeStylePartClipboardChanged);
    }

    // Without a preview widget the rows for border width, style and radius are hidden; their
    // stored values stay in the record.
    if (!m_previewWidget) {
        ui->lbEditBorderWidth->hide();
        ui->sbEditBorderWidth->hide();
        ui->lbEditBorderStyle->hide();
        ui->cbEditBorderStyle->hide();
        ui->lbEditBorderRadius->hide();
        ui->sbEditBorderRadius->hide();
    }

    ValueDialogs* dialogs = ValueDialogs::current();
    ui->tbEditBgImage->setEnabled(dialogs->canPickThemeImage());
    ui->tbBrowseTextureImage->setEnabled(dialogs->canPickTexturePart());
}

StandardQssEditor::~StandardQssEditor()
{
    delete ui;
}

// Null without a session or when the session has no current theme, so callers must check the
// result.
TerminalTheme* StandardQssEditor::theme() const
{
    return m_session ? m_session->currentTheme() : nullptr;
}

// Returns a copy, so changes take effect only through setRealStyle(). Index -1 stands for the
// whole record. A substyle that is not stored yet reads as a default style and enters the record
// with its first edit.
WidgetStyle StandardQssEditor::editedStyle() const
{
    if (m_subStyleIndex == -1)
        return *m_style;
    return m_style->substyles.value(m_subStyleIndex, WidgetStyle());
}

void StandardQssEditor::showValues(const WidgetStyle& style)
{
    {
        const QSignalBlocker blocker(ui->sbEditBorderWidth);
        ui->sbEditBorderWidth->setValue(style.borderWidth());
    }
    {
        // This box needs the block most, because its slot listens to currentIndexChanged, which is
        // also emitted for changes made by code. For a stored style number without an entry the
        // box falls to -1, and the slot would write that over the stored value.
        const QSignalBlocker blocker(ui->cbEditBorderStyle);
        ui->cbEditBorderStyle->setCurrentIndex(style.borderStyle());
    }
    {
        const QSignalBlocker blocker(ui->sbEditBorderRadius);
        ui->sbEditBorderRadius->setValue(style.borderRadius());
    }
    {
        const QSignalBlocker blocker(ui->cbBackgroundStretch);
        ui->cbBackgroundStretch->setChecked(style.isBgStretch());
    }
    {
        const QSignalBlocker blocker(ui->cbBackGroundRepeat);
        ui->cbBackGroundRepeat->setChecked(style.isBgRepeat());
    }
    // No blocker is needed, since setAlignment() does not emit changed.
    ui->backgroundAlignEditor->setAlignment(style.bgAlignment());
}

// The one way by which the slots write. The order matters: the record is stored first because the
// previews read it back through editedStyle(), and styleEdited comes last so that its listeners
// find the record and the preview widget up to date.
void StandardQssEditor::setRealStyle(const WidgetStyle& style)
{
    if (m_subStyleIndex == -1)
        *m_style = style;
    else
        m_style->substyles.insert(m_subStyleIndex, style);

    // The controls show the stored part, so that confirming a field never writes an
    // older value back.
    showValues(style);
    updatePreviews();

    // The empty name tells listeners that no preview widget belongs to this edit.
    if (!m_previewWidget) {
        emit styleEdited(QString());
        return;
    }
    // A theme implies a session, because theme() gets it from there, so m_session needs no check
    // of its own. The sheet is built from the whole record even when a substyle is edited, as it
    // replaces the widget's entire sheet.
    if (TerminalTheme* skin = theme()) {
        const QString sheet = skin->buildStyleSheet(
            m_session->isFormViewerRun(), m_previewWidget->objectName(),
            QString::fromLatin1(m_previewWidget->metaObject()->className()), *m_style);
        qDebug().noquote() << "Style sheet of" << m_previewWidget->objectName() << ":" << sheet;
        m_previewWidget->setStyleSheet(sheet);
    }
    emit styleEdited(m_previewWidget->objectName());
}

void StandardQssEditor::updatePreviews()
{
    const WidgetStyle style = editedStyle();
    // The name selector keeps the colour on the row itself and off its child widgets. An empty
    // colour clears the row's sheet.
    const auto preview = [](QWidget* row, const QString& colour) {
        row->setStyleSheet(
            colour.isEmpty() ? QString()
                             : QStringLiteral("#%1{background-color : %2;}").arg(row->objectName(), colour));
    };
    preview(ui->wgtBgColorPreview, style.bgColor());
    preview(ui->wgtTextColorPreview, style.color());
    preview(ui->wgtBorderColorPreview, style.borderColor());

    // The image and its remove button start hidden and appear only when each check below has
    // passed, so an early return leaves no picture of an earlier style.
    ui->lbBgImagePreview->hide();
    ui->pbRemoveImage->hide();
    TerminalTheme* skin = theme();
    if (style.bgImage().isEmpty() || !skin)
        return;
    // The stored name is outside input: it is shown only as a file inside the images folder.
    const QString path = FileSafety::resolveInside(skin->imagesPath(), style.bgImage());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QPixmap pixmap(path);
    if (pixmap.isNull())
        return;
    ui->lbBgImagePreview->setPixmap(pixmap.scaledToWidth(kImagePreviewWidth, Qt::SmoothTransformation));
    ui->lbBgImagePreview->show();
    ui->pbRemoveImage->show();
}

QString StandardQssEditor::selectColor(QWidget* parent, const QString& current)
{
    QString text = current;
    // "rgba" must go before "rgb": the other way round "rgba(10, 20, 30, 128)" would leave "a10"
    // as its first part, which reads as 0.
    text.remove(QStringLiteral("rgba")).remove(QStringLiteral("rgb"));
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList parts = text.split(QLatin1Char(','));

    // Opaque white is the start for a text with fewer than three parts, such as an empty one.
    QColor initial(255, 255, 255, 255);
    if (parts.size() >= 3) {
        // setRgb() with three values also makes the colour opaque, so the alpha is set after it.
        initial.setRgb(colourComponent(parts.at(0)), colourComponent(parts.at(1)),
                       colourComponent(parts.at(2)));
        if (parts.size() == 4)
            initial.setAlpha(colourComponent(parts.at(3)));
    }
    const QColor colour = Prompt::colour(initial, parent, QString(), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog gives an invalid colour. The empty text returned for it tells the callers
    // to leave the style alone; it never means "clear the colour".
    if (!colour.isValid())
        return QString();
    return colourText(colour);
}

// Loads the theme's gradient list into a temporary manager, lets the user edit it and choose from
// it, saves the list and returns the style sheet code of the choice. An empty result means that
// nothing was chosen.
QString StandardQssEditor::selectGradient()
{
    TerminalTheme* skin = theme();
    if (!skin)
        return QString();

    GradientManager manager;
    const QString text = skin->gradients();
    const bool parsed = GradientUtils::restoreState(&manager, text);
    // A list that does not parse is kept on disk: what the picker shows then is a fresh
    // list whose changes are not written over it.
    const bool keepFile = !parsed && !text.trimmed().isEmpty();
    if (keepFile) {
        qWarning() << "The gradient list of the skin" << QDir::toNativeSeparators(skin->path())
                   << "does not parse; it is kept and not overwritten";
    }

    const ValueDialogs::GradientChoice choice = ValueDialogs::current()->selectGradient(&manager, nullptr);
    // Cancelling also drops the changes made to the list, as the manager ends with this call.
    if (!choice.accepted)
        return QString();

    // A failed save only warns. The choice is still returned, because the style stores the
    // gradient's code and not a reference into the list.
    if (!keepFile && !skin->setGradients(GradientUtils::saveState(&manager))) {
        qWarning() << "The gradient list could not be saved:" << skin->errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("The gradient list could not be saved.\n%1").arg(skin->errorString()));
    }
    return GradientUtils::styleSheetCode(choice.gradient);
}

// Meant for the constructors of derived panels. Only the widgets are hidden; the text colour and
// font in the record are kept.
void StandardQssEditor::hideTextControls()
{
    ui->wgtTextColorPreview->hide();
    ui->lbEditFont->hide();
    ui->tbEditFont->hide();
}

// editingFinished comes on Enter or on loss of focus, so the sheet is not rebuilt for each typed
// digit.
void StandardQssEditor::on_sbEditBorderWidth_editingFinished()
{
    WidgetStyle style = editedStyle();
    style.setBorderWidth(ui->sbEditBorderWidth->value());
    setRealStyle(style);
}

void StandardQssEditor::on_sbEditBorderRadius_editingFinished()
{
    WidgetStyle style = editedStyle();
    style.setBorderRadius(ui->sbEditBorderRadius->value());
    setRealStyle(style);
}

void StandardQssEditor::on_cbEditBorderStyle_currentIndexChanged(int index)
{
    WidgetStyle style = editedStyle();
    // Choosing the stored style again changes nothing and sends no styleEdited.
    if (style.borderStyle() == index)
        return;
    style.setBorderStyle(index);
    setRealStyle(style);
}

// A new image starts stretched. Picking the current image again returns early, so a stretch that
// the user has switched off stays off.
void StandardQssEditor::applyPickedImage(const QString& fileName)
{
    WidgetStyle style = editedStyle();
    if (fileName == style.bgImage())
        return;
    style.setBgImage(fileName);
    style.setBgStretch(true);
    setRealStyle(style);
}

void StandardQssEditor::on_tbEditBgImage_clicked()
{
    const ValueDialogs::ImageChoice choice = ValueDialogs::current()->pickThemeImage(m_session, this);
    // Select with no image chosen clears the style's image.
    if (choice.accepted)
        applyPickedImage(choice.fileName);
}

void StandardQssEditor::on_tbBrowseTextureImage_clicked()
{
    const ValueDialogs::ImageChoice choice = ValueDialogs::current()->pickTexturePart(m_session, this);
    // The texture editor accepted without a part picks nothing.
    if (choice.accepted && !choice.fileName.isEmpty())
        applyPickedImage(choice.fileName);
}

void StandardQssEditor::on_tbEditBgColor_clicked()
{
    WidgetStyle style = editedStyle();
    const QString colour = selectColor(this, style.bgColor());
    if (colour.isEmpty())
        return;
    style.setBgColor(colour);
    setRealStyle(style);
}

void StandardQssEditor::on_tbEditTextColor_clicked()
{
    WidgetStyle style = editedStyle();
    const QString colour = selectColor(this, style.color());
    if (colour.isEmpty())
        return;
    style.setColor(colour);
    setRealStyle(style);
}

void StandardQssEditor::on_tbEditBorderColor_clicked()
{
    WidgetStyle style = editedStyle();
    const QString colour = selectColor(this, style.borderColor());
    if (colour.isEmpty())
        return;
    style.setBorderColor(colour);
    setRealStyle(style);
}

// A gradient goes into the same field as a plain colour, so each replaces the other. The text and
// border gradients work the same way.
void StandardQssEditor::on_tbEditBgGradient_clicked()
{
    const QString gradient = selectGradient();
    if (gradient.isEmpty())
        return;
    WidgetStyle style = editedStyle();
    style.setBgColor(gradient);
    setRealStyle(style);
}

void StandardQssEditor::on_tbEditTextGradient_clicked()
{
    const QString gradient = selectGradient();
    if (gradient.isEmpty())
        return;
    WidgetStyle style = editedStyle();
    style.setColor(gradient);
    setRealStyle(style);
}

void StandardQssEditor::on_tbEditBorderGradient_clicked()
{
    const QString gradient = selectGradient();
    if (gradient.isEmpty())
        return;
    WidgetStyle style = editedStyle();
    style.setBorderColor(gradient);
    setRealStyle(style);
}

void StandardQssEditor::on_tbEditFont_clicked()
{
    WidgetStyle style = editedStyle();
    // The flag is what tells a cancelled dialog, since a font is returned in either case.
    bool ok = false;
    const QFont font = Prompt::font(&ok, style.font(), this, QString());
    if (!ok)
        return;
    style.setFont(font);
    setRealStyle(style);
}

// clicked comes from the user and not from setChecked(), so showing a style does not lead back
// here.
void StandardQssEditor::on_cbBackgroundStretch_clicked(bool checked)
{
    WidgetStyle style = editedStyle();
    style.setBgStretch(checked);
    setRealStyle(style);
}

void StandardQssEditor::on_cbBackGroundRepeat_clicked(bool checked)
{
    WidgetStyle style = editedStyle();
    style.setBgRepeat(checked);
    setRealStyle(style);
}

// The editor announces all its flags at once, so they replace the stored alignment and are not
// merged into it.
void StandardQssEditor::backgroundAlignChanged(Qt::Alignment alignment)
{
    WidgetStyle style = editedStyle();
    style.setBgAlignment(alignment);
    setRealStyle(style);
}

void StandardQssEditor::on_pbRemoveImage_clicked()
{
    WidgetStyle style = editedStyle();
    style.setBgImage(QString());
    setRealStyle(style);
}

// This is the way to have no background colour at all, since an empty result from the colour and
// gradient pickers is ignored.
void StandardQssEditor::on_pbRemoveBgColor_clicked()
{
    WidgetStyle style = editedStyle();
    style.setBgColor(QString());
    setRealStyle(style);
}

void StandardQssEditor::themeStylePartClipboardChanged()
{
    TerminalTheme* skin = theme();
    if (!skin)
        return;
    ui->tbPasteStyle->setVisible(skin->hasStylePartClipboard());
}

// The copy includes the part's own substyles, which on_tbPasteStyle_clicked() then leaves out.
void StandardQssEditor::on_tbCopyStyle_clicked()
{
    if (TerminalTheme* skin = theme())
        skin->setStylePartClipboard(editedStyle());
}

void StandardQssEditor::on_tbPasteStyle_clicked()
{
    TerminalTheme* skin = theme();
    if (!skin)
        return;
    if (!skin->hasStylePartClipboard()) {
        Prompt::warning(this, tr("Warning"), tr("Style part keyboard is empty"));
        return;
    }
    WidgetStyle style = skin->stylePartClipboard();
    // The target keeps its own substyles: pasting onto a whole record that has the substyles 0 and
    // 1 changes its main part and leaves those two as they were.
    style.substyles = editedStyle().substyles;
    setRealStyle(style);
}
