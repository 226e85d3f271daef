#pragma once

// One key of a custom full keyboard: a push button that fills the widget and shows the
// caption of its current language and case, fitted from the skin. The key carries its
// captions and send texts per language and case ("keyText" or "sendKeyText" followed by
// the language code and "lower" or "upper"). Key code -1000 asks for the next language,
// -1001 for the other case; any other key becomes a key press event, announced with
// newKeyEvent() and delivered to the application's focus widget. The key never takes the
// focus itself.

#include "buttontextscale.h"
#include "pelmarknamespace.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QKeyEvent;

PELMARK_BEGIN_NAMESPACE

class FullKeyboardButton : public QWidget, public ButtonTextScale
{
    Q_OBJECT
public:
    FullKeyboardButton(SessionManager* session, const QString& objectName, QWidget* parent = nullptr);
    ~FullKeyboardButton() override;

    QPushButton* pushButton() const { return m_button; }

    // Form key "keyLanguageMap"; setting replaces the whole map and updates the caption.
    QVariantMap keyLanguageMap() const { return m_keyLanguageMap; }
    void setKeyLanguageMap(const QVariantMap& map);
    // Form key "keyCode".
    int keyCode() const { return m_keyCode; }
    void setKeyCode(int code) { m_keyCode = code; }

    QString keyText(const QString& language, const QString& textCase) const;
    QString sendKeyText(const QString& language, const QString& textCase) const;
    void setKeyText(const QString& value, const QString& language, const QString& textCase);
    void setSendKeyText(const QString& value, const QString& language, const QString& textCase);

    QString currentLanguage() const { return m_currentLanguage; }
    void setCurrentLanguage(const QString& language);
    QString currentCase() const { return m_currentCase; }
    void setCurrentCase(const QString& textCase);
    // Puts the caption of the current language and case on the button and fits it.
    void updateCaption();
    // The captions (not the send texts) in the map's key order, joined with ",".
    QString joinedKeyTexts() const;

signals:
    void needChangeLanguage();
    void needChangeCase();
    void newKeyEvent(QKeyEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_pbFullKeyboardButton_clicked();

private:
    SessionManager* m_session;  // not owned
    QVariantMap m_keyLanguageMap;
    int m_keyCode = 0;
    QString m_currentLanguage = QStringLiteral("ru");
    QString m_currentCase = QStringLiteral("upper");
};

PELMARK_END_NAMESPACE
