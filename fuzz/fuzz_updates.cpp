// The update information file: parsed, stored as the cache file and read back, then asked
// for the updates that apply to the running program.
// Properties: a file that parses gives only valid entries, is stored and reads back to the
// same entries; one that does not parse leaves the list and the cache file as they were;
// every update offered is newer than the running version.

#include "fuzzsupport.h"
#include "updateinfo.h"
#include "updateshelper.h"

#include <QDir>
#include <QFile>

namespace {
const QByteArray kGoodCache = R"({"Q_OS_LINUX": [{"version": "9.0.0", "minimumVersion": "any",
  "build": "2030-01-01T00:00:00", "resourceType": "full", "description": "d",
  "changelog": "https://example.org/c", "file": "https://example.org/f",
  "sha1": "0123456789abcdef0123456789abcdef01234567", "fileSize": 10}],
  "Q_OS_WIN32": [], "Q_OS_MACOS": []})";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    const QString home = FuzzSupport::freshScratchFolder();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString cache = QDir::fromNativeSeparators(UpdatesHelper::cacheFilePath());
    FUZZ_CHECK(!cache.isEmpty());

    // A good cache file first, so that a failed save shows whether it stayed.
    UpdatesHelper seeded;
    const QByteArray good
        = QByteArray(kGoodCache).replace("\"Q_OS_LINUX\"", '"' + UpdatesHelper::platformKey().toUtf8() + '"');
    FUZZ_CHECK(seeded.saveUpdateInfo(good));
    FUZZ_CHECK(seeded.count() == 1);

    UpdatesHelper helper;
    const bool parsed = helper.parseUpdateInfo(input);
    for (const UpdateInfo& info : helper.updates())
        FUZZ_CHECK(info.isValid());
    FUZZ_CHECK(parsed == (helper.count() > 0));
    if (!parsed)
        FUZZ_CHECK(!helper.lastError().isEmpty());

    UpdatesHelper saver;
    const bool saved = saver.saveUpdateInfo(input);
    FUZZ_CHECK(saved == parsed);
    if (!saved) {
        FUZZ_CHECK(FuzzSupport::readFile(cache) == good);
        return 0;
    }
    FUZZ_CHECK(FuzzSupport::readFile(cache) == input);
    UpdatesHelper loader;
    FUZZ_CHECK(loader.loadUpdateInfo());
    FUZZ_CHECK(loader.updates() == helper.updates());

    const QString running = QStringLiteral("4.1.95");
    const QDateTime build = QDateTime::fromString(QStringLiteral("2024-01-01T00:00:00"), Qt::ISODate);
    VersionNumber current;
    FUZZ_CHECK(parseVersion(running, current));
    for (const UpdateInfo& info : loader.availableUpdates(running, build)) {
        VersionNumber offered;
        FUZZ_CHECK(parseVersion(info.version(), offered));
        FUZZ_CHECK(compareVersions(offered, current) == 1);
        FUZZ_CHECK(info.checkVersion(running, build));
    }
    return 0;
}
