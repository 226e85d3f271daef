#pragma once

#include "httpsaccessmanager.h"

#include <QByteArray>
#include <QString>

// The calls of the terminal server's designer API, all under "/terminal-server/api/dsg/".
// Each returns the handler that will report the answer, or null when the request could
// not be sent (the error has then been reported already).
class BoxDataAccessManager : public HttpsAccessManager
{
    Q_OBJECT
public:
    explicit BoxDataAccessManager(QObject* parent = nullptr);
    ~BoxDataAccessManager() override;

    HttpsReplyHandler* login();
    HttpsReplyHandler* getProviders(qint64 lastObjVersion, qint64 lastId, int count);
    HttpsReplyHandler* getFormProfiles(qint64 objVersion);
    HttpsReplyHandler* getFilesForm();
    HttpsReplyHandler* getFilesSkin();
    // The media file list of a type: "video", "audio" or "flash".
    HttpsReplyHandler* getFiles(const QString& type);
    HttpsReplyHandler* saveFormProfiles(const QByteArray& data);
    HttpsReplyHandler* saveFileForm(const QByteArray& data);
    HttpsReplyHandler* saveFileSkin(const QByteArray& data);
    HttpsReplyHandler* saveFile(const QByteArray& data, const QString& type);

    static const QString kLoginPath;
    static const QString kProvidersPath;
    static const QString kFormProfilesPath;
    static const QString kFilesFormPath;
    static const QString kFilesSkinPath;
    static const QString kFilesPathPrefix;
    static const QString kSaveFormProfilesPath;
    static const QString kSaveFileFormPath;
    static const QString kSaveFileSkinPath;
    static const QString kSaveFilePathPrefix;
};
