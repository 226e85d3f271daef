#pragma once

// A keypad whose layout the designer draws: it shows the project's custom digital keyboard
// form "digitalKeyboards/customDigitalKeyboard_<index>.pmf" in an inner form and relays the
// presses of its keys as its own newKeyEvent(), then animates the key and feeds the
// service code detector.

#include "basekeyboard.h"
#include "nativewidgetcontroller.h"
#include "pelmarknamespace.h"

#include <QPointer>

class QKeyEvent;
class QVBoxLayout;

PELMARK_BEGIN_NAMESPACE

class CustomDigitalKeyboard : public BaseKeyboard
{
    Q_OBJECT
public:
    CustomDigitalKeyboard(SessionManager* session, const QString& objectName, QWidget* parent = nullptr);
    ~CustomDigitalKeyboard() override;

    QVBoxLayout* mainLayout() const { return m_mainLayout; }

    // The number of the keyboard form (form key "keyboardIndex"; -1 until set). Setting it
    // reloads the form, also for the same number.
    int keyboardIndex() const { return m_keyboardIndex; }
    void setKeyboardIndex(int index);
    // Replaces the inner form (its keys go with it) and loads the keyboard form.
    void reloadKeyboardForm();
    void loadKeyboardForm();
    NativeWidgetController* keyboardForm() const { return m_keyboardForm.data(); }

public slots:
    void doKeyAnimation(QKeyEvent* event);

private:
    QVBoxLayout* m_mainLayout = nullptr;
    int m_keyboardIndex = -1;
    QPointer<NativeWidgetController> m_keyboardForm;
};

PELMARK_END_NAMESPACE
