// The designer build's form controller: a barcode handler shrinks while a preview runs,
// and forms may hold provider quick searches.

#include "basewidgetscontroller.h"
#include "providerquicksearchwidget.h"
#include "sessionmanager.h"

PELMARK_BEGIN_NAMESPACE

bool BaseWidgetsController::shrinksBarcodeHandler() const
{
    return m_session && m_session->isFormViewerRun();
}

QList<ProviderQuickSearchWidget*> BaseWidgetsController::providerQuickSearchWidgets() const
{
    return widgetsNamedLike<ProviderQuickSearchWidget>(QStringLiteral("ProviderQuickSearchWidget"));
}

PELMARK_END_NAMESPACE
