#pragma once

#include "iformprofilelookup.h"

// The look-ups of the form profile writers on the local database: each call opens the
// stores for that one look-up, so that the answer reflects the database at that moment.
class DbFormProfileLookup : public IFormProfileLookup
{
public:
    ProviderFormProfile storedProfile(qint64 id) const override;
    bool descriptorById(qint64 id, BoxFileDescriptor& descriptor) const override;

    // Installs a database look-up for ProviderFormProfile's writers.
    static void install();
};
