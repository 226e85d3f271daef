// The plug-in build's form controller: its screens always run, so a barcode handler is
// always a speck in the corner.

#include "basewidgetscontroller.h"

PELMARK_BEGIN_NAMESPACE

bool BaseWidgetsController::shrinksBarcodeHandler() const
{
    return true;
}

PELMARK_END_NAMESPACE
