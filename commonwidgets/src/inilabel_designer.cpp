// The designer build's macro label only stores its hide settings.

#include "inilabel.h"

PELMARK_BEGIN_NAMESPACE

bool IniLabel::blankedByHideSettings() const
{
    return false;
}

PELMARK_END_NAMESPACE
