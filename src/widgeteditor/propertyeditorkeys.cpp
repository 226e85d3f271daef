// The rows and edits of the keys of custom keyboards: the caption, send text and key code
// of a digital key; the captions and send texts of a full keyboard key per language and
// case, and its key code.

#include "propertyeditor.h"
#include "propertyrowkeys.h"

#include "digitalkeyboardbutton.h"
#include "formfilekeys.h"
#include "fullkeyboardbutton.h"
#include "widgetnames.h"
#include "widgetscontroller.h"

namespace {

// The two case names serve both as the last part of a row key and as the case argument with which
// a key's texts are read and written, so changing one changes both sides.
const QString kUpper = QStringLiteral("upper");
const QString kLower = QStringLiteral("lower");

// The valid single value of an edit; invalid for another count or no choice.
QVariant chosen(const QList<WidgetPropertyValue>& values)
{
    return values.size() == 1 ? values.first().value() : QVariant();
}

}  // namespace

// Shared by both keyboard classes. The name of each code is the choice's label and the code its
// value, which chosen() hands back on an edit. A code that the table doesn't hold leaves the
// current choice default-constructed.
void PropertyEditor::addKeyCodeRow(int keyCode)
{
    const WidgetNames names;
    const QMap<int, QString> codes = names.keyCodes();
    QList<WidgetPropertyValue> choices;
    WidgetPropertyValue current;
    // QMap iterates in ascending key order, so the choices are sorted by numeric code and not by
    // name.
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        const WidgetPropertyValue choice(it.value(), QString(), it.key());
        choices << choice;
        if (it.key() == keyCode)
            current = choice;
    }
    addComboRow(tr("keyboard key"), RowKey::keyIndex, choices, current);
}

// The rows show the values of currentWidget alone, while an edit goes to every live widget of the
// same class.
void PropertyEditor::prepareForCustomDigitalKeyboardButton()
{
    auto* key = qobject_cast<DigitalKeyboardButton*>(currentWidget.data());
    if (!key)
        return;
    addTextRow(tr("text"), RowKey::text, key->text(), false);
    addTextRow(tr("key send text"), RowKey::sendText, key->sendText(), false);
    addKeyCodeRow(key->keyCode());
}

void PropertyEditor::prepareForCustomFullKeyboardButton()
{
    auto* key = qobject_cast<FullKeyboardButton*>(currentWidget.data());
    if (!key)
        return;
    // Without a controller or the languages property the list stays empty, and the key code row is
    // the only one.
    QStringList languages;
    if (controller && controller->properties().contains(FormFileKeys::kKeyLanguages))
        languages
            = controller->properties().value(FormFileKeys::kKeyLanguages).toString().split(QLatin1Char(','));
    // Each language gives four text rows: "en,ru" makes 2 * 2 * 2 = 8, followed by the key code
    // row. Only the title shows the language in capitals; the row key keeps its spelling, because
    // processForCustomFullKeyboardButton() passes that part on to the button.
    for (const QString& language : qAsConst(languages)) {
        const QString shown = language.toUpper();
        for (const QString& textCase : {kUpper, kLower}) {
            const bool upper = textCase == kUpper;
            addTextRow((upper ? tr("Key text upper(%1)") : tr("Key text lower(%1)")).arg(shown),
                       QStringLiteral("%1_%2_%3").arg(RowKey::keyLanguage, language, textCase),
                       key->keyText(language, textCase), false);
            addTextRow((upper ? tr("Send key text upper(%1)") : tr("Send key text lower(%1)")).arg(shown),
                       QStringLiteral("%1_%2_%3").arg(RowKey::sendKey, language, textCase),
                       key->sendKeyText(language, textCase), false);
        }
    }
    addKeyCodeRow(key->keyCode());
}

void PropertyEditor::processForCustomDigitalKeyboardButton(WidgetProperty prop,
                                                           QList<WidgetPropertyValue> values)
{
    // Several values or none change nothing. An empty text is still a valid QVariant, so a caption
    // can be cleared.
    const QVariant value = chosen(values);
    if (!value.isValid())
        return;
    for (QWidget* widget : liveWidgets()) {
        auto* key = qobject_cast<DigitalKeyboardButton*>(widget);
        if (!key)
            continue;
        if (prop.key() == RowKey::text)
            key->setText(restoreLineBreaks(value.toString()));
        else if (prop.key() == RowKey::sendText)
            key->setSendText(value.toString());
        else if (prop.key() == RowKey::keyIndex)
            key->setKeyCode(value.toInt());
    }
}

void PropertyEditor::processForCustomFullKeyboardButton(WidgetProperty prop,
                                                        QList<WidgetPropertyValue> values)
{
    const QString name = prop.key();
    // The key code row has a plain key, so it is handled before the key is taken apart as a
    // composite one.
    if (name == RowKey::keyIndex) {
        const QVariant value = chosen(values);
        if (!value.isValid())
            return;
        for (QWidget* widget : liveWidgets()) {
            if (auto* key = qobject_cast<FullKeyboardButton*>(widget))
                key->setKeyCode(value.toInt());
        }
        return;
    }
    // "prefix_language_case": the language lies between the first and the last "_", so
    // that a language code may hold "_" itself ("en_US").
    const int first = name.indexOf(QLatin1Char('_'));
    const int last = name.lastIndexOf(QLatin1Char('_'));
    // Fewer than two "_" leave no room for a language part, so the key isn't one of the composite
    // ones.
    if (first < 0 || last == first)
        return;
    const QString prefix = name.left(first);
    // For "p_en_US_upper" first is 1 and last is 7, so mid(2, 5) gives "en_US" and the case is
    // "upper". This holds only while the prefixes contain no "_" themselves.
    const QString language = name.mid(first + 1, last - first - 1);
    const QString textCase = name.mid(last + 1);
    const QString text = values.size() == 1 ? values.first().value().toString() : QString();
    const bool caption = prefix == RowKey::keyLanguage;
    // An unknown prefix ends the edit before a widget is touched.
    if (!caption && prefix != RowKey::sendKey)
        return;
    for (QWidget* widget : liveWidgets()) {
        auto* key = qobject_cast<FullKeyboardButton*>(widget);
        if (!key)
            continue;
        if (caption)
            key->setKeyText(text, language, textCase);
        else
            key->setSendKeyText(text, language, textCase);
    }
}
