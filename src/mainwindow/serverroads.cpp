/*
 * Steers transfers between the program and the server, with the current server action deciding
 * which way each step goes. When the lists are in, it asks through signals for an entry to send or
 * download. A project download first fetches, one at a time, the referenced files the local mirror
 * lacks, and then the project package; a skin package is fetched directly. The queue, target path
 * and pending descriptor are kept between these steps, as each continues when a loader reports a
 * finished download.
 */
#include "serverroads.h"

#include "filesafety.h"
#include "imagesloader.h"
#include "serverfileitem.h"
#include "serverfilescontainer.h"

#include <QDebug>
#include <QFile>

ServerRoads::ServerRoads(ImagesLoader* packageLoader, ImagesLoader* filesLoader, QObject* parent)
    : QObject(parent)
    , fileLoader(packageLoader)
    , serverFileLoader(filesLoader)
{ }

void ServerRoads::listsArrived()
{
    switch (serverAction) {
    case SendProject:
    case SendSkin:
    case SendProjectAndSkin:
        emit sendEntriesWanted();
        break;
    case LoadProject:
    case LoadSkin:
        emit downloadEntryWanted(serverAction == LoadProject);
        break;
    default:
        break;
    }
}

// For a project the descriptor is looked up in the given map by id, since startDownload() reads
// the referenced files from that one. On false chosenProject keeps its earlier value, so the
// caller should not go on to startDownload().
bool ServerRoads::chooseDownload(const BoxFileDescriptor& picked,
                                 const QMap<qint64, BoxFileDescriptor>& projects)
{
    downloadedDescriptor = picked;
    if (serverAction != LoadProject)
        return true;
    if (!projects.contains(picked.id()))
        return false;
    chosenProject = projects.value(picked.id());
    return true;
}

void ServerRoads::startDownload(const QString& path, ServerFilesContainer* mirror)
{
    // Only server entries have positive ids; any other folder of the store could be a
    // local project's or skin's.
    if (downloadedDescriptor.id() <= 0) {
        emit message(tr("The server entry \"%1\" has no valid id (%2): nothing is downloaded")
                         .arg(downloadedDescriptor.title())
                         .arg(downloadedDescriptor.id()));
        return;
    }
    if (serverAction != LoadProject) {
        if (fileLoader)
            fileLoader->downloadFileDescriptor(downloadedDescriptor, path);
        return;
    }
    if (!mirror)
        return;
    QList<BoxFileDescriptor> missing;
    const QList<BoxFileDescriptor> files = chosenProject.files();
    for (const BoxFileDescriptor& file : files) {
        const ServerFileItem item = mirror->itemByUid(file.localUid());
        if (!item.uid().isEmpty()) {
            // The file is already here but has no server id yet, so the id is taken over from the
            // descriptor and nothing is downloaded.
            if (item.id() <= 0)
                mirror->syncIds({file});
            continue;
        }
        missing << file;
    }
    serverFilesQueue = missing;
    qDebug() << "Referenced server files to download:" << serverFilesQueue.size();
    downloadFilePath = path;
    pendingProjectDescriptor = chosenProject;
    emit message(tr("Loading reference files..."));
    downloadNext();
}

void ServerRoads::downloadNext()
{
    // An empty queue means the referenced files are done, and the package itself is requested
    // last.
    if (serverFilesQueue.isEmpty()) {
        emit additionalStatus(QString());
        if (fileLoader)
            fileLoader->downloadFileDescriptor(pendingProjectDescriptor, downloadFilePath);
        return;
    }
    emit additionalStatus(tr("Queue files %1").arg(serverFilesQueue.size()));
    // The entry stays in the queue until serverFileDownloaded() takes it out, so the number shown
    // includes the file in transit: three missing files show 3, 2, 1.
    if (serverFileLoader)
        serverFileLoader->downloadFileDescriptor(serverFilesQueue.first(), downloadFilePath);
}

void ServerRoads::serverFileDownloaded(const QString& path, ServerFilesContainer* mirror)
{
    qDebug() << path;
    if (!mirror)
        return;
    if (!serverFilesQueue.isEmpty()) {
        const BoxFileDescriptor file = serverFilesQueue.takeFirst();
        // The uid comes with the descriptor and becomes part of a local path, so one that is no
        // plain name is skipped. The queue still moves on.
        if (!FileSafety::isPlainFileName(file.localUid())) {
            qWarning() << "Referenced server file" << file.id() << "skipped: its local uid" << file.localUid()
                       << "is no plain file name";
        } else {
            const QString folder = file.kind() == ServerFileItem::kSoundType ? mirror->soundDir() : QString();
            // QFile::copy() does not overwrite, so an existing target counts as a failure. The
            // mirror lists the file only after a successful copy.
            if (QFile::copy(path, folder + file.localUid()))
                mirror->addItem(file.kind(), file.id(), file.localUid(), file.title());
            else
                qWarning() << "Referenced server file" << file.localUid() << "not copied into the mirror";
        }
    }
    downloadNext();
}

void ServerRoads::packageDownloaded(const QString& path)
{
    // Other actions expect no package, and the path is ignored.
    if (serverAction == LoadProject || serverAction == LoadSkin)
        emit unpackWanted(path, serverAction == LoadProject);
}

void ServerRoads::chooseSendEntry(const BoxFileDescriptor& entry)
{
    pendingProjectDescriptor = entry;
    sendProjectAfterDealerFiles = true;
}

QList<ServerFileItem> ServerRoads::filesToUpload(const QStringList& references, ServerFilesContainer* mirror)
{
    QList<ServerFileItem> items;
    if (!mirror)
        return items;
    for (const QString& reference : references) {
        const ServerFileItem item = mirror->itemByUid(reference);
        // Picks files the mirror knows but the server has not numbered: an item with id 0 is
        // uploaded, one with id 12 is not.
        if (!item.uid().isEmpty() && item.id() <= 0)
            items << item;
    }
    return items;
}
