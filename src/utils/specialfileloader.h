#pragma once

#include "iboxfileloader.h"

#include <QMutex>
#include <QString>

// Keeps the local copies of the form profile icons (descriptors of kind 1) in the folder
// "formpPofileIcons" of the application folder, each named by its content hash, an
// underscore and its server file name. Other kinds have no local file.
class SpecialFileLoader : public IBoxFileLoader
{
public:
    SpecialFileLoader() = default;
    ~SpecialFileLoader() override = default;

    // Installs a loader as the program-wide file loader of BoxFileDescriptor.
    static void install();

    // The icons folder, with '/' separators and a final '/'.
    static QString formProfileIconsDir();

    QString filePath(const BoxFileDescriptor* descriptor) override;
    QString localFilePath(const BoxFileDescriptor* descriptor) override;
    bool loadFile(const BoxFileDescriptor* descriptor, QByteArray& data) const override;
    // Writes the bytes as the whole content of the file.
    bool saveFile(const BoxFileDescriptor* descriptor, const QByteArray& data) const override;
    // Writes the bytes from the byte position on; the rest of the file is kept.
    bool saveFile(const BoxFileDescriptor* descriptor, const QByteArray& data,
                  qint64 position) const override;

private:
    static QString buildFilePath(const BoxFileDescriptor* descriptor);
    bool save(const BoxFileDescriptor* descriptor, const QByteArray& data, bool positioned,
              qint64 position) const;

    // Serialises every path and file operation of all loaders.
    static QMutex lock;
};
