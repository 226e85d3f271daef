#pragma once

#include <QCoreApplication>
#include <QString>

// One folder of the local store ("forms" or "skins" in "store"), without a window: each
// copy lies in a folder named by its id, and the name map names it. Imports a project or
// skin from anywhere on disk as a new copy, and removes a copy.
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

    // Removes the copy that the store's entry of that name holds (a folder, or a link,
    // which goes itself and never what it points to) and, when the entry is named by the
    // copy's id, the copy's name in the name map. The copy leaves the store whole or not
    // at all: it is first moved aside under the name of an unfinished folder, which no
    // listing shows and the clean-up of the program's leftovers removes, then its name is
    // dropped, then its files are deleted. False, with errorString(), when the copy stays
    // as it was: the name is no entry of the store, the entry could not be moved aside, or
    // the name map could not be written (the entry is then moved back; should that fail
    // too, the reason says where it lies, and the clean-up ends the removal).
    bool removeCopy(const QString& entryName);
    // After a successful removeCopy: the hidden folder that keeps what could not be
    // deleted, errorString() saying so; empty when everything went.
    QString leftoverPath() const { return m_leftoverPath; }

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
    QString m_leftoverPath;
    QString m_errorString;
};
