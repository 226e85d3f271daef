#pragma once

#include "boxfiledescriptor.h"
#include "httpsworker.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class DbConnector;
class ImagesAccessManager;

// Keeps the local copies of the provider images and form profile icons current: a walk
// over every image the local database names fetches, one at a time, those that are
// missing on disk or whose content differs from the stored hash. Also fetches single
// files by their descriptor on request.
class ImagesLoader : public HttpsWorker
{
    Q_OBJECT
public:
    ImagesLoader();
    ~ImagesLoader() override;

    // The folder of provider images: "providericons" in the program's folder, with "/"
    // separators and a trailing "/".
    static QString providerIconsDir();

    ImagesAccessManager* accessManager() const;

signals:
    void iconLoaded();
    // The walk has ended (also when it could not start).
    void finished();
    void fileDescriptorDownloaded(QString fileName);
    void description(QString text);
    void imagesQueue(int count);

public slots:
    void download();
    void downloadNext();
    void setIconsLoaded();
    void downloadFileDescriptor(const BoxFileDescriptor& fileDescriptor, const QString& fileName);
    void processDownloadedFileDescriptor();

protected:
    void prepareHttpsError(const QVariantMap& error) override;
    bool startWork() override;
    bool stopWork() override;

private:
    void ensureDatabase();
    // Takes the next entry; true when a request for it is on its way.
    bool startNextDownload();

    QPointer<DbConnector> m_db;
    QMap<QString, QString> m_images;
    bool m_iconsLoaded = false;
    QPointer<ImagesAccessManager> m_accessManager;
    QList<BoxFileDescriptor> m_descriptors;
    bool m_singleFileMode = false;
    // Set while downloadNext passes over entries, so that an error reported at once does
    // not start a walk of its own.
    bool m_inStep = false;
};
