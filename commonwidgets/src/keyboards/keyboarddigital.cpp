/*
 * Builds a numeric keypad from the table of digital keys and turns each click into a key press for
 * the widget that has the focus. Every key has its own small slot, which passes a fixed key code
 * and text to pressKey(). From there sendKeyToFocusItem() delivers the event and hands the text to
 * checkServicePhone(), and the clicked button is animated last.
 */
#include "keyboarddigital.h"

#include "keyboardkeys.h"
#include "kioskwidgetutils.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

KeyboardDigital::KeyboardDigital(QWidget* parent)
    : KeyboardDigital(nullptr, parent)
{ }

KeyboardDigital::KeyboardDigital(SessionManager* session, QWidget* parent)
    : BaseKeyboard(session, parent)
{
    buildForm();
    // The flags are added to the present ones, so a keypad embedded in a parent stays a child
    // widget and does not become a window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
}

KeyboardDigital::~KeyboardDigital() = default;

void KeyboardDigital::buildForm()
{
    initKioskForm(this, "KeyboardDigital", 354, 371);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    layout->addLayout(grid);
    for (const KeyboardKeys::DigitalKey& key : KeyboardKeys::kDigitalKeys) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(key.name));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        button->setSizePolicy(policy);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(QString::fromLatin1(key.text));
        grid->addWidget(button, key.row, key.column);
    }
    // Must follow the loop, since it pairs slots with existing children by name: the button
    // "pbDigitalKb7" gets on_pbDigitalKb7_clicked(). A table entry without such a slot would show
    // a key that does nothing.
    QMetaObject::connectSlotsByName(this);
}

QPushButton* KeyboardDigital::keyButton(const QString& name) const
{
    return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

// Without a focus widget the event is neither sent nor announced, but checkServicePhone() still
// gets the text. The signal comes after the delivery, so its receivers see the event as the focus
// widget left it; it lives on the stack and must not be kept.
void KeyboardDigital::sendKeyToFocusItem(int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    if (QWidget* focus = QApplication::focusWidget()) {
        qDebug() << "Key to" << focus->objectName() + QLatin1Char(' ') + kioskClassName(focus);
        QCoreApplication::sendEvent(focus, &event);
        emit newKeyEvent(&event);
    }
    checkServicePhone(text);
}

void KeyboardDigital::pressKey(int key, const QString& text)
{
    sendKeyToFocusItem(key, text);
    // sender() is the clicked button only while a slot runs on its signal, so pressKey() has to be
    // called from the click slots.
    animateKey(sender());
}

void KeyboardDigital::on_pbDigitalKb0_clicked()
{
    pressKey(Qt::Key_0, QStringLiteral("0"));
}

void KeyboardDigital::on_pbDigitalKb1_clicked()
{
    pressKey(Qt::Key_1, QStringLiteral("1"));
}

void KeyboardDigital::on_pbDigitalKb2_clicked()
{
    pressKey(Qt::Key_2, QStringLiteral("2"));
}

void KeyboardDigital::on_pbDigitalKb3_clicked()
{
    pressKey(Qt::Key_3, QStringLiteral("3"));
}

void KeyboardDigital::on_pbDigitalKb4_clicked()
{
    pressKey(Qt::Key_4, QStringLiteral("4"));
}

void KeyboardDigital::on_pbDigitalKb5_clicked()
{
    pressKey(Qt::Key_5, QStringLiteral("5"));
}

void KeyboardDigital::on_pbDigitalKb6_clicked()
{
    pressKey(Qt::Key_6, QStringLiteral("6"));
}

void KeyboardDigital::on_pbDigitalKb7_clicked()
{
    pressKey(Qt::Key_7, QStringLiteral("7"));
}

void KeyboardDigital::on_pbDigitalKb8_clicked()
{
    pressKey(Qt::Key_8, QStringLiteral("8"));
}

void KeyboardDigital::on_pbDigitalKb9_clicked()
{
    pressKey(Qt::Key_9, QStringLiteral("9"));
}

void KeyboardDigital::on_pbDigitalKbDelete_clicked()
{
    // Erasing travels in the key code alone; there is no character to insert.
    pressKey(Qt::Key_Backspace, QString());
}

void KeyboardDigital::on_pbDigitalKbDot_clicked()
{
    pressKey(Qt::Key_Greater, QStringLiteral("."));
}

PELMARK_END_NAMESPACE
