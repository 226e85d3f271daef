// The list "info.json" of the local mirror of the dealer's sound files: read, changed,
// written, read again, and its entries removed with their files.
// Properties: a list that does not parse is never written over (the bytes stay); one that
// parses is written and reads back to the same entries; an entry's file always lies in the
// sound folder, and removing entries never deletes anything outside it.

#include "fuzzsupport.h"
#include "serverfilescontainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kDealer = 77;

bool sameItems(const QList<ServerFileItem>& a, const QList<ServerFileItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).id() != b.at(i).id() || a.at(i).uid() != b.at(i).uid()
            || a.at(i).descr() != b.at(i).descr() || a.at(i).type() != b.at(i).type())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString files = FuzzSupport::freshScratchFolder() + QStringLiteral("/files");
    const QString dealer = files + QStringLiteral("/77");
    const QString sound = dealer + QStringLiteral("/sound");
    FUZZ_CHECK(QDir().mkpath(sound));
    for (const char* name : {"a.wav", "b.mp3", "c"})
        FuzzSupport::writeFile(sound + QLatin1Char('/') + QLatin1String(name), "sound");
    FuzzSupport::writeFile(dealer + QStringLiteral("/victim"), "keep");
    FuzzSupport::writeFile(files + QStringLiteral("/victim"), "keep");
    const QString info = dealer + QStringLiteral("/info.json");
    FuzzSupport::writeFile(info, input);

    ServerFilesContainer container(kDealer, files, nullptr);
    FUZZ_CHECK(container.infoFilePath() == info);
    const bool broken = container.isInfoFileBroken();
    for (const ServerFileItem& item : container.items()) {
        const QString local = container.localFilePath(item);
        FUZZ_CHECK(!local.isEmpty());
        FUZZ_CHECK(QFileInfo(local).absolutePath() == QFileInfo(sound).absoluteFilePath());
    }
    container.addItem(5, 9, QStringLiteral("c"), QStringLiteral("added"));
    if (broken) {
        FUZZ_CHECK(!container.save());
        FUZZ_CHECK(FuzzSupport::readFile(info) == input);
    } else {
        FUZZ_CHECK(container.save());
        ServerFilesContainer again(kDealer, files, nullptr);
        FUZZ_CHECK(!again.isInfoFileBroken());
        FUZZ_CHECK(sameItems(again.items(), container.items()));
        const QByteArray written = FuzzSupport::readFile(info);
        FUZZ_CHECK(again.save());
        FUZZ_CHECK(FuzzSupport::readFile(info) == written);
    }

    QStringList uids;
    for (const ServerFileItem& item : container.items())
        uids << item.uid();
    uids << QStringLiteral("../victim") << QStringLiteral("../../victim") << QStringLiteral("..");
    container.removeItems(uids);
    FUZZ_CHECK(FuzzSupport::readFile(dealer + QStringLiteral("/victim")) == "keep");
    FUZZ_CHECK(FuzzSupport::readFile(files + QStringLiteral("/victim")) == "keep");
    FUZZ_CHECK(QFileInfo(sound).isDir());
    if (broken)
        FUZZ_CHECK(FuzzSupport::readFile(info) == input);
    return 0;
}
