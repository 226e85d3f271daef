/*
 * Keeps a widget's texts in one map from locale name to text and picks the one to show. The
 * setters change m_localeTexts first and call refreshText() after, so an implementation that reads
 * localizedText() sees the new value. storeLocaleText leaves that call to its caller.
 */
#include "basetextwidget.h"

#include "formproject.h"
#include "sessionmanager.h"
#include "widgetnames.h"

#include <QLocale>

PELMARK_BEGIN_NAMESPACE

BaseTextWidget::BaseTextWidget(SessionManager* session)
    : m_session(session)
{ }

BaseTextWidget::~BaseTextWidget() = default;

QVariantMap BaseTextWidget::localeText() const
{
    QVariantMap map;
    for (auto it = m_localeTexts.cbegin(); it != m_localeTexts.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void BaseTextWidget::setLocaleText(const QVariantMap& texts)
{
    m_localeTexts.clear();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_localeTexts.insert(it.key(), it.value().toString());
    refreshText();
}

void BaseTextWidget::setLocalizedText(const QString& text)
{
    if (!m_session)
        return;
    m_localeTexts.insert(currentLocale(), text);
    refreshText();
}

QString BaseTextWidget::localizedText() const
{
    if (!m_session)
        return QString();
    // The test is for an entry, not for a non-empty text: a text stored as "" for the current
    // locale is shown empty, without the fall-back.
    const auto current = m_localeTexts.constFind(currentLocale());
    if (current != m_localeTexts.constEnd())
        return current.value();
    const auto fallBack = m_localeTexts.constFind(WidgetNames::defaultLocale());
    if (fallBack != m_localeTexts.constEnd())
        return fallBack.value();
    return QStringLiteral("no translation");
}

// Worked out on each call, so a switch of the project's locale takes effect without a change to
// the map.
QString BaseTextWidget::currentLocale() const
{
    if (m_session && m_session->currentProject())
        return m_session->currentProject()->currentLocale();
    return QLocale().name();
}

void BaseTextWidget::storeLocaleText(const QString& locale, const QString& text)
{
    m_localeTexts.insert(locale, text);
}

PELMARK_END_NAMESPACE
