/*
 * Connects ProviderFormProfile to the local database: install hands over a look-up object, whose
 * calls each create a temporary loader or store, fetch one profile or descriptor and let it go.
 */
#include "dbformprofilelookup.h"

#include "boxfiledescriptor.h"
#include "filedescriptorscontroller.h"
#include "formprofilesloader.h"
#include "providerformprofile.h"

ProviderFormProfile DbFormProfileLookup::storedProfile(qint64 id) const
{
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    return loader.getProfile(id);
}

bool DbFormProfileLookup::descriptorById(qint64 id, BoxFileDescriptor& descriptor) const
{
    FileDescriptorsController store(nullptr);
    return store.getDescriptorById(id, descriptor);
}

void DbFormProfileLookup::install()
{
    ProviderFormProfile::setLookup(QSharedPointer<IFormProfileLookup>(new DbFormProfileLookup));
}
