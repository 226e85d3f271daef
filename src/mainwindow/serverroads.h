#pragma once

// The state of the main window's server roads, without a window: what is to happen when
// the server's lists of projects and skins arrive, the downloaded project or skin entry,
// the queue of referenced server files fetched before a project package, and the project
// entry that is sent once the dealer files are uploaded. The window asks the questions
// and shows the status; this object keeps the road and reports its steps through signals.

#include "boxfiledescriptor.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ImagesLoader;
class ServerFileItem;
class ServerFilesContainer;

class ServerRoads : public QObject
{
    Q_OBJECT
public:
    // What is to happen when the server's lists of projects and skins have arrived.
    enum ServerAction : qint32 {
        NoServerAction = 0,
        SendProject = 1,
        SendSkin = 2,
        SendProjectAndSkin = 3,
        LoadProject = 4,
        LoadSkin = 5
    };

    // fileLoader fetches the project or skin package, serverFileLoader the referenced
    // server files.
    ServerRoads(ImagesLoader* fileLoader, ImagesLoader* serverFileLoader, QObject* parent = nullptr);

    ServerAction action() const { return serverAction; }
    void setAction(ServerAction action) { serverAction = action; }
    bool sendsProject() const { return serverAction == SendProject || serverAction == SendProjectAndSkin; }
    bool sendsSkin() const { return serverAction == SendSkin || serverAction == SendProjectAndSkin; }

    // The lists of projects and skins arrived: emits sendEntriesWanted for a send road,
    // downloadEntryWanted for a download road, nothing otherwise.
    void listsArrived();

    // The entry the user picked to download, checked against the server's projects (a
    // project must still be among them); false when the road ends here.
    bool chooseDownload(const BoxFileDescriptor& picked, const QMap<qint64, BoxFileDescriptor>& projects);
    // Starts the download of the chosen entry: a skin's package at once; for a project
    // first the referenced files the mirror lacks (files it has but without a server id
    // get their id), then the package. An entry without a server id is refused with a
    // message. Every file is downloaded to path in turn.
    void startDownload(const QString& path, ServerFilesContainer* mirror);
    // The next referenced file of the queue, or the project package once it is empty.
    void downloadNext();
    // A referenced file arrived at path: it is copied into the mirror under its local uid
    // and registered there (skipped when the uid is no plain file name); then the next.
    void serverFileDownloaded(const QString& path, ServerFilesContainer* mirror);
    // The package arrived at path: emits unpackWanted on a download road.
    void packageDownloaded(const QString& path);

    // The server project entry the user chose to overwrite: it is sent once the dealer
    // files are uploaded.
    void chooseSendEntry(const BoxFileDescriptor& entry);
    // Dealer files sent on their own: no project follows them.
    void sendDealerFilesAlone() { sendProjectAfterDealerFiles = false; }
    // Whether a project is to be sent now that the dealer files are uploaded.
    bool projectFollowsDealerFiles() const { return sendProjectAfterDealerFiles; }
    BoxFileDescriptor pendingProject() const { return pendingProjectDescriptor; }
    // The entry last picked for downloading.
    BoxFileDescriptor downloadedEntry() const { return downloadedDescriptor; }
    // The referenced files still to download.
    QList<BoxFileDescriptor> queue() const { return serverFilesQueue; }

    // The mirror's entries of the references that have no server id yet: what a project
    // send uploads first.
    static QList<ServerFileItem> filesToUpload(const QStringList& references, ServerFilesContainer* mirror);

signals:
    void sendEntriesWanted();
    void downloadEntryWanted(bool isProject);
    void unpackWanted(const QString& path, bool isProject);
    // A line for the status log, and the status line under it (empty: hidden).
    void message(const QString& text);
    void additionalStatus(const QString& text);

private:
    QPointer<ImagesLoader> fileLoader;
    QPointer<ImagesLoader> serverFileLoader;
    ServerAction serverAction = NoServerAction;
    bool sendProjectAfterDealerFiles = false;
    BoxFileDescriptor pendingProjectDescriptor;
    BoxFileDescriptor downloadedDescriptor;
    // The server's entry of the project picked to download, with its referenced files.
    BoxFileDescriptor chosenProject;
    QString downloadFilePath;
    QList<BoxFileDescriptor> serverFilesQueue;
};
