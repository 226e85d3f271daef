#pragma once

// One key of a custom digital keyboard: a push button that fills the widget and shows its
// caption fitted from the skin. A click becomes a key press event with the key's code and
// send text, announced with newKeyEvent() and then delivered to the application's focus
// widget. The key never takes the focus itself, so the typed key reaches the field.

#include "buttontextscale.h"
#include "pelmarknamespace.h"

#include <QString>
#include <QWidget>

class QKeyEvent;

PELMARK_BEGIN_NAMESPACE

class DigitalKeyboardButton : public QWidget, public ButtonTextScale
{
    Q_OBJECT
public:
    DigitalKeyboardButton(SessionManager* session, const QString& objectName, QWidget* parent = nullptr);
    ~DigitalKeyboardButton() override;

    QPushButton* pushButton() const { return m_button; }

    // The caption (form key "text"); setting it also sets the send text while that is
    // empty, then fits the caption.
    QString text() const { return m_text; }
    void setText(const QString& text);
    // The text of the key event (form key "sendText").
    QString sendText() const { return m_sendText; }
    void setSendText(const QString& text) { m_sendText = text; }
    // The Qt key code of the key event, 0 for none (form key "keyCode").
    int keyCode() const { return m_keyCode; }
    void setKeyCode(int code) { m_keyCode = code; }

signals:
    void newKeyEvent(QKeyEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_pbCustomDigitalKeyboard_clicked();

private:
    SessionManager* m_session;  // not owned
    QString m_text;
    QString m_sendText;
    int m_keyCode = 0;
};

PELMARK_END_NAMESPACE
