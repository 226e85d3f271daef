#pragma once

// The translated text of a kiosk widget: one text per locale name, shown in the project's
// current locale with the fall-back "ru_RU", then "no translation". Not a QObject: the
// concrete widget inherits QWidget first and implements refreshText() as a slot.

#include "pelmarknamespace.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class BaseTextWidget
{
public:
    explicit BaseTextWidget(SessionManager* session);
    virtual ~BaseTextWidget();

    // The texts per locale, each as a string variant (form key "localeText").
    QVariantMap localeText() const;
    // Replaces all texts (values converted to strings), then refreshText(). Works without
    // a session.
    void setLocaleText(const QVariantMap& texts);
    // Stores the text for the current locale, then refreshText(); nothing without a
    // session.
    void setLocalizedText(const QString& text);
    // The text of the current locale, else of "ru_RU", else "no translation"; empty
    // without a session.
    QString localizedText() const;

    // Shows the text again.
    virtual void refreshText() = 0;

    // The project's current locale, or the application's default locale without a project.
    QString currentLocale() const;

protected:
    // Stores the text under the locale without refreshing.
    void storeLocaleText(const QString& locale, const QString& text);

    SessionManager* m_session;  // not owned; may be null
    QMap<QString, QString> m_localeTexts;
};

PELMARK_END_NAMESPACE
