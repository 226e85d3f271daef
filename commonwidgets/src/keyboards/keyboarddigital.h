#pragma once

// The fixed numeric keypad: ten digits, a dot and a backspace key. A keypad shown as a
// window of its own has no frame, stays on top and never takes the focus.

#include "basekeyboard.h"
#include "pelmarknamespace.h"

class QPushButton;

PELMARK_BEGIN_NAMESPACE

class KeyboardDigital : public BaseKeyboard
{
    Q_OBJECT
public:
    explicit KeyboardDigital(QWidget* parent = nullptr);
    KeyboardDigital(SessionManager* session, QWidget* parent = nullptr);
    ~KeyboardDigital() override;

    // Delivers one key press to the focus widget, then announces it; feeds the detector.
    void sendKeyToFocusItem(int key, const QString& text);

    // The key button of that object name ("pbDigitalKb0" ... "pbDigitalKbDelete").
    QPushButton* keyButton(const QString& name) const;

private slots:
    void on_pbDigitalKb0_clicked();
    void on_pbDigitalKb1_clicked();
    void on_pbDigitalKb2_clicked();
    void on_pbDigitalKb3_clicked();
    void on_pbDigitalKb4_clicked();
    void on_pbDigitalKb5_clicked();
    void on_pbDigitalKb6_clicked();
    void on_pbDigitalKb7_clicked();
    void on_pbDigitalKb8_clicked();
    void on_pbDigitalKb9_clicked();
    void on_pbDigitalKbDelete_clicked();
    void on_pbDigitalKbDot_clicked();

private:
    void buildForm();
    void pressKey(int key, const QString& text);
};

PELMARK_END_NAMESPACE
