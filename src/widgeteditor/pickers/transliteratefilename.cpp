/*
 * Turns a user's file name into a Latin one and copies files into a folder under a given name. The
 * two steps are separate: the first changes letters but lets characters such as "/" through, and
 * the second refuses a name that does not resolve inside the folder. Different names can become
 * the same one, and then the second file is not copied.
 */
#include "transliteratefilename.h"

#include "filesafety.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Upper-case Russian letters and their Latin spelling.
const QHash<QChar, QString>& table()
{
    static const QHash<QChar, QString> letters{
        {QChar(0x0410), QStringLiteral("A")},  {QChar(0x0411), QStringLiteral("B")},
        {QChar(0x0412), QStringLiteral("V")},  {QChar(0x0413), QStringLiteral("G")},
        {QChar(0x0414), QStringLiteral("D")},  {QChar(0x0415), QStringLiteral("E")},
        {QChar(0x0401), QStringLiteral("E")},  {QChar(0x0416), QStringLiteral("J")},
        {QChar(0x0417), QStringLiteral("Z")},  {QChar(0x0418), QStringLiteral("I")},
        {QChar(0x0419), QStringLiteral("I")},  {QChar(0x041A), QStringLiteral("K")},
        {QChar(0x041B), QStringLiteral("L")},  {QChar(0x041C), QStringLiteral("M")},
        {QChar(0x041D), QStringLiteral("N")},  {QChar(0x041E), QStringLiteral("O")},
        {QChar(0x041F), QStringLiteral("P")},  {QChar(0x0420), QStringLiteral("R")},
        {QChar(0x0421), QStringLiteral("S")},  {QChar(0x0422), QStringLiteral("T")},
        {QChar(0x0423), QStringLiteral("Y")},  {QChar(0x0424), QStringLiteral("F")},
        {QChar(0x0425), QStringLiteral("H")},  {QChar(0x0426), QStringLiteral("C")},
        {QChar(0x0427), QStringLiteral("CH")}, {QChar(0x0428), QStringLiteral("SH")},
        {QChar(0x0429), QStringLiteral("SH")}, {QChar(0x042A), QStringLiteral("_")},
        {QChar(0x042B), QStringLiteral("I")},  {QChar(0x042C), QStringLiteral("_")},
        {QChar(0x042D), QStringLiteral("E")},  {QChar(0x042E), QStringLiteral("U")},
        {QChar(0x042F), QStringLiteral("YA")},
    };
    return letters;
}

}  // namespace

// Works unit by unit, so a character outside the basic plane, stored as two surrogates, becomes
// "xx". The result can be longer than the name, as some letters give two.
QString transliterateFileName(const QString& name)
{
    const QHash<QChar, QString>& letters = table();
    QString result;
    result.reserve(name.size());
    for (const QChar unit : name) {
        // Keeps the dot and the Latin letters, so an extension such as ".gif" survives. U+0000 is
        // left out and ends as "x".
        if (unit.unicode() >= 1 && unit.unicode() <= 255) {
            result.append(unit);
            continue;
        }
        const auto upper = letters.constFind(unit);
        if (upper != letters.constEnd()) {
            result.append(upper.value());
            continue;
        }
        // The table holds capitals only, so a small letter is looked up by its capital and the
        // spelling is lowered: U+0447 becomes U+0427, finds "CH" and gives "ch".
        const QString upperForm = QString(unit).toUpper();
        // One character may have a capital form of several, which cannot be a key of the table.
        const auto lower = upperForm.size() == 1 ? letters.constFind(upperForm.at(0)) : letters.constEnd();
        if (lower != letters.constEnd())
            result.append(lower.value().toLower());
        else
            result.append(QLatin1Char('x'));
    }
    return result;
}

bool copyFileIntoFolder(const QString& source, const QString& folder, const QString& name)
{
    const QString target = FileSafety::resolveInside(folder, name);
    if (target.isEmpty()) {
        qWarning() << "Not copied, the name is not a plain file name inside" << folder << ":" << name;
        return false;
    }
    if (QFileInfo::exists(target) || !QFile::copy(source, target))
        return false;
    // Done after the copy, because QFile::copy gives the new file the permissions of the source.
    FileSafety::secureFilePermissions(target);
    return true;
}
