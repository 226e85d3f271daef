/*
 * Wraps a QPushButton whose caption comes from the locale texts of BaseTextWidget. A press is
 * logged and reported to the session, then ends in clicked(), at once or when the press animation
 * finishes. The countdown works by rewriting the stored caption on its timeouts: startAutoClick()
 * saves the caption and its locale, autoClickTimeOut() counts and finally emits clicked(), and
 * stopAutoClick() or userActionHandler() puts the saved caption back.
 */
#include "pushbutton.h"

#include "formproject.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QDebug>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

PushButton::PushButton(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , BaseTextWidget(session)
{
    if (session && session->currentProject()) {
        connect(session->currentProject(), &FormProject::localeChanged, this, &PushButton::refreshText);
        connect(session, &SessionManager::userAction, this, &PushButton::userActionHandler);
    }
    initKioskForm(this, "PushButton", 200, 106);
    setStyleSheet(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("pushButton"));
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setText(tr("PushButton"));
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &PushButton::on_pushButton_clicked);
    m_button->setObjectName(name + QStringLiteral("Button"));
}

PushButton::~PushButton() = default;

void PushButton::setShowText(bool on)
{
    m_showText = on;
    m_button->setText(on ? localizedText() : QString());
}

void PushButton::refreshText()
{
    m_button->setText(localizedText());
    scaleText(m_session);
}

void PushButton::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleText(m_session);
}

void PushButton::on_pushButton_clicked()
{
    const QString message = tr("Button:") + objectName() + tr(" clicked");
    qDebug() << message;
    if (m_session)
        emit m_session->uiAction(message);
    endAutoClickOnPress();
    if (m_session && m_session->isAnimationEnabled()) {
        // The animation is passed back in for reuse, so its finished signal is connected only when
        // it was just made; connecting on each press would emit clicked() several times per press.
        const bool made = !m_clickAnimation;
        m_clickAnimation = playPressAnimation(this, m_clickAnimation);
        if (made)
            connect(m_clickAnimation, &QPropertyAnimation::finished, this, &PushButton::clicked);
        return;
    }
    emit clicked();
}

bool PushButton::isAutoClickRunning() const
{
    return m_timer && m_timer->isActive();
}

void PushButton::startAutoClick()
{
    if (m_autoClick < 1)
        return;
    // A countdown already running keeps the caption it saved.
    if (!isAutoClickRunning()) {
        // During a countdown the stored caption may already read "Pay 3"; saving that would give
        // "Pay 3 5" on the next tick.
        m_savedCaption = localizedText();
        m_savedLocale = currentLocale();
    }
    if (!m_timer) {
        m_timer = new SeamTimer(this);
        connect(m_timer, &SeamTimer::timeout, this, &PushButton::autoClickTimeOut);
    }
    m_remainingTicks = m_autoClick;
    m_timer->stop();
    m_timer->start(1000);
}

void PushButton::stopAutoClick()
{
    if (m_autoClick <= 0 || !isAutoClickRunning())
        return;
    m_timer->stop();
    // This can run inside the timer's own timeout signal, so the timer is deleted later, not here.
    m_timer->deleteLater();
    m_timer = nullptr;
    setCountdownCaption(m_savedCaption);
}

void PushButton::autoClickTimeOut()
{
    // With m_autoClick at 3, the timeouts show 3, 2 and 1, and the fourth one clicks.
    if (m_remainingTicks != 0) {
        setCountdownCaption(QStringLiteral("%1 %2").arg(m_savedCaption, QString::number(m_remainingTicks)));
        --m_remainingTicks;
        return;
    }
    stopAutoClick();
    emit clicked();
}

void PushButton::userActionHandler()
{
    if (m_autoClick <= 0 || !isAutoClickRunning())
        return;
    m_timer->stop();
    setCountdownCaption(m_savedCaption);
    m_remainingTicks = m_autoClick;
    m_timer->start(1000);
}

void PushButton::setCountdownCaption(const QString& text)
{
    if (!m_session)
        return;
    // Stored under the locale saved at the start, so a locale change during the countdown does not
    // overwrite another locale's caption.
    storeLocaleText(m_savedLocale, text);
    refreshText();
}

PELMARK_END_NAMESPACE
