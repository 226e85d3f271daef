#pragma once

#include "boxfiledescriptor.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The store of the dealer's server file descriptors.
class IFileDescriptorsController
{
public:
    virtual bool getDescriptorById(qint64 id, BoxFileDescriptor& descriptor) = 0;
    virtual bool getDescriptorByName(const QString& name, BoxFileDescriptor& descriptor) = 0;
    virtual bool saveDescriptor(const BoxFileDescriptor& descriptor, bool transaction) = 0;
    virtual bool saveDescriptor(const QVariantMap& descriptor, bool transaction) = 0;
    virtual bool getDescriptorsByKindId(int kindId, QList<BoxFileDescriptor>& descriptors) = 0;

protected:
    // Stores are destroyed through their concrete class or their Qt parent.
    ~IFileDescriptorsController() = default;
};
