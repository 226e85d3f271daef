#pragma once

#include "boxfiledescriptor.h"
#include "serverfileitem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The local mirror of the dealer's sound files on the terminal server: the folder
// "files/<dealer id>" with the list "info.json" and the folder "sound" that holds each
// sound under its unique id. An "info.json" that does not parse is reported and kept:
// the mirror then never writes over it.
class ServerFilesContainer : public QObject
{
    Q_OBJECT
public:
    // The mirror of the current session's dealer in the program's "files" folder.
    explicit ServerFilesContainer(QObject* parent = nullptr);
    // The mirror of a dealer in the given "files" folder.
    ServerFilesContainer(qint64 dealerId, const QString& filesFolder, QObject* parent);
    ~ServerFilesContainer() override;

    QString dealerFolder() const { return m_dealerFolder; }
    QString soundDir() const { return m_soundDir; }
    QString infoFilePath() const { return m_infoFilePath; }
    QList<ServerFileItem> items() const { return m_items; }

    // soundDir + uid for a sound whose file exists (and whose uid is a plain file name);
    // otherwise empty.
    QString localFilePath(const ServerFileItem& item) const;
    // The size of the item's file in "byte", "Kb", "Mb" or "Gb" (one decimal place past
    // bytes); 0 with unit unchanged when there is no file.
    double fileSize(const ServerFileItem& item, QString& unit) const;
    ServerFileItem itemByUid(const QString& uid) const;
    QString localFilePathByUid(const QString& uid) const;
    QList<ServerFileItem> itemsOfType(int type) const;
    // The entries without a server id whose file exists.
    QList<ServerFileItem> unsyncedItems() const;

    // Appends an entry and saves; an entry whose uid is no plain file name is refused.
    void addItem(int type, qint64 id, const QString& uid, const QString& descr);
    // Removes the entries of those uids with their files, then saves.
    void removeItems(const QStringList& uids);
    // Gives the first entry whose uid is a descriptor's localUid that descriptor's id
    // (ids above 0 only); saves when any entry matched.
    void syncIds(const QList<BoxFileDescriptor>& descriptors);

    void fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    // Writes "info.json" whole (or not at all); false when it could not be written or
    // the file on disk could not be parsed when it was read (it is kept then).
    bool save();
    QString errorString() const { return m_errorString; }
    // "info.json" lies there but could not be read or parsed: it is kept as it is.
    bool isInfoFileBroken() const;

private:
    void init(qint64 dealerId, const QString& filesFolder);
    void load();

    QList<ServerFileItem> m_items;
    QString m_dealerFolder;
    QString m_soundDir;
    QString m_infoFilePath;
    QString m_errorString;
};
