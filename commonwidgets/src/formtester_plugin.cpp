// The plug-in build fills nothing: its screens show what their forms hold, also under the
// screen name "preview".

#include "formtester.h"

PELMARK_BEGIN_NAMESPACE

void FormTester::fillTestData(SessionManager* session, WidgetsController* controller)
{
    Q_UNUSED(session)
    Q_UNUSED(controller)
}

PELMARK_END_NAMESPACE
