/*
 * Turns each operation of the terminal server into a GET or POST through the base class, which
 * returns the handler for the reply. Reads put their arguments in the query; saves send the
 * caller's bytes as the body with an empty query.
 */
#include "boxdataaccessmanager.h"

namespace {

QString apiPath(const char* operation)
{
    return QStringLiteral("/terminal-server/api/dsg/") + QLatin1String(operation);
}

}  // namespace

// These strings are built at program start, in this order. Static objects of other source files
// must not use them in their own initialisation, as they may still be empty then.
const QString BoxDataAccessManager::kLoginPath = apiPath("login");
const QString BoxDataAccessManager::kProvidersPath = apiPath("get_providers");
const QString BoxDataAccessManager::kFormProfilesPath = apiPath("get_form_profiles");
const QString BoxDataAccessManager::kFilesFormPath = apiPath("get_files_form");
const QString BoxDataAccessManager::kFilesSkinPath = apiPath("get_files_skin");
const QString BoxDataAccessManager::kFilesPathPrefix = apiPath("get_files_");
const QString BoxDataAccessManager::kSaveFormProfilesPath = apiPath("save_form_profiles");
const QString BoxDataAccessManager::kSaveFileFormPath = apiPath("save_file_form");
const QString BoxDataAccessManager::kSaveFileSkinPath = apiPath("save_file_skin");
const QString BoxDataAccessManager::kSaveFilePathPrefix = apiPath("save_file_");

BoxDataAccessManager::BoxDataAccessManager(QObject* parent)
    : HttpsAccessManager(parent)
{ }

BoxDataAccessManager::~BoxDataAccessManager() = default;

HttpsReplyHandler* BoxDataAccessManager::login()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("value"), QStringLiteral("anyValue"));
    return get(kLoginPath, query);
}

// Version and id have the same type, so swapped arguments would compile unnoticed. The call (500,
// 42, 100) sends lastObjVersion=500, count=100 and lastId=42.
HttpsReplyHandler* BoxDataAccessManager::getProviders(qint64 lastObjVersion, qint64 lastId, int count)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lastObjVersion"), QString::number(lastObjVersion));
    query.addQueryItem(QStringLiteral("count"), QString::number(count));
    query.addQueryItem(QStringLiteral("lastId"), QString::number(lastId));
    return get(kProvidersPath, query);
}

HttpsReplyHandler* BoxDataAccessManager::getFormProfiles(qint64 objVersion)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("objVersion"), QString::number(objVersion));
    return get(kFormProfilesPath, query);
}

HttpsReplyHandler* BoxDataAccessManager::getFilesForm()
{
    return get(kFilesFormPath, QUrlQuery());
}

HttpsReplyHandler* BoxDataAccessManager::getFilesSkin()
{
    return get(kFilesSkinPath, QUrlQuery());
}

// The type is appended to the path as it is: "form" gives the same path as getFilesForm().
HttpsReplyHandler* BoxDataAccessManager::getFiles(const QString& type)
{
    return get(kFilesPathPrefix + type, QUrlQuery());
}

HttpsReplyHandler* BoxDataAccessManager::saveFormProfiles(const QByteArray& data)
{
    return postByteArray(kSaveFormProfilesPath, data, QUrlQuery());
}

HttpsReplyHandler* BoxDataAccessManager::saveFileForm(const QByteArray& data)
{
    return postByteArray(kSaveFileFormPath, data, QUrlQuery());
}

HttpsReplyHandler* BoxDataAccessManager::saveFileSkin(const QByteArray& data)
{
    return postByteArray(kSaveFileSkinPath, data, QUrlQuery());
}

// The type completes the path here too, so "skin" posts to the same path as saveFileSkin(). The
// bytes are passed on unchanged and must already be in the form the server expects.
HttpsReplyHandler* BoxDataAccessManager::saveFile(const QByteArray& data, const QString& type)
{
    return postByteArray(kSaveFilePathPrefix + type, data, QUrlQuery());
}
