#pragma once

#include "boxfiledescriptor.h"
#include "httpsworker.h"
#include "serverfileitem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class BoxDataAccessManager;
class DbConnector;
class HttpsReplyHandler;
class ImagesLoader;
class ProvidersUpdateManager;
class ServerFilesContainer;

// Carries out every conversation with the terminal server but the image downloads: the
// login check, the box data download (providers page by page, then the form profiles,
// then the provider images), the project and skin lists, the server file ids and the
// uploads. One road runs at a time; each step reports a status line.
class BoxDataLoader : public HttpsWorker
{
    Q_OBJECT
public:
    BoxDataLoader();
    ~BoxDataLoader() override;

    bool isBusy() const { return m_busy; }
    QMap<qint64, BoxFileDescriptor> formProjects() const { return m_formProjects; }
    QMap<qint64, BoxFileDescriptor> formSkins() const { return m_formSkins; }

    // The mirror whose sounds are uploaded and which takes their server ids; none until
    // the start-up login has made it.
    void setServerFilesContainer(ServerFilesContainer* container);
    ServerFilesContainer* serverFilesContainer() const;

    BoxDataAccessManager* accessManager() const;
    // Made by the first download.
    ImagesLoader* imagesLoader() const;

    // Packs one sound of the mirror for upload in the folder "sendBuild": the sound under
    // the MD5 of its content, its "info.json" and the archive "send.zip" of both. The path
    // of the archive, or empty with the reason in error.
    static QString prepareServerFileZip(const ServerFileItem& item, const ServerFilesContainer* container,
                                        const QDateTime& packedAt = QDateTime::currentDateTime(),
                                        QString* error = nullptr);
    // The folder "sendBuild" of the program's folder.
    static QString sendBuildDir();

signals:
    void processDescription(QString txt);
    void processAdditionalDescription(QString descr);
    void updateProvidersStarted();
    void providersPackLoaded();
    void profileLoaded();
    void allDownloadsFinished();
    void needForceUpdateProgram();
    void loginResult(bool ok);
    void error(int code, QString message);
    void formProjectsAndSkinsDownloaded();
    void dealerServerFilesUploaded();

public slots:
    void login();
    void download();
    void downloadFormProjectsAndSkins();
    void sendFormProfile(const QByteArray& data);
    void sendTerminalForms(const QByteArray& data);
    void sendTerminalSkin(const QByteArray& data);
    void sendDealerFiles(const QList<ServerFileItem>& dealerFiles);
    void uploadCurrentDealerFile();

private slots:
    void startDownloading();
    void providersLoaded(const QVariant& data);
    void formProfileLoaded(const QVariant& data);
    void imagesLoaded();
    void imagesQueue(int count);
    void loginFinished(const QVariant& data);
    void formProjectsDownloaded(const QVariant& data);
    void formSkinsDownloaded(const QVariant& data);
    void syncServerFilesIds();
    void serverFileDescriptorsDownloaded(const QVariant& data);
    void formProfilesUploaded(const QVariant& data);
    void terminalFormsUploaded(const QVariant& data);
    void terminalSkinUploaded(const QVariant& data);
    void serverFileUploaded(const QVariant& data);

protected:
    void prepareHttpsError(const QVariantMap& error) override;
    bool startWork() override;
    bool stopWork() override;

private:
    using AnswerSlot = void (BoxDataLoader::*)(const QVariant&);

    void downloadFormProfile();
    void loadProvidersPack(qint64 lastObjVersion, qint64 lastId);
    void startImagesDownload();
    void downloadFormProjects();
    void downloadFormSkins();
    // The cursor of the stored providers; false (logged) when it could not be read.
    bool readProvidersCursor(qint64& objVersion, qint64& id);
    // Ends the running road on a failure of our own: a status line, idle, error(-1).
    void endRoad(const QString& line);
    // Tells the records that a store left out (a status line and a log line); nothing
    // when it stored everything.
    void tellLeftOut(const QString& leftOut);
    // Sets the answer type and the slot of a sent request; false when it was not sent.
    bool expect(HttpsReplyHandler* handler, QVariant::Type type, AnswerSlot slot);
    void fillDescriptorMap(const QVariant& data, QMap<qint64, BoxFileDescriptor>& map,
                           const char* duplicateText);
    void sendPackage(HttpsReplyHandler* (BoxDataAccessManager::*request)(const QByteArray&),
                     const QByteArray& data, const QString& startText, AnswerSlot endSlot);

    QPointer<DbConnector> m_db;
    QPointer<BoxDataAccessManager> m_accessManager;
    QPointer<ProvidersUpdateManager> m_updateManager;
    std::unique_ptr<ImagesLoader> m_imagesLoader;
    bool m_busy = false;
    int m_pageSize = 512;
    QMap<qint64, BoxFileDescriptor> m_formProjects;
    QMap<qint64, BoxFileDescriptor> m_formSkins;
    QList<ServerFileItem> m_dealerFiles;
    int m_pendingFileLists = 0;

    QPointer<ServerFilesContainer> m_serverFiles;
    // The cursor the page in flight was asked for, to see that each full page advances it.
    qint64 m_pageObjVersion = 0;
    qint64 m_pageLastId = 0;
    bool m_imagesConnected = false;
    bool m_imagesRunning = false;
    int m_skippedDealerFiles = 0;
};
