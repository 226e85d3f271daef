#pragma once

// Switches the project's current locale, and with it the text of every translated widget.

#include "pelmarknamespace.h"

#include <QWidget>

class QToolButton;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class LanguageButton : public QWidget
{
    Q_OBJECT
public:
    LanguageButton(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~LanguageButton() override;

    // Form key "locale": the locale the button switches to, for instance "en_US".
    QString locale() const { return m_locale; }
    void setLocale(const QString& locale) { m_locale = locale; }

    QToolButton* toolButton() const { return m_button; }

public slots:
    // Makes the button's locale the current project's locale; the plug-in's build leaves
    // the host's project as it is (languagebutton_designer.cpp, languagebutton_plugin.cpp).
    void on_tbLanguageButton_clicked();

private:
    SessionManager* m_session;  // not owned
    QToolButton* m_button = nullptr;
    QString m_locale;
};

PELMARK_END_NAMESPACE
