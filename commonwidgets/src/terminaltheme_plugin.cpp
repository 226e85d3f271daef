// The plug-in build's skin: the host's skin folder is left as it is, the old-format styles
// are the named styles, and an old-format skin styles each widget by its object name.

#include "terminaltheme.h"

#include "kioskwidgetutils.h"

#include <QJsonObject>
#include <QWidget>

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

QString TerminalTheme::placedStyleSheet(bool runMode, QWidget* widget)
{
    if (!m_isOldFormat)
        return widgetStyleSheet(true, widget);
    // An old-format skin styles the plug-in's widgets by object name, in the look of the
    // session's state; a name without a style gets a default one in the skin.
    return styleSheetByName(runMode, widget->objectName(), kioskClassName(widget));
}

WidgetStyle TerminalTheme::textFitStyle(QWidget* widget)
{
    if (m_isOldFormat)
        return namedStyleAdding(widget->objectName());
    return textLabelStyle(widget);
}

PELMARK_END_NAMESPACE
