#pragma once

// The base of the on-screen keyboards. A keyboard never takes the focus: each press
// becomes a key press event for the application's focus widget, announced with
// newKeyEvent(). The keyboard also watches the typed text for one of the session's service
// phone numbers and then asks the session for the service menu, and it plays the press
// animation of its keys.

#include "clock.h"
#include "pelmarknamespace.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
#include <QPropertyAnimation>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class BaseKeyboard : public QWidget
{
    Q_OBJECT
public:
    BaseKeyboard(SessionManager* session, QWidget* parent = nullptr);
    ~BaseKeyboard() override;

    SessionManager* sessionManager() const { return m_session; }

    // The collecting step of the service code detector, once per key press with its text.
    void checkServicePhone(const QString& text);
    // Plays the press animation of the key widget (only while animations are on).
    void animateKey(QObject* key);
    void setServiceCheckDisabled(bool disabled) { m_serviceCheckDisabled = disabled; }
    bool isServiceCheckDisabled() const { return m_serviceCheckDisabled; }

    // The press animation made for the key, or null.
    QPropertyAnimation* keyAnimation(QObject* key) const { return m_keyAnimations.value(key); }
    int keyAnimationCount() const { return m_keyAnimations.size(); }

signals:
    void newKeyEvent(QKeyEvent* event);

private slots:
    void clearServiceText();
    void checkServiceText();
    void callServiceMenuForServicePhone();

private:
    SessionManager* m_session;  // not owned; may be null
    QMap<QObject*, QPointer<QPropertyAnimation>> m_keyAnimations;
    QString m_serviceText;  // never written to the log
    SeamTimer m_serviceTimer;
    bool m_serviceCheckDisabled = false;
};

PELMARK_END_NAMESPACE
