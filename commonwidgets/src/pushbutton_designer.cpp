// The designer build's button: a press leaves a running countdown alone.

#include "pushbutton.h"

PELMARK_BEGIN_NAMESPACE

void PushButton::endAutoClickOnPress()
{ }

PELMARK_END_NAMESPACE
