#pragma once

// The resources compiled into the common widget library (sounds, pictures, templates).

#include "pelmarknamespace.h"

PELMARK_BEGIN_NAMESPACE

// Registers the library's resources once; a static library's resources are only there
// after this call.
void initCommonWidgetsResources();

PELMARK_END_NAMESPACE
