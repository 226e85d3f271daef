#pragma once

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

class BoxFileDescriptor;

// Where the local copy of a server file lives, and how it is read and written.
// One implementation is installed process-wide with BoxFileDescriptor::setFileLoader.
class IBoxFileLoader
{
public:
    virtual ~IBoxFileLoader() = default;

    // Local path of the descriptor's content; a null/empty text when the loader keeps no
    // file for it (also for a null descriptor).
    virtual QString filePath(const BoxFileDescriptor* descriptor) = 0;
    virtual QString localFilePath(const BoxFileDescriptor* descriptor) = 0;
    virtual bool loadFile(const BoxFileDescriptor* descriptor, QByteArray& data) const = 0;
    virtual bool saveFile(const BoxFileDescriptor* descriptor, const QByteArray& data) const = 0;
    virtual bool saveFile(const BoxFileDescriptor* descriptor, const QByteArray& data,
                          qint64 position) const = 0;
};

PELMARK_END_NAMESPACE
