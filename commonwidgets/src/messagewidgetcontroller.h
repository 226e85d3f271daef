#pragma once

// Runs the message box of a kiosk screen: a loaded form that holds, under fixed object
// names, a message label, a countdown label and the Ok, Yes and No buttons. It shows a
// message with the buttons of a mode, counts the seconds down once a second and reports
// the end of the message (a button or the end of the countdown) by signals. It neither
// loads nor hides the form.
//
// Modes: 1 Ok; 2 Ok reporting finish(3); 100 Yes; 110 Yes and No; 111 Ok, Yes and No; any
// other none. finish codes: 0 countdown over or Ok, 1 Yes, 2 No, 3 Ok in mode 2.

#include "clock.h"
#include "pelmarknamespace.h"

#include <QObject>
#include <QPointer>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class PushButton;
class TextLabel;
class WidgetsController;

class MessageWidgetController : public QObject
{
    Q_OBJECT
public:
    explicit MessageWidgetController(QObject* parent = nullptr);
    ~MessageWidgetController() override;

    // Binds the form's widgets (and hides them); a null controller binds nothing.
    void setWidgetsController(WidgetsController* widgets);
    // Shows the message (an empty text leaves the label as it is) with the buttons of the
    // mode and counts seconds down; 0 seconds shows no countdown. A countdown still
    // running from an earlier message is stopped first.
    void showMessage(const QString& text, qint16 seconds, int mode);
    // The same; from now on this controller reports ends by finish() alone.
    void showMessageFinishOnly(const QString& text, qint16 seconds, int mode);
    void setYesButtonText(const QString& text);
    void setNoButtonText(const QString& text);
    void setOkButtonText(const QString& text);
    TextLabel* messageLabel() const;

    bool isCounting() const { return m_timer.isActive(); }
    qint16 remainingSeconds() const { return m_remaining; }
    int mode() const { return m_mode; }

signals:
    void reject();
    void accept();
    void needClose();
    void finish(int code);
    void tick();

public slots:
    void checkClose();
    void pbNoClicked();
    void pbYesClicked();
    void pbOkClicked();

private:
    QPointer<WidgetsController> m_widgets;  // not owned
    QPointer<TextLabel> m_messageLabel;
    QPointer<TextLabel> m_timerLabel;
    QPointer<PushButton> m_okButton;
    QPointer<PushButton> m_yesButton;
    QPointer<PushButton> m_noButton;
    SeamTimer m_timer;
    qint16 m_seconds = 0;
    qint16 m_remaining = 0;
    int m_mode = 0;
    bool m_finishOnly = false;
};

PELMARK_END_NAMESPACE
