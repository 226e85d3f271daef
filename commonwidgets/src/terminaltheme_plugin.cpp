// The plug-in build's skin: the host's skin folder is left as it is, the old-format styles
// are the named styles, and an old-format skin styles each widget by its object name.

#include "terminaltheme.h"

#include <QJsonObject>
#include <QJsonValue>

PELMARK_BEGIN_NAMESPACE

void TerminalTheme::tidyFolder(const QString& qrcPath)
{
    Q_UNUSED(qrcPath)
}

void TerminalTheme::takeOldStyles(const QJsonObject& object)
{
    // Every entry under its name exactly as written, the service's own widgets included.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        m_namedStyles.insert(it.key(), WidgetStyle::fromVariantMap(it.value().toVariant().toMap()));
}

bool TerminalTheme::stylesByObjectName() const
{
    // An old-format skin has no styles by class, only the named styles of its "style" file.
    return m_isOldFormat;
}

PELMARK_END_NAMESPACE
