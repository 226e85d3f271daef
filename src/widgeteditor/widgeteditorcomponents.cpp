// The components tree: the widgets placed on the form, the components that can be added
// (the edited screen's standard ones, the common ones, the barcode handler and the
// project's popup widgets), and the adding of a component on a double-click.

#include "barcodehandlerwidget.h"
#include "basetextwidget.h"
#include "connectionstatuswidget.h"
#include "digitalkeyboardbutton.h"
#include "formfilekeys.h"
#include "formproject.h"
#include "fullkeyboardbutton.h"
#include "namenumbers.h"
#include "parameterlineedit.h"
#include "providerstablewidget.h"
#include "sessionmanager.h"
#include "valuedialogs.h"
#include "widgeteditor.h"
#include "widgetfactory.h"
#include "widgetnames.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardItem>

#include <limits>

namespace {

// A wrong resource path causes no error when the icon is made; the entry simply shows no picture.
const QString kGroupBoxIcon = QStringLiteral("://resources/images/border-2-outer-icon.png");
const QString kGridIcon = QStringLiteral("://resources/components/2x2_grid.png");
const QString kButtonIcon = QStringLiteral("://resources/images/button-icon.png");
const QString kPluginIcon = QStringLiteral("://resources/images/Apps-preferences-plugin-icon.png");
const QString kSearchIcon = QStringLiteral("://resources/images/Search4.png");
const QString kKeyIcon = QStringLiteral("://resources/images/3-icon.png");
const QString kKeyboardIcon = QStringLiteral("://resources/images/keyboard-icon.png");
const QString kListIcon = QStringLiteral("://resources/images/Actions-view-pim-tasks-icon.png");
const QString kCalendarIcon = QStringLiteral("://resources/images/calendar-icon.png");
const QString kFieldIcon = QStringLiteral("://resources/images/ui-text-field-icon.png");
const QString kLabelIcon = QStringLiteral("://resources/images/text-x-tex-icon.png");
const QString kBrowserIcon = QStringLiteral("://resources/images/Apps-internet-web-browser-icon.png");
const QString kPictureIcon = QStringLiteral("://resources/images/Pictures-icon.png");
const QString kSummLineIcon = QStringLiteral("://resources/images/Image-Edition-Tools-Line-width-icon.png");
const QString kIniLabelIcon = QStringLiteral("://resources/images/File-ini-icon.png");
const QString kTableIcon = QStringLiteral("://resources/images/Windows-Table-icon.png");
const QString kTabIcon = QStringLiteral("://resources/images/Actions-tab-detach-icon.png");
const QString kSwfIcon = QStringLiteral("://resources/images/swf-icon.png");
const QString kGifIcon = QStringLiteral("://resources/images/gif-icon.png");
const QString kImageIcon = QStringLiteral("://resources/images/Images-icon.png");
const QString kFlagIcon = QStringLiteral("://resources/images/Russia-Flag-icon.png");
const QString kSoundIcon = QStringLiteral("://resources/Sound-on-icon.png");
const QString kSignalIcon = QStringLiteral(":/swf/resources/img/signal_none_red.png");
const QString kBarcodeIcon = QStringLiteral("://resources/components/barcode-scanner-icon.png");
const QString kPopupIcon = QStringLiteral("://resources/images/k-menu-edit-icon.png");

// These strings are passed to the factory as class names and also compared with the class stored
// in an entry, so they have to match the form runtime's spelling.
const QString kProvidersTable = QStringLiteral("ProvidersTableWidget");
const QString kPushButton = QStringLiteral("PushButton");
const QString kTextLabel = QStringLiteral("TextLabel");

// Turns the kind of a providers table into words. For a kind outside 0 to 2 the caller's own word
// is returned, untranslated.
QString tableKindName(int kind, const char* unknown)
{
    switch (kind) {
    case 0:
        return WidgetEditor::tr("Group or provider");
    case 1:
        return WidgetEditor::tr("Provider");
    case 2:
        return WidgetEditor::tr("Group");
    default:
        return QLatin1String(unknown);
    }
}

// The text labels that keep their standard name when added from the tree.
const QSet<QString>& standardLabelNames()
{
    // Built on the first call and then shared. ownRuleName tests an entry against this set: a
    // member keeps its name and gets its description as text, while a label outside it, such as
    // commonCustomLabel, is numbered after the form. The spelling must match the add functions
    // letter for letter, including payPackCountLAbel.
    static const QSet<QString> names{QStringLiteral("lblProviderParametersParameter"),
                                     QStringLiteral("lblProviderParametersProvider"),
                                     QStringLiteral("providersSearchViewNotFoundLabel"),
                                     QStringLiteral("providerQuickSearchViewHeaderLabel"),
                                     QStringLiteral("providerQuickSearchViewNotfoundLabel"),
                                     QStringLiteral("providersSearchViewBarcodeLabel"),
                                     QStringLiteral("lbPaymentWidgetHeader"),
                                     QStringLiteral("lbPaymentStatus"),
                                     QStringLiteral("lbPaymentPayboxStatus"),
                                     QStringLiteral("customDeadScreenViewSystemMessageLabel"),
                                     QStringLiteral("paypackItemProviderNameLabel"),
                                     QStringLiteral("paypackItemSummLabel"),
                                     QStringLiteral("paypackItemSummWithoutComissionLabel"),
                                     QStringLiteral("paypackItemComissionLabel"),
                                     QStringLiteral("paypackItemAccountLabel"),
                                     QStringLiteral("payDetailViewHeaderLabel"),
                                     QStringLiteral("onlineCheckViewHeaderLabel"),
                                     QStringLiteral("onlineCheckViewResultLabel"),
                                     QStringLiteral("onlineCheckViewTimeoutLabel"),
                                     QStringLiteral("informationViewHeaderLabel"),
                                     QStringLiteral("informationViewPartHeaderLabel"),
                                     QStringLiteral("comissionInfoViewHeaderLabel"),
                                     QStringLiteral("paySearchViewLabelHeader"),
                                     QStringLiteral("paySearchViewLabelDtFrom"),
                                     QStringLiteral("paySearchViewLabelDtTo"),
                                     QStringLiteral("paySearchViewLabelSumm"),
                                     QStringLiteral("paySearchViewLabelCode"),
                                     QStringLiteral("paySearchViewLabelCheckNumber"),
                                     QStringLiteral("payPackCountLAbel")};
    return names;
}

// Lets the lists below be written as plain literals in braces. The names are read as Latin-1, so
// they have to stay within that set.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    out.reserve(int(list.size()));
    for (const char* name : list)
        out.append(QLatin1String(name));
    return out;
}

}  // namespace

// Makes a widget from the caller's keys plus class and name. The map is taken by value, so the
// caller's copy is untouched, and class and name are inserted last, so they replace entries of the
// same keys. The result can be null, which buildDefaultScreen and createListedComponent test for.
QWidget* WidgetEditor::newWidget(const QString& className, const QString& name, QVariantMap keys) const
{
    keys.insert(FormFileKeys::kClassName, className);
    keys.insert(FormFileKeys::kObjectName, name);
    return WidgetFactory::make(m_session, keys, true);
}

// Gives the tree text of a widget on the form. The text is first set from the table kind or the
// registry's description, and then replaced for three classes whose widgets are hard to tell apart
// by description alone: parameter fields and the two kinds of keyboard button.
QString WidgetEditor::screenComponentText(QWidget* widget, const WidgetNames& registry) const
{
    const QString name = widget->objectName();
    QString text;
    if (auto* table = qobject_cast<ProvidersTableWidget*>(widget)) {
        text = tableKindName(table->kind(), "unknown");
        // The number is shown from 1 upwards. A table named "providerWidget3" of kind 1 reads
        // "Provider 3", and "providerWidget0" reads just "Provider".
        const int number = trailingNumber(name);
        if (number >= 1)
            text += QStringLiteral(" %1").arg(number);
    } else {
        text = registry.description(name);
    }
    const QString className = BaseWidgetsController::formClassName(widget);
    // The comparison of the class name is what justifies the static_cast in each branch, so name
    // and cast type must be changed together.
    if (className == QLatin1String("ParameterLineEdit")) {
        const QString parameter = static_cast<ParameterLineEdit*>(widget)->providerParameter();
        // A field that is not tied to a parameter keeps the plain description set above.
        if (!parameter.isEmpty())
            text = registry.description(name) + QStringLiteral(" - ") + parameter;
    } else if (className == QLatin1String("DigitalKeyboardButton")) {
        // With a description of "Key" and the key text 7, the entry reads "Key - 7".
        text = registry.description(name) + QStringLiteral(" - ")
            + static_cast<DigitalKeyboardButton*>(widget)->text();
    } else if (className == QLatin1String("FullKeyboardButton")) {
        text = registry.description(name)
            + QStringLiteral(" - (%1)").arg(static_cast<FullKeyboardButton*>(widget)->joinedKeyTexts());
    }
    return text;
}

// Tests go from the most specific to the most general: the start of the object name, then the
// widget's type, then its class name. The first match wins.
QString WidgetEditor::screenComponentIcon(QWidget* widget)
{
    const QString name = widget->objectName();
    // Only the start is compared, because placed cells carry a subclass id or a number after this
    // name.
    if (name.startsWith(QLatin1String("providerWidget")))
        return kGridIcon;
    // This has to come before the class lookup, which gives a ProvidersTableWidget the square
    // grid.
    if (name.startsWith(QLatin1String("favoritesProviderWidget")))
        return QStringLiteral("://resources/components/hex_grid.png");
    // This type and the barcode handler have no line in the class table below, so their icons
    // depend on these two tests.
    if (qobject_cast<ConnectionStatusWidget*>(widget))
        return kSignalIcon;
    if (qobject_cast<BarcodeHandlerWidget*>(widget))
        return kBarcodeIcon;
    static const QHash<QString, QString> byClass{
        {kProvidersTable, kGridIcon},
        {QStringLiteral("CustomImage"), kImageIcon},
        {kTextLabel, kLabelIcon},
        {QStringLiteral("IniLabel"), kIniLabelIcon},
        {QStringLiteral("ListWidget"), kListIcon},
        {QStringLiteral("KeyboardDigital"), kKeyIcon},
        {QStringLiteral("KeyboardFull"), kKeyboardIcon},
        {QStringLiteral("GroupBox"), kGroupBoxIcon},
        {QStringLiteral("ParameterLineEdit"), kFieldIcon},
        {QStringLiteral("LineEdit"), kFieldIcon},
        {QStringLiteral("ToolButton"), kPictureIcon},
        {QStringLiteral("TextBrowser"), kBrowserIcon},
        {QStringLiteral("PayPackTableWidget"), kTableIcon},
        {QStringLiteral("LanguageButton"), kFlagIcon},
        {QStringLiteral("SummLine"), kSummLineIcon},
        {QStringLiteral("PluginViewContainer"), kPluginIcon},
        {QStringLiteral("ProviderQuickSearchWidget"), kSearchIcon},
        {QStringLiteral("DigitalKeyboardButton"), kKeyIcon},
        {QStringLiteral("FullKeyboardButton"), kKeyIcon},
        {QStringLiteral("BackgroundWidget"),
         QStringLiteral("://resources/images/Actions-games-config-background-icon.png")},
        {QStringLiteral("GifImage"), kGifIcon},
        {QStringLiteral("SwfWidget"), kSwfIcon},
        {QStringLiteral("InformationTabButton"), kTabIcon},
        {QStringLiteral("SoundFilePlayer"), kSoundIcon},
        {QStringLiteral("DateTimeEdit"), kCalendarIcon},
        {kPushButton, kButtonIcon},
        {QStringLiteral("ProviderSearchButton"), kButtonIcon}};
    // A class without a line gives an empty string; reloadCurrentComponentsModel then sets no
    // icon.
    return byClass.value(BaseWidgetsController::formClassName(widget));
}

// Appends one addable component under parent and moves row on, so that successive calls fill
// consecutive rows. What a double-click needs later is stored in the item's roles: createComponent
// and the functions it calls read name, class and kind back from them. The item is returned so
// that addProjectScreens can attach a screen number.
QStandardItem* WidgetEditor::addComponentItem(int& row, QStandardItem* parent, const QString& icon,
                                              const QString& objectName, const QString& className, int kind)
{
    auto* item = new QStandardItem;
    // The three provider entries share one object name, so a description taken from the name could
    // not tell them apart; the kind can.
    if (className == kProvidersTable)
        item->setText(tableKindName(kind, "Unknown"));
    else if (m_registry)
        item->setText(m_registry->description(objectName));
    else
        item->setText(WidgetNames().description(objectName));
    item->setIcon(QIcon(icon));
    // Stored as an int because componentsTreeDoubleClicked reads the type back with toInt().
    item->setData(int(AvailableComponent), EntryTypeRole);
    item->setData(objectName, EntryObjectRole);
    item->setData(className, EntryClassRole);
    item->setData(kind, EntryKindRole);
    // The parent item takes ownership, so clearing the model deletes the entry.
    parent->setChild(row, 0, item);
    ++row;
    return item;
}

// Offers those names that are not yet on the form, each with the form's subclass id appended.
// addIfAbsent does the same with the names exactly as given.
void WidgetEditor::addComponentItems(int& row, QStandardItem* parent, const QString& icon,
                                     const QStringList& baseNames, const QString& className)
{
    const QString subclassId = form_()->subclassId();
    for (const QString& base : baseNames) {
        // With the subclass id "A", "btnProvidersWidgetNext" is looked for, and stored in the
        // entry, as "btnProvidersWidgetNextA". The later widget takes its name from the entry, so
        // the suffix reaches it as well.
        const QString name = base + subclassId;
        if (!form_()->hasWidget(name))
            addComponentItem(row, parent, icon, name, className, 0);
    }
}

// For widgets whose name does not depend on the subclass id. Presence is judged when the tree is
// rebuilt, which componentsTreeDoubleClicked does after each addition, so an entry goes once a
// widget of its name is placed.
void WidgetEditor::addIfAbsent(int& row, QStandardItem* parent, const QString& icon, const QStringList& names,
                               const QString& className)
{
    for (const QString& name : names) {
        if (!form_()->hasWidget(name))
            addComponentItem(row, parent, icon, name, className, 0);
    }
}

// Offers each screen of a project map, in ascending order of its number. The entry's object name
// is the prefix followed by the screen's map value, which serves for the description and, for some
// classes, the placement; the widget itself is named after the form and its class. There is no
// test for presence, so a screen can be used more than once.
void WidgetEditor::addProjectScreens(int& row, QStandardItem* parent, const QString& icon,
                                     const QString& className, const QMap<int, QString>& screens,
                                     const QString& prefix)
{
    for (auto it = screens.constBegin(); it != screens.constEnd(); ++it) {
        QStandardItem* item = addComponentItem(row, parent, icon, prefix + it.value(), className, 0);
        // createListedComponent copies this number into the new widget's record, which is how the
        // widget is tied to the chosen screen.
        item->setData(it.key(), EntryScreenIndexRole);
    }
}

// The member pointer selects which of the project's screen maps is read. Without a session or an
// open project the result is an empty map, so the callers add no entries and need no test.
QMap<int, QString> WidgetEditor::projectScreens(QMap<int, QString> FormProject::*screens) const
{
    FormProject* project = m_session ? m_session->currentProject() : nullptr;
    return project ? project->*screens : QMap<int, QString>();
}

void WidgetEditor::addCustomDeadScreenViewComponents(int& row, QStandardItem* parent)
{
    // This label belongs to standardLabelNames, so it is added under this very name and the entry
    // then disappears.
    addIfAbsent(row, parent, kLabelIcon, names({"customDeadScreenViewSystemMessageLabel"}), kTextLabel);
}

void WidgetEditor::addTerminalInformationViewComponents(int& row, QStandardItem* parent)
{
    // Offered without a test because a screen may have several tabs; componentLine numbers each
    // new one after this name.
    addComponentItem(row, parent, kTabIcon, QStringLiteral("informationViewTabButton"),
                     QStringLiteral("InformationTabButton"), 0);
    // informationViewButtonPaySearch is not part of the default layout, so it is still offered on
    // a newly built screen.
    addComponentItems(row, parent, kButtonIcon,
                      names({"informationViewCloseButton", "informationViewButtonPaySearch"}), kPushButton);
    addIfAbsent(row, parent, kBrowserIcon, names({"informationViewTextBrowser"}),
                QStringLiteral("TextBrowser"));
    addComponentItems(row, parent, kLabelIcon,
                      names({"informationViewHeaderLabel", "informationViewPartHeaderLabel"}), kTextLabel);
}

void WidgetEditor::addProvidersViewComponents(int& row, QStandardItem* parent)
{
    // Listed without a presence test: ownRuleName gives later boxes a number, so more than one can
    // be added.
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("providersViewBorderBox"),
                     QStringLiteral("GroupBox"), 0);
    // One entry for each table kind, 0 to 2, all with the same object name. createComponent
    // recognises that name and passes the kind on, so the entries differ only in what they write
    // into the record.
    for (int kind = 0; kind <= 2; ++kind)
        addComponentItem(row, parent, kGridIcon, QStringLiteral("providerWidget"), kProvidersTable, kind);
    addComponentItems(row, parent, kButtonIcon,
                      names({"btnProvidersWidgetNext", "btnProvidersWidgetPrev", "btnProvidersWidgetPagePrev",
                             "btnProvidersWidgetMainPage", "btnProvidersWidgetPayPack",
                             "btnProvidersWidgetInformation", "btnProvidersWidgetPaySearch"}),
                      kPushButton);
    // Listed without a test, since a new search button is numbered after this name and cannot
    // collide with the one of the default layout.
    addComponentItem(row, parent, kButtonIcon, QStringLiteral("btnProvidersWidgetSearch"),
                     QStringLiteral("ProviderSearchButton"), 0);
    // The container keeps the entry's name when it is added, so it is offered only while that name
    // is free.
    addIfAbsent(row, parent, kPluginIcon, names({"providersViewPluginContainer"}),
                QStringLiteral("PluginViewContainer"));
    // One entry for each quick search screen of the open project.
    addProjectScreens(row, parent, kSearchIcon, QStringLiteral("ProviderQuickSearchWidget"),
                      projectScreens(&FormProject::providerQuickSearchScreens),
                      tr("Provider quick search -"));
}

void WidgetEditor::addProvidersSearchViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kFieldIcon, names({"providersSearchViewLineEdit"}), QStringLiteral("LineEdit"));
    addIfAbsent(row, parent, kKeyboardIcon, names({"providersSearchViewKeyboard"}),
                QStringLiteral("KeyboardFull"));
    // The project's own keyboards are offered beside the standard one, whether or not that one is
    // placed.
    addProjectScreens(row, parent, kKeyboardIcon, QStringLiteral("CustomFullKeyboard"),
                      projectScreens(&FormProject::customFkbScreens), tr("Full keyboard-"));
    // The kind passed on by addIfAbsent is 0, so this table is listed as "Group or provider". Its
    // name is not providerWidget, and createComponent therefore keeps it as it is.
    addIfAbsent(row, parent, kGridIcon, names({"providersSearchViewResultTable"}), kProvidersTable);
    addIfAbsent(row, parent, kLabelIcon,
                names({"providersSearchViewNotFoundLabel", "providersSearchViewBarcodeLabel"}), kTextLabel);
    addComponentItems(row, parent, kButtonIcon,
                      names({"btnProvidersSearchWidgetButtonClose", "btnProvidersSearchWidgetButtonNext",
                             "btnProvidersSearchWidgetButtonPrev"}),
                      kPushButton);
}

// These sixteen names are the ones createPaySearchView places, so a complete default screen with
// an empty subclass id leaves nothing to offer here. An entry comes back in the rebuild after its
// widget has gone.
void WidgetEditor::addPaySearchViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kButtonIcon, names({"paySearchViewCloseButton", "paySearchViewSearchButton"}),
                kPushButton);
    addIfAbsent(row, parent, kKeyIcon, names({"paySearchViewDigitalKeyboard"}),
                QStringLiteral("KeyboardDigital"));
    addIfAbsent(row, parent, kKeyboardIcon, names({"paySearchViewFullKeyboard"}),
                QStringLiteral("KeyboardFull"));
    // When added from here the list starts with 5 rows per page, the value in componentLine, and
    // not with the 3 of the default layout.
    addIfAbsent(row, parent, kListIcon, names({"paySearchViewResultList"}), QStringLiteral("ListWidget"));
    addIfAbsent(row, parent, kCalendarIcon, names({"paySearchViewDtStart", "paySearchViewDtFinish"}),
                QStringLiteral("DateTimeEdit"));
    addIfAbsent(row, parent, kFieldIcon,
                names({"paySearchViewCodeLineEdit", "paySearchViewCheckNumberEdit", "paySearchViewSummEdit"}),
                QStringLiteral("LineEdit"));
    // Labels added from here are made without the alignment key that four of them have in the
    // default layout.
    addComponentItems(
        row, parent, kLabelIcon,
        names({"paySearchViewLabelHeader", "paySearchViewLabelDtFrom", "paySearchViewLabelDtTo",
               "paySearchViewLabelSumm", "paySearchViewLabelCode", "paySearchViewLabelCheckNumber"}),
        kTextLabel);
}

void WidgetEditor::addProviderParametersViewComponents(int& row, QStandardItem* parent)
{
    // Offered again and again, as each further box gets a number.
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("boxProviderParameter"),
                     QStringLiteral("GroupBox"), 0);
    addComponentItems(row, parent, kButtonIcon,
                      names({"btnProviderParametersBack", "btnProviderParametersNext",
                             "btnProviderParametersPrev", "btnProviderParametersMainPage",
                             "btnProviderParametersPay", "btnProviderParametersComissionInfo"}),
                      kPushButton);
    // This name is a marker and not the name of the new field: createComponent catches it and
    // createParameterField builds the real name with the form's base name and a number. A placed
    // field therefore does not match it, and the entry stays for the next one.
    addComponentItem(row, parent, kFieldIcon, QStringLiteral("leProviderParameters"),
                     QStringLiteral("ParameterLineEdit"), 0);
    addIfAbsent(row, parent, kKeyIcon, names({"dkbProviderParameters"}), QStringLiteral("KeyboardDigital"));
    // Present only on the generic form of this screen; the form built for given parameters has no
    // such list, so the tree offers it there.
    addIfAbsent(row, parent, kListIcon, names({"listWidgetProviderParameters"}),
                QStringLiteral("ListWidget"));
    addIfAbsent(row, parent, kKeyboardIcon, names({"fkbProviderParameters"}), QStringLiteral("KeyboardFull"));
    addComponentItems(row, parent, kLabelIcon,
                      names({"lblProviderParametersProvider", "lblProviderParametersParameter"}), kTextLabel);
    addIfAbsent(row, parent, kPictureIcon, names({"imageBtnProviderParameters"}),
                QStringLiteral("ToolButton"));
    // Keyboards drawn in the project, digital ones here and full ones below. They are listed in
    // addition to the two standard keyboards and do not replace them.
    addProjectScreens(row, parent, kKeyIcon, QStringLiteral("CustomDigitalKeyboard"),
                      projectScreens(&FormProject::customDkbScreens), tr("Digital keyboard-"));
    addProjectScreens(row, parent, kKeyboardIcon, QStringLiteral("CustomFullKeyboard"),
                      projectScreens(&FormProject::customFkbScreens), tr("Full keyboard-"));
}

void WidgetEditor::addMessagesViewComponents(int& row, QStandardItem* parent)
{
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("messageBorderBox"),
                     QStringLiteral("GroupBox"), 0);
    // The buttons keep these names when added, which is why each is offered only while it is
    // missing.
    addIfAbsent(row, parent, kButtonIcon,
                names({"btnMessagesBoxNo", "btnMessagesBoxYes", "btnMessagesBoxOk"}), kPushButton);
    addIfAbsent(row, parent, kLabelIcon, names({"lblMessageBoxMessage", "lblMessageBoxTimer"}), kTextLabel);
}

void WidgetEditor::addPaymentViewComponents(int& row, QStandardItem* parent)
{
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("paymentBox"), QStringLiteral("GroupBox"), 0);
    // The default layout has no btnTestPayment and no btnPaymentComissionInfo, so those two are
    // what remains of this list on a newly built payment screen. lblPaymentCheckNumber in the
    // label list below is in the same position.
    addComponentItems(row, parent, kButtonIcon,
                      names({"btnPaymentBack", "btnTestPayment", "btnPaymentScreenEdit",
                             "btnPaymentComissionInfo", "btnPaymentPay"}),
                      kPushButton);
    // A sum line takes its name and its starting text from the entry, so one added again shows the
    // registry's description and not the text of the default layout.
    addComponentItems(row, parent, kSummLineIcon,
                      names({"paymentSummLineFisexSumm", "paymentSummLineInputSumm",
                             "paymentSummLineComission", "paymentSummLineToPay", "paymentSummLineCache"}),
                      QStringLiteral("SummLine"));
    addComponentItems(
        row, parent, kLabelIcon,
        names({"lblPaymentCheckNumber", "lbPaymentWidgetHeader", "lbPaymentStatus", "lbPaymentCode"}),
        kTextLabel);
    addIfAbsent(row, parent, kPictureIcon, names({"paymentImageButton"}), QStringLiteral("ToolButton"));
}

void WidgetEditor::addPaymentPayboxViewComponents(int& row, QStandardItem* parent)
{
    // The default paybox layout contains no box, so the first one added takes the plain name and
    // later ones are numbered.
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("paymentPayboxBox"),
                     QStringLiteral("GroupBox"), 0);
    // One of the three names in isStandardIniLabel, so the label keeps it and the entry disappears
    // after the adding.
    addIfAbsent(row, parent, kIniLabelIcon, names({"paymentPayboxHeaderIniLabel"}),
                QStringLiteral("IniLabel"));
    // Three of these six, the test, commission and cancel buttons, are missing from the default
    // layout and can only come from here.
    addComponentItems(
        row, parent, kButtonIcon,
        names({"btnPaymentPayboxBack", "btnPaymentPayboxShowPack", "btnTestPaymentPaybox",
               "btnPaymentPayboxComissionInfo", "btnPaymentPayboxPay", "paymentPayboxViewCancelPaysButton"}),
        kPushButton);
    addComponentItems(
        row, parent, kSummLineIcon,
        names({"paymentPayboxSummLineFisexSumm", "paymentPayboxSummLineInputSumm",
               "paymentPayboxSummLineComission", "paymentPayboxSummLineToPay", "paymentPayboxSummLineCache"}),
        QStringLiteral("SummLine"));
    addComponentItems(row, parent, kLabelIcon, names({"lbPaymentPayboxStatus"}), kTextLabel);
    addIfAbsent(row, parent, kListIcon, names({"paymentPayboxViewList"}), QStringLiteral("ListWidget"));
}

void WidgetEditor::addChangeProviderViewComponents(int& row, QStandardItem* parent)
{
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("changeProviderBox"),
                     QStringLiteral("GroupBox"), 0);
    addComponentItems(row, parent, kLabelIcon, names({"lblChangeProvider"}), kTextLabel);
    addComponentItems(row, parent, kButtonIcon, names({"btnChangeProviderOk", "btnChangeProviderCancel"}),
                      kPushButton);
    // The spelling has to equal the one in createChangeProviderView, otherwise a placed list would
    // not be found.
    addIfAbsent(row, parent, kGridIcon, names({"changeProviderSCrollableList"}),
                QStringLiteral("ScrollableList"));
}

void WidgetEditor::addChecksViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kBrowserIcon, names({"checksViewTextBrowser"}), QStringLiteral("TextBrowser"));
    // A close button added from here gets its name, place and description text, but no automatic
    // click; only createChecksView sets that.
    addIfAbsent(row, parent, kButtonIcon, names({"checksViewCloseButton"}), kPushButton);
    addIfAbsent(row, parent, kLabelIcon, names({"checksViewStatusLabel"}), kTextLabel);
}

void WidgetEditor::addPayPackViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kTableIcon, names({"payPackTable"}), QStringLiteral("PayPackTableWidget"));
    // The buttons are split over two calls because these five are looked for with the form's
    // subclass id, while the seven below are looked for by their bare names.
    addComponentItems(row, parent, kButtonIcon,
                      names({"payPayRemoveAllButton", "payPayRemoveSingleButton", "payPayChangeButton",
                             "payPayAddButton", "payPayDetailsButton"}),
                      kPushButton);
    addIfAbsent(row, parent, kButtonIcon,
                names({"payPackCloseButton", "payPackInputCacheButton", "payPayButton", "payPayUseCachButton",
                       "payPayUpButton", "payPayDownButton", "payPackComissionInfoButton"}),
                kPushButton);
    addIfAbsent(row, parent, kLabelIcon, names({"payPackCountLAbel"}), kTextLabel);
    addIfAbsent(row, parent, kIniLabelIcon, names({"paypackHeaderIniLabel", "paypackInputSummIniLabel"}),
                QStringLiteral("IniLabel"));
}

void WidgetEditor::addPayPackItemViewComponents(int& row, QStandardItem* parent)
{
    // The outer box may be added repeatedly, the selection box below only while it is absent,
    // although both are of the class GroupBox and are named by the same rule.
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("payPackItemBox"), QStringLiteral("GroupBox"),
                     0);
    addIfAbsent(row, parent, kGroupBoxIcon, names({"payPackItemSelectBox"}), QStringLiteral("GroupBox"));
    addComponentItems(
        row, parent, kLabelIcon,
        names({"paypackItemProviderNameLabel", "paypackItemSummLabel", "paypackItemComissionLabel",
               "paypackItemSummWithoutComissionLabel", "paypackItemAccountLabel"}),
        kTextLabel);
    // None of these sum lines, nor the buttons and the image below, is in the default layout, so a
    // newly built item form offers them all.
    addIfAbsent(row, parent, kSummLineIcon,
                names({"paypackItemCommissionSummLine", "paypackItemNumberSummLine", "paypackItemPaySummLine",
                       "paypackItemInputSummLine"}),
                QStringLiteral("SummLine"));
    addIfAbsent(row, parent, kButtonIcon,
                names({"paypackItemEditButton", "paypackItemUseCacheButton", "paypackItemDeleteButton"}),
                kPushButton);
    addIfAbsent(row, parent, kPictureIcon, names({"paypackItemProviderImageButton"}),
                QStringLiteral("ToolButton"));
}

void WidgetEditor::addFirstScreenViewComponents(int& row, QStandardItem* parent)
{
    // Link buttons are numbered after this name, so any number of them can be added; each starts
    // with the description of this entry.
    addComponentItem(row, parent, kButtonIcon, QStringLiteral("firstScreenRefButton"),
                     QStringLiteral("LinkButton"), 0);
    addComponentItem(row, parent, kButtonIcon, QStringLiteral("firstScreenPayPackButton"), kPushButton, 0);
}

void WidgetEditor::addInputSummViewComponents(int& row, QStandardItem* parent)
{
    addComponentItem(row, parent, kGroupBoxIcon, QStringLiteral("inputSummBox"), QStringLiteral("GroupBox"),
                     0);
    addIfAbsent(row, parent, kPictureIcon, names({"inputSummProviderImage"}), QStringLiteral("ToolButton"));
    // The amount buttons are looked for by name alone. The captions written by the builder are not
    // part of the test, so a button whose text was edited still counts as present.
    addComponentItems(row, parent, kButtonIcon,
                      names({"inputSummAdd50", "inputSummAdd100", "inputSummAdd500", "inputSummAdd1000",
                             "inputSummButtonCancel", "inputSummButtonOk"}),
                      kPushButton);
    addComponentItems(row, parent, kLabelIcon,
                      names({"inputSummHeaderLabel1", "inputSummHeaderLabel2", "inputSummCommissionLabel"}),
                      kTextLabel);
    addIfAbsent(row, parent, kKeyIcon, names({"inputSummDgtKeyboard"}), QStringLiteral("KeyboardDigital"));
    // Both fields are of the class ParameterLineEdit, but createComponent tests for the name
    // leProviderParameters and not for the class. They therefore go through createListedComponent,
    // keep these names and open no parameter dialog.
    addIfAbsent(row, parent, kFieldIcon, names({"inputSummLineEdit", "inputExtSummLineEdit"}),
                QStringLiteral("ParameterLineEdit"));
    addProjectScreens(row, parent, kKeyIcon, QStringLiteral("CustomDigitalKeyboard"),
                      projectScreens(&FormProject::customDkbScreens), tr("Digital keyboard-"));
}

void WidgetEditor::addProviderQuickSearchViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kKeyIcon, names({"dkbProviderQuickSearch"}), QStringLiteral("KeyboardDigital"));
    addIfAbsent(row, parent, kFieldIcon, names({"leProviderQuickSearch"}), QStringLiteral("LineEdit"));
    // Like the other result table, it is made under its own name; the single-cell counts that the
    // default layout gives it are not set on this path.
    addIfAbsent(row, parent, kGridIcon, names({"providerQuickSearchViewResultTable"}), kProvidersTable);
    addComponentItems(row, parent, kButtonIcon,
                      names({"providerQuickSearchViewButtonClose", "providerQuickSearchViewButtonNext",
                             "providerQuickSearchViewButtonPrev"}),
                      kPushButton);
    addIfAbsent(row, parent, kLabelIcon,
                names({"providerQuickSearchViewHeaderLabel", "providerQuickSearchViewNotfoundLabel"}),
                kTextLabel);
}

void WidgetEditor::addCustomDigitalKeyboardViewComponents(int& row, QStandardItem* parent)
{
    // The name gives the entry its description and the new key its default place. The key itself
    // is named after the form and its class, continuing the numbers of the twelve default keys, so
    // the entry stays for more keys.
    addComponentItem(row, parent, kKeyIcon, QStringLiteral("customDigitalKeyboardButton"),
                     QStringLiteral("DigitalKeyboardButton"), 0);
}

void WidgetEditor::addCustomFullKeyboardViewComponents(int& row, QStandardItem* parent)
{
    // Works like the entry for digital keys: the placed key gets another, numbered name, and the
    // entry remains.
    addComponentItem(row, parent, kKeyIcon, QStringLiteral("customFullKeyboardButton"),
                     QStringLiteral("FullKeyboardButton"), 0);
}

void WidgetEditor::addOnlineCheckViewComponents(int& row, QStandardItem* parent)
{
    // The three labels are in standardLabelNames, so adding one uses up its entry.
    addIfAbsent(
        row, parent, kLabelIcon,
        names({"onlineCheckViewHeaderLabel", "onlineCheckViewResultLabel", "onlineCheckViewTimeoutLabel"}),
        kTextLabel);
    addIfAbsent(row, parent, kButtonIcon, names({"onlineCheckViewNextButton"}), kPushButton);
}

void WidgetEditor::addComissionInfoViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kLabelIcon, names({"comissionInfoViewHeaderLabel"}), kTextLabel);
    addIfAbsent(row, parent, kButtonIcon, names({"comissionInfoViewCloseButton"}), kPushButton);
    // The browser is named after its entry, so there can be one under this name, and it is offered
    // only when that one is missing.
    addIfAbsent(row, parent, kBrowserIcon, names({"comissionInfoViewTextBrowser"}),
                QStringLiteral("TextBrowser"));
}

void WidgetEditor::addPaymentDetailViewComponents(int& row, QStandardItem* parent)
{
    addIfAbsent(row, parent, kBrowserIcon, names({"payDetailViewTextBrowser"}),
                QStringLiteral("TextBrowser"));
    // Looked for with the subclass id, unlike the browser and the header label of the same screen.
    addComponentItems(row, parent, kButtonIcon,
                      names({"payDetailViewPayButton", "payDetailViewEditButton", "payDetailViewCancelButton",
                             "payDetailViewToPackButton"}),
                      kPushButton);
    addIfAbsent(row, parent, kLabelIcon, names({"payDetailViewHeaderLabel"}), kTextLabel);
}

// Chooses the list for the edited screen by its view id and calls it on this object. The lists
// share one signature, so a new screen needs just one more function and one more line in the
// table.
void WidgetEditor::addStandardComponents(int& row, QStandardItem* parent)
{
    using List = void (WidgetEditor::*)(int&, QStandardItem*);
    // Built once, on the first call. The keys are the ids that the screen builders store with
    // setViewId; a key that differs in a single letter leaves its screen without standard
    // components.
    static const QHash<QString, List> lists{
        {QStringLiteral("customDeadScreenView"), &WidgetEditor::addCustomDeadScreenViewComponents},
        {QStringLiteral("terminalInformationView"), &WidgetEditor::addTerminalInformationViewComponents},
        {QStringLiteral("providersView"), &WidgetEditor::addProvidersViewComponents},
        {QStringLiteral("providersSearchView"), &WidgetEditor::addProvidersSearchViewComponents},
        {QStringLiteral("paySearchView"), &WidgetEditor::addPaySearchViewComponents},
        {QStringLiteral("providerParametersView"), &WidgetEditor::addProviderParametersViewComponents},
        {QStringLiteral("messagesView"), &WidgetEditor::addMessagesViewComponents},
        {QStringLiteral("paymentView"), &WidgetEditor::addPaymentViewComponents},
        {QStringLiteral("paymentPayboxView"), &WidgetEditor::addPaymentPayboxViewComponents},
        {QStringLiteral("changeProviderView"), &WidgetEditor::addChangeProviderViewComponents},
        {QStringLiteral("checksView"), &WidgetEditor::addChecksViewComponents},
        {QStringLiteral("payPackView"), &WidgetEditor::addPayPackViewComponents},
        {QStringLiteral("payPackItemView"), &WidgetEditor::addPayPackItemViewComponents},
        {QStringLiteral("firstScreenView"), &WidgetEditor::addFirstScreenViewComponents},
        {QStringLiteral("inputSummView"), &WidgetEditor::addInputSummViewComponents},
        {QStringLiteral("providerQuickSearchView"), &WidgetEditor::addProviderQuickSearchViewComponents},
        {QStringLiteral("customDigitalKeyboardView"), &WidgetEditor::addCustomDigitalKeyboardViewComponents},
        {QStringLiteral("customFullKeyboardView"), &WidgetEditor::addCustomFullKeyboardViewComponents},
        {QStringLiteral("onlineCheckView"), &WidgetEditor::addOnlineCheckViewComponents},
        {QStringLiteral("comissionInfoView"), &WidgetEditor::addComissionInfoViewComponents},
        {QStringLiteral("paymentDetailView"), &WidgetEditor::addPaymentDetailViewComponents}};
    // An id without a line gives a null member pointer, and the tree then shows the common
    // components alone.
    const List list = lists.value(form_()->viewId());
    if (list)
        (this->*list)(row, parent);
}

// Adds what is independent of the screen's id: eight entries offered on each form, then the
// barcode handler and the project's popup widgets under their own conditions. It continues the row
// count left by addStandardComponents.
void WidgetEditor::addCommonComponents(int& row, QStandardItem* parent)
{
    // The names of these eight entries do not become object names. The new widgets are numbered
    // after the form, so no presence test is needed and each can be added many times.
    addComponentItem(row, parent, kSwfIcon, QStringLiteral("commonCustomSwf"), QStringLiteral("SwfWidget"),
                     0);
    addComponentItem(row, parent, kGifIcon, QStringLiteral("commonCustomGif"), QStringLiteral("GifImage"), 0);
    // Not a standard label, so ownRuleName gives it the text "Text" and the next free number after
    // the form's base name.
    addComponentItem(row, parent, kLabelIcon, QStringLiteral("commonCustomLabel"), kTextLabel, 0);
    addComponentItem(row, parent, kIniLabelIcon, QStringLiteral("commonIniLabel"), QStringLiteral("IniLabel"),
                     0);
    addComponentItem(row, parent, kImageIcon, QStringLiteral("commonCustomImage"),
                     QStringLiteral("CustomImage"), 0);
    addComponentItem(row, parent, kFlagIcon, QStringLiteral("commonLanguageButton"),
                     QStringLiteral("LanguageButton"), 0);
    addComponentItem(row, parent, kSoundIcon, QStringLiteral("commonSoundFilePlayer"),
                     QStringLiteral("SoundFilePlayer"), 0);
    addComponentItem(row, parent, kSignalIcon, QStringLiteral("commonConnectionStatusWidget"),
                     QStringLiteral("ConnectionStatusWidget"), 0);

    if (m_fileName.contains(WidgetNames::popupsFormFileName())
        && !form_()->hasWidget(QStringLiteral("commonBarcodeHandlerWidget")))
        addComponentItem(row, parent, kBarcodeIcon, QStringLiteral("commonBarcodeHandlerWidget"),
                         QStringLiteral("BarcodeHandlerWidget"), 0);

    // Popup widgets are offered only for a form that exists as a file, lies outside the popup
    // widgets directory and belongs to a project with popup screens. The directory test keeps one
    // popup widget from being put into another, and a form not yet saved shows none of them.
    const QFileInfo file(m_fileName);
    FormProject* project = m_session ? m_session->currentProject() : nullptr;
    if (file.exists() && file.dir().exists() && file.dir().dirName() != WidgetNames::popupWidgetsDirName()
        && project && !project->popupScreens.isEmpty())
        addProjectScreens(row, parent, kPopupIcon, QStringLiteral("PopupWidget"), project->popupScreens,
                          tr("Top widget -"));
}

// Rebuilds the whole tree from the form's present state. The first root lists the placed widgets
// by pointer, the second the components that can still be added by name. Since the second depends
// on what is placed, the tree has to be rebuilt after each change of the form's widgets.
void WidgetEditor::reloadCurrentComponentsModel()
{
    if (!m_componentsModel || !form_())
        return;
    // This also deletes the header, which is why the label is set again at the end, and it makes
    // every index into the old tree invalid.
    m_componentsModel->clear();
    auto* screenRoot = new QStandardItem(tr("Screen components"));
    screenRoot->setData(int(ScreenComponentsRoot), EntryTypeRole);
    auto* availableRoot = new QStandardItem(tr("Available components"));
    availableRoot->setData(int(AvailableComponentsRoot), EntryTypeRole);
    m_componentsModel->appendRow(screenRoot);
    m_componentsModel->appendRow(availableRoot);

    // Lives on the stack for the length of the rebuild; addComponentItem reaches it through
    // m_registry and would otherwise make a new registry for each entry.
    const WidgetNames registry;
    // One registry serves every entry of the rebuild.
    m_registry = &registry;
    const QList<WidgetPlacement> placements = form_()->widgetPlacements();
    int row = 0;
    for (const WidgetPlacement& placement : placements) {
        auto* item = new QStandardItem(screenComponentText(placement.widget, registry));
        const QString icon = screenComponentIcon(placement.widget);
        if (!icon.isEmpty())
            item->setIcon(QIcon(icon));
        item->setData(int(ScreenComponent), EntryTypeRole);
        // Here the role holds the widget's pointer, whereas an available component keeps a name
        // string in the same role. The entry type says which of the two to read.
        item->setData(QVariant::fromValue(placement.widget), EntryObjectRole);
        screenRoot->setChild(row++, 0, item);
    }
    qDebug() << "Components of the view" << form_()->viewId();

    // Rows are counted for each root separately, so the count starts again for the available
    // components.
    row = 0;
    addStandardComponents(row, availableRoot);
    addCommonComponents(row, availableRoot);
    // The pointer is cleared before the local registry goes out of scope; left set, it would
    // dangle for a later addComponentItem call.
    m_registry = nullptr;
    m_componentsModel->setHorizontalHeaderLabels({tr("Screen components")});
}

namespace {

// How the object name of a listed component is made.
enum class Naming {
    Entry,  // the entry's name
    // For the entry "firstScreenRefButton" with 2 as the highest number in use, the new name is
    // "firstScreenRefButton3".
    NumberedEntry,  // numbered after the entry's name
    // On a form with the base name "main", the first LanguageButton becomes "mainLanguageButton0"
    // when no such name exists yet.
    NumberedBase,  // numbered after the form's base name and the class name
    Own,  // the class's own rule (text and macro labels, group boxes)
};
// Whose default placement a listed component takes.
enum class PlacedBy { Entry, Name };
// The text a listed component starts with.
enum class Caption {
    None,
    Entry,  // the description of the entry's name
    Name,  // the description of the new name
    Own,  // the class's own rule (text and macro labels)
};

// One class's rule for createListedComponent. The last two fields have defaults, so a line may end
// after its caption.
struct ComponentLine
{
    const char* className;
    Naming naming;
    PlacedBy placedBy;
    Caption caption;
    // The record key that takes the entry's screen number, if any.
    QLatin1String screenIndexKey{};
    // The rows per page a new list starts with; 0 keeps its class's default.
    int rowsOnPage = 0;
};

// The naming and placing rules of the classes made by createListedComponent. A class of
// the form runtime's table without a line of its own follows the common components' rule:
// numbered after the form and the class, placed by its new name, no start text.
const ComponentLine* componentLine(const QString& className)
{
    // The rules are searched from the top by class name. ProvidersTableWidget and
    // BarcodeHandlerWidget have no line because createComponent handles them before it comes here.
    static const ComponentLine lines[]{
        {"ParameterLineEdit", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"LineEdit", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"PluginViewContainer", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"InformationTabButton", Naming::NumberedEntry, PlacedBy::Name, Caption::Name},
        {"LinkButton", Naming::NumberedEntry, PlacedBy::Name, Caption::Entry},
        {"ProviderSearchButton", Naming::NumberedEntry, PlacedBy::Entry, Caption::Entry},
        {"TextBrowser", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"PayPackTableWidget", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"PushButton", Naming::Entry, PlacedBy::Entry, Caption::Entry},
        {"ProviderQuickSearchWidget", Naming::NumberedBase, PlacedBy::Entry, Caption::None,
         FormFileKeys::kWidgetIndex},
        {"PopupWidget", Naming::NumberedBase, PlacedBy::Name, Caption::None, FormFileKeys::kWgtIndex},
        {"CustomDigitalKeyboard", Naming::NumberedBase, PlacedBy::Entry, Caption::None,
         FormFileKeys::kKeyboardIndex},
        {"CustomFullKeyboard", Naming::NumberedBase, PlacedBy::Entry, Caption::None,
         FormFileKeys::kKeyboardIndex},
        {"DigitalKeyboardButton", Naming::NumberedBase, PlacedBy::Entry, Caption::None},
        {"DateTimeEdit", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"FullKeyboardButton", Naming::NumberedBase, PlacedBy::Entry, Caption::None},
        {"ToolButton", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"TextLabel", Naming::Own, PlacedBy::Name, Caption::Own},
        {"IniLabel", Naming::Own, PlacedBy::Name, Caption::Own},
        {"KeyboardDigital", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"KeyboardFull", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"SummLine", Naming::Entry, PlacedBy::Entry, Caption::Entry},
        {"GroupBox", Naming::Own, PlacedBy::Entry, Caption::None},
        {"ScrollableList", Naming::Entry, PlacedBy::Entry, Caption::None},
        {"ListWidget", Naming::Entry, PlacedBy::Entry, Caption::None, QLatin1String(), 5},
    };
    // Its null class name is harmless because this line is returned directly and is not part of
    // the array that the loop compares.
    static const ComponentLine common{nullptr, Naming::NumberedBase, PlacedBy::Name, Caption::None};
    for (const ComponentLine& line : lines) {
        if (className == QLatin1String(line.className))
            return &line;
    }
    // Both tables are static, so the returned pointer stays valid. A class unknown to the factory
    // gives null, and createListedComponent then adds nothing.
    return WidgetFactory::isFormClass(className) ? &common : nullptr;
}

// The counterpart of standardLabelNames for macro labels: these three keep their entry's name,
// others are numbered.
bool isStandardIniLabel(const QString& name)
{
    return name == QLatin1String("paypackHeaderIniLabel")
        || name == QLatin1String("paymentPayboxHeaderIniLabel")
        || name == QLatin1String("paypackInputSummIniLabel");
}

}  // namespace

// Makes the widget for a double-clicked entry and reports its place and whether test data is
// wanted through the two pointers. Special entries are tested first and the rest go to
// createListedComponent. A null result means that nothing is to be added, and the placement is
// then of no use.
QWidget* WidgetEditor::createComponent(const QModelIndex& index, WidgetPlacement* placement,
                                       bool* fillTestData)
{
    const QString entry = index.data(EntryObjectRole).toString();
    const QString className = index.data(EntryClassRole).toString();
    // This test must come before the one for the class. The provider entries are of that class
    // too, and would otherwise all be named plain "providerWidget", without a number and without
    // their kind.
    if (entry == QLatin1String("providerWidget")) {
        *fillTestData = true;
        return createProviderCell(index.data(EntryKindRole).toInt(), placement);
    }
    // The result tables of the two search screens arrive here. They keep the entry's name and,
    // like provider cells, ask for test data.
    if (className == kProvidersTable) {
        *placement = defaultPlacement(entry);
        *fillTestData = true;
        return newWidget(kProvidersTable, entry);
    }
    // Tested by name, so that other parameter fields, such as inputSummLineEdit, pass on to the
    // general rule.
    if (entry == QLatin1String("leProviderParameters"))
        return createParameterField(placement);
    if (className == QLatin1String("BarcodeHandlerWidget"))
        return createBarcodeHandler(entry, placement);
    return createListedComponent(index, placement);
}

// Returns the prefix with the number after the highest one on the form. A highest number of 4
// after "mainTextLabel" gives "mainTextLabel5", and -1, the value for no such name, gives
// "mainTextLabel0". Gaps in the numbering are not filled.
QString WidgetEditor::nextNumberedName(const QString& prefix) const
{
    const int m = form_()->maxNameIndex(prefix);
    // The largest int has no successor, so an empty name reports the failure; callers test for it
    // before making a widget.
    if (m == std::numeric_limits<int>::max()) {
        qWarning() << "No further number after" << prefix << "fits; nothing is added";
        return QString();
    }
    return prefix + QString::number(m + 1);
}

WidgetPlacement WidgetEditor::defaultPlacement(const QString& name) const
{
    return WidgetNames::defaultPosition(form_()->gridRows(), form_()->gridCols(), name, QString());
}

// Makes a single-cell providers table of the given kind. The name contains the form's subclass id
// and a number, so any number of cells can be added to one screen.
QWidget* WidgetEditor::createProviderCell(int kind, WidgetPlacement* placement)
{
    const QString name = nextNumberedName(QStringLiteral("providerWidget") + form_()->subclassId());
    if (name.isEmpty())
        return nullptr;
    QWidget* table = newWidget(
        kProvidersTable, name,
        {{FormFileKeys::kKind, kind}, {FormFileKeys::kRowCount, 1}, {FormFileKeys::kColCount, 1}});
    const int n = trailingNumber(name);
    *placement = WidgetPlacement(m_session);
    // The place follows from the number and not from the registry. Cell 0 covers 1 to 13 in both
    // directions and is marked as required; cell 2 covers rows 3 to 15 and is not. Each new cell
    // thus lies one row lower and stays visible beside the one before.
    placement->setPosition(1, n + 1, 13, n + 13, 0, n == 0);
    return table;
}

// Adds an input field for a provider parameter. The name is found first, so that when no number is
// left the user is not asked for a parameter in vain.
QWidget* WidgetEditor::createParameterField(WidgetPlacement* placement)
{
    const QString name = nextNumberedName(QStringLiteral("leProviderParameters_%1_").arg(baseFileName()));
    if (name.isEmpty())
        return nullptr;
    QString parameter;
    // The parameter is asked for only when the form belongs to a provider. Otherwise the field is
    // made without one.
    if (m_providerId > 0) {
        const ValueDialogs::ParameterChoice choice
            = ValueDialogs::current()->pickProviderParameter(m_providerId, nullptr);
        // Cancelling the dialog ends the adding: null goes back through createComponent and
        // nothing is placed.
        if (!choice.accepted)
            return nullptr;
        parameter = choice.parameter;
    }
    QVariantMap keys;
    // An accepted but empty choice is treated like none, and the record gets no parameter key.
    if (!parameter.isEmpty())
        keys.insert(FormFileKeys::kProviderParameter, parameter);
    QWidget* field = newWidget(QStringLiteral("ParameterLineEdit"), name, keys);
    *placement = defaultPlacement(name);
    return field;
}

QWidget* WidgetEditor::createBarcodeHandler(const QString& entry, WidgetPlacement* placement)
{
    // Named after its entry, so that the entry goes once the handler is placed; the
    // registry does not place it.
    QWidget* widget = newWidget(QStringLiteral("BarcodeHandlerWidget"), entry);
    *placement = WidgetPlacement(m_session);
    // A fixed block from 1 to 10 in both directions, on layer 0 and not required.
    placement->setPosition(1, 1, 10, 10, 0, false);
    return widget;
}

// Finds the name for text labels, macro labels and group boxes, the classes marked Own in
// componentLine. For labels it also sets the start text, because text and name depend on the same
// question, whether the entry is a standard one. For a group box the text is left as it was.
QString WidgetEditor::ownRuleName(const QString& entry, const QString& className, QString* text) const
{
    const WidgetNames registry;
    const QString base = baseFileName();
    if (className == kTextLabel) {
        // A standard label is taken over with its name and its description. Any other starts as
        // "Text" and is numbered, so two of them cannot share a name.
        const bool standard = standardLabelNames().contains(entry);
        *text = standard ? registry.description(entry) : tr("Text");
        return standard ? entry : nextNumberedName(base + kTextLabel);
    }
    if (className == QLatin1String("IniLabel")) {
        const bool standard = isStandardIniLabel(entry);
        *text = standard ? registry.description(entry) : tr("Ini label");
        return standard ? entry : nextNumberedName(base + QStringLiteral("IniLabel"));
    }
    // A group box: the entry's name and the form's subclass, numbered from the second on.
    const QString prefix = entry + form_()->subclassId();
    // A result of -1 means that no such box exists, and the first one gets the plain name, for
    // example "paymentBox". With 0 as the highest number the next is "paymentBox1".
    return form_()->maxNameIndex(prefix) == -1 ? prefix : nextNumberedName(prefix);
}

// Carries out the rule that componentLine gives for the entry's class: name, text, record keys,
// widget, and finally the place, looked up under the entry's name or the new one as the rule says.
// Each step that can fail returns null before the placement is written.
QWidget* WidgetEditor::createListedComponent(const QModelIndex& index, WidgetPlacement* placement)
{
    const QString entry = index.data(EntryObjectRole).toString();
    const QString className = index.data(EntryClassRole).toString();
    const ComponentLine* line = componentLine(className);
    if (!line)
        return nullptr;
    QString text;
    QString name;
    // Three of the four cases settle only the name. The last one also fills the text, which is why
    // it is declared before the switch.
    switch (line->naming) {
    case Naming::Entry:
        name = entry;
        break;
    case Naming::NumberedEntry:
        name = nextNumberedName(entry);
        break;
    case Naming::NumberedBase:
        // Neither the entry's name nor its screen takes part, so two keyboards from different
        // project screens are told apart just by their numbers.
        name = nextNumberedName(baseFileName() + className);
        break;
    case Naming::Own:
        name = ownRuleName(entry, className, &text);
        break;
    }
    // The name is empty when no further number fits. Stopping here keeps a nameless widget off the
    // form.
    if (name.isEmpty())
        return nullptr;
    const WidgetNames registry;
    // With Caption::Own neither branch applies, and the text set by ownRuleName is kept.
    if (line->caption == Caption::Entry)
        text = registry.description(entry);
    else if (line->caption == Caption::Name)
        text = registry.description(name);

    QVariantMap keys;
    // The number goes into the record before the widget is made, under a key that depends on the
    // class: popup widgets, quick search widgets and custom keyboards do not all use the same one.
    if (!line->screenIndexKey.isEmpty())
        keys.insert(line->screenIndexKey, index.data(EntryScreenIndexRole).toInt());
    // With 0 the key is left out altogether, so the class's own default is not overwritten.
    if (line->rowsOnPage > 0)
        keys.insert(FormFileKeys::kRowOnPage, line->rowsOnPage);
    QWidget* widget = newWidget(className, name, keys);
    if (!widget)
        return nullptr;
    // Without this test a widget with no caption rule would have its initial text replaced by an
    // empty one.
    if (line->caption != Caption::None) {
        if (auto* textWidget = dynamic_cast<BaseTextWidget*>(widget))
            textWidget->setLocalizedText(text);
    }
    *placement = defaultPlacement(line->placedBy == PlacedBy::Entry ? entry : name);
    return widget;
}

// A double-click on a placed widget selects it and opens its properties; one on an available
// component creates and places it. The two root items are neither type and are ignored.
void WidgetEditor::componentsTreeDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid() || !index.model())
        return;
    const int type = index.data(EntryTypeRole).toInt();
    if (type == ScreenComponent) {
        // The pointer dates from the last rebuild of the tree, so removing a widget from the form
        // has to be followed by a new one.
        if (auto* widget = index.data(EntryObjectRole).value<QWidget*>()) {
            setWidgetSelected(nullptr, true);
            setWidgetSelected(widget, true);
            showPropertyEditor();
        }
        // Selecting changes nothing on the form, so the tree is not rebuilt on this path.
        return;
    }
    if (type != AvailableComponent || !form_())
        return;

    // Starts without a position; whichever create function handles the entry fills it in.
    WidgetPlacement placement(m_session);
    bool fillTestData = false;
    if (QWidget* widget = createComponent(index, &placement, &fillTestData)) {
        placeOrDrop(placement, widget);
        // Run only after the placing, when the new table is already handed to the form.
        if (fillTestData)
            doWidgetsTest();
    }
    // Done even when nothing was created. It must stay the last step, because it clears the model
    // and the index passed in is invalid afterwards.
    reloadCurrentComponentsModel();
}
