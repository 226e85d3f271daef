#pragma once

#include "providerformprofile.h"

#include <QMap>

// The store of the dealer's form profiles and their items.
class IFormProfilesLoader
{
public:
    virtual ProviderFormProfile getProfile(qint64 id) = 0;
    virtual bool loadProfiles(bool withRemoved) = 0;
    virtual bool loadProfileItems(ProviderFormProfile& profile, bool withRemoved) = 0;
    virtual bool prepareItem(ProviderFormProfileItem& item, bool loading) = 0;
    virtual bool createNewRootProfile() = 0;
    virtual bool saveProfile(ProviderFormProfile profile) = 0;
    virtual QMap<qint64, ProviderFormProfile> profiles() = 0;

protected:
    // Stores are destroyed through their own type.
    ~IFormProfilesLoader() = default;
};
