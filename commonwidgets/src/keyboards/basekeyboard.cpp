/*
 * Collects typed text to detect service codes, and plays key animations. Each call of
 * checkServicePhone() updates the collected text, restarts its timeout and compares the text with
 * the session's service phones.
 */
#include "basekeyboard.h"

#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QPropertyAnimation>

PELMARK_BEGIN_NAMESPACE

namespace {

const int kServiceTextTimeoutMs = 6000;
const int kServiceMenuDelayMs = 500;
const int kShortestServiceCode = 5;

}  // namespace

BaseKeyboard::BaseKeyboard(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    connect(&m_serviceTimer, &SeamTimer::timeout, this, &BaseKeyboard::clearServiceText);
}

BaseKeyboard::~BaseKeyboard() = default;

void BaseKeyboard::clearServiceText()
{
    m_serviceText.clear();
    m_serviceTimer.stop();
}

void BaseKeyboard::checkServicePhone(const QString& text)
{
    if (m_serviceCheckDisabled)
        return;
    m_serviceTimer.stop();
    // The text is dropped after 6 seconds without a press, not 6 seconds after the first one.
    m_serviceTimer.start(kServiceTextTimeoutMs);
    // An empty text or "<" acts as a backspace: "1234" becomes "123".
    if (!text.isEmpty() && text != QLatin1String("<"))
        m_serviceText += text;
    else if (!m_serviceText.isEmpty())
        m_serviceText.chop(1);
    checkServiceText();
}

void BaseKeyboard::checkServiceText()
{
    if (!m_session || m_serviceText.size() < kShortestServiceCode)
        return;
    const QStringList phones = m_session->servicePhones();
    for (const QString& phone : phones) {
        // The whole collected text must match, so "912345" does not find "12345".
        if (phone == m_serviceText) {
            SeamTimer::singleShot(kServiceMenuDelayMs, this, [this] { callServiceMenuForServicePhone(); });
            clearServiceText();
            return;
        }
    }
}

void BaseKeyboard::callServiceMenuForServicePhone()
{
    if (m_session)
        emit m_session->needServiceMenu(true);
}

void BaseKeyboard::animateKey(QObject* key)
{
    QWidget* widget = qobject_cast<QWidget*>(key);
    if (!widget || !m_session || !m_session->isAnimationEnabled())
        return;
    // The reference points into the map, so the assignment below updates the key's own entry.
    QPointer<QPropertyAnimation>& animation = m_keyAnimations[key];
    animation = playPressAnimation(widget, animation);
}

PELMARK_END_NAMESPACE
