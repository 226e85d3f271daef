// The plug-in build's viewer, shown inside its host's window, leaves keys to its parent: the
// base widget's handling passes them on.

#include "formviewer.h"

PELMARK_BEGIN_NAMESPACE

void FormViewer::keyPressEvent(QKeyEvent* event)
{
    NativeWidgetController::keyPressEvent(event);
}

PELMARK_END_NAMESPACE
