/*
 * Answers the terminal server's requests from the sample data, with uploads laid over it.
 * install() registers the routes; api() then checks the login and picks the operation by the rest
 * of the path, while separate handlers serve files and provider images. An upload is unpacked in a
 * temporary folder and kept in memory as descriptors, contents and profiles, which later lists and
 * downloads prefer to the samples. m_lock guards that uploaded state, and slow work such as
 * unpacking is done before taking it.
 */
#include "terminalstandinservice.h"

#include "unziparchive.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kApi = QLatin1String(TerminalStandinService::kApiPrefix);

// The code and the text travel in the JSON body under "error", so a client has to look there to
// learn that a request failed.
StandinReply errorReply(qint64 code, const QString& message)
{
    return StandinReply::json(QVariantMap{
        {QStringLiteral("error"),
         QVariantMap{{QStringLiteral("errorCode"), code}, {QStringLiteral("errorMessage"), message}}}});
}

StandinReply unauthorised()
{
    StandinReply reply = StandinReply::plain(401, "Unauthorized");
    // A 401 has to name the scheme it expects; a client that sent no login can then repeat the
    // request with one, in the short form that authorised() also takes.
    reply.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"terminal\""));
    return reply;
}

// Returns false, with value set to 0, when the text isn't a whole number that fits. An explicit 0
// is therefore still told apart from a bad parameter.
bool readNumber(const StandinRequest& request, const QString& key, qint64& value)
{
    bool ok = false;
    value = request.queryValue(key).toLongLong(&ok);
    return ok;
}

// Goes through double because parsed JSON numbers may arrive as doubles; whole numbers are exact
// up to 2 to the power of 53. A null value gives 0, which the upload code reads as "no id yet".
qint64 idOf(const QVariant& value)
{
    return value.isNull() ? 0 : static_cast<qint64>(value.toDouble());
}

// Adds or replaces by "id".
void putById(QVariantList& list, const QVariantMap& entry)
{
    const qint64 id = idOf(entry.value(QStringLiteral("id")));
    // Replacing in place keeps the entry's position in the list. Entries without an id all count
    // as 0 and would replace one another, so callers set the id first.
    for (QVariant& existing : list) {
        if (idOf(existing.toMap().value(QStringLiteral("id"))) == id) {
            existing = entry;
            return;
        }
    }
    list << entry;
}

// Must agree with the kind ids in the sample data's own lists, so that uploaded and sample files
// of one kind look alike. Flash has no test of its own and takes the final 6.
int kindIdOf(const QString& kind)
{
    if (kind == QLatin1String("form"))
        return 2;
    if (kind == QLatin1String("skin"))
        return 3;
    if (kind == QLatin1String("video"))
        return 4;
    if (kind == QLatin1String("audio"))
        return 5;
    return 6;
}

}  // namespace

TerminalStandinService::TerminalStandinService(const TerminalSampleOptions& options)
    : m_data(options)
{ }

TerminalStandinService::~TerminalStandinService() = default;

void TerminalStandinService::install(StandinServer& server)
{
    // Only the address is kept, for baseUrl(), and the handlers below capture this. The server and
    // the service must therefore both exist for as long as requests are handled.
    m_server = &server;
    const QRegularExpression api(QRegularExpression::escape(kApi) + QStringLiteral(".*"));
    // The local variable api hides the method of that name, hence the explicit this. Both methods
    // lead to the same handler, which itself answers 405 when an operation doesn't allow the one
    // used.
    server.addRoute("GET", api, [this](const StandinRequest& request) { return this->api(request); });
    server.addRoute("POST", api, [this](const StandinRequest& request) { return this->api(request); });
    server.addRoute(
        "GET",
        QRegularExpression(QRegularExpression::escape(QLatin1String(TerminalSampleData::kFilesPath))
                           + QStringLiteral("[0-9]+")),
        [this](const StandinRequest& request) { return file(request); });
    server.addRoute(
        "GET",
        QRegularExpression(QRegularExpression::escape(QLatin1String(kImagesPrefix)) + QStringLiteral(".+")),
        [this](const StandinRequest& request) { return image(request); });
}

QList<StandinUpload> TerminalStandinService::uploads() const
{
    QMutexLocker locker(&m_lock);
    // Returns a copy made under the lock, so the caller can go through it while further uploads
    // arrive.
    return m_uploads;
}

void TerminalStandinService::setUploadFolder(const QString& folder)
{
    QMutexLocker locker(&m_lock);
    m_uploadFolder = folder;
}

QString TerminalStandinService::baseUrl() const
{
    // Before install() there is no server; the text is then null and file urls shrink to their
    // path.
    return m_server ? m_server->baseUrl() : QString();
}

bool TerminalStandinService::authorised(const StandinRequest& request) const
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Basic "))
        return false;
    // Skips the six characters of "Basic " and decodes the rest.
    const QString credentials = QString::fromUtf8(QByteArray::fromBase64(header.mid(6).trimmed()));
    const TerminalSampleOptions& login = m_data.options();
    // Two spellings are accepted: the user name with the dealer id, such as operator@1001, or the
    // user name alone, each followed by a colon and the password.
    const QString full
        = QStringLiteral("%1@%2:%3").arg(login.userName).arg(login.dealerId).arg(login.password);
    const QString challengeAnswer = QStringLiteral("%1:%2").arg(login.userName, login.password);
    return credentials == full || credentials == challengeAnswer;
}

StandinReply TerminalStandinService::api(const StandinRequest& request)
{
    // Comes before the operation is looked at, so without a login even an unknown operation gets
    // 401 and not 404.
    if (!authorised(request))
        return unauthorised();
    const QString operation = request.path.mid(kApi.size());
    const bool get = request.method == "GET";

    if (operation == QLatin1String("login")) {
        if (!get)
            return StandinReply::plain(405, "Method not allowed");
        return StandinReply::json(QVariantMap{{QStringLiteral("result"), QStringLiteral("ok")},
                                              {QStringLiteral("dealerId"), dealerId()},
                                              {QStringLiteral("userName"), userName()}});
    }
    if (operation == QLatin1String("get_providers"))
        return get ? providers(request) : StandinReply::plain(405, "Method not allowed");
    if (operation == QLatin1String("get_form_profiles")) {
        if (!get)
            return StandinReply::plain(405, "Method not allowed");
        qint64 objVersion = 0;
        if (!readNumber(request, QStringLiteral("objVersion"), objVersion))
            return errorReply(kBadRequestCode, QStringLiteral("objVersion expected"));
        QVariantList profiles;
        {
            // The samples count until the first profile upload; from then on m_profiles holds the
            // full set. The block ends the lock before the filtering, which works on its own copy.
            QMutexLocker locker(&m_lock);
            profiles = m_profilesReplaced ? m_profiles : m_data.formProfiles(baseUrl());
        }
        QVariantList newer;
        for (const QVariant& profile : qAsConst(profiles)) {
            // Strictly greater, so a client passes the highest version it holds: with the two
            // sample profiles at 10 and 11, asking with 10 returns only the second.
            if (idOf(profile.toMap().value(QStringLiteral("objVersion"))) > objVersion)
                newer << profile;
        }
        return StandinReply::json(newer);
    }
    const QString listPrefix = QStringLiteral("get_files_");
    if (operation.startsWith(listPrefix))
        return get ? fileList(operation.mid(listPrefix.size()))
                   : StandinReply::plain(405, "Method not allowed");
    const QString savePrefix = QStringLiteral("save_file_");
    if (operation == QLatin1String("save_form_profiles") || operation.startsWith(savePrefix)) {
        if (get)
            return StandinReply::plain(405, "Method not allowed");
        // A null kind tells upload() that the package holds form profiles; otherwise the kind is
        // what follows the prefix, such as "skin" in save_file_skin.
        return upload(request,
                      operation == QLatin1String("save_form_profiles") ? QString()
                                                                       : operation.mid(savePrefix.size()));
    }
    return StandinReply::plain(404, "Not found");
}

StandinReply TerminalStandinService::providers(const StandinRequest& request) const
{
    qint64 lastObjVersion = 0;
    qint64 lastId = 0;
    qint64 count = 0;
    // All three parameters are required, and a negative count is refused instead of being treated
    // as an empty page.
    if (!readNumber(request, QStringLiteral("lastObjVersion"), lastObjVersion)
        || !readNumber(request, QStringLiteral("lastId"), lastId)
        || !readNumber(request, QStringLiteral("count"), count) || count < 0)
        return errorReply(kBadRequestCode, QStringLiteral("lastObjVersion, count and lastId expected"));
    StandinReply reply;
    // The page is already JSON text, so it becomes the body directly, with no variant tree in
    // between. The cap of 100000 also makes the cast to int lossless.
    reply.body
        = m_data.providersPageJson(lastObjVersion, lastId, static_cast<int>(std::min<qint64>(count, 100000)));
    return reply;
}

StandinReply TerminalStandinService::fileList(const QString& kind) const
{
    static const QStringList known{QStringLiteral("form"), QStringLiteral("skin"), QStringLiteral("video"),
                                   QStringLiteral("audio"), QStringLiteral("flash")};
    // Needed because the sample data answers an unknown kind with an empty list, which a client
    // couldn't tell from a list without files.
    if (!known.contains(kind))
        return StandinReply::plain(404, "Not found");
    QVariantList list = m_data.files(kind, baseUrl());
    QMutexLocker locker(&m_lock);
    // An uploaded file with the id of a sample one, say 80000 among the skins, takes its place;
    // one with a new id goes to the end.
    for (const QVariant& added : m_addedFiles.value(kind))
        putById(list, added.toMap());
    return StandinReply::json(list);
}

StandinReply TerminalStandinService::upload(const StandinRequest& request, const QString& kind)
{
    StandinUpload stored;
    stored.path = request.path;
    stored.contentType = request.header("Content-Type");
    stored.body = request.body;

    // Deleted with everything in it when this method returns, so whatever has to last is read into
    // memory before that.
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("upload.zip"));
    const QString folder = work.filePath(QStringLiteral("entries"));
    {
        // The inner block closes the file, and so writes out its buffer, before the unzipper opens
        // it by name.
        QFile file(archive);
        if (!work.isValid() || !file.open(QIODevice::WriteOnly)
            || file.write(request.body) != request.body.size())
            return errorReply(kBadRequestCode, QStringLiteral("The package could not be stored"));
    }
    UnZip unzip;
    if (unzip.openArchive(archive) != UnZip::Ok || unzip.extractAll(folder) != UnZip::Ok)
        return errorReply(kBadRequestCode, QStringLiteral("The package is not a zip archive"));
    unzip.closeArchive();
    // Only files at the top level count. Sorting by name fixes the order in which uploaded
    // profiles receive their versions.
    stored.entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    QFile info(folder + QStringLiteral("/info.json"));
    // A missing info.json is no error yet: profiles do without it, and only the branch for single
    // files insists on it.
    if (info.open(QIODevice::ReadOnly))
        stored.info = QJsonDocument::fromJson(info.readAll()).toVariant().toMap();

    QMutexLocker locker(&m_lock);
    if (kind.isEmpty()) {
        // storeUploadedProfiles takes m_lock itself, and a thread that locks a plain mutex twice
        // waits for itself for ever. The lock is taken again because the upload list below needs
        // it.
        locker.unlock();
        storeUploadedProfiles(folder, stored.entries);
        locker.relock();
    } else {
        if (stored.info.isEmpty())
            return errorReply(kBadRequestCode, QStringLiteral("info.json expected"));
        // A positive id from the client is kept, so sending the file again replaces it; otherwise
        // the next free number is used.
        qint64 id = idOf(stored.info.value(QStringLiteral("id")));
        if (id <= 0)
            id = m_nextId++;
        stored.id = id;
        const QString hash = stored.info.value(QStringLiteral("dataHash")).toString();
        const QString localUid = stored.info.value(QStringLiteral("localUid")).toString();
        // The content entry is named after its hash or, when info.json gives none, after its local
        // uid.
        QFile content(folder + QLatin1Char('/') + (hash.isEmpty() ? localUid : hash));
        // If the entry can't be opened, the content is empty and the descriptor says so with a
        // dataSize of 0.
        const QByteArray bytes = content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray();
        m_addedContents.insert(id, bytes);
        // Starts from the client's fields, so the ones not set below, such as the title, pass
        // through unchanged. The fields set here override whatever the client sent.
        QVariantMap descriptor = stored.info;
        descriptor.insert(QStringLiteral("id"), id);
        descriptor.insert(QStringLiteral("dealerId"), dealerId());
        descriptor.insert(QStringLiteral("kindId"), kindIdOf(kind));
        descriptor.insert(QStringLiteral("url"), TerminalSampleData::fileUrl(baseUrl(), id));
        descriptor.insert(QStringLiteral("dataSize"), bytes.size());
        putById(m_addedFiles[kind], descriptor);
    }
    if (!m_uploadFolder.isEmpty()) {
        QDir().mkpath(m_uploadFolder);
        // The number comes from the uploads stored so far, so this must run before the new one is
        // appended. The first becomes upload-1.zip.
        QSaveFile file(QStringLiteral("%1/upload-%2.zip").arg(m_uploadFolder).arg(m_uploads.size() + 1));
        // QSaveFile puts the file in place only on commit, so a short write leaves no partial zip.
        // The copy is an extra: failing to write it doesn't change the reply.
        if (file.open(QIODevice::WriteOnly) && file.write(request.body) == request.body.size())
            file.commit();
    }
    m_uploads << stored;
    return StandinReply::json(
        QVariantMap{{QStringLiteral("result"), QStringLiteral("ok")}, {QStringLiteral("id"), stored.id}});
}

void TerminalStandinService::storeUploadedProfiles(const QString& folder, const QStringList& entries)
{
    // Built before the lock is taken, since making the icon descriptors takes some work, though
    // only the first profile upload uses it.
    const QVariantList sample = m_data.formProfiles(baseUrl());
    QMutexLocker locker(&m_lock);
    // The first upload starts from the sample profiles, so those it doesn't mention remain
    // available.
    if (!m_profilesReplaced) {
        m_profiles = sample;
        m_profilesReplaced = true;
    }
    qint64 version = 0;
    // New versions continue from the highest one present: after the samples at 10 and 11 the first
    // uploaded profile gets 12, and a client that has seen 11 receives just the changes.
    for (const QVariant& profile : qAsConst(m_profiles))
        version = std::max(version, idOf(profile.toMap().value(QStringLiteral("objVersion"))));
    for (const QString& entry : entries) {
        // Each other JSON entry is taken as one profile. Entries that can't be read, or that hold
        // no JSON object, are skipped without failing the upload.
        if (!entry.endsWith(QLatin1String(".json")) || entry == QLatin1String("info.json"))
            continue;
        QFile file(folder + QLatin1Char('/') + entry);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QVariantMap profile = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
        if (profile.isEmpty())
            continue;
        qint64 id = idOf(profile.value(QStringLiteral("id")));
        if (id <= 0)
            id = m_nextId++;
        profile.insert(QStringLiteral("id"), id);
        profile.insert(QStringLiteral("dealerId"), dealerId());
        // Overrides any version in the file, because a stale number from the client would hide the
        // change from get_form_profiles.
        profile.insert(QStringLiteral("objVersion"), ++version);
        QVariantList items;
        for (const QVariant& itemValue : profile.value(QStringLiteral("items")).toList()) {
            QVariantMap item = itemValue.toMap();
            // The client marks a deleted item instead of leaving it out; dropping it here keeps
            // the mark from being stored.
            if (item.value(QStringLiteral("removed")).toBool())
                continue;
            // New items draw on the same counter as profiles and files, so numbers given out here
            // don't repeat among the three.
            if (idOf(item.value(QStringLiteral("id"))) <= 0)
                item.insert(QStringLiteral("id"), m_nextId++);
            // Set again for every item, since a new profile has only just received its id.
            item.insert(QStringLiteral("profileId"), id);
            items << item;
        }
        profile.insert(QStringLiteral("items"), items);
        putById(m_profiles, profile);
    }
}

StandinReply TerminalStandinService::file(const StandinRequest& request) const
{
    if (!authorised(request))
        return unauthorised();
    // Digits too long for a qint64 give 0, an id that the sample data doesn't know.
    const qint64 id
        = request.path.mid(static_cast<int>(qstrlen(TerminalSampleData::kFilesPath))).toLongLong();
    {
        // Uploaded content is looked up first, so it wins over a sample with the same id. The lock
        // ends with this block and isn't held while the sample data packs a file.
        QMutexLocker locker(&m_lock);
        if (m_addedContents.contains(id))
            return StandinReply::bytes(m_addedContents.value(id), "application/octet-stream");
    }
    bool found = false;
    const QByteArray content = m_data.fileContent(id, &found);
    if (!found)
        return StandinReply::plain(404, "Not found");
    return StandinReply::bytes(content, "application/octet-stream");
}

StandinReply TerminalStandinService::image(const StandinRequest& request) const
{
    const QString name = request.path.mid(static_cast<int>(qstrlen(kImagesPrefix)));
    // Expects the name with its ending: a provider that lists "prov_10000" has its picture under
    // "prov_10000.png".
    const QByteArray content = m_data.providerImage(name);
    // Empty bytes can stand for an unknown name, because an encoded PNG has at least its header.
    if (content.isEmpty())
        return StandinReply::plain(404, "Not found");
    return StandinReply::bytes(content, "image/png");
}
