#include "designerhooks.h"

DesignerHooks* DesignerHooks::instance()
{
    static DesignerHooks hooks;
    return &hooks;
}

void DesignerHooks::install()
{
    CommonHooks::install(instance());
}
