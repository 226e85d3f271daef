// The local store's name map "refs": read at construction, changed and written whole.
// Properties: a file that does not parse is never written over (a change is refused and
// the bytes stay); one that parses is written and reads back to the same names; names of
// example ids are never taken from the file.

#include "boxfiledescriptor.h"
#include "filedescriptornamerefs.h"
#include "filesafety.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    qputenv("PELMARK_APP_DIR", FuzzSupport::freshScratchFolder().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString path = FileDescriptorNameRefs().filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    FuzzSupport::writeFile(path, input);
    QJsonObject root;
    const FileSafety::JsonDocumentFile::Result result = FileSafety::JsonDocumentFile::read(path, &root);
    // A JSON object without a "refs" object is not the map's to replace either.
    const bool broken = result == FileSafety::JsonDocumentFile::Result::Broken
        || result == FileSafety::JsonDocumentFile::Result::Unreadable
        || (result == FileSafety::JsonDocumentFile::Result::Ok
            && !root.value(QStringLiteral("refs")).isObject());

    // The ids the file names, whatever their form.
    QList<qint64> ids;
    for (const QString& key : root.value(QStringLiteral("refs")).toObject().keys())
        ids << key.toLongLong();
    for (qint64 example : {FileDescriptorNameRefs::kLowestExampleId, qint64(-5), qint64(1), qint64(0)})
        ids << example;

    FileDescriptorNameRefs refs;
    QMap<qint64, QString> names;
    for (qint64 id : ids) {
        names.insert(id, refs.displayName(id));
        if (FileDescriptorNameRefs::isExampleId(id))
            FUZZ_CHECK(refs.displayName(id) == QStringLiteral("Example %1").arg(id));
    }

    BoxFileDescriptor added;
    added.setId(4242424242LL);
    added.setTitle(QStringLiteral("added title"));
    const bool addedOk = refs.addDescriptor(added);
    if (broken) {
        FUZZ_CHECK(!addedOk);
        FUZZ_CHECK(!refs.save());
        FUZZ_CHECK(FuzzSupport::readFile(path) == input);
        return 0;
    }
    FUZZ_CHECK(addedOk);
    FUZZ_CHECK(refs.save());

    FileDescriptorNameRefs again;
    FUZZ_CHECK(again.errorString().isEmpty());
    FUZZ_CHECK(again.displayName(added.id()) == QStringLiteral("added title"));
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() != added.id())
            FUZZ_CHECK(again.displayName(it.key()) == it.value());
    }
    const QByteArray written = FuzzSupport::readFile(path);
    FUZZ_CHECK(again.save());
    FUZZ_CHECK(FuzzSupport::readFile(path) == written);
    return 0;
}
