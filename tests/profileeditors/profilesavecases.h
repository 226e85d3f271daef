#pragma once

// One table of cases for the Save of both form profile windows, the tree editor and the
// grid dialog, on the fixture's custom group 2000 with its old image "f2000.png": the
// group is renamed, and what is picked before Save and what goes wrong at Save decide what
// the database and the icons folder hold afterwards. Each window's test drives its own
// window through the rows and checks its own prompts; the outcome is checked here.

#include "dbconnector.h"
#include "dbtestsupport.h"
#include "profilefixture.h"
#include "prompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace ProfileSaveCases {

// What goes wrong at Save.
enum Fault { NoFault, StageFails, CommitFails };

inline constexpr qint64 kProfile = ProfileFixture::kGroup;
inline constexpr qint64 kElement = 6;  // the group's first element
inline const QString kElementImage = QStringLiteral("fi6.png");
inline const QString kNewName = QStringLiteral("Renamed");

inline void addCases()
{
    QTest::addColumn<bool>("pickImage");  // a new image of the group is picked
    QTest::addColumn<bool>("pickElementImage");  // a new image of its first element is picked
    QTest::addColumn<int>("fault");
    QTest::newRow("no picked image") << false << false << int(NoFault);
    QTest::newRow("a picked image") << true << false << int(NoFault);
    QTest::newRow("an element image") << false << true << int(NoFault);
    QTest::newRow("a stage that fails") << true << true << int(StageFails);
    QTest::newRow("a commit that fails") << true << true << int(CommitFails);
}

inline QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A new picture to pick, and for a failing stage a group image that cannot be read.
inline QString pictureFor(const QTemporaryDir& pictures, bool groupImage, int fault)
{
    const QString picture = pictures.filePath(QStringLiteral("picked.png"));
    if (!QFile::exists(picture))
        ProfileFixture::writeImage(picture, QColor(10, 20, 30));
    return groupImage && fault == StageFails ? pictures.filePath(QStringLiteral("missing.png")) : picture;
}

// Makes the commit of the group's write fail: a deferred foreign key that its update
// breaks, so that every statement succeeds and only the commit is refused.
inline void breakCommit()
{
    DbConnector connector(false, nullptr);
    DbTestSupport::execAll(
        DbTestSupport::connection(connector),
        {QStringLiteral("create table commitblocker (ref integer references formProfiles (id) deferrable "
                        "initially deferred)"),
         QStringLiteral("create trigger blockcommit after update on formProfiles when new.id = 2000 begin "
                        "insert into commitblocker values (-99); end")});
}

// One row of the table, with the group's image before Save.
struct Case
{
    bool pickImage = false;
    bool pickElementImage = false;
    int fault = NoFault;
    QByteArray oldImage;
};

// The current row; for a failing commit the database is prepared.
inline Case startCase()
{
    QFETCH(bool, pickImage);
    QFETCH(bool, pickElementImage);
    QFETCH(int, fault);
    if (fault == CommitFails)
        breakCommit();
    return Case{pickImage, pickElementImage, fault,
                bytes(ProfileFixture::iconsDir() + QStringLiteral("f2000.png"))};
}

inline QString stored(const QString& sql)
{
    DbConnector connector(true, nullptr);
    return DbTestSupport::scalar(DbTestSupport::connection(connector), sql).toString();
}

// The rows and icon files after a Save of the case.
inline void checkOutcome(const QTemporaryDir& pictures, const Case& row)
{
    const bool saved = row.fault == NoFault;
    const bool pickImage = row.pickImage;
    const bool pickElementImage = row.pickElementImage;
    const QByteArray picture = bytes(pictureFor(pictures, false, NoFault));
    const QString hash
        = QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex());
    QCOMPARE(stored(QStringLiteral("select name || '|' || ifnull(imageFileName, '') || '|' || "
                                   "ifnull(imageHash, '') from formProfiles where id = %1")
                        .arg(kProfile)),
             (saved ? kNewName : QStringLiteral("Sub")) + QStringLiteral("|f2000.png|")
                 + (saved && pickImage ? hash : QString()));
    QCOMPARE(stored(QStringLiteral("select ifnull(imageFileName, '') || '|' || ifnull(imageHash, '') from "
                                   "formProfileItems where id = %1")
                        .arg(kElement)),
             saved && pickElementImage ? kElementImage + QLatin1Char('|') + hash : QStringLiteral("|"));

    const QString icons = ProfileFixture::iconsDir();
    QStringList files{QStringLiteral("alpha.png"), QStringLiteral("f2000.png"), QStringLiteral("gamma.png")};
    if (saved && pickElementImage)
        files.insert(2, kElementImage);
    // No staged file is left behind.
    QCOMPARE(QDir(icons).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    QCOMPARE(bytes(icons + QStringLiteral("f2000.png")), saved && pickImage ? picture : row.oldImage);
    if (saved && pickElementImage)
        QCOMPARE(bytes(icons + kElementImage), picture);
}

// The prompts of a window's Save: only its information on success; on failure only its
// warning, with the stage's reason, or with the commit's reason after commitPrefix.
inline void checkPrompts(const QList<PromptRequest>& prompts, int fault, const QString& savedText,
                         const QString& failureTitle, const QString& commitPrefix)
{
    QCOMPARE(prompts.size(), 1);
    const PromptRequest& prompt = prompts.first();
    if (fault == NoFault) {
        QCOMPARE(prompt.icon, QMessageBox::Information);
        QCOMPARE(prompt.title, QStringLiteral("Saved"));
        QCOMPARE(prompt.text, savedText);
        return;
    }
    QCOMPARE(prompt.icon, QMessageBox::Warning);
    QCOMPARE(prompt.title, failureTitle);
    if (fault == StageFails)
        QVERIFY2(prompt.text.startsWith(QStringLiteral("The image "))
                     && prompt.text.contains(QStringLiteral("missing.png")),
                 qPrintable(prompt.text));
    else
        QVERIFY2(prompt.text.startsWith(commitPrefix) && prompt.text.contains(QStringLiteral("FOREIGN KEY")),
                 qPrintable(prompt.text));
}

}  // namespace ProfileSaveCases
