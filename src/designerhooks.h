#pragma once

// The designer's side of the common library's hooks: installed once at start-up, so that
// the common library can reach the designer's screen editor and folders.

#include "commonhooks.h"

class DesignerHooks : public ICommonHooks
{
public:
    // Installs the designer's hooks for the rest of the process (idempotent).
    static void install();
    static DesignerHooks* instance();
};
