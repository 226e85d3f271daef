/*
 * Keeps one static pointer to the installed hooks and falls back to a shared empty instance, so
 * hooks() never returns null and callers need no check.
 */
#include "commonhooks.h"

PELMARK_BEGIN_NAMESPACE

namespace {

ICommonHooks& emptyHooks()
{
    static ICommonHooks hooks;
    return hooks;
}

ICommonHooks* installedHooks = nullptr;

}  // namespace

ICommonHooks* CommonHooks::hooks()
{
    return installedHooks ? installedHooks : &emptyHooks();
}

ICommonHooks* CommonHooks::install(ICommonHooks* hooks)
{
    ICommonHooks* previous = installedHooks;
    installedHooks = hooks;
    return previous;
}

bool CommonHooks::isInstalled()
{
    return installedHooks != nullptr;
}

PELMARK_END_NAMESPACE
