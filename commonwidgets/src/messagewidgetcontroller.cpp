/*
 * Drives a message box whose widgets belong to a loaded form. setWidgetsController has to come
 * first: it looks the widgets up by name, hides them and connects the buttons, and showMessage
 * then reveals those its mode needs. A one-second timer calls checkClose until the count runs out.
 * The countdown and the buttons end alike: stop the timer, emit the specific signal unless
 * m_finishOnly is set, then emit finish. Widgets are held by QPointer, so one destroyed with its
 * form reads as null and is skipped.
 */
#include "messagewidgetcontroller.h"

#include "pushbutton.h"
#include "textlabel.h"
#include "widgetscontroller.h"

PELMARK_BEGIN_NAMESPACE

MessageWidgetController::MessageWidgetController(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &SeamTimer::timeout, this, &MessageWidgetController::checkClose);
}

MessageWidgetController::~MessageWidgetController() = default;

void MessageWidgetController::setWidgetsController(WidgetsController* widgets)
{
    // A null argument returns below with the widgets bound earlier still in place.
    m_widgets = widgets;
    if (!widgets)
        return;
    auto bindButton = [this, widgets](const char* name, void (MessageWidgetController::*slot)()) {
        auto* button = qobject_cast<PushButton*>(widgets->getWidgetByName(QString::fromLatin1(name)));
        if (button) {
            button->hide();
            // A unique connection keeps a second binding of the same button from running the slot
            // twice per click.
            connect(button, &PushButton::clicked, this, slot, Qt::UniqueConnection);
        }
        return button;
    };
    auto bindLabel = [widgets](const char* name) {
        auto* label = qobject_cast<TextLabel*>(widgets->getWidgetByName(QString::fromLatin1(name)));
        if (label)
            label->hide();
        return label;
    };
    m_noButton = bindButton("btnMessagesBoxNo", &MessageWidgetController::pbNoClicked);
    m_yesButton = bindButton("btnMessagesBoxYes", &MessageWidgetController::pbYesClicked);
    m_okButton = bindButton("btnMessagesBoxOk", &MessageWidgetController::pbOkClicked);
    m_timerLabel = bindLabel("lblMessageBoxTimer");
    m_messageLabel = bindLabel("lblMessageBoxMessage");
}

void MessageWidgetController::showMessage(const QString& text, qint16 seconds, int mode)
{
    // A new message ends the countdown of the one before.
    m_timer.stop();
    if (!text.isEmpty() && m_messageLabel) {
        m_messageLabel->show();
        m_messageLabel->setLocalizedText(text);
    }
    m_seconds = seconds;
    m_remaining = seconds;
    m_mode = mode;
    if (m_okButton) {
        m_okButton->setLocalizedText(tr("Continue"));
        m_okButton->setVisible(mode == 1 || mode == 2 || mode == 111);
    }
    if (m_yesButton) {
        m_yesButton->setLocalizedText(tr("Yes"));
        m_yesButton->setVisible(mode == 100 || mode == 110 || mode == 111);
    }
    if (m_noButton) {
        m_noButton->setLocalizedText(tr("No"));
        m_noButton->setVisible(mode == 110 || mode == 111);
    }
    // The countdown label appears with the first tick, not at once. With 3 seconds it reads 2, 1,
    // 0, and the third tick ends the message. A negative value also starts the timer and ends at
    // the first tick.
    if (seconds != 0) {
        m_timer.start(1000);
    } else if (m_timerLabel) {
        m_timerLabel->hide();
    }
}

void MessageWidgetController::showMessageFinishOnly(const QString& text, qint16 seconds, int mode)
{
    showMessage(text, seconds, mode);
    m_finishOnly = true;
}

void MessageWidgetController::setYesButtonText(const QString& text)
{
    if (m_yesButton)
        m_yesButton->setLocalizedText(text);
}

void MessageWidgetController::setNoButtonText(const QString& text)
{
    if (m_noButton)
        m_noButton->setLocalizedText(text);
}

void MessageWidgetController::setOkButtonText(const QString& text)
{
    if (m_okButton)
        m_okButton->setLocalizedText(text);
}

TextLabel* MessageWidgetController::messageLabel() const
{
    return m_messageLabel.data();
}

void MessageWidgetController::checkClose()
{
    // Emitted before the decrement, so a directly connected receiver still reads the old
    // remainingSeconds.
    emit tick();
    --m_remaining;
    if (m_timerLabel) {
        m_timerLabel->setLocalizedText(tr("window be closed after") + QStringLiteral(" %1 ").arg(m_remaining)
                                       + tr("sec"));
        // isHidden tests the label's own state; isVisible would also be false when just a parent
        // is hidden.
        if (m_timerLabel->isHidden())
            m_timerLabel->show();
    }
    if (m_remaining > 0)
        return;
    m_timer.stop();
    if (!m_finishOnly)
        emit needClose();
    emit finish(0);
}

void MessageWidgetController::pbNoClicked()
{
    m_timer.stop();
    if (!m_finishOnly)
        emit reject();
    emit finish(2);
}

void MessageWidgetController::pbYesClicked()
{
    m_timer.stop();
    if (!m_finishOnly)
        emit accept();
    emit finish(1);
}

void MessageWidgetController::pbOkClicked()
{
    m_timer.stop();
    if (!m_finishOnly)
        emit needClose();
    // Outside mode 2, Ok shares code 0 with the end of the countdown, so finish alone cannot tell
    // them apart.
    emit finish(m_mode == 2 ? 3 : 0);
}

PELMARK_END_NAMESPACE
