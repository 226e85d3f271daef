#pragma once

#include <QCoreApplication>
#include <QString>

// One folder of the local store ("forms" or "skins" in "store"), without a window: each
// copy lies in a folder named by its id, and the name map names it. Imports a project or
// skin from anywhere on disk as a new copy.
class LocalStore
{
    Q_DECLARE_TR_FUNCTIONS(LocalStore)
public:
    explicit LocalStore(const QString& storeFolder);

    // The store folder, ending with "/".
    QString folder() const { return m_folder; }

    // Copies the folder that holds the file into the store as a new copy, and enters it in
    // the name map under the name. False, with errorString(), when the folder holds the
    // store itself or when it could not be copied or named; a copy that does not complete
    // leaves nothing in the store.
    bool importCopy(const QString& file, const QString& name);
    // The id of the copy that the last successful importCopy made.
    qint64 importedId() const { return m_importedId; }

    // The first free id at or below minus the current time in seconds (as a 32-bit unsigned
    // value): neither a folder
    // of the store nor an entry of the name map has it.
    qint64 nextFreeId() const;

    // The reason of the last failure, for the user.
    QString errorString() const { return m_errorString; }

private:
    bool fail(const QString& reason);

    QString m_folder;
    qint64 m_importedId = 0;
    QString m_errorString;
};
