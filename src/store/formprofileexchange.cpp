/*
 * Moves form profiles between the local store and folders of JSON files with their images, in
 * three ways: an export of one profile with the sub-profiles it opens, an import of a folder, and
 * the preparation of a zip with the edited profiles for sending. Export and import follow the
 * sub-profile links recursively, and note a profile before the descent so that cycles end. The
 * import of a file hands back the uid its profile is stored under, from which the item that opens
 * it gets its new id. fail counts problems and keeps the latest reason; an image that can't be
 * copied is only logged.
 */
#include "formprofileexchange.h"

#include "boxfiledescriptor.h"
#include "exactjson.h"
#include "filedescriptorscontroller.h"
#include "filesafety.h"
#include "formprofilesloader.h"
#include "imagesloader.h"
#include "ziparchive.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

namespace {

// The largest profile file the import reads.
constexpr qint64 kMaxProfileFileSize = 16 * 1024 * 1024;

const QString kJsonSuffix = QStringLiteral("json");

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The JSON reader keeps the escape of a lone surrogate ("\ud800") as that code unit, which
// no text encoding can hold (the UTF-8 of the database would swallow the next character):
// each one becomes U+FFFD, in texts and in keys.
QString repairedText(const QString& text)
{
    QString repaired = text;
    for (int i = 0; i < repaired.size(); ++i) {
        const QChar c = repaired.at(i);
        // A high surrogate followed by a low one is a valid pair, and the extra step passes over
        // both halves. A lone half is replaced one for one, so the length and the index stay
        // right: a high surrogate followed by "x" becomes U+FFFD and "x".
        if (c.isHighSurrogate() && i + 1 < repaired.size() && repaired.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            repaired[i] = QChar::ReplacementCharacter;
    }
    return repaired;
}

QVariant withoutLoneSurrogates(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QString:
        return repairedText(value.toString());
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = withoutLoneSurrogates(element);
        return list;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QVariantMap repaired;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            repaired.insert(repairedText(it.key()), withoutLoneSurrogates(it.value()));
        return repaired;
    }
    default:
        return value;
    }
}

// The stored profile of that local uid; an empty profile when none is.
ProviderFormProfile storedProfile(const QString& uid)
{
    // The loader is built anew on each call, so that importItems finds a profile which
    // importProfileFile stored a moment ago.
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    return loader.getProfileByLocalUid(uid);
}

bool storedUnder(const QString& uid)
{
    // An empty uid names no profile; it is not looked up.
    return !uid.isEmpty() && storedProfile(uid).id() >= 1;
}

}  // namespace

const QString FormProfileExchange::kIdRefsFileName = QStringLiteral("idRefs");
const QString FormProfileExchange::kSendZipName = QStringLiteral("send.zip");

bool FormProfileExchange::readProfileFile(const QByteArray& bytes, ProviderFormProfile& profile,
                                          QString* error)
{
    profile = ProviderFormProfile();
    // The file is text in UTF-8: a stray byte reads as a replacement character.
    const QByteArray text = QString::fromUtf8(bytes).toUtf8();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                ? tr("The form profile file is not valid JSON: %1 at offset %2")
                      .arg(parseError.errorString())
                      .arg(parseError.offset)
                : tr("The form profile file holds no JSON object");
        return false;
    }
    // The repair runs on the parsed tree, since an escaped surrogate is plain ASCII in the file's
    // bytes and passes the UTF-8 step above unnoticed.
    profile.fromVariantMap(withoutLoneSurrogates(document.toVariant()).toMap());
    return true;
}

QString FormProfileExchange::packFolderFiles(const QString& folder, QString* error)
{
    const auto failed = [error](const Zip& zip) {
        if (error)
            *error = zip.errorString();
        return QString();
    };
    // The listing comes first: the archive is written beside its target while it grows.
    const QStringList entries = QDir(folder).entryList(QStringList{QStringLiteral("*")}, QDir::Files);
    const QString archive = QDir(folder).filePath(kSendZipName);
    Zip zip;
    Zip::ErrorCode code = zip.createArchive(archive, true);
    if (code != Zip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Can't create file" << QStringLiteral("\"%1\"").arg(zip.formatError(code));
        return failed(zip);
    }
    for (const QString& entry : entries) {
        // An archive left from an earlier run can be in the listing; packing it would put the old
        // archive into the new one.
        if (entry == kSendZipName)
            continue;
        code = zip.addFile(QDir(folder).filePath(entry), QString(), Zip::AutoFull);
        if (code != Zip::Ok) {
            qCritical().noquote() << "ZIP ERROR"
                                  << "Can't add file:" << entry
                                  << QStringLiteral("\"%1\"").arg(zip.formatError(code));
            return failed(zip);
        }
    }
    code = zip.closeArchive();
    if (code != Zip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Can't create file" << QStringLiteral("\"%1\"").arg(zip.formatError(code));
        return failed(zip);
    }
    return archive;
}

QString FormProfileExchange::nameByDigest(const QString& packagePath, QString* error)
{
    const auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    QByteArray bytes;
    {
        // The inner block closes the file before the rename below, because Windows normally
        // refuses to rename a file that is still open.
        QFile package(packagePath);
        if (!package.open(QIODevice::ReadWrite))
            return failed(tr("Can't read %1").arg(nativePath(packagePath)));
        bytes = package.readAll();
    }
    if (bytes.isEmpty())
        return failed(tr("The package %1 is empty").arg(nativePath(packagePath)));
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    // The new name is the 32 hex digits of the digest, with no suffix, in the same folder.
    // QFile::rename does not replace an existing file, so a file that already bears that name
    // makes this fail.
    if (!QFile::rename(packagePath, QFileInfo(packagePath).absolutePath() + QLatin1Char('/') + digest))
        return failed(tr("Can't rename %1").arg(nativePath(packagePath)));
    return digest;
}

QString FormProfileExchange::freshUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void FormProfileExchange::fail(const QString& reason)
{
    ++m_failures;
    m_errorString = reason;
    qWarning().noquote() << reason;
}

void FormProfileExchange::copyImage(const QString& sourceFolder, const QString& sourceName,
                                    const QString& targetFolder, const QString& targetName)
{
    const QString source = FileSafety::resolveInside(sourceFolder, sourceName);
    const QString target = FileSafety::resolveInside(targetFolder, targetName);
    if (source.isEmpty() || target.isEmpty()) {
        qWarning().noquote() << "Form profile image skipped: not a plain file name:" << sourceName
                             << targetName;
        return;
    }
    // The callers name the target by the image's hash, so an existing file counts as the same
    // picture, as when a profile and one of its items share an image.
    if (QFileInfo::exists(target))
        return;
    if (!QFile::copy(source, target)) {
        qWarning().noquote() << "Form profile image not copied:" << nativePath(source) << "to"
                             << nativePath(target);
        return;
    }
    FileSafety::secureFilePermissions(target);
}

template <typename Target>
void FormProfileExchange::exportImage(Target& target, const QString& folder)
{
    // An image with a hash is taken from the icons folder by its file name and goes out named by
    // the hash. One known just by its id is looked up in the descriptors below and receives its
    // hash there.
    if (!target.imageHash().isEmpty()) {
        copyImage(ImagesLoader::providerIconsDir(), target.imageFileName(), folder, target.imageHash());
        return;
    }
    if (target.imgId() <= 0)
        return;
    BoxFileDescriptor descriptor;
    FileDescriptorsController descriptors(nullptr);
    if (!descriptors.getDescriptorById(target.imgId(), descriptor)) {
        qWarning() << "Form profile image descriptor" << target.imgId() << "is not stored";
        return;
    }
    // Set before the check for a local file, so the target carries the image's hash even when the
    // picture itself cannot be copied.
    target.setImageHash(descriptor.dataHash());
    target.setImageFileName(descriptor.dataHash());
    const QFileInfo source(descriptor.filePath());
    if (descriptor.filePath().isEmpty()) {
        qWarning() << "Form profile image descriptor" << target.imgId() << "has no local file";
        return;
    }
    copyImage(source.absolutePath(), source.fileName(), folder, descriptor.dataHash());
}

bool FormProfileExchange::exportWithRefs(qint64 profileId, const QString& folder)
{
    QMap<qint64, QString> refs;
    // The root is entered before the descent, so a sub-profile that opens it again finds it in
    // refs and does not export it twice.
    refs.insert(profileId, freshUid());
    exportProfile(profileId, folder, refs);

    QVariantMap map;
    for (auto it = refs.cbegin(); it != refs.cend(); ++it)
        map.insert(QString::number(it.key()), it.value());
    QString error;
    const QString path = QDir(folder).filePath(kIdRefsFileName);
    if (!FileSafety::writeFileAtomic(path, ExactJson::toJson(map, QJsonDocument::Indented), &error)) {
        m_idRefsFailed = true;
        fail(error);
    }
    return m_failures == 0;
}

void FormProfileExchange::exportProfile(qint64 profileId, const QString& folder, QMap<qint64, QString>& refs)
{
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(true);
    ProviderFormProfile profile = loader.getProfile(profileId);
    if (profile.id() <= 0) {
        // Items that open it keep its number; it counts as not exported.
        qWarning() << "Form profile" << profileId << "is not stored: not exported";
        refs.remove(profileId);
        return;
    }

    exportImage(profile, folder);
    QList<ProviderFormProfileItem> items = profile.items();
    for (ProviderFormProfileItem& item : items) {
        exportImage(item, folder);
        const qint64 subProfileId = item.subProfileId();
        // Entered before the recursion, which ends cycles: if profile 5 opens 7 and 7 opens 5, the
        // call for 7 finds 5 in refs and goes no deeper. The call for a sub-profile that is not
        // stored removes the entry again before this profile is written.
        if (subProfileId > 0 && !refs.contains(subProfileId)) {
            refs.insert(subProfileId, freshUid());
            exportProfile(subProfileId, folder, refs);
        }
    }
    // The list is a copy; without this the hashes that exportImage set on the items would not
    // reach the JSON.
    profile.setItems(items);

    const QString name = profile.localUid() + QLatin1Char('.') + kJsonSuffix;
    const QString path = profile.localUid().isEmpty() ? QString() : FileSafety::resolveInside(folder, name);
    if (path.isEmpty()) {
        fail(tr("The form profile \"%1\" was not exported: its local uid \"%2\" is no plain file name")
                 .arg(profile.name(), profile.localUid()));
        return;
    }
    QString error;
    if (!FileSafety::writeFileAtomic(path, profile.toJson(refs).toUtf8(), &error))
        fail(error);
}

void FormProfileExchange::importFromDir(const QString& folder)
{
    // Files are offered in name order, whatever their kind; importProfileFile passes over those
    // that are no profiles and answers from its map for those already read as sub-profiles.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        importFile(folder, name);
}

template <typename Target>
void FormProfileExchange::importImage(Target& target, const QString& folder)
{
    const QString hash = target.imageHash();
    if (hash.isEmpty())
        return;
    if (!FileSafety::isPlainFileName(hash)) {
        qWarning().noquote() << "Imported form profile image dropped: its hash is no plain file name:"
                             << hash;
        target.setImageHash(QString());
        target.setImageFileName(QString());
        return;
    }
    const QString iconsDir = ImagesLoader::providerIconsDir();
    FileSafety::makeFolder(iconsDir);
    copyImage(folder, hash, iconsDir, hash);
    // Set whether or not the copy worked, since copyImage reports nothing back; from now on the
    // image's file name is its hash.
    target.setImageFileName(hash);
}

void FormProfileExchange::importFile(const QString& folder, const QString& fileName)
{
    importProfileFile(folder, fileName);
}

// Returns the uid under which the file's profile is found in the store, or an empty text when
// there is none. The answer for a file it has tried to read stays in m_storedUids and serves later
// calls.
QString FormProfileExchange::importProfileFile(const QString& folder, const QString& fileName)
{
    // completeSuffix takes everything after the first dot, so "a.json" passes while "a.b.json"
    // gives "b.json" and is passed over. The idRefs file and images named by a bare hash have no
    // suffix and drop out here as well.
    if (QFileInfo(fileName).completeSuffix() != kJsonSuffix)
        return QString();
    const QString fileUid = fileName.section(QLatin1Char('.'), 0, 0);
    const QString path = FileSafety::resolveInside(folder, fileName);
    if (path.isEmpty()) {
        qWarning().noquote() << "Form profile file passed over: no plain file name:" << fileName;
        return QString();
    }
    // Comes before the look into m_storedUids: a file being read is already entered there with an
    // empty uid, and the cycle would end without this message.
    if (m_reading.contains(fileUid)) {
        qWarning().noquote() << "Form profile" << fileUid
                             << "opens itself through its sub-profiles: the cycle ends here";
        return QString();
    }
    // Reached once as a sub-profile and once by the folder listing: read once.
    const auto handled = m_storedUids.constFind(fileUid);
    if (handled != m_storedUids.constEnd())
        return handled.value();
    // A profile stored before is never imported again; one that this import stored from
    // another file is checked against this file below.
    if (!m_uidFiles.contains(fileUid) && storedUnder(fileUid)) {
        m_storedUids.insert(fileUid, fileUid);
        return fileUid;
    }
    // From here on the file counts as handled, whatever comes of it.
    m_storedUids.insert(fileUid, QString());

    ProviderFormProfile profile;
    // A broken file leaves the empty entry behind, so a second way to it neither reads it nor
    // counts the failure again.
    if (!readImportedFile(path, profile))
        return QString();

    // A file without a uid of its own is known by its name.
    QString uid = profile.localUid();
    if (uid.isEmpty()) {
        uid = fileUid;
        profile.setLocalUid(uid);
        profile.setTempId(uid);
    }
    // Two files can carry one uid: once a.json is stored under "x", b.json with the uid "x" counts
    // as a failure. "x" is still returned, so items that open b are linked to the profile from
    // a.json.
    const QString owner = m_uidFiles.value(uid);
    if (!owner.isEmpty()) {
        fail(tr("The form profile file %1 was not imported: its uid \"%2\" is that of %3, imported already")
                 .arg(nativePath(path), uid, nativePath(QDir(folder).filePath(owner))));
        m_storedUids.insert(fileUid, uid);
        return uid;
    }
    if (uid != fileUid && storedUnder(uid)) {
        m_storedUids.insert(fileUid, uid);
        return uid;
    }

    // Sub-profiles are stored first, because the items need their new ids before createProfile
    // gets this profile. m_reading holds the file's uid just for that descent.
    m_reading.insert(fileUid);
    importImage(profile, folder);
    importItems(profile, folder);
    m_reading.remove(fileUid);

    FormProfilesLoader loader(nullptr);
    const qint64 id = loader.createProfile(profile);
    if (id <= 0) {
        fail(tr("The form profile \"%1\" could not be stored: %2").arg(profile.name(), loader.errorString()));
        return QString();
    }
    ++m_imported;
    m_storedUids.insert(fileUid, uid);
    m_uidFiles.insert(uid, fileName);
    return uid;
}

bool FormProfileExchange::readImportedFile(const QString& path, ProviderFormProfile& profile)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Form profile file passed over: it cannot be read:" << nativePath(path);
        return false;
    }
    // Checked before readAll so that an oversized file is not loaded into memory; one of exactly
    // 16777216 bytes is still read.
    if (file.size() > kMaxProfileFileSize) {
        fail(tr("The form profile file %1 is too large").arg(nativePath(path)));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QString error;
    if (!readProfileFile(bytes, profile, &error)) {
        fail(QStringLiteral("%1: %2").arg(nativePath(path), error));
        return false;
    }
    return true;
}

void FormProfileExchange::importItems(ProviderFormProfile& profile, const QString& folder)
{
    QList<ProviderFormProfileItem> items = profile.items();
    for (ProviderFormProfileItem& item : items) {
        const QString subUid = item.subProfileLocalUid();
        if (!subUid.isEmpty()) {
            if (!FileSafety::isPlainFileName(subUid + QLatin1Char('.') + kJsonSuffix)) {
                qWarning().noquote() << "Sub-profile uid is no plain file name, passed over:" << subUid;
            } else {
                // The returned uid can differ from subUid when the file carries another one, so
                // the new id is looked up by the returned uid. If nothing was stored, the item
                // keeps the sub-profile id it came with.
                const QString storedUid = importProfileFile(folder, subUid + QLatin1Char('.') + kJsonSuffix);
                if (!storedUid.isEmpty()) {
                    const ProviderFormProfile stored = storedProfile(storedUid);
                    if (stored.id() > 0)
                        item.setSubProfileId(stored.id());
                }
            }
        }
        importImage(item, folder);
    }
    profile.setItems(items);
}

FormProfileExchange::SendResult FormProfileExchange::prepareSend(const QString& folder, QString* zipPath)
{
    // Cleared at the start, so the caller gets a path just when the result is Ready.
    if (zipPath)
        zipPath->clear();
    // Files of an earlier run would be packed along, because packFolderFiles takes what it finds
    // in the folder. The folder is therefore deleted with all its contents and made anew.
    QDir staging(folder);
    if (staging.exists() && !staging.removeRecursively()) {
        fail(tr("The folder %1 could not be emptied").arg(nativePath(folder)));
        return SendResult::Failed;
    }
    QString error;
    if (!FileSafety::makeFolder(folder, false, &error)) {
        fail(error);
        return SendResult::Failed;
    }

    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(true);
    const QMap<qint64, ProviderFormProfile> profiles = loader.profiles();
    const QString iconsDir = ImagesLoader::providerIconsDir();
    int written = 0;
    for (const ProviderFormProfile& profile : profiles) {
        if (profile.edited() != 1)
            continue;
        // A profile without a tempId is named by its number: id 42 gives "42.json".
        const QString name = (profile.tempId().isEmpty() ? QString::number(profile.id()) : profile.tempId())
            + QStringLiteral(".json");
        const QString path = FileSafety::resolveInside(folder, name);
        if (path.isEmpty()) {
            fail(tr("The form profile \"%1\" cannot be sent: \"%2\" is no plain file name")
                     .arg(profile.name(), name));
            return SendResult::Failed;
        }
        if (!FileSafety::writeFileAtomic(path, profile.toJson(QMap<qint64, QString>()).toUtf8(), &error)) {
            fail(error);
            return SendResult::Failed;
        }
        ++written;
        if (!profile.imageHash().isEmpty())
            copyImage(iconsDir, profile.imageFileName(), folder, profile.imageHash());
        const QList<ProviderFormProfileItem> items = profile.items();
        for (const ProviderFormProfileItem& item : items) {
            if (!item.imageHash().isEmpty())
                copyImage(iconsDir, item.imageFileName(), folder, item.imageHash());
        }
    }
    // Having nothing to send is no failure: no archive is made, and the emptied folder stays.
    if (written == 0)
        return SendResult::NothingEdited;

    const QString archive = packFolderFiles(folder, &m_errorString);
    if (archive.isEmpty())
        return SendResult::Failed;
    if (zipPath)
        *zipPath = archive;
    return SendResult::Ready;
}
