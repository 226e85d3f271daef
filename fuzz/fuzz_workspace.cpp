// Workspace files (*.pmwrk): any bytes unpacked as a workspace archive into the import
// staging folder; when the layout is there, its project and skin folders are copied into
// a target folder as the import does, and the workspace is packed again and unpacked.
// Properties: nothing appears or changes outside the staging and target folders, and no
// link appears in them; the result names the first folder of the layout that is missing
// (Ok only with all three); the copies hold the files and folders of the workspace
// byte for byte; a workspace packed again unpacks to the same files and folders, but the
// hidden ones, which the zip kit leaves out of a packed folder.

#include "copyfolderrecursively.h"
#include "fuzzsupport.h"
#include "workspacearchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// Every entry below the folder by its path relative to it, with the file bytes ("<dir>"
// for folders, "<link>" for links, which are not followed).
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        tree.insert(root.relativeFilePath(entry.filePath()),
                    entry.isSymLink()   ? QByteArray("<link>")
                        : entry.isDir() ? QByteArray("<dir>")
                                        : FuzzSupport::readFile(entry.filePath()));
    }
    return tree;
}

// The tree without hidden entries and what lies below hidden folders: the zip kit leaves
// them out of a packed folder.
QMap<QString, QByteArray> withoutHidden(QMap<QString, QByteArray> tree)
{
    for (auto it = tree.begin(); it != tree.end();) {
        const QStringList parts = it.key().split(QLatin1Char('/'));
        if (std::any_of(parts.cbegin(), parts.cend(),
                        [](const QString& part) { return part.startsWith(QLatin1Char('.')); }))
            it = tree.erase(it);
        else
            ++it;
    }
    return tree;
}

// Whether the trees are equal; the entries that differ are printed.
bool sameTree(const QMap<QString, QByteArray>& left, const QMap<QString, QByteArray>& right)
{
    if (left == right)
        return true;
    QSet<QString> keys;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        keys.insert(it.key());
    for (auto it = right.cbegin(); it != right.cend(); ++it)
        keys.insert(it.key());
    for (const QString& key : keys) {
        if (left.value(key, "<none>") != right.value(key, "<none>"))
            std::fprintf(stderr, "tree entry differs: %s: %d vs %d bytes\n", qPrintable(key),
                         static_cast<int>(left.value(key, "<none>").size()),
                         static_cast<int>(right.value(key, "<none>").size()));
    }
    return false;
}

bool holdsLink(const QMap<QString, QByteArray>& tree)
{
    for (const QByteArray& value : tree)
        if (value == "<link>")
            return true;
    return false;
}

bool isFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString base = FuzzSupport::freshScratchFolder();
    const QString archive = base + QStringLiteral("/input.pmwrk");
    const QString staging = base + QStringLiteral("/workSpaceImport");
    const QString target = base + QStringLiteral("/target");
    FuzzSupport::writeFile(archive, FuzzSupport::bytes(data, size));
    FUZZ_CHECK(QDir().mkpath(base + QStringLiteral("/outside")) && QDir().mkpath(target));
    FuzzSupport::writeFile(base + QStringLiteral("/outside/victim.pmfpro"), "keep");
    FuzzSupport::writeFile(base + QStringLiteral("/victim.qrc"), "keep");
    // A staging folder left by an earlier import, with a link out of it.
    FUZZ_CHECK(QDir().mkpath(staging + QStringLiteral("/old")));
    FUZZ_CHECK(QFile::link(base + QStringLiteral("/outside"), staging + QStringLiteral("/old/link")));

    const auto outsideOfFolders = [&]() {
        QMap<QString, QByteArray> tree = treeOf(base);
        for (auto it = tree.begin(); it != tree.end();) {
            if (it.key() == QLatin1String("workSpaceImport")
                || it.key().startsWith(QLatin1String("workSpaceImport/"))
                || it.key() == QLatin1String("target") || it.key().startsWith(QLatin1String("target/")))
                it = tree.erase(it);
            else
                ++it;
        }
        return tree;
    };
    const QMap<QString, QByteArray> before = outsideOfFolders();

    QString error;
    const WorkspaceArchive::Unpacked result = WorkspaceArchive::unpack(archive, staging, &error);
    FUZZ_CHECK(outsideOfFolders() == before);
    const QMap<QString, QByteArray> unpacked = treeOf(staging);
    FUZZ_CHECK(!holdsLink(unpacked));

    const QString root = staging + QLatin1Char('/') + WorkspaceArchive::kTopFolder;
    const QString forms = root + QLatin1Char('/') + WorkspaceArchive::kFormsFolder;
    const QString profiles = root + QLatin1Char('/') + WorkspaceArchive::kFormProfileFolder;
    const QString skin = root + QLatin1Char('/') + WorkspaceArchive::kSkinFolder;
    switch (result) {
    case WorkspaceArchive::Unpacked::OpenFailed:
    case WorkspaceArchive::Unpacked::ExtractFailed:
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    case WorkspaceArchive::Unpacked::NoTopFolder:
        FUZZ_CHECK(!isFolder(root));
        return 0;
    case WorkspaceArchive::Unpacked::NoFormsFolder:
        FUZZ_CHECK(isFolder(root) && !isFolder(forms));
        return 0;
    case WorkspaceArchive::Unpacked::NoFormProfileFolder:
        FUZZ_CHECK(isFolder(root) && isFolder(forms) && !isFolder(profiles));
        return 0;
    case WorkspaceArchive::Unpacked::Ok:
        FUZZ_CHECK(isFolder(root) && isFolder(forms) && isFolder(profiles));
        break;
    }

    // The import's copies into the target folder.
    FUZZ_CHECK(QDir().mkpath(target + QStringLiteral("/forms")));
    FUZZ_CHECK(copyFolderRecursively(forms, target + QStringLiteral("/forms")));
    FUZZ_CHECK(sameTree(treeOf(target + QStringLiteral("/forms")), treeOf(forms)));
    if (isFolder(skin)) {
        FUZZ_CHECK(QDir().mkpath(target + QStringLiteral("/skin")));
        FUZZ_CHECK(copyFolderRecursively(skin, target + QStringLiteral("/skin")));
        FUZZ_CHECK(sameTree(treeOf(target + QStringLiteral("/skin")), treeOf(skin)));
    }
    FUZZ_CHECK(outsideOfFolders() == before);

    // Packed again (as an export packs its staging folder) and unpacked elsewhere.
    const QString again = target + QStringLiteral("/again.pmwrk");
    FUZZ_CHECK(WorkspaceArchive::pack(root, again, &error));
    const QString second = target + QStringLiteral("/second");
    FUZZ_CHECK(WorkspaceArchive::unpack(again, second, &error) == WorkspaceArchive::Unpacked::Ok);
    FUZZ_CHECK(sameTree(treeOf(second + QLatin1Char('/') + WorkspaceArchive::kTopFolder),
                        withoutHidden(treeOf(root))));
    FUZZ_CHECK(outsideOfFolders() == before);
    return 0;
}
