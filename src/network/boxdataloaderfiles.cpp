// The roads of the box data loader that list and upload files: the project and skin
// lists, the server file ids, and the package and sound uploads.

#include "appfolders.h"
#include "boxdataaccessmanager.h"
#include "boxdataloader.h"
#include "exactjson.h"
#include "filesafety.h"
#include "httpsreplyhandler.h"
#include "serverfilescontainer.h"
#include "ziparchive.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// Sounds are uploaded under this type, which is also one of the three types that
// syncServerFilesIds() lists afterwards, so an uploaded sound can come back there with its id.
const QString kSoundUploadType = QStringLiteral("audio");

}  // namespace

// Both maps are emptied first because fillDescriptorMap() keeps the entry it already has for an
// id: without this, a second run would log each known id as a duplicate and keep the old
// descriptors. The skins are asked for only after the projects have arrived.
void BoxDataLoader::downloadFormProjectsAndSkins()
{
    m_formProjects.clear();
    m_formSkins.clear();
    downloadFormProjects();
}

void BoxDataLoader::downloadFormProjects()
{
    m_busy = true;
    emit processDescription(tr("Form projects list loading..."));
    expect(m_accessManager->getFilesForm(), QVariant::List, &BoxDataLoader::formProjectsDownloaded);
}

// Adds the answer's descriptors to the map by id. An entry with id 0 is passed over silently, and
// of several with one id the first wins: ids 5, 0, 5 give one entry, the first 5, and one log
// line.
void BoxDataLoader::fillDescriptorMap(const QVariant& data, QMap<qint64, BoxFileDescriptor>& map,
                                      const char* duplicateText)
{
    for (const QVariant& entry : data.toList()) {
        const BoxFileDescriptor descriptor(entry.toMap());
        if (descriptor.id() == 0)
            continue;
        if (map.contains(descriptor.id())) {
            qCritical().noquote() << QLatin1String(duplicateText) << descriptor.id();
            continue;
        }
        map.insert(descriptor.id(), descriptor);
    }
}

void BoxDataLoader::formProjectsDownloaded(const QVariant& data)
{
    fillDescriptorMap(data, m_formProjects, "two or more file project descriptors with id");
    m_busy = false;
    emit processDescription(tr("Form projects list downloaded"));
    downloadFormSkins();
}

void BoxDataLoader::downloadFormSkins()
{
    m_busy = true;
    emit processDescription(tr("Skins list loading..."));
    expect(m_accessManager->getFilesSkin(), QVariant::List, &BoxDataLoader::formSkinsDownloaded);
}

void BoxDataLoader::formSkinsDownloaded(const QVariant& data)
{
    fillDescriptorMap(data, m_formSkins, "two or more file skin descriptors with id");
    m_busy = false;
    emit processDescription(tr("Form skins list downloaded"));
    // The signal carries no data; receivers read formProjects() and formSkins(), which are both
    // filled by now.
    emit formProjectsAndSkinsDownloaded();
}

void BoxDataLoader::syncServerFilesIds()
{
    emit processDescription(tr("Synchronization data..."));
    m_busy = true;
    // Must equal the number of types in the loop below and be set before the first request, since
    // each answer takes one off.
    m_pendingFileLists = 3;
    for (const char* type : {"video", "audio", "flash"})
        expect(m_accessManager->getFiles(QLatin1String(type)), QVariant::List,
               &BoxDataLoader::serverFileDescriptorsDownloaded);
}

// The answers for the three types share this slot and may come in any order. Each list is given to
// the mirror as it arrives; if the mirror is gone or the list is empty, the answer is still
// counted.
void BoxDataLoader::serverFileDescriptorsDownloaded(const QVariant& data)
{
    QList<BoxFileDescriptor> descriptors;
    for (const QVariant& entry : data.toList())
        descriptors << BoxFileDescriptor(entry.toMap());
    if (!descriptors.isEmpty() && m_serverFiles)
        m_serverFiles->syncIds(descriptors);
    // The count goes 3, 2, 1, 0, and only the answer that brings it to 0 goes on to report the end
    // of the road.
    if (--m_pendingFileLists != 0)
        return;
    m_busy = false;
    emit processDescription(tr("Data synchronized"));
    if (m_skippedDealerFiles > 0)
        emit processDescription(tr("Sound files skipped: %1").arg(m_skippedDealerFiles));
    emit processDescription(tr("All server files uploaded."));
    emit dealerServerFilesUploaded();
}

// The shared form of the three package uploads: the caller picks the request by a member pointer
// and the slot that ends the road on success. A failed request never reaches that slot.
void BoxDataLoader::sendPackage(HttpsReplyHandler* (BoxDataAccessManager::*request)(const QByteArray&),
                                const QByteArray& data, const QString& startText, AnswerSlot endSlot)
{
    emit processDescription(startText);
    // Busy before the request goes out, so that an error reported at once leaves idle.
    m_busy = true;
    expect((m_accessManager->*request)(data), QVariant::Map, endSlot);
}

void BoxDataLoader::sendFormProfile(const QByteArray& data)
{
    sendPackage(&BoxDataAccessManager::saveFormProfiles, data, tr("Send form profiles..."),
                &BoxDataLoader::formProfilesUploaded);
}

void BoxDataLoader::sendTerminalForms(const QByteArray& data)
{
    sendPackage(&BoxDataAccessManager::saveFileForm, data, tr("Send forms file..."),
                &BoxDataLoader::terminalFormsUploaded);
}

void BoxDataLoader::sendTerminalSkin(const QByteArray& data)
{
    sendPackage(&BoxDataAccessManager::saveFileSkin, data, tr("Send skin file..."),
                &BoxDataLoader::terminalSkinUploaded);
}

void BoxDataLoader::formProfilesUploaded(const QVariant&)
{
    // Must come before download(), which returns without asking anything while the loader is busy.
    m_busy = false;
    emit processDescription(tr("Form profile send complete"));
    // Reads back the ids and versions the server gave the uploaded profiles.
    download();
}

void BoxDataLoader::terminalFormsUploaded(const QVariant&)
{
    m_busy = false;
    emit processDescription(tr("Terminal forms send complete"));
}

void BoxDataLoader::terminalSkinUploaded(const QVariant&)
{
    m_busy = false;
    emit processDescription(tr("Terminal skin send complete"));
}

// Starts a new queue in place of whatever an earlier run left in it. An empty list reports the end
// at once, without asking for the server ids.
void BoxDataLoader::sendDealerFiles(const QList<ServerFileItem>& dealerFiles)
{
    emit processDescription(tr("Send files..."));
    m_dealerFiles = dealerFiles;
    m_skippedDealerFiles = 0;
    if (m_dealerFiles.isEmpty()) {
        emit processDescription(tr("No local file to upload on server."));
        emit dealerServerFilesUploaded();
        return;
    }
    uploadCurrentDealerFile();
}

// Sends the first sound of the queue that can be packed and returns; serverFileUploaded() calls it
// again for the next, so one upload is in flight at a time. With sounds A, B, C and B's file
// missing, A is sent, then B is counted as skipped and C is sent, and the next call finds the
// queue empty and starts the id lists.
void BoxDataLoader::uploadCurrentDealerFile()
{
    m_busy = true;
    // Sounds that cannot be packed are passed over in this loop.
    for (;;) {
        if (m_dealerFiles.isEmpty()) {
            m_busy = false;
            syncServerFilesIds();
            emit processAdditionalDescription(QString());
            return;
        }
        // Taken off before packing, so that a sound which fails is not tried again. The queue
        // status therefore leaves out the current one: with three sounds the first shows 2.
        const ServerFileItem item = m_dealerFiles.takeFirst();
        QString reason;
        const QString package
            = prepareServerFileZip(item, m_serverFiles, QDateTime::currentDateTime(), &reason);
        emit processAdditionalDescription(tr("Files queue: %1").arg(m_dealerFiles.size()));

        QFile file(package);
        // An empty path means that packing failed and has given its reason; the file's own error
        // text is used only when the archive exists but can't be opened.
        if (package.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            if (reason.isEmpty())
                reason = file.errorString();
            ++m_skippedDealerFiles;
            emit processDescription(tr("Sound \"%1\" skipped: %2")
                                        .arg(item.descr().isEmpty() ? item.uid() : item.descr(), reason));
            continue;
        }
        // The whole archive is held in memory, because packing the next sound empties the folder
        // it lies in.
        const QByteArray data = file.readAll();
        // If the request could not be sent, the loop still ends here: the error has been reported,
        // and the remaining sounds stay in the queue.
        expect(m_accessManager->saveFile(data, kSoundUploadType), QVariant::Map,
               &BoxDataLoader::serverFileUploaded);
        return;
    }
}

void BoxDataLoader::serverFileUploaded(const QVariant&)
{
    m_busy = false;
    uploadCurrentDealerFile();
}

QString BoxDataLoader::sendBuildDir()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("sendBuild")));
}

// Works in one fixed folder, so only one package exists at a time and the caller must read it
// before the next call. Each failure returns an empty path; error is written only on failure.
QString BoxDataLoader::prepareServerFileZip(const ServerFileItem& item, const ServerFilesContainer* container,
                                            const QDateTime& packedAt, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    if (!container)
        return fail(tr("There is no server files mirror"));

    // Leftovers must go first, since every file found in the folder is later packed into the
    // archive.
    const QString folder = sendBuildDir();
    QDir build(folder);
    if (build.exists() && !build.removeRecursively())
        return fail(tr("Can't empty %1").arg(QDir::toNativeSeparators(folder)));
    QString folderError;
    if (!FileSafety::makeFolder(folder, false, &folderError))
        return fail(folderError);

    const QString source = container->localFilePath(item);
    if (source.isEmpty())
        return fail(tr("its file is missing"));
    const QString copy = folder + QLatin1Char('/') + item.uid();
    if (!QFile::copy(source, copy))
        return fail(tr("Can't copy %1").arg(QDir::toNativeSeparators(source)));

    // Stays empty when the copy is empty or can't be read; the copy then keeps the uid as its
    // name. The inner block closes the file before the rename, which Windows refuses for an open
    // file.
    QString hash;
    {
        QFile file(copy);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (!content.isEmpty())
                hash
                    = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
        }
    }
    // The server finds the sound by the hash that info.json names, so the copy must
    // carry that name.
    if (!hash.isEmpty() && !QFile::rename(copy, folder + QLatin1Char('/') + hash))
        return fail(tr("Can't rename %1").arg(QDir::toNativeSeparators(copy)));

    BoxFileDescriptor descriptor;
    // Only a positive id is passed on: 12 stays 12, while -3 becomes 0.
    descriptor.setId(item.id() > 0 ? item.id() : 0);
    descriptor.setTitle(item.descr());
    descriptor.setDataHash(hash);
    descriptor.setName(QStringLiteral("audio") + packedAt.toString(QStringLiteral("_dd_MM_yyyy_hh_mm_ss")));
    descriptor.setLocalUid(item.uid());
    QString writeError;
    // Written before the folder is listed below, or it would be missing from the archive.
    if (!FileSafety::writeFileAtomic(folder + QStringLiteral("/info.json"),
                                     ExactJson::toJson(descriptor.toVariantMap(), QJsonDocument::Indented),
                                     &writeError))
        return fail(writeError);

    const QString archivePath = folder + QStringLiteral("/send.zip");
    const QStringList entries = build.entryList(QDir::Files, QDir::Name);
    Zip zip;
    Zip::ErrorCode code = zip.createArchive(archivePath, true);
    if (code != Zip::Ok) {
        qCritical() << "ZIP ERROR"
                    << "Can't create file" << zip.formatError(code);
        return fail(zip.formatError(code));
    }
    for (const QString& entry : entries) {
        if (entry == QLatin1String("send.zip"))
            continue;
        code = zip.addFile(folder + QLatin1Char('/') + entry, QString(), Zip::AutoFull);
        if (code != Zip::Ok) {
            qCritical() << "ZIP ERROR"
                        << "Can't add file:" << entry << zip.formatError(code);
            return fail(zip.formatError(code));
        }
    }
    // The path is returned only after the archive has been closed without an error.
    code = zip.closeArchive();
    if (code != Zip::Ok) {
        qCritical() << "ZIP ERROR"
                    << "Can't create file" << zip.formatError(code);
        return fail(zip.formatError(code));
    }
    return archivePath;
}
