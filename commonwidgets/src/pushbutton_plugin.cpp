// The plug-in build's button: a press ends a running countdown for good, so that it gives
// no second click.

#include "pushbutton.h"

PELMARK_BEGIN_NAMESPACE

void PushButton::endAutoClickOnPress()
{
    stopAutoClick();
}

PELMARK_END_NAMESPACE
