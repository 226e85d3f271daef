/*
 * Shows one keypad key and turns a click into a key press event. The event is first announced
 * through newKeyEvent() and then sent to the focus widget, so the key itself must never take the
 * focus.
 */
#include "digitalkeyboardbutton.h"

#include "kioskwidgetutils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

DigitalKeyboardButton::DigitalKeyboardButton(SessionManager* session, const QString& objectName,
                                             QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "DigitalKeyboardButton", 400, 346);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("pbCustomDigitalKeyboard"));
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_button->setText(QStringLiteral("1"));
    // A key that took the focus would take it from the field it types into.
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_button);
    // The automatic connection finds the button by the name "pbCustomDigitalKeyboard", so it must
    // be made before the button is renamed below.
    QMetaObject::connectSlotsByName(this);
    m_button->setObjectName(objectName + QStringLiteral("Button"));
}

DigitalKeyboardButton::~DigitalKeyboardButton() = default;

void DigitalKeyboardButton::setText(const QString& text)
{
    m_text = text;
    // The shown text is also what the key sends, unless a text to send is already set.
    if (m_sendText.isEmpty())
        m_sendText = text;
    m_button->setText(text);
    scaleText(m_session);
}

void DigitalKeyboardButton::on_pbCustomDigitalKeyboard_clicked()
{
    // The event lives on the stack, so receivers of newKeyEvent() must not keep the pointer.
    QKeyEvent event(QEvent::KeyPress, m_keyCode, Qt::NoModifier, m_sendText, false, 1);
    const bool hadFocusWidget = QApplication::focusWidget() != nullptr;
    emit newKeyEvent(&event);
    if (!hadFocusWidget)
        return;
    // The focus is read again because a receiver of the signal may have moved or cleared it.
    if (QWidget* focus = QApplication::focusWidget())
        QCoreApplication::sendEvent(focus, &event);
}

void DigitalKeyboardButton::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleText(m_session);
}

PELMARK_END_NAMESPACE
