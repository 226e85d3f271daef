/*
 * Serves a sample software update site from memory: a JSON list of releases, change log pages,
 * package bytes, and paths that answer with a challenge or a redirection. The constructor fills
 * the sample data, and install() ties URL paths to handlers that cut a name off the request path
 * and look it up. The JSON is built when asked for, so digests and sizes follow the current
 * package bytes unless an entry or a raw body overrides them. One mutex guards the entries,
 * packages, change logs and raw body. Addresses are complete only after install().
 */
#include "updatestandinservice.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantMap>

namespace {

// The operating system keys of the information file.
constexpr const char kWindowsKey[] = "Q_OS_WIN32";
constexpr const char kLinuxKey[] = "Q_OS_LINUX";

// Gives the Linux key on Windows and the Windows key anywhere else, macOS included. It must differ
// from platformKey(), or the second insert in infoDocument() would overwrite the first.
QString otherPlatformKey()
{
    return UpdateStandinService::platformKey() == QLatin1String(kWindowsKey)
        ? QString::fromLatin1(kLinuxKey)
        : QString::fromLatin1(kWindowsKey);
}

// The texts are encoded as UTF-8 because addChangelog() declares that charset by default; two
// lines give two list items under one heading.
QByteArray changelogPage(const QString& version, const QStringList& lines)
{
    QByteArray page = "<html><body><h1>Pelmark designer " + version.toUtf8() + "</h1><ul>";
    for (const QString& line : lines)
        page += "<li>" + line.toUtf8() + "</li>";
    return page + "</ul></body></html>";
}

// Leaves the other fields at their defaults ("any", "full", no address, no digest, size -1), so
// entryList() derives address, digest and size from the named package.
UpdateStandinEntry sampleEntry(const QString& version, const QString& build, const QString& description,
                               const QString& changelog, const QString& package)
{
    UpdateStandinEntry entry;
    entry.version = version;
    entry.build = build;
    entry.description = description;
    entry.changelogName = changelog;
    entry.packageName = package;
    return entry;
}

}  // namespace

// Entries refer to packages and change logs by name only, and the names are resolved when the
// information is built. A name misspelt here would therefore show up as a wrong digest or a 404,
// not as an error at start.
UpdateStandinService::UpdateStandinService()
{
    addPackage(QLatin1String(kGoodPackage), samplePackage(QStringLiteral("4.2.0"), 700000));
    addPackage(QLatin1String(kIncrementalPackage), samplePackage(QStringLiteral("4.1.96"), 20000));
    addPackage(QLatin1String(kBadDigestPackage), samplePackage(QStringLiteral("4.2.1rc1"), 300000));
    addPackage(QLatin1String(kOldPackage), samplePackage(QStringLiteral("4.1.90"), 1000));
    addChangelog(
        QStringLiteral("4.2.0.html"),
        changelogPage(QStringLiteral("4.2.0"),
                      {QStringLiteral("Screens open faster"), QStringLiteral("Skins keep their textures")}));
    addChangelog(QStringLiteral("4.1.96.txt"), "Pelmark designer 4.1.96\n- Fixes of the preview\n",
                 "text/plain;charset=UTF-8");
    addChangelog(QStringLiteral("4.2.1rc1.html"),
                 changelogPage(QStringLiteral("4.2.1rc1"), {QStringLiteral("Release candidate")}));
    addChangelog(QStringLiteral("4.1.90.html"),
                 changelogPage(QStringLiteral("4.1.90"), {QStringLiteral("Old")}));

    const UpdateStandinEntry full = sampleEntry(
        QStringLiteral("4.2.0"), QStringLiteral("2016-06-01T10:00:00"),
        QStringLiteral("Pelmark designer 4.2.0"), QStringLiteral("4.2.0.html"), QLatin1String(kGoodPackage));
    UpdateStandinEntry incremental = sampleEntry(
        QStringLiteral("4.1.96"), QStringLiteral("2016-05-01T10:00:00"), QStringLiteral("Fixes for 4.1.9x"),
        QStringLiteral("4.1.96.txt"), QLatin1String(kIncrementalPackage));
    // These two replace the defaults "any" and "full", which would offer the patch as a complete
    // package for every installed version.
    incremental.minimumVersion = QStringLiteral("4.1.90");
    incremental.resourceType = QStringLiteral("incremental");
    UpdateStandinEntry badDigest
        = sampleEntry(QStringLiteral("4.2.1rc1"), QStringLiteral("2016-07-01T10:00:00"),
                      QStringLiteral("Release candidate of 4.2.1"), QStringLiteral("4.2.1rc1.html"),
                      QLatin1String(kBadDigestPackage));
    // A well-formed SHA-1 of different bytes: the download itself succeeds, and only comparing
    // digests reveals the mismatch.
    badDigest.sha1Hex = QCryptographicHash::hash("another package", QCryptographicHash::Sha1).toHex();
    const UpdateStandinEntry old = sampleEntry(
        QStringLiteral("4.1.90"), QStringLiteral("2016-01-01T10:00:00"),
        QStringLiteral("Pelmark designer 4.1.90"), QStringLiteral("4.1.90.html"), QLatin1String(kOldPackage));
    m_entries = {full, incremental, badDigest, old};

    // Shares the package and change log of 4.2.0 but carries a higher version than the entries of
    // this platform, so a client that reads the wrong key shows it by offering 9.9.9.
    UpdateStandinEntry foreign = full;
    foreign.version = QStringLiteral("9.9.9");
    foreign.description = QStringLiteral("For another operating system");
    m_otherEntries = {foreign};
}

UpdateStandinService::~UpdateStandinService() = default;

void UpdateStandinService::install(StandinServer& server)
{
    // Kept without ownership for baseUrl() and redirect(), and read there without the lock. The
    // routes below capture this object, so it has to live as long as the server may call them.
    m_server = &server;
    server.addRoute("GET", QRegularExpression(QRegularExpression::escape(QLatin1String(kInfoPath))),
                    [this](const StandinRequest&) { return info(); });
    // The pattern takes one path segment without a slash, which becomes the look-up key in
    // changelog().
    server.addRoute("GET",
                    QRegularExpression(QRegularExpression::escape(QLatin1String(kChangelogPrefix))
                                       + QStringLiteral("[^/]+")),
                    [this](const StandinRequest& request) { return changelog(request); });
    server.addRoute("GET",
                    QRegularExpression(QRegularExpression::escape(QLatin1String(kPackagesPrefix))
                                       + QStringLiteral("[^/]+")),
                    [this](const StandinRequest& request) { return packageReply(request); });
    // The handler ignores the request, so sending credentials does not change the answer.
    server.addRoute(
        "GET",
        QRegularExpression(QRegularExpression::escape(QLatin1String(kPrivatePrefix)) + QStringLiteral(".*")),
        [](const StandinRequest&) {
            StandinReply reply = StandinReply::plain(401, "Authorization required");
            reply.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"updates\""));
            return reply;
        });
    // Both redirecting routes need at least one character after the prefix and share redirect();
    // they differ in prefix and target scheme.
    server.addRoute(
        "GET",
        QRegularExpression(QRegularExpression::escape(QLatin1String(kRedirectPrefix)) + QStringLiteral(".+")),
        [this](const StandinRequest& request) { return redirect(request, kRedirectPrefix, "http"); });
    server.addRoute(
        "GET",
        QRegularExpression(QRegularExpression::escape(QLatin1String(kMovedPrefix)) + QStringLiteral(".+")),
        [this](const StandinRequest& request) { return redirect(request, kMovedPrefix, "https"); });
}

void UpdateStandinService::setEntries(const QList<UpdateStandinEntry>& entries)
{
    QMutexLocker locker(&m_lock);
    m_entries = entries;
}

// The copy is made while the lock is held, so the caller may keep it while setEntries() installs
// another list.
QList<UpdateStandinEntry> UpdateStandinService::entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

void UpdateStandinService::setOtherPlatformEntries(const QList<UpdateStandinEntry>& entries)
{
    QMutexLocker locker(&m_lock);
    m_otherEntries = entries;
}

// An existing name gets the new content. Entries without overrides then list the new digest and
// size the next time the information is built.
void UpdateStandinService::addPackage(const QString& name, const QByteArray& content)
{
    QMutexLocker locker(&m_lock);
    m_packages.insert(name, content);
}

void UpdateStandinService::addChangelog(const QString& name, const QByteArray& text,
                                        const QByteArray& contentType)
{
    QMutexLocker locker(&m_lock);
    m_changelogs.insert(name, qMakePair(text, contentType));
}

// An unknown name gives an empty array, the same result as a package stored without content.
QByteArray UpdateStandinService::package(const QString& name) const
{
    QMutexLocker locker(&m_lock);
    return m_packages.value(name);
}

void UpdateStandinService::setRawInfo(const QByteArray& body)
{
    QMutexLocker locker(&m_lock);
    m_rawInfo = body;
}

// Empty before install(), in which case the three address methods return only the path. It takes
// no lock, so entryList() can use those methods while m_lock is held.
QString UpdateStandinService::baseUrl() const
{
    return m_server ? m_server->baseUrl() : QString();
}

QString UpdateStandinService::infoUrl() const
{
    return baseUrl() + QLatin1String(kInfoPath);
}

QString UpdateStandinService::packageUrl(const QString& name) const
{
    return baseUrl() + QLatin1String(kPackagesPrefix) + name;
}

QString UpdateStandinService::changelogUrl(const QString& name) const
{
    return baseUrl() + QLatin1String(kChangelogPrefix) + name;
}

// Chosen at compile time. Any system other than Windows and macOS gets the Linux key.
QString UpdateStandinService::platformKey()
{
#if defined(Q_OS_WIN)
    return QString::fromLatin1(kWindowsKey);
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Q_OS_MACOS");
#else
    return QString::fromLatin1(kLinuxKey);
#endif
}

// The payload size excludes the script, so the package is longer than payloadBytes by the length
// of the script. "exit 0" stands before the payload marker to keep the shell from running into the
// binary bytes.
QByteArray UpdateStandinService::samplePackage(const QString& version, int payloadBytes)
{
    QByteArray script = "#!/bin/sh\n"
                        "# Self-contained installer of the Pelmark designer (stand-in).\n"
                        "echo 'Installing Pelmark designer "
        + version.toUtf8()
        + "'\n"
          "exit 0\n"
          "__PAYLOAD__\n";
    QByteArray payload;
    payload.reserve(payloadBytes);
    // Mixing in the version's hash gives versions with different hashes different payloads.
    quint32 state = 2463534242u ^ static_cast<quint32>(qHash(version));
    for (int i = 0; i < payloadBytes; ++i) {
        // xorshift32: the same bytes for the same version on every run.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low eight bits of each 32-bit state become a payload byte.
        payload.append(static_cast<char>(state & 0xff));
    }
    return script + payload;
}

// The caller must hold m_lock, because m_packages is read here directly. Calling package() instead
// would lock the same non-recursive mutex twice and hang.
QVariantList UpdateStandinService::entryList(const QList<UpdateStandinEntry>& entries) const
{
    QVariantList list;
    for (const UpdateStandinEntry& entry : entries) {
        // An unknown package name yields empty content, so without overrides the entry lists size
        // 0 and the SHA-1 of no bytes.
        const QByteArray content = m_packages.value(entry.packageName);
        QVariantMap map;
        map.insert(QStringLiteral("version"), entry.version);
        map.insert(QStringLiteral("minimumVersion"), entry.minimumVersion);
        map.insert(QStringLiteral("build"), entry.build);
        map.insert(QStringLiteral("resourceType"), entry.resourceType);
        map.insert(QStringLiteral("description"), entry.description);
        if (!entry.changelogName.isEmpty())
            map.insert(QStringLiteral("changelog"), changelogUrl(entry.changelogName));
        map.insert(QStringLiteral("file"),
                   entry.fileUrl.isEmpty() ? packageUrl(entry.packageName) : entry.fileUrl);
        // An override is passed on unchecked, which is how the 4.2.1rc1 sample keeps its
        // mismatching digest.
        const QByteArray digest = entry.sha1Hex.isEmpty()
            ? QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()
            : entry.sha1Hex;
        map.insert(QStringLiteral("sha1"), QString::fromLatin1(digest));
        // Zero counts as an override; only a negative size, such as the default -1, means the real
        // length of the content.
        map.insert(QStringLiteral("fileSize"), entry.fileSize >= 0 ? entry.fileSize : qint64(content.size()));
        list << map;
    }
    return list;
}

QByteArray UpdateStandinService::infoDocument() const
{
    QMutexLocker locker(&m_lock);
    // A raw body wins over the entries and is not parsed, so it may be malformed JSON. Being empty
    // is what marks it as unset.
    if (!m_rawInfo.isEmpty())
        return m_rawInfo;
    QVariantMap document;
    document.insert(platformKey(), entryList(m_entries));
    document.insert(otherPlatformKey(), entryList(m_otherEntries));
    return QJsonDocument::fromVariant(document).toJson(QJsonDocument::Indented);
}

StandinReply UpdateStandinService::info() const
{
    // infoDocument() takes the lock itself, so it must not be held here.
    StandinReply reply = StandinReply::bytes(infoDocument(), "application/json;charset=UTF-8");
    reply.compressible = true;
    return reply;
}

StandinReply UpdateStandinService::changelog(const StandinRequest& request) const
{
    // For "/designer/updates/changelog/4.2.0.html" this leaves "4.2.0.html", the key used by
    // addChangelog().
    const QString name = request.path.mid(int(qstrlen(kChangelogPrefix)));
    QMutexLocker locker(&m_lock);
    // The iterator stays valid only while no one changes the hash, so the lock is held until the
    // reply is built.
    const auto it = m_changelogs.constFind(name);
    if (it == m_changelogs.constEnd())
        return StandinReply::plain(404, "No such change log");
    // The pair holds the text first and its content type second. Both sample types begin with
    // "text/", so the samples leave compression to the library and are not encoded twice.
    StandinReply reply = StandinReply::bytes(it->first, it->second);
    // The HTTP library gzip-encodes text bodies by itself when the client asks for it.
    reply.compressible = !it->second.startsWith("text/");
    return reply;
}

StandinReply UpdateStandinService::packageReply(const StandinRequest& request) const
{
    const QString name = request.path.mid(int(qstrlen(kPackagesPrefix)));
    QMutexLocker locker(&m_lock);
    const auto it = m_packages.constFind(name);
    if (it == m_packages.constEnd())
        return StandinReply::plain(404, "No such package");
    // Hands over the stored bytes, the same ones entryList() hashes and measures.
    return StandinReply::bytes(*it, "application/octet-stream");
}

// Swaps the given prefix for the common one: "/designer/updates/redirect/packages/a.run" leads to
// "/designer/updates/packages/a.run" on the same address and port, whichever scheme is used.
StandinReply UpdateStandinService::redirect(const StandinRequest& request, const char* prefix,
                                            const char* scheme) const
{
    const QString rest = request.path.mid(int(qstrlen(prefix)));
    // The rest of the path goes in with the last arg() call, so a percent sign followed by digits
    // in it is not taken for a place marker.
    const QString target = QStringLiteral("%1://%2:%3%4%5")
                               .arg(QLatin1String(scheme), m_server ? m_server->address() : QString())
                               .arg(m_server ? m_server->port() : 0)
                               .arg(QLatin1String(kPrefix), rest);
    StandinReply reply = StandinReply::plain(302, "Moved");
    reply.headers << qMakePair(QByteArray("Location"), target.toUtf8());
    return reply;
}
