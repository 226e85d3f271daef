// The rows and edits of the provider tables, paged lists, text browsers, image buttons,
// connection status widgets, Flash, GIF and sound widgets, plug-in containers and popups.

#include "propertyeditor.h"
#include "propertyrowkeys.h"

#include "connectionstatuswidget.h"
#include "externaldialogitem.h"
#include "filesafety.h"
#include "formprofilesloader.h"
#include "gifimage.h"
#include "listwidget.h"
#include "namenumbers.h"
#include "paypacktablewidget.h"
#include "pluginviewcontainer.h"
#include "popupwidget.h"
#include "prompt.h"
#include "providerstablewidget.h"
#include "scrollablelist.h"
#include "serverfilescontainer.h"
#include "sessionmanager.h"
#include "soundfileplayer.h"
#include "swfwidget.h"
#include "terminaltheme.h"
#include "textbrowser.h"
#include "toolbutton.h"
#include "valuedialogs.h"
#include "widgetscontroller.h"

namespace {

// The first value as int, or the fallback for an empty list.
int intValue(const QList<WidgetPropertyValue>& values, int fallback)
{
    // The fallback covers only the empty list. A value that can't be converted gives 0, as
    // QVariant::toInt() does.
    return values.isEmpty() ? fallback : values.first().value().toInt();
}

// The seven signal states of the connection status widget: the built-in image (also the
// row's key), the row title and the getter of the skin image name.
struct StatusImage
{
    QLatin1String builtIn;
    // Kept untranslated, since the table is static; tr() is applied when the row is built.
    const char* title;
    QString (ConnectionStatusWidget::*name)() const;
};

// The table order is the order of the rows. QT_TRANSLATE_NOOP only marks the titles for
// extraction, and its context has to be the class name for tr() in prepareForConnStatusWidget() to
// find them.
const StatusImage kStatusImages[] = {
    {RowKey::statusNoConnection, QT_TRANSLATE_NOOP("PropertyEditor", "No connection image"),
     &ConnectionStatusWidget::noConnectionImage},
    {RowKey::statusFull, QT_TRANSLATE_NOOP("PropertyEditor", "Full connection image"),
     &ConnectionStatusWidget::greenSignalImage},
    {RowKey::statusMedium, QT_TRANSLATE_NOOP("PropertyEditor", "Med connection image"),
     &ConnectionStatusWidget::greenMedSignalImage},
    {RowKey::statusBad, QT_TRANSLATE_NOOP("PropertyEditor", "Bad connection image"),
     &ConnectionStatusWidget::greenBadSignalImage},
    {RowKey::statusServerNone, QT_TRANSLATE_NOOP("PropertyEditor", "Server none connection image"),
     &ConnectionStatusWidget::yellowSignalImage},
    {RowKey::statusServerNoneMedium, QT_TRANSLATE_NOOP("PropertyEditor", "Server none med connection image"),
     &ConnectionStatusWidget::yellowMedSignalImage},
    {RowKey::statusServerNoneBad, QT_TRANSLATE_NOOP("PropertyEditor", "Server none bad connection image"),
     &ConnectionStatusWidget::yellowBadSignalImage},
};

// The edits of the paged lists: rows per page and the size of the paging buttons, with
// needTest() before or after the new value is set, once per widget whatever the key.
template <class List, bool hasRows = true>
void applyPagedList(const QList<QWidget*>& widgets, const QString& key,
                    const QList<WidgetPropertyValue>& values, bool testBefore,
                    const std::function<void()>& needTest)
{
    // Widgets of another class are passed over without a needTest() call, so a mixed list causes
    // calls only for the matching ones.
    for (QWidget* widget : widgets) {
        auto* list = qobject_cast<List*>(widget);
        if (!list)
            continue;
        // With testBefore a directly connected slot runs while the widget still has its old value;
        // otherwise it sees the new one.
        if (testBefore)
            needTest();
        if (key == RowKey::buttonsPercentSize) {
            list->setButtonsPercentSize(intValue(values, 1));
        } else if constexpr (hasRows) {
            // Discarded at compile time when hasRows is false, so a List class without
            // setRowOnPage() can use the template too.
            if (key == RowKey::rowOnPage)
                list->setRowOnPage(intValue(values, 1));
        }
        if (!testBefore)
            needTest();
    }
}

}  // namespace

// Gives the path of the theme's own image, or the built-in one when there is no session or theme,
// no file name is set, or resolveInside() returns an empty path for the name in the theme's image
// folder.
QString PropertyEditor::statusImagePath(const QString& builtIn, const QString& fileName) const
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme || fileName.isEmpty())
        return builtIn;
    const QString path = FileSafety::resolveInside(theme->imagesPath(), fileName);
    return path.isEmpty() ? builtIn : path;
}

// ---- rows ----

void PropertyEditor::prepareForProviderTableWidget()
{
    // Here and in the other row builders a current widget of another class adds no rows. Edits are
    // then matched by the same RowKey constants, so a new row needs a branch in the matching
    // process method or in another handler.
    auto* table = qobject_cast<ProvidersTableWidget*>(currentWidget.data());
    if (!table)
        return;
    addIntRow(tr("rows"), RowKey::rowCount, table->rowCount(), 1, 70);
    addIntRow(tr("columns"), RowKey::colCount, table->colCount(), 1, 70);
    addBoolRow(tr("auto size text"), RowKey::autoSizeText, table->autoSizeText());
    addBoolRow(tr("show text"), RowKey::showText, table->showText());
    addBoolRow(tr("keep image aspect ratio"), RowKey::keepImageProportions, table->keepImageProportions());
    // The index is the number at the end of the object name, so it is offered for a single table
    // only: one index given to several tables could produce the same name twice.
    if (selectedWidgets.size() == 1)
        addIntRow(tr("table index(fill order)"), RowKey::tableIndex, trailingNumber(table->objectName()), 0,
                  150);
    // The two paddings are shown as text in external rows; processForProviderTableWidget() has no
    // branch that sets them.
    addExternalRow(tr("Padding between elements"), RowKey::padding, table->padding().toString());
    addExternalRow(tr("Padding inside element"), RowKey::paddingContent, table->paddingContent().toString());
}

// Common to the paged lists and the text browser. With withRows false the rowOnPage argument is
// ignored.
void PropertyEditor::addPagingRows(int rowOnPage, int buttonsPercentSize, bool withRows)
{
    if (withRows)
        addIntRow(tr("rows on page"), RowKey::rowOnPage, rowOnPage, 1, 70);
    addIntRow(tr("navigation buttons, size %"), RowKey::buttonsPercentSize, buttonsPercentSize, 10, 35);
}

void PropertyEditor::prepareForScrollableList()
{
    if (auto* list = qobject_cast<ScrollableList*>(currentWidget.data()))
        addPagingRows(list->rowOnPage(), list->buttonsPercentSize(), true);
}

void PropertyEditor::prepareForPayPackTable()
{
    if (auto* list = qobject_cast<PayPackTableWidget*>(currentWidget.data()))
        addPagingRows(list->rowOnPage(), list->buttonsPercentSize(), true);
}

void PropertyEditor::prepareForListWidget()
{
    if (auto* list = qobject_cast<ListWidget*>(currentWidget.data()))
        addPagingRows(list->rowOnPage(), list->buttonsPercentSize(), true);
}

void PropertyEditor::prepareForTextBrowser()
{
    // A text browser has no rows per page, so the 0 is only a filler that isn't shown.
    if (auto* browser = qobject_cast<TextBrowser*>(currentWidget.data()))
        addPagingRows(0, browser->buttonsPercentSize(), false);
}

void PropertyEditor::prepareForToolButton()
{
    auto* button = qobject_cast<ToolButton*>(currentWidget.data());
    if (!button)
        return;
    addIntRow(tr("Image margins"), RowKey::margins, button->margins(), 0, 100);
}

void PropertyEditor::prepareForConnStatusWidget()
{
    auto* status = qobject_cast<ConnectionStatusWidget*>(currentWidget.data());
    if (!status)
        return;
    addBoolRow(tr("show text"), RowKey::showText, status->showText());
    addBoolRow(tr("keep image aspect ratio"), RowKey::keepImageProportions, status->keepImageProportions());
    addTextRow(tr("no connection text"), RowKey::noConnectionMessage, status->noConnectionMessage(), true);
    addTextRow(tr("bad connection text"), RowKey::badSignalMessage, status->badSignalMessage(), true);
    addTextRow(tr("connected text"), RowKey::connectionMessage, status->connectionMessage(), true);
    // The image rows need a theme to take the skin images from. Without one the panel keeps the
    // flag and text rows added above.
    if (!session || !session->currentTheme())
        return;
    // Asked once, as the answer is the same for all the image rows.
    const bool canPick = ValueDialogs::current()->canPickThemeImage();
    for (const StatusImage& image : kStatusImages) {
        // One string does two jobs: it is the row's key and the image to fall back on when the
        // theme offers none.
        const QString builtIn = image.builtIn;
        ExternalDialogItem* cell = addExternalRow(tr(image.title), builtIn, QString(), canPick);
        cell->setImageMode();
        // The parentheses around status->*image.name are required, because a call binds tighter
        // than the member pointer operator.
        cell->setImage(statusImagePath(builtIn, (status->*image.name)()));
    }
}

void PropertyEditor::prepareForSwfWidget()
{
    auto* swf = qobject_cast<SwfWidget*>(currentWidget.data());
    if (!swf)
        return;
    // Replaces only the displayed text; the widget's own value stays empty.
    const auto orNone = [this](const QString& text) { return text.isEmpty() ? tr("Not select") : text; };
    addExternalRow(tr("Swf file"), RowKey::swfFile, orNone(swf->fileName()),
                   ValueDialogs::current()->canPickSwfFile());
    addExternalRow(tr("Html"), RowKey::html, orNone(swf->html()));
    addExternalRow(tr("Background"), RowKey::bgColor, orNone(swf->bgcolor()));
    addIntRow(tr("Reset, sec"), RowKey::reset, swf->resetTimeout(), 0, 3600);
}

void PropertyEditor::prepareForPluginViewContainer()
{
    auto* container = qobject_cast<PluginViewContainer*>(currentWidget.data());
    if (!container)
        return;
    // The id is narrowed to int for the number row, whose upper limit of 10000000 fits that type.
    // The edit hands it back through toLongLong().
    addIntRow(tr("provider id"), RowKey::providerId, static_cast<int>(container->providerId()), 0, 10000000);
}

void PropertyEditor::prepareForPopupWidget()
{
    auto* popup = qobject_cast<PopupWidget*>(currentWidget.data());
    if (!popup)
        return;
    QString profileText = tr("Not select");
    // The profiles are loaded only when a reference is set, since they serve just to turn it into
    // a readable text.
    if (!popup->formProfileRef().isEmpty()) {
        FormProfilesLoader loader;
        loader.loadProfiles(false);
        // The popup refers to the profile by its local uid, while the row shows id and name: id 12
        // and name "Phone" become "12 Phone". The name is inserted last, so a "%1" inside it isn't
        // replaced.
        const ProviderFormProfile profile = loader.getProfileByLocalUid(popup->formProfileRef());
        profileText = QStringLiteral("%1 %2").arg(profile.id()).arg(profile.name());
    }
    addExternalRow(tr("Provider form profile"), RowKey::formProfile, profileText,
                   ValueDialogs::current()->canPickFormProfile());
    // This choice carries an empty string and not an invalid value, so picking it passes an empty
    // reference to setScreenRef().
    const WidgetPropertyValue none(tr("No selected"), QString(), QString());
    const WidgetPropertyValue payPack(tr("Pay pack screen"), QString(), RowKey::payPackView);
    // A reference other than the pay pack view is displayed as "No selected".
    addComboRow(tr("Screen reference"), RowKey::screenRef, {none, payPack},
                popup->screenRef() == RowKey::payPackView ? payPack : none);
    // The row tells only whether settings exist: an empty value reads "Always", anything else
    // "Customized...".
    addExternalRow(tr("Show settings"), RowKey::showSettings,
                   popup->showSettings().isEmpty() ? tr("Always") : tr("Customized..."));
}

// Adds the file row for a GIF widget; with another current widget nothing is added.
void PropertyEditor::addGifFileRow()
{
    auto* gif = qobject_cast<GifImage*>(currentWidget.data());
    if (!gif)
        return;
    addExternalRow(tr("Gif file"), RowKey::gifFile,
                   gif->fileName().isEmpty() ? tr("Not select") : gif->fileName(),
                   ValueDialogs::current()->canPickGifFile());
}

void PropertyEditor::addSoundFileRow()
{
    // The player stores just a uid, and its description comes from the server files, so without
    // them there is no row.
    ServerFilesContainer* files = serverFiles();
    if (!files)
        return;
    auto* player = qobject_cast<SoundFilePlayer*>(currentWidget.data());
    if (!player)
        return;
    // Stays default-constructed when the player has no uid. The row tests the uid of the item and
    // not that of the player, so a lookup that returns an item without one also reads "Not
    // select".
    ServerFileItem item;
    if (!player->uid().isEmpty())
        item = files->itemByUid(player->uid());
    ExternalDialogItem* cell = addExternalRow(tr("Sound file"), RowKey::soundFile,
                                              item.uid().isEmpty() ? tr("Not select") : item.descr(),
                                              ValueDialogs::current()->canPickServerFile());
    // The cell displays the description but carries the uid, which is what identifies the file.
    cell->setValue(item.uid());
}

// ---- edits ----

void PropertyEditor::processForProviderTableWidget(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    const QString key = prop.key();
    // Each table is handled on its own, so one that is refused a new index doesn't keep the others
    // from being edited.
    for (QWidget* widget : liveWidgets()) {
        auto* table = qobject_cast<ProvidersTableWidget*>(widget);
        if (!table)
            continue;
        if (key == RowKey::tableIndex) {
            // Swaps the number at the end of the name: "table3" with the new index 7 becomes
            // "table7".
            const QString name
                = removeTrailingNumber(table->objectName()) + QString::number(intValue(values, 0));
            QWidget* holder = controller ? controller->getWidgetByName(name) : nullptr;
            // A table that already has the name is no conflict when it is the edited one, as
            // happens when the same index is entered again.
            if (holder && holder != table) {
                Prompt::warning(this, tr("Warning"), tr("A component with this name already exists"));
                // Leaves the table's name as it was and also skips the needTest() at the end of
                // the loop body.
                continue;
            }
            table->setObjectName(name);
            // Called after the renaming, because the number belongs to the object name.
            table->updateNumberLabel();
        } else if (key == RowKey::rowCount) {
            table->setRowCount(intValue(values, 0));
        } else if (key == RowKey::colCount) {
            table->setColCount(intValue(values, 0));
        } else if (values.size() == 1) {
            // The remaining keys are flags and need exactly one value; another count sets none of
            // them.
            const bool on = values.first().value().toBool();
            if (key == RowKey::autoSizeText) {
                table->setAutoSizeText(on);
                // The texts are rescaled after the flag is set, so that they follow the new mode
                // at once.
                table->scaleItemsText();
            } else if (key == RowKey::showText) {
                table->setShowText(on);
            } else if (key == RowKey::keepImageProportions) {
                table->setKeepImageProportions(on);
            }
        }
        // Sent once per table, not once per edit, and also when the key matched no branch above.
        emit needTest();
    }
}

void PropertyEditor::processForSCrollableList(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // The lambda lets the file-local template emit this object's signal. The false asks for it
    // after the new value is set.
    applyPagedList<ScrollableList>(liveWidgets(), prop.key(), values, false, [this] { emit needTest(); });
}

void PropertyEditor::processForPayPackTable(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    applyPagedList<PayPackTableWidget>(liveWidgets(), prop.key(), values, false, [this] { emit needTest(); });
}

void PropertyEditor::processForListWidget(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // Here the true asks for needTest() before the new value is set, unlike the scrollable list
    // and the pay pack table.
    applyPagedList<ListWidget>(liveWidgets(), prop.key(), values, true, [this] { emit needTest(); });
}

void PropertyEditor::processForTextBrowser(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // The second template argument removes the rows per page branch; just the size of the paging
    // buttons can be edited.
    applyPagedList<TextBrowser, false>(liveWidgets(), prop.key(), values, true, [this] { emit needTest(); });
}

void PropertyEditor::processForToolButton(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // The image margins are the only property handled here; other keys leave before the widgets
    // are visited.
    if (prop.key() != RowKey::margins)
        return;
    for (QWidget* widget : liveWidgets()) {
        if (auto* button = qobject_cast<ToolButton*>(widget))
            button->setMargins(intValue(values, 0));
    }
}

void PropertyEditor::processForConnStatusWidget(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // Ensures that first() below isn't called on an empty list, and ignores an edit with several
    // values.
    if (values.size() != 1)
        return;
    const QVariant value = values.first().value();
    const QString key = prop.key();
    for (QWidget* widget : liveWidgets()) {
        auto* status = qobject_cast<ConnectionStatusWidget*>(widget);
        if (!status)
            continue;
        // The keys of the image rows match none of these branches, so such an edit changes nothing
        // here.
        if (key == RowKey::keepImageProportions)
            status->setKeepImageProportions(value.toBool());
        else if (key == RowKey::showText)
            status->setShowText(value.toBool());
        else if (key == RowKey::noConnectionMessage)
            status->setNoConnectionMessage(value.toString());
        else if (key == RowKey::badSignalMessage)
            status->setBadSignalMessage(value.toString());
        else if (key == RowKey::connectionMessage)
            status->setConnectionMessage(value.toString());
    }
}

void PropertyEditor::processForSwfWidget(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // Of the four Flash rows only the reset time is applied here; the keys of the external rows
    // (file, Html, background) are ignored.
    if (prop.key() != RowKey::reset)
        return;
    for (QWidget* widget : liveWidgets()) {
        if (auto* swf = qobject_cast<SwfWidget*>(widget))
            swf->setResetTimeout(intValue(values, 0));
    }
}

void PropertyEditor::processForPluginViewContainer(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // Exactly one value is required, since first() must not be called on an empty list.
    if (prop.key() != RowKey::providerId || values.size() != 1)
        return;
    for (QWidget* widget : liveWidgets()) {
        if (auto* container = qobject_cast<PluginViewContainer*>(widget))
            container->setProviderId(values.first().value().toLongLong());
    }
}

void PropertyEditor::processForPopupWidget(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // Only the screen reference is applied here. The form profile and the show settings are
    // external rows whose keys are turned away by this test.
    if (prop.key() != RowKey::screenRef || values.size() != 1)
        return;
    for (QWidget* widget : liveWidgets()) {
        if (auto* popup = qobject_cast<PopupWidget*>(widget))
            popup->setScreenRef(values.first().value().toString());
    }
}
