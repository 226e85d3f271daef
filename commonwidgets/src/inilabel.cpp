/*
 * Turns a macro template into the text on the label. The session's signals and the refresh timer
 * lead to refreshText(), which expands the template, blanks it if the hide settings say so, and
 * scales the result.
 */
#include "inilabel.h"

#include "sessionmanager.h"

#include <QLabel>

PELMARK_BEGIN_NAMESPACE

IniLabel::IniLabel(SessionManager* session, const QString& name, QWidget* parent)
    : TextLabel(session, name, parent)
{
    setWindowTitle(QStringLiteral("INI_LABEL"));
    // Macro values come from the box data and the server: shown as plain text.
    label()->setTextFormat(Qt::PlainText);
    if (session) {
        connect(session, &SessionManager::currentInputSummChanged, this, &IniLabel::currentInputSummChanged);
        connect(session, &SessionManager::payPackChanged, this, &IniLabel::payPackChanged);
        connect(session, &SessionManager::macrosChanged, this, &IniLabel::macrosChangeHandler);
    }
    connect(&m_refreshTimer, &SeamTimer::timeout, this, &IniLabel::refreshTime);
}

IniLabel::~IniLabel() = default;

void IniLabel::setIniText(const QString& text)
{
    m_iniText = text;
    updateRefreshTimer();
    setLocalizedText(text);
}

void IniLabel::refreshText()
{
    // Without a template the localized text becomes the template; later calls keep it as long as
    // it is not empty.
    if (m_iniText.isEmpty()) {
        m_iniText = localizedText();
        updateRefreshTimer();
    }
    if (!m_session)
        return;
    setLabelText(m_session->replaceMacros(m_iniText));
    // The label keeps its place but shows nothing while what it tells of is not there.
    if (blankedByHideSettings())
        setLabelText(QString());
    // Scaling comes last, so that it works on the final text, expanded or blank.
    scaleText(m_session);
}

void IniLabel::currentInputSummChanged(const FixNumber& summ)
{
    Q_UNUSED(summ)
    refreshText();
}

void IniLabel::payPackChanged(int count)
{
    Q_UNUSED(count)
    refreshText();
}

void IniLabel::refreshTime()
{
    refreshText();
}

void IniLabel::macrosChangeHandler()
{
    refreshText();
}

void IniLabel::updateRefreshTimer()
{
    if (m_iniText.contains(QLatin1String("currentDate"))) {
        m_refreshTimer.stop();
        // A template with both "currentDate" and "ss" is expanded every 1000 ms, one with
        // "currentDate" alone every 60000 ms. The search is case-sensitive.
        m_refreshTimer.setInterval(m_iniText.contains(QLatin1String("ss")) ? 1000 : 60000);
        m_refreshTimer.start();
    } else if (m_refreshTimer.isActive()) {
        m_refreshTimer.stop();
    }
}

PELMARK_END_NAMESPACE
