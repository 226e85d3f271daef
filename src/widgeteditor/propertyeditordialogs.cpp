// The values that are picked in a dialog: the cell of such a row only asks for its dialog
// or for a reset by key; the panel opens the dialog, writes the result into the widget,
// the skin or the project, and shows it in the cell.

#include "propertyeditor.h"
#include "propertyrowkeys.h"

#include "connectionstatuswidget.h"
#include "externaldialogitem.h"
#include "formprofilesloader.h"
#include "formproject.h"
#include "gifimage.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "popupwidget.h"
#include "prompt.h"
#include "providerstablewidget.h"
#include "serverfilescontainer.h"
#include "sessionmanager.h"
#include "soundfileplayer.h"
#include "swfwidget.h"
#include "terminaltheme.h"
#include "ui_propertyeditor.h"
#include "valuedialogs.h"

#include <QColor>
#include <QStandardItemModel>

namespace {

// The display name in a style key is what follows the last occurrence of this separator;
// applyCustomStyle() cuts the key there for the cell and stores the whole key in the theme.
const QString kStyleSeparator = QStringLiteral("/@/");

// The setter of the skin image name of each signal state, by its row key.
using ImageSetter = void (ConnectionStatusWidget::*)(const QString&);

// Gives null for a key that is not one of the signal states. Both callers test for that before
// they call through the pointer, so a new state row works only once its key is in this table.
ImageSetter imageSetter(const QString& key)
{
    // Built once, on the first call. The same row keys also serve as the built-in images of their
    // states: they are passed to setImage() on a reset and to statusImagePath() as the fallback.
    static const QHash<QString, ImageSetter> setters{
        {RowKey::statusNoConnection, &ConnectionStatusWidget::setNoConnectionImage},
        {RowKey::statusFull, &ConnectionStatusWidget::setGreenSignalImage},
        {RowKey::statusMedium, &ConnectionStatusWidget::setGreenMedSignalImage},
        {RowKey::statusBad, &ConnectionStatusWidget::setGreenBadSignalImage},
        {RowKey::statusServerNone, &ConnectionStatusWidget::setYellowSignalImage},
        {RowKey::statusServerNoneMedium, &ConnectionStatusWidget::setYellowMedSignalImage},
        {RowKey::statusServerNoneBad, &ConnectionStatusWidget::setYellowBadSignalImage},
    };
    return setters.value(key, nullptr);
}

// Type codes of the classes that own dialog keys.
constexpr quint8 kProvidersTable = 3;
constexpr quint8 kGifImage = 26;
constexpr quint8 kSwfWidget = 27;
constexpr quint8 kInformationTab = 28;
constexpr quint8 kIniLabel = 29;
constexpr quint8 kSoundPlayer = 30;
constexpr quint8 kPopup = 32;
constexpr quint8 kConnectionStatus = 33;

// A missing cell is accepted, because dialogCell() may find none; the widget has its new value by
// then and only the display is skipped.
void setCellText(ExternalDialogItem* cell, const QString& text)
{
    if (cell)
        cell->setText(text);
}

}  // namespace

// Finds the cell to update. Needs the table model to exist, and returns null when no row has a
// dialog cell with this key.
ExternalDialogItem* PropertyEditor::dialogCell(const QString& key) const
{
    // sender() is the emitting cell only while a slot runs because of a signal; on a direct call
    // it is null. The key is compared too, so a sender that stands for another row is not taken.
    auto* cell = qobject_cast<ExternalDialogItem*>(sender());
    if (cell && cell->key() == key)
        return cell;
    // Fallback: search the value column. Rows with another kind of editor, or none, give null from
    // the cast and are passed over.
    for (int row = 0; row < model->rowCount(); ++row) {
        cell = qobject_cast<ExternalDialogItem*>(ui->propertiesView->indexWidget(model->index(row, 1)));
        if (cell && cell->key() == key)
            return cell;
    }
    return nullptr;
}

bool PropertyEditor::confirmReset(const QString& question)
{
    return Prompt::question(this, tr("Confirm"), question) == QMessageBox::Yes;
}

// Entry point for the dialog request of a cell. The style row is served first, as it does not
// depend on the widget class; other keys are resolved by class. A cancelled dialog leaves widget
// and cell as they were.
void PropertyEditor::showExternalDialog(QString propetyName)
{
    const QString& key = propetyName;
    ValueDialogs* dialogs = ValueDialogs::current();
    ExternalDialogItem* cell = dialogCell(key);
    QWidget* widget = currentWidget.data();
    if (key == RowKey::style) {
        // applyCustomStyle() and saveTheme() use the session and its theme without testing them,
        // so both must be known to exist before the call.
        if (!session || !session->currentTheme() || !widget || !dialogs->canPickCustomStyle())
            return;
        const ValueDialogs::StyleChoice choice = dialogs->pickCustomStyle(session, nullptr);
        if (choice.accepted)
            applyCustomStyle(cell, choice.styleKey);
        return;
    }
    if (!widget)
        return;
    // The casts in the branches rely on widgetType being the class code of currentWidget. The
    // constants above must therefore agree with the codes in the class table. These branches
    // change currentWidget alone, except for paddings, which go to every selected table.
    switch (widgetType) {
    case kPopup:
        showPopupDialog(key, cell, widget);
        break;
    case kConnectionStatus:
        showStatusImageDialog(key, cell, widget);
        break;
    case kIniLabel:
        showIniTextDialog(key, cell, widget);
        break;
    case kGifImage: {
        if (key != RowKey::gifFile || !dialogs->canPickGifFile())
            return;
        const ValueDialogs::FileChoice choice = dialogs->pickGifFile(session, nullptr);
        if (!choice.accepted)
            return;
        qobject_cast<GifImage*>(widget)->setFileName(choice.fileName);
        setCellText(cell, choice.fileName);
        break;
    }
    case kSwfWidget:
        showSwfDialog(key, cell, widget);
        break;
    case kSoundPlayer: {
        if (key != RowKey::soundFile || !dialogs->canPickServerFile())
            return;
        // For this dialog the fileName field carries the uid of a server file, which
        // chooseSoundFile() looks up in the mirror.
        const ValueDialogs::FileChoice choice = dialogs->pickServerFile(session, nullptr);
        if (choice.accepted)
            chooseSoundFile(cell, choice.fileName);
        break;
    }
    case kInformationTab: {
        if (key != RowKey::textFileName || !dialogs->canPickOtherFile())
            return;
        const ValueDialogs::FileChoice choice = dialogs->pickOtherFile(
            session, QStringLiteral("Text files"), {QStringLiteral("*.txt"), QStringLiteral("*.html")},
            tr("Text files"), nullptr);
        if (!choice.accepted)
            return;
        qobject_cast<InformationTabButton*>(widget)->setTextFileName(choice.fileName);
        setCellText(cell, choice.fileName);
        break;
    }
    case kProvidersTable: {
        // Two rows share one dialog: this flag picks its title here, and applyPadding() derives it
        // again from the key to pick the setter.
        const bool between = key == RowKey::padding;
        if (!between && key != RowKey::paddingContent)
            return;
        // The dialog starts from the text of the cell, not from the widget. The cell must
        // therefore hold text that WidgetPadding can read back, which is why applyPadding() writes
        // padding.toString() there.
        const WidgetPadding shown(cell ? cell->text() : QString());
        const ValueDialogs::PaddingChoice choice = dialogs->editPadding(
            shown, between ? tr("Padding between elements") : tr("Padding inside element"), nullptr);
        if (choice.accepted)
            applyPadding(cell, key, choice.padding);
        break;
    }
    default:
        break;
    }
}

// Counterpart of showExternalDialog() with the same split: style first, then by class. In each key
// test the comparison stands before confirmReset(), so a key that does not belong to the class
// asks no question.
void PropertyEditor::resetFromExternalDialog(QString propetyName)
{
    const QString& key = propetyName;
    ExternalDialogItem* cell = dialogCell(key);
    QWidget* widget = currentWidget.data();
    if (key == RowKey::style) {
        // clearCustomStyle() relies on this test for its session and theme.
        if (!session || !session->currentTheme() || !widget)
            return;
        if (confirmReset(tr("Clear style reference?")))
            clearCustomStyle(cell);
        return;
    }
    if (!widget)
        return;
    const QString notSelected = tr("Not select");
    switch (widgetType) {
    case kConnectionStatus: {
        const ImageSetter setter = imageSetter(key);
        if (!setter || !confirmReset(tr("Clear custom image reference?")) || !session
            || !session->currentTheme())
            return;
        (qobject_cast<ConnectionStatusWidget*>(widget)->*setter)(QString());
        // With the name emptied, the row goes back to the built-in image of the state, for which
        // the key itself stands.
        if (cell)
            cell->setImage(key);
        break;
    }
    case kGifImage:
        if (key == RowKey::gifFile && confirmReset(tr("Clear gif animation reference?"))) {
            qobject_cast<GifImage*>(widget)->setFileName(QString());
            setCellText(cell, notSelected);
        }
        break;
    case kPopup: {
        auto* popup = qobject_cast<PopupWidget*>(widget);
        if (key == RowKey::formProfile && confirmReset(tr("Clear profile reference?"))) {
            popup->setFormProfileRef(QString());
            setCellText(cell, notSelected);
        } else if (key == RowKey::showSettings && confirmReset(tr("Reset show control settings?"))) {
            // Default-constructed settings replace the old ones, and the cell gets the same
            // "Always" that the dialog path shows for empty settings.
            popup->setShowSettings(PopupShowSettings());
            setCellText(cell, tr("Always"));
        }
        break;
    }
    case kSwfWidget:
        resetSwfValue(key, cell, widget);
        break;
    case kSoundPlayer:
        resetSoundFile(key, cell, widget);
        break;
    case kInformationTab:
        if (key == RowKey::textFileName && confirmReset(tr("Clear file reference?"))) {
            qobject_cast<InformationTabButton*>(widget)->setTextFileName(QString());
            setCellText(cell, notSelected);
        }
        break;
    case kProvidersTable:
        if ((key == RowKey::padding || key == RowKey::paddingContent)
            && confirmReset(tr("Delete paddings?"))) {
            // All four sides are set to zero explicitly, and the result takes the same path as an
            // edited padding, so the reset also reaches every selected table and emits needTest().
            WidgetPadding none;
            none.left = none.right = none.top = none.bottom = 0;
            applyPadding(cell, key, none);
        }
        break;
    default:
        break;
    }
}

// The form profile or the show settings of a popup.
void PropertyEditor::showPopupDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget)
{
    ValueDialogs* dialogs = ValueDialogs::current();
    auto* popup = qobject_cast<PopupWidget*>(widget);
    if (key == RowKey::formProfile && dialogs->canPickFormProfile()) {
        const ValueDialogs::ProfileChoice choice = dialogs->pickFormProfile(session, nullptr);
        if (choice.accepted)
            chooseFormProfile(cell, choice.profileId);
    } else if (key == RowKey::showSettings) {
        const ValueDialogs::PopupSettingsChoice choice
            = dialogs->editPopupShowSettings(popup->showSettings(), nullptr);
        if (!choice.accepted)
            return;
        popup->setShowSettings(choice.settings);
        // The text is derived from what the popup now holds, so accepting a dialog with nothing
        // restricted shows "Always" again.
        setCellText(cell, popup->showSettings().isEmpty() ? tr("Always") : tr("Customized..."));
    }
}

// The skin image of one signal state of the connection status.
void PropertyEditor::showStatusImageDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget)
{
    ValueDialogs* dialogs = ValueDialogs::current();
    const ImageSetter setter = imageSetter(key);
    if (!setter || !session || !session->currentTheme() || !dialogs->canPickThemeImage())
        return;
    const ValueDialogs::ImageChoice choice = dialogs->pickThemeImage(session, nullptr);
    // Select with no image chosen empties the state's name: the widget shows its built-in image.
    if (!choice.accepted)
        return;
    (qobject_cast<ConnectionStatusWidget*>(widget)->*setter)(choice.fileName);
    if (cell)
        cell->setImage(statusImagePath(key, choice.fileName));
}

// The text and the hiding flags of an ini label.
void PropertyEditor::showIniTextDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget)
{
    ValueDialogs* dialogs = ValueDialogs::current();
    auto* label = qobject_cast<IniLabel*>(widget);
    if (key != RowKey::iniText)
        return;
    // The dialog opens with the label's present flags and text. The three flags are passed in a
    // fixed order (input sum, paybox count, minimum sum); swapping two would still compile.
    const ValueDialogs::IniTextChoice choice
        = dialogs->editIniText(session, label->hideIfZeroInputSumm(), label->hideIfZeroPayboxCount(),
                               label->hideIfNullMinSumm(), label->localizedText(), nullptr);
    if (!choice.accepted)
        return;
    label->setIniText(choice.text);
    label->setHideIfZeroInputSumm(choice.hideIfZeroInputSumm);
    label->setHideIfZeroPayboxCount(choice.hideIfZeroPayboxCount);
    label->setHideIfNullMinSumm(choice.hideIfNullMinSumm);
    setCellText(cell, choice.text);
}

// The file, background colour or html of a flash widget.
void PropertyEditor::showSwfDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget)
{
    ValueDialogs* dialogs = ValueDialogs::current();
    auto* swf = qobject_cast<SwfWidget*>(widget);
    if (key == RowKey::swfFile && dialogs->canPickSwfFile()) {
        const ValueDialogs::FileChoice choice = dialogs->pickSwfFile(session, nullptr);
        if (!choice.accepted)
            return;
        swf->setFileName(choice.fileName);
        setCellText(cell, choice.fileName);
    } else if (key == RowKey::bgColor) {
        // An empty colour string means that no background is set; the dialog then starts from an
        // invalid QColor.
        const QColor initial = swf->bgcolor().isEmpty() ? QColor() : QColor(swf->bgcolor());
        const QColor colour = Prompt::colour(initial, nullptr, QString(), {});
        // An invalid colour is how the dialog reports a cancel, so it must not reach setBgcolor().
        if (!colour.isValid())
            return;
        // name() gives the #rrggbb form, for example #ff0000 for pure red; an alpha value is not
        // kept.
        swf->setBgcolor(colour.name());
        setCellText(cell, colour.name());
    } else if (key == RowKey::html) {
        const ValueDialogs::TextChoice choice = dialogs->editText(swf->html(), tr("Html editor"), nullptr);
        if (!choice.accepted)
            return;
        swf->setHtml(choice.text);
        setCellText(cell, choice.text);
    }
}

// The file, background colour or html of a flash widget, after the question.
void PropertyEditor::resetSwfValue(const QString& key, ExternalDialogItem* cell, QWidget* widget)
{
    // Answering No moves on to the next branches, but their keys differ, so at most one question
    // is asked per call.
    const QString notSelected = tr("Not select");
    auto* swf = qobject_cast<SwfWidget*>(widget);
    if (key == RowKey::swfFile && confirmReset(tr("Clear swf file reference?"))) {
        swf->setFileName(QString());
        setCellText(cell, notSelected);
    } else if (key == RowKey::bgColor && confirmReset(tr("Clear background?"))) {
        swf->setBgcolor(QString());
        setCellText(cell, notSelected);
    } else if (key == RowKey::html && confirmReset(tr("Clear html?"))) {
        swf->setHtml(QString());
        setCellText(cell, notSelected);
    }
}

// The sound file of a player and its reference in the project, after the question.
void PropertyEditor::resetSoundFile(const QString& key, ExternalDialogItem* cell, QWidget* widget)
{
    const QString notSelected = tr("Not select");
    if (key != RowKey::soundFile || !confirmReset(tr("Clear sound file reference?")))
        return;
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!project)
        return;
    auto* player = qobject_cast<SoundFilePlayer*>(widget);
    // The reference goes first, while the player still knows its uid; after setUid() with an empty
    // string there would be no uid left to remove it by.
    project->removeServerFileReference(player->uid());
    if (cell) {
        cell->setValue(QString());
        cell->setText(notSelected);
    }
    player->setUid(QString());
}

void PropertyEditor::applyCustomStyle(ExternalDialogItem* cell, const QString& styleKey)
{
    if (styleKey.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected valid custom style"));
        return;
    }
    // Example: for "dark/@/red" the separator is found at 4 and is 3 long, so mid(7) shows "red".
    // A key without a separator is shown whole.
    const int separator = styleKey.lastIndexOf(kStyleSeparator);
    setCellText(cell, separator < 0 ? styleKey : styleKey.mid(separator + kStyleSeparator.size()));
    TerminalTheme* theme = session->currentTheme();
    // Bindings are stored by object name. The theme must get the new key before widgetStyleSheet()
    // is asked, or the widget would be given the sheet of its former style.
    for (QWidget* widget : liveWidgets()) {
        theme->setWidgetCustomStyle(widget->objectName(), styleKey);
        widget->setStyleSheet(theme->widgetStyleSheet(session->isFormViewerRun(), widget));
    }
    saveTheme();
}

void PropertyEditor::clearCustomStyle(ExternalDialogItem* cell)
{
    TerminalTheme* theme = session->currentTheme();
    for (QWidget* widget : liveWidgets()) {
        // An empty key removes the binding; the sheet fetched next is then the one the theme gives
        // without a custom style.
        theme->setWidgetCustomStyle(widget->objectName(), QString());
        widget->setStyleSheet(theme->widgetStyleSheet(session->isFormViewerRun(), widget));
    }
    saveTheme();
    setCellText(cell, tr("default style"));
}

void PropertyEditor::saveTheme()
{
    TerminalTheme* theme = session->currentTheme();
    // Theme and widgets were changed before this call, and a failed save undoes nothing: the user
    // is only told that the change did not reach storage.
    if (!theme->save())
        Prompt::warning(
            this, tr("Warning"),
            tr("The style binding is kept, but the skin could not be saved.\n%1").arg(theme->errorString()));
}

void PropertyEditor::chooseFormProfile(ExternalDialogItem* cell, qint64 profileId)
{
    FormProfilesLoader loader;
    loader.loadProfiles(false);
    const ProviderFormProfile profile = loader.getProfile(profileId);
    // The dialog returns a numeric id, but the popup stores the profile's local uid; the name is
    // only for the cell. The cast relies on the call coming from the popup branch.
    qobject_cast<PopupWidget*>(currentWidget.data())->setFormProfileRef(profile.localUid());
    setCellText(cell, profile.name());
}

void PropertyEditor::chooseSoundFile(ExternalDialogItem* cell, const QString& uid)
{
    ServerFilesContainer* files = serverFiles();
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!files || !project)
        return;
    const ServerFileItem item = files->itemByUid(uid);
    auto* player = qobject_cast<SoundFilePlayer*>(currentWidget.data());
    // An unknown uid yields an item with an empty uid and is ignored. Picking the present file
    // again also ends here, so its project reference is not touched.
    if (item.uid().isEmpty() || item.uid() == player->uid())
        return;
    // Moves the project reference along with the player. Changing from A to B removes A, sets B on
    // the player and adds B; the removal has to come before setUid(), which overwrites A. A player
    // without a file has nothing to remove.
    if (!player->uid().isEmpty())
        project->removeServerFileReference(player->uid());
    player->setUid(item.uid());
    if (cell) {
        // The value holds the uid and the text the readable description, so both must change
        // together.
        cell->setValue(item.uid());
        cell->setText(item.descr());
    }
    project->addServerFileReference(item.uid());
}

void PropertyEditor::applyPadding(ExternalDialogItem* cell, const QString& key, const WidgetPadding& padding)
{
    const bool between = key == RowKey::padding;
    for (QWidget* widget : liveWidgets()) {
        auto* table = qobject_cast<ProvidersTableWidget*>(widget);
        // The selection may mix classes; widgets that are not provider tables are skipped.
        if (!table)
            continue;
        if (between)
            table->setPadding(padding);
        else
            table->setPaddingContent(padding);
    }
    setCellText(cell, padding.toString());
    // Emitted once, after all tables have their padding, not once per table.
    emit needTest();
}
