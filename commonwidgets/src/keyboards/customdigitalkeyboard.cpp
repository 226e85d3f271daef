/*
 * Loads a keypad form by its index and wires up its keys. Setting the index replaces the inner
 * form and loads the file into the new one; each digital key found there is then connected to the
 * keyboard's signal and to doKeyAnimation().
 */
#include "customdigitalkeyboard.h"

#include "digitalkeyboardbutton.h"
#include "embeddedform.h"
#include "kioskwidgetutils.h"
#include "nativewidgetcontroller.h"
#include "widgetnames.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

CustomDigitalKeyboard::CustomDigitalKeyboard(SessionManager* session, const QString& objectName,
                                             QWidget* parent)
    : BaseKeyboard(session, parent)
{
    Q_UNUSED(objectName)
    initKioskForm(this, "CustomDigitalKeyboard", 400, 315);
    m_mainLayout = addMainLayout(this);
}

CustomDigitalKeyboard::~CustomDigitalKeyboard() = default;

void CustomDigitalKeyboard::setKeyboardIndex(int index)
{
    m_keyboardIndex = index;
    reloadKeyboardForm();
}

void CustomDigitalKeyboard::reloadKeyboardForm()
{
    replaceEmbeddedForm(m_keyboardForm, sessionManager(), this, m_mainLayout);
    loadKeyboardForm();
}

void CustomDigitalKeyboard::loadKeyboardForm()
{
    const QString path = embeddedFormPath(sessionManager(), WidgetNames::digitalKeyboardsDirName(),
                                          WidgetNames::customDigitalKeyboardFileName(), m_keyboardIndex);
    if (path.isEmpty() || !m_keyboardForm)
        return;
    // When the file is missing or fails to load, the method returns before any key is connected.
    if (!QFileInfo::exists(path))
        return;
    if (!m_keyboardForm->loadFromFile(path))
        return;
    for (const WidgetPlacement& placement : m_keyboardForm->widgetPlacements()) {
        auto* key = qobject_cast<DigitalKeyboardButton*>(placement.widget);
        if (!key)
            continue;
        // Qt calls slots in the order of connection, so listeners of the keyboard get the press
        // before the animation and the service code check.
        connect(key, &DigitalKeyboardButton::newKeyEvent, this, &BaseKeyboard::newKeyEvent);
        connect(key, &DigitalKeyboardButton::newKeyEvent, this, &CustomDigitalKeyboard::doKeyAnimation);
    }
}

void CustomDigitalKeyboard::doKeyAnimation(QKeyEvent* event)
{
    // sender() is the pressed key while its signal is being handled; without a sender animateKey()
    // does nothing.
    animateKey(sender());
    checkServicePhone(event ? event->text() : QString());
}

PELMARK_END_NAMESPACE
