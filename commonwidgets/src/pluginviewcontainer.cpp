/*
 * Sets up an empty widget whose vertical layout has no spacing or margins, so that a widget added
 * to the layout could use the whole area.
 */
#include "pluginviewcontainer.h"

#include "kioskwidgetutils.h"

#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

PluginViewContainer::PluginViewContainer(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "PluginViewContainer", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

PluginViewContainer::~PluginViewContainer() = default;

void PluginViewContainer::tryLoadPlugin()
{ }

PELMARK_END_NAMESPACE
