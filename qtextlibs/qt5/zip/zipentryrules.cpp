/*
 * Decides by plain text and bit tests, without touching the disk, whether an entry name is
 * acceptable, whether a file is worth deflating and whether an entry is a link. The functions keep
 * no state between calls and can be used in any order.
 */
#include "zipentryrules.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace ZipEntryRules {

bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    // Refuses "C:x" as well as "C:/x", since both name a drive on Windows; "1:x" passes this test.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || c == QLatin1Char('\\'))
            return false;
    }
    QString path = name;
    // Only one slash is taken off: "a/b/" is checked as "a/b", while "a//" leaves "a/", whose
    // empty last part is refused below.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isCompressedSuffix(const QString& fileName)
{
    static const QSet<QString> stored = {
        // images
        QStringLiteral("png"),
        QStringLiteral("jpg"),
        QStringLiteral("jpeg"),
        QStringLiteral("gif"),
        QStringLiteral("webp"),
        QStringLiteral("jp2"),
        QStringLiteral("mng"),
        // sound and movies
        QStringLiteral("mp3"),
        QStringLiteral("ogg"),
        QStringLiteral("oga"),
        QStringLiteral("ogv"),
        QStringLiteral("opus"),
        QStringLiteral("aac"),
        QStringLiteral("m4a"),
        QStringLiteral("wma"),
        QStringLiteral("flac"),
        QStringLiteral("mp4"),
        QStringLiteral("m4v"),
        QStringLiteral("avi"),
        QStringLiteral("mkv"),
        QStringLiteral("webm"),
        QStringLiteral("mov"),
        QStringLiteral("wmv"),
        QStringLiteral("mpg"),
        QStringLiteral("mpeg"),
        QStringLiteral("flv"),
        QStringLiteral("swf"),
        // archives and compressed streams, the program's own packages included
        QStringLiteral("zip"),
        QStringLiteral("gz"),
        QStringLiteral("tgz"),
        QStringLiteral("bz2"),
        QStringLiteral("xz"),
        QStringLiteral("7z"),
        QStringLiteral("rar"),
        QStringLiteral("jar"),
        QStringLiteral("cab"),
        QStringLiteral("forms"),
        QStringLiteral("skin"),
        QStringLiteral("pmwrk"),
    };
    // Only the part after the last dot counts: "a.tar.gz" gives "gz" and "X.JPG" gives "jpg". A
    // name without a dot gives an empty suffix, which is not in the set.
    return stored.contains(QFileInfo(fileName).suffix().toLower());
}

bool isSymbolicLinkAttribute(quint32 externalAttributes)
{
    // The type bits are compared as a whole because types share bits. 0xA1FF0000 gives 0120777,
    // masked to 0120000, a link; 0x81A40000 gives 0100644, masked to 0100000, a regular file.
    return ((externalAttributes >> 16) & 0170000u) == 0120000u;
}

}  // namespace ZipEntryRules
