#pragma once

// A text keyboard whose layout the designer draws: it shows the project's custom full
// keyboard form "fullKeyboards/customFullKeyboard_<index>.pmf" in an inner form, offers the
// languages that the form lists in its property "keyLanguages" and switches all its keys
// between those languages and between upper and lower case. Other keys are relayed as its
// own newKeyEvent(), animated and fed to the service code detector.

#include "basekeyboard.h"
#include "nativewidgetcontroller.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QVBoxLayout;

PELMARK_BEGIN_NAMESPACE

class CustomFullKeyboard : public BaseKeyboard
{
    Q_OBJECT
public:
    CustomFullKeyboard(SessionManager* session, const QString& objectName, QWidget* parent = nullptr);
    ~CustomFullKeyboard() override;

    QVBoxLayout* mainLayout() const { return m_mainLayout; }

    // The number of the keyboard form (form key "keyboardIndex"; -1 until set). Setting it
    // reloads the form, also for the same number.
    int keyboardIndex() const { return m_keyboardIndex; }
    void setKeyboardIndex(int index);
    void reloadKeyboardForm();
    void loadKeyboardForm();
    NativeWidgetController* keyboardForm() const { return m_keyboardForm.data(); }

    QStringList keyLanguages() const { return m_keyLanguages; }
    int currentLanguageIndex() const { return m_currentLanguageIndex; }
    QString currentCase() const { return m_currentCase; }
    // Switches every key to the language when the form offers it; otherwise nothing.
    void setCurrentLanguage(const QString& language);

public slots:
    void nextLanguage();
    void nextCase();
    void doKeyAnimation(QKeyEvent* event);

private:
    QVBoxLayout* m_mainLayout = nullptr;
    int m_keyboardIndex = -1;
    QPointer<NativeWidgetController> m_keyboardForm;
    QStringList m_keyLanguages;
    int m_currentLanguageIndex = -1;
    QString m_currentCase = QStringLiteral("upper");
};

PELMARK_END_NAMESPACE
