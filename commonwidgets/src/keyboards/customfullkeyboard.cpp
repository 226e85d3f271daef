/*
 * Loads a text keyboard form by its index, reads its languages and wires up its keys. Keys fall
 * into three groups by key code: one switches the language, one the case, and the others are
 * relayed, animated and passed to the service code check. Language and case changes walk over all
 * full keyboard keys of the inner form.
 */
#include "customfullkeyboard.h"

#include "embeddedform.h"
#include "formfilekeys.h"
#include "fullkeyboardbutton.h"
#include "kioskwidgetutils.h"
#include "nativewidgetcontroller.h"
#include "widgetnames.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

CustomFullKeyboard::CustomFullKeyboard(SessionManager* session, const QString& objectName, QWidget* parent)
    : BaseKeyboard(session, parent)
{
    Q_UNUSED(objectName)
    initKioskForm(this, "CustomFullKeyboard", 400, 300);
    m_mainLayout = addMainLayout(this);
}

CustomFullKeyboard::~CustomFullKeyboard() = default;

void CustomFullKeyboard::setKeyboardIndex(int index)
{
    m_keyboardIndex = index;
    reloadKeyboardForm();
}

void CustomFullKeyboard::reloadKeyboardForm()
{
    // The keys are replaced together with the form, so loadKeyboardForm() has to connect the new
    // ones.
    replaceEmbeddedForm(m_keyboardForm, sessionManager(), this, m_mainLayout);
    loadKeyboardForm();
}

void CustomFullKeyboard::loadKeyboardForm()
{
    const QString path = embeddedFormPath(sessionManager(), WidgetNames::fullKeyboardsDirName(),
                                          WidgetNames::customFullKeyboardFileName(), m_keyboardIndex);
    if (path.isEmpty() || !m_keyboardForm)
        return;
    if (!QFileInfo::exists(path) || !m_keyboardForm->loadFromFile(path))
        return;
    m_keyLanguages.clear();
    const QVariantMap properties = m_keyboardForm->properties();
    if (properties.contains(FormFileKeys::kKeyLanguages)) {
        // "ru,en" gives two languages, and the first becomes current. Spaces around a comma would
        // stay part of the name, and setCurrentLanguage() looks for an exact match.
        m_keyLanguages = properties.value(FormFileKeys::kKeyLanguages).toString().split(QLatin1Char(','));
        if (!m_keyLanguages.isEmpty())
            m_currentLanguageIndex = 0;
    }
    for (const WidgetPlacement& placement : m_keyboardForm->widgetPlacements()) {
        auto* key = qobject_cast<FullKeyboardButton*>(placement.widget);
        if (!key)
            continue;
        // The two switching keys are not connected to newKeyEvent(), so their presses are neither
        // relayed nor animated here, nor do they reach the service code check.
        if (key->keyCode() == -1000) {
            connect(key, &FullKeyboardButton::needChangeLanguage, this, &CustomFullKeyboard::nextLanguage);
        } else if (key->keyCode() == -1001) {
            connect(key, &FullKeyboardButton::needChangeCase, this, &CustomFullKeyboard::nextCase);
        } else {
            connect(key, &FullKeyboardButton::newKeyEvent, this, &BaseKeyboard::newKeyEvent);
            connect(key, &FullKeyboardButton::newKeyEvent, this, &CustomFullKeyboard::doKeyAnimation);
        }
    }
}

void CustomFullKeyboard::setCurrentLanguage(const QString& language)
{
    if (!m_keyboardForm)
        return;
    const int index = m_keyLanguages.indexOf(language);
    // A language that the form does not list leaves both the keys and the current index as they
    // were.
    if (index < 0)
        return;
    for (const WidgetPlacement& placement : m_keyboardForm->widgetPlacements()) {
        if (auto* key = qobject_cast<FullKeyboardButton*>(placement.widget))
            key->setCurrentLanguage(language);
    }
    // nextLanguage() goes on from this index: with "ru,en,kk", choosing "en" here makes "kk" the
    // next one.
    m_currentLanguageIndex = index;
}

void CustomFullKeyboard::nextLanguage()
{
    ++m_currentLanguageIndex;
    // The index wraps at the end of the list: with three languages it runs 0, 1, 2 and then 0
    // again.
    if (m_currentLanguageIndex == m_keyLanguages.size())
        m_currentLanguageIndex = 0;
    if (m_keyLanguages.isEmpty())
        return;
    if (m_currentLanguageIndex < 0 || m_currentLanguageIndex >= m_keyLanguages.size())
        return;
    setCurrentLanguage(m_keyLanguages.at(m_currentLanguageIndex));
}

void CustomFullKeyboard::nextCase()
{
    // The case flips even when there is no form. It starts as "upper", so the first call gives
    // "lower".
    m_currentCase
        = m_currentCase == QLatin1String("upper") ? QStringLiteral("lower") : QStringLiteral("upper");
    if (!m_keyboardForm)
        return;
    for (const WidgetPlacement& placement : m_keyboardForm->widgetPlacements()) {
        if (auto* key = qobject_cast<FullKeyboardButton*>(placement.widget))
            key->setCurrentCase(m_currentCase);
    }
}

void CustomFullKeyboard::doKeyAnimation(QKeyEvent* event)
{
    animateKey(sender());
    // A null event is passed on as empty text, which the service code check treats as a backspace.
    checkServicePhone(event ? event->text() : QString());
}

PELMARK_END_NAMESPACE
