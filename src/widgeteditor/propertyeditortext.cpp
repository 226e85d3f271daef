// The rows and edits of the text widgets and buttons: labels, macro labels, line edits,
// parameter fields, sum lines and the push button family.

#include "propertyeditor.h"
#include "propertyrowkeys.h"

#include "externaldialogitem.h"
#include "formprofilesloader.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "languagebutton.h"
#include "lineedit.h"
#include "linkbutton.h"
#include "multiselectitem.h"
#include "parameterlineedit.h"
#include "providersearchbutton.h"
#include "providersloader.h"
#include "pushbutton.h"
#include "summline.h"
#include "textlabel.h"
#include "ui_propertyeditor.h"
#include "valuedialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStandardItem>
#include <QtDebug>

namespace {

// The alignment choices of the alignment row, in row order: identifier, caption and flags.
struct AlignmentChoice
{
    // Goes into the key of the row's value and is compared again in alignmentOf(), so it must stay
    // untranslated and unique.
    const char* key;
    const char* title;
    Qt::Alignment flags;
};

// The entries overlap: center (0x84) is horizontal center (0x04) plus vertical center (0x80). Code
// that reads or combines the flags has to allow for more than one bit per entry.
const AlignmentChoice kAlignments[] = {
    {"Qt::AlignCenter", QT_TRANSLATE_NOOP("PropertyEditor", "center"), Qt::AlignCenter},
    {"Qt::AlignLeft", QT_TRANSLATE_NOOP("PropertyEditor", "left"), Qt::AlignLeft},
    {"Qt::AlignRight", QT_TRANSLATE_NOOP("PropertyEditor", "right"), Qt::AlignRight},
    {"Qt::AlignHCenter", QT_TRANSLATE_NOOP("PropertyEditor", "horizontal center"), Qt::AlignHCenter},
    {"Qt::AlignJustify", QT_TRANSLATE_NOOP("PropertyEditor", "justify"), Qt::AlignJustify},
    {"Qt::AlignTop", QT_TRANSLATE_NOOP("PropertyEditor", "top"), Qt::AlignTop},
    {"Qt::AlignBottom", QT_TRANSLATE_NOOP("PropertyEditor", "bottom"), Qt::AlignBottom},
    {"Qt::AlignVCenter", QT_TRANSLATE_NOOP("PropertyEditor", "vertical center"), Qt::AlignVCenter},
};

// The flags of the checked choices; choices with another identifier add nothing.
Qt::Alignment alignmentOf(const QList<WidgetPropertyValue>& values)
{
    // Starts with no flags, so a list without a checked choice yields an empty alignment.
    Qt::Alignment flags;
    for (const WidgetPropertyValue& value : values) {
        if (!value.value().toBool())
            continue;
        for (const AlignmentChoice& choice : kAlignments) {
            // Matched by identifier and not by position, so the order of the values doesn't
            // matter.
            if (value.key() == QLatin1String(choice.key)) {
                // Checked choices add up: left (0x01) and vertical center (0x80) give 0x81, while
                // horizontal and vertical center together are the same as center.
                flags |= choice.flags;
                break;
            }
        }
    }
    return flags;
}

// Stands for "nothing selected" in the combo rows. prepareForLanguageButton() relies on its value
// being invalid.
const WidgetPropertyValue kNoChoice;

bool isAlignment(const WidgetProperty& prop)
{
    return prop.key() == RowKey::alignment;
}

// The single value of an edit, or an invalid one when the list holds none or several.
QVariant single(const QList<WidgetPropertyValue>& values)
{
    return values.size() == 1 ? values.first().value() : QVariant();
}

// The edits that every push button class shares: its caption and whether it shows it.
// True when the key was one of them.
bool applyButtonKey(PushButton* button, const QString& key, const QList<WidgetPropertyValue>& values)
{
    if (key == RowKey::text) {
        if (values.size() == 1)
            button->setLocalizedText(PropertyEditor::restoreLineBreaks(values.first().value().toString()));
        // Reports the key as handled even if the number of values kept it from being applied, so
        // that callers don't go on to their own keys.
        return true;
    }
    if (key == RowKey::showText) {
        if (values.size() == 1)
            button->setShowText(values.first().value().toBool());
        return true;
    }
    return false;
}

}  // namespace

void PropertyEditor::addAlignmentRow(Qt::Alignment current)
{
    // The returned number ties the parts together: the remembered values, the cell and its place
    // all use the same row.
    const int row = appendRow(tr("alignment"));
    qDebug() << "alignment of the selected widget:" << current;
    QList<WidgetPropertyValue> values;
    for (const AlignmentChoice& choice : kAlignments) {
        // All bits of a choice must be set, as center has two. Left with vertical center is 0x81,
        // and 0x81 & 0x84 = 0x80 isn't 0x84, so center stays unchecked; a test for nonzero would
        // check it. A centered text, in turn, checks center, horizontal center and vertical
        // center.
        const bool on = (current & choice.flags) == choice.flags;
        values << WidgetPropertyValue(QLatin1String(choice.key), tr(choice.title), on);
    }
    shownValues.insert(row, values);
    auto* cell = new MultiselectItem(WidgetProperty(RowKey::alignment), values, row);
    // Opening the list changes the height the cell needs, so the row is resized then; the values
    // are applied only when the edit finishes.
    connect(cell, &MultiselectItem::editStart, this, &PropertyEditor::resizeRow);
    connect(cell, &MultiselectItem::editFinish, this, &PropertyEditor::processEdit);
    placeCell(row, cell);
}

// ---- rows ----

void PropertyEditor::prepareForLabel()
{
    auto* label = qobject_cast<TextLabel*>(currentWidget.data());
    if (!label)
        return;
    // The alignment belongs to the inner label, whereas the text is read from the widget itself.
    // processForLabel() writes to the same two places.
    addAlignmentRow(label->label()->alignment());
    addTextRow(tr("text"), RowKey::text, label->localizedText(), true);
}

void PropertyEditor::prepareForIniLabel()
{
    auto* label = qobject_cast<IniLabel*>(currentWidget.data());
    if (!label)
        return;
    addAlignmentRow(label->label()->alignment());
    const QString text = label->localizedText();
    // An external row: processForIniLabel() applies the alignment only.
    addExternalRow(tr("Ini text"), RowKey::iniText, text.isEmpty() ? tr("Not select") : text);
}

void PropertyEditor::prepareForLineEdit()
{
    auto* edit = qobject_cast<LineEdit*>(currentWidget.data());
    if (!edit)
        return;
    addAlignmentRow(edit->lineEdit()->alignment());
}

void PropertyEditor::prepareForParameterLineEdit()
{
    auto* edit = qobject_cast<ParameterLineEdit*>(currentWidget.data());
    if (!edit)
        return;
    addAlignmentRow(edit->lineEdit()->alignment());
    // With -1 there is no provider whose parameters could be listed, so the panel ends after the
    // alignment row.
    if (providerId == -1)
        return;
    ProvidersLoader loader;
    Provider provider;
    loader.providerById(provider, providerId, true);
    QList<WidgetPropertyValue> choices;
    WidgetPropertyValue current = kNoChoice;
    // Adds one choice whose label and value are both the name. The one equal to the stored
    // parameter becomes the current choice; if none is equal, the row starts with kNoChoice.
    const auto offer = [&](const QString& name) {
        const WidgetPropertyValue choice(name, QString(), name);
        choices << choice;
        if (name == edit->providerParameter())
            current = choice;
    };
    // Goes two levels deep, each parameter before its children: "account" with the child "region"
    // offers "account" and "account->region". The joined text is also what setProviderParameter()
    // receives.
    for (const ProviderParameter& parameter : provider.params()) {
        offer(parameter.name());
        for (const ProviderParameter& child : parameter.items())
            offer(parameter.name() + QStringLiteral("->") + child.name());
    }
    addComboRow(tr("Provider parameter"), RowKey::providerParameter, choices, current);
}

void PropertyEditor::prepareForSummLine()
{
    auto* line = qobject_cast<SummLine*>(currentWidget.data());
    if (!line)
        return;
    addTextRow(tr("caption"), RowKey::caption, line->localizedText(), true);
    addIntRow(tr("caption width, %"), RowKey::captionWidth, line->captionWidth(), 1, 100);
    addIntRow(tr("value width, %"), RowKey::valueWidth, line->valueWidth(), 1, 100);
    // The process method for this flag also rescales the text, so the flag shown here and the text
    // size change together.
    addBoolRow(tr("auto size text"), RowKey::autoSizeText, line->autoSizeText());
}

void PropertyEditor::prepareForButton()
{
    auto* button = qobject_cast<PushButton*>(currentWidget.data());
    if (!button)
        return;
    addTextRow(tr("text"), RowKey::text, button->localizedText(), true);
    addBoolRow(tr("show text"), RowKey::showText, button->showText());
    // The row accepts 0 to 360 seconds. The caption and its flag above are edited through
    // applyButtonKey(), this value in processForButton() itself.
    addIntRow(tr("auto click timeout, sec"), RowKey::autoClick, button->autoClick(), 0, 360);
}

void PropertyEditor::prepareForLinkButton()
{
    auto* button = qobject_cast<LinkButton*>(currentWidget.data());
    if (!button)
        return;
    addTextRow(tr("text"), RowKey::text, button->localizedText(), true);
    addBoolRow(tr("show text"), RowKey::showText, button->showText());
    FormProfilesLoader loader;
    loader.loadProfiles(false);
    QList<WidgetPropertyValue> choices;
    WidgetPropertyValue current = kNoChoice;
    // Held in a const local so that the range loop doesn't detach the map. The loop visits the
    // values in ascending key order.
    const QMap<qint64, ProviderFormProfile> profiles = loader.profiles();
    for (const ProviderFormProfile& profile : profiles) {
        // The name is only the label. The value is the id, so profiles of the same name remain
        // distinct.
        const WidgetPropertyValue choice(profile.name(), QString(),
                                         QVariant::fromValue<qint64>(profile.id()));
        choices << choice;
        if (profile.id() == button->subProfileId())
            current = choice;
    }
    addComboRow(QStringLiteral("Form profile"), RowKey::subProfileId, choices, current);
}

void PropertyEditor::prepareForProviderSearchButton()
{
    auto* button = qobject_cast<ProviderSearchButton*>(currentWidget.data());
    if (!button)
        return;
    addTextRow(tr("text"), RowKey::text, button->localizedText(), true);
    addBoolRow(tr("show text"), RowKey::showText, button->showText());
    // The numbers 1 and 2 are the values that processForProviderSearchButton() passes on to
    // setSearchType().
    const QList<WidgetPropertyValue> choices{
        WidgetPropertyValue(tr("Simple text search"), QString(), 1),
        WidgetPropertyValue(tr("Barcode search"), QString(), 2),
    };
    addComboRow(tr("Search type"), RowKey::searchType, choices,
                WidgetPropertyValue(tr("Current type"), QString(), button->searchType()));
}

void PropertyEditor::prepareForLanguageButton()
{
    auto* button = qobject_cast<LanguageButton*>(currentWidget.data());
    if (!button)
        return;
    QList<WidgetPropertyValue> choices;
    WidgetPropertyValue current = kNoChoice;
    // Any language, script and country together match all the locales that Qt knows.
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    for (const QLocale& locale : locales) {
        // The label uses the locale's own names for language and country, while the value is the
        // short form such as "de_DE" that setLocale() gets back.
        const WidgetPropertyValue choice(
            QStringLiteral("%1(%2)").arg(locale.nativeLanguageName(), locale.nativeCountryName()), QString(),
            locale.name());
        choices << choice;
        // QLocale::name() leaves out the script, so several locales can share one name, such as
        // Serbian in Cyrillic and Latin with "sr_RS". The validity test keeps the first match as
        // the current choice.
        if (locale.name() == button->locale() && !current.value().isValid())
            current = choice;
    }
    addComboRow(tr("Language"), RowKey::localeName, choices, current);
}

void PropertyEditor::prepareForInformationTabButton()
{
    auto* button = qobject_cast<InformationTabButton*>(currentWidget.data());
    if (!button)
        return;
    addTextRow(tr("text"), RowKey::text, button->localizedText(), true);
    addBoolRow(tr("show text"), RowKey::showText, button->showText());
    addTextRow(tr("Page header text"), RowKey::headerText, button->headerText(), true);
    const QString file = button->textFileName();
    // The content file is an external row, and its key has no branch in
    // processInformationTabButton().
    addExternalRow(tr("Content file"), RowKey::textFileName, file.isEmpty() ? tr("Not select") : file,
                   ValueDialogs::current()->canPickOtherFile());
    addBoolRow(tr("Show content as html"), RowKey::htmlContent, button->htmlContent());
}

// ---- edits ----

void PropertyEditor::processForLabel(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* label = qobject_cast<TextLabel*>(widget);
        if (!label)
            continue;
        // The alignment takes the whole list, one value per choice of the row, whereas the text
        // needs exactly one value.
        if (isAlignment(prop))
            label->label()->setAlignment(alignmentOf(values));
        else if (prop.key() == RowKey::text && values.size() == 1)
            label->setLocalizedText(restoreLineBreaks(values.first().value().toString()));
    }
}

void PropertyEditor::processForIniLabel(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* label = qobject_cast<IniLabel*>(widget);
        // The null test comes first, because the selection may hold widgets of other classes.
        if (label && isAlignment(prop))
            label->label()->setAlignment(alignmentOf(values));
    }
}

void PropertyEditor::processForLineEdit(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* edit = qobject_cast<LineEdit*>(widget);
        // Writes to the inner line edit, from which prepareForLineEdit() reads the alignment.
        if (edit && isAlignment(prop))
            edit->lineEdit()->setAlignment(alignmentOf(values));
    }
}

void PropertyEditor::processForParameterLineEdit(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* edit = qobject_cast<ParameterLineEdit*>(widget);
        if (!edit)
            continue;
        // Alignment edits carry several values, so the number of values is tested only for the
        // provider parameter.
        if (isAlignment(prop))
            edit->lineEdit()->setAlignment(alignmentOf(values));
        else if (prop.key() == RowKey::providerParameter && values.size() == 1)
            edit->setProviderParameter(values.first().value().toString());
    }
}

void PropertyEditor::processForSummLine(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // All rows of this widget deliver a single value, so the count is tested once, before first()
    // is called.
    if (values.size() != 1)
        return;
    const QVariant value = values.first().value();
    const QString key = prop.key();
    for (QWidget* widget : liveWidgets()) {
        auto* line = qobject_cast<SummLine*>(widget);
        if (!line)
            continue;
        if (key == RowKey::caption) {
            line->setLocalizedText(value.toString());
        } else if (key == RowKey::captionWidth) {
            line->setCaptionWidth(value.toInt());
        } else if (key == RowKey::valueWidth) {
            line->setValueWidth(value.toInt());
        } else if (key == RowKey::autoSizeText) {
            line->setAutoSizeText(value.toBool());
            // Has to follow the setter, so that the text is scaled under the new setting.
            line->scaleText();
        }
    }
}

void PropertyEditor::processForButton(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* button = qobject_cast<PushButton*>(widget);
        // The condition does work as well: applyButtonKey() sets the caption or its flag and
        // returns true when the key is finished. It runs only after the null test, as it uses the
        // pointer.
        if (!button || applyButtonKey(button, prop.key(), values))
            continue;
        if (prop.key() == RowKey::autoClick && values.size() == 1)
            button->setAutoClick(values.first().value().toInt());
    }
}

void PropertyEditor::processForLinkButton(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    const QVariant value = single(values);
    for (QWidget* widget : liveWidgets()) {
        auto* button = qobject_cast<LinkButton*>(widget);
        if (!button || applyButtonKey(button, prop.key(), values))
            continue;
        // Without this validity test an edit with no value or several would set the id 0, which is
        // what toLongLong() gives for an invalid QVariant.
        if (prop.key() == RowKey::subProfileId && value.isValid())
            button->setSubProfileId(value.toLongLong());
    }
}

void PropertyEditor::processForProviderSearchButton(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* button = qobject_cast<ProviderSearchButton*>(widget);
        if (!button || applyButtonKey(button, prop.key(), values))
            continue;
        // Reached only for keys that applyButtonKey() didn't claim; the size test precedes
        // first(), which needs a non-empty list.
        if (prop.key() == RowKey::searchType && values.size() == 1)
            button->setSearchType(values.first().value().toInt());
    }
}

void PropertyEditor::processForLanguageButton(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    const QVariant value = single(values);
    // The language button has no caption rows in this panel, so its single key is tested up front
    // and applyButtonKey() isn't involved.
    if (prop.key() != RowKey::localeName || !value.isValid())
        return;
    for (QWidget* widget : liveWidgets()) {
        if (auto* button = qobject_cast<LanguageButton*>(widget))
            button->setLocale(value.toString());
    }
}

void PropertyEditor::processInformationTabButton(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    for (QWidget* widget : liveWidgets()) {
        auto* button = qobject_cast<InformationTabButton*>(widget);
        // The shared keys are tried first, then exactly one value is required for the two keys
        // below, which makes the call of first() valid.
        if (!button || applyButtonKey(button, prop.key(), values) || values.size() != 1)
            continue;
        const QVariant value = values.first().value();
        if (prop.key() == RowKey::headerText)
            button->setHeaderText(value.toString());
        else if (prop.key() == RowKey::htmlContent)
            button->setHtmlContent(value.toBool());
    }
}
