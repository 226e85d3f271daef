#pragma once

// The message screen of a screen controller that talks to the payment service: the
// viewer's screen "messagesView", from the project's message form when the project has one,
// else from the plug-in's built-in message form. Each message gets a fresh message
// controller (a child of the owner); the one before is retired as soon as its message ends
// and at the latest when the next message comes up: it is cut off from the screen's
// buttons, its count-down stops and it is deleted later. So a button press reaches only
// the message on screen, and a count-down that was replaced never fires.

#include "messagewidgetcontroller.h"
#include "pelmarknamespace.h"

#include <QObject>
#include <QPointer>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class ZelmiraFormViewer;

class MessageScreen : public QObject
{
    Q_OBJECT
public:
    // The owner becomes the parent of this object and of every message controller.
    MessageScreen(ZelmiraFormViewer* viewer, const QString& projectDir, QObject* owner);
    ~MessageScreen() override;

    // The viewer's screen name of the message screen.
    static QString viewName();
    // The form file of the message screen: the project's "message_form.pmf" when it exists,
    // else the built-in one.
    static QString formPath(const QString& projectDir);

    // Shows the message screen (loading it on first use) with a new message controller
    // bound to it, and retires the controller before. Null without a viewer.
    QPointer<MessageWidgetController> load();
    // The controller of the message on screen; null once it ended or was released.
    MessageWidgetController* current() const { return m_current.data(); }
    // Retires the controller of the message on screen, with nothing in its place.
    void release();
    // The error screen: a new message with the text, 15 seconds, the Ok button only, with
    // the caption given. The caller connects its needClose().
    QPointer<MessageWidgetController> showError(const QString& text, const QString& okCaption);

    // Seconds of the error screen's count-down.
    static constexpr int kErrorSeconds = 15;

private:
    void retire(MessageWidgetController* controller);

    QPointer<ZelmiraFormViewer> m_viewer;
    QString m_projectDir;
    QPointer<MessageWidgetController> m_current;
};

PELMARK_END_NAMESPACE
