/*
 * Registers the resource on the first call; later calls do nothing.
 */
#include "profileviewsresources.h"

#include <QtGlobal>

void initProfileViewsResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(profileviews);
        return true;
    }();
    Q_UNUSED(registered)
}
