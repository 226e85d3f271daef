/*
 * Keeps one configurable key whose captions and send texts share a single map, keyed by kind,
 * language and case. The setters here store their value and then call updateCaption(), so the
 * button face follows each change. A click reads the send text at that moment and ends either in a
 * request to the owner or in a key press.
 */
#include "fullkeyboardbutton.h"

#include "kioskwidgetutils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

const QString kKeyText = QStringLiteral("keyText");
const QString kSendKeyText = QStringLiteral("sendKeyText");

}  // namespace

FullKeyboardButton::FullKeyboardButton(SessionManager* session, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "FullKeyboardButton", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("pbFullKeyboardButton"));
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_button->setText(QStringLiteral("A"));
    // A key that took the focus would take it from the field it types into.
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_button);
    // connectSlotsByName() finds the click slot through the button's object name, so the button
    // must still be called pbFullKeyboardButton here. The final name can only be set afterwards;
    // the connection already made stays.
    QMetaObject::connectSlotsByName(this);
    m_button->setObjectName(objectName + QStringLiteral("Button"));
}

FullKeyboardButton::~FullKeyboardButton() = default;

void FullKeyboardButton::setKeyLanguageMap(const QVariantMap& map)
{
    m_keyLanguageMap = map;
    updateCaption();
}

// Joins the parts into the map key, so "ru" and "upper" read "keyTextruupper". A missing entry
// gives an empty string, which leaves the button blank.
QString FullKeyboardButton::keyText(const QString& language, const QString& textCase) const
{
    return m_keyLanguageMap.value(kKeyText + language + textCase).toString();
}

QString FullKeyboardButton::sendKeyText(const QString& language, const QString& textCase) const
{
    return m_keyLanguageMap.value(kSendKeyText + language + textCase).toString();
}

void FullKeyboardButton::setKeyText(const QString& value, const QString& language, const QString& textCase)
{
    m_keyLanguageMap.insert(kKeyText + language + textCase, value);
    updateCaption();
}

void FullKeyboardButton::setSendKeyText(const QString& value, const QString& language,
                                        const QString& textCase)
{
    m_keyLanguageMap.insert(kSendKeyText + language + textCase, value);
    updateCaption();
}

void FullKeyboardButton::setCurrentLanguage(const QString& language)
{
    m_currentLanguage = language;
    updateCaption();
}

void FullKeyboardButton::setCurrentCase(const QString& textCase)
{
    m_currentCase = textCase;
    updateCaption();
}

void FullKeyboardButton::updateCaption()
{
    m_button->setText(keyText(m_currentLanguage, m_currentCase));
    scaleText(m_session);
}

QString FullKeyboardButton::joinedKeyTexts() const
{
    QStringList texts;
    for (auto it = m_keyLanguageMap.constBegin(); it != m_keyLanguageMap.constEnd(); ++it) {
        // The search is case-sensitive: "sendKeyTextrulower" holds "KeyText" with a capital K, so
        // the send texts drop out.
        if (it.key().contains(kKeyText))
            texts.append(it.value().toString());
    }
    return texts.join(QLatin1Char(','));
}

void FullKeyboardButton::on_pbFullKeyboardButton_clicked()
{
    // The two special codes only raise a signal; this key's language and case stay unchanged until
    // a setter is called.
    if (m_keyCode == -1000) {
        emit needChangeLanguage();
        return;
    }
    if (m_keyCode == -1001) {
        emit needChangeCase();
        return;
    }
    // The event lives on the stack, so a receiver must not keep its pointer. The focus widget is
    // looked up after the announcement, so a receiver that moves the focus also redirects the key.
    QKeyEvent event(QEvent::KeyPress, m_keyCode, Qt::NoModifier,
                    sendKeyText(m_currentLanguage, m_currentCase), false, 1);
    emit newKeyEvent(&event);
    if (QWidget* focus = QApplication::focusWidget())
        QCoreApplication::sendEvent(focus, &event);
}

void FullKeyboardButton::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleText(m_session);
}

PELMARK_END_NAMESPACE
