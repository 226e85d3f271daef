#pragma once

#include "pelmarknamespace.h"

#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

class BoxFileDescriptor;
class ProviderFormProfile;

// What the map writers of form profiles need to know from the local database: the
// stored profile that an item opens and the file descriptor of an image. The database
// installs its implementation with ProviderFormProfile::setLookup; without one, no
// profile and no descriptor is found.
class IFormProfileLookup
{
public:
    virtual ~IFormProfileLookup() = default;

    // The profile with the id as the local database holds it now (items not needed);
    // a default profile (id 0, empty tempId and localUid) when there is none.
    virtual ProviderFormProfile storedProfile(qint64 id) const = 0;

    // The stored file descriptor with the id into descriptor; false, descriptor
    // unchanged, when there is none.
    virtual bool descriptorById(qint64 id, BoxFileDescriptor& descriptor) const = 0;
};

PELMARK_END_NAMESPACE
