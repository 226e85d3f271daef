// The designer build's session: no pay pack, and macros expanded only while a form viewer
// runs, so that the editor shows the macro keys.

#include "sessionmanager.h"

PELMARK_BEGIN_NAMESPACE

void SessionManager::updatePayboxMacros()
{ }

bool SessionManager::expandsMacros() const
{
    return m_formViewerRun;
}

PELMARK_END_NAMESPACE
