/*
 * Checks which folder AppFolders picks for the application: the one named by the override
 * variable, else the program's folder when it can be written to, else the user's data folder. Some
 * tests go through the real environment and some pass the three candidates in directly. The
 * variable is cleared before the first test, and the test that sets it clears it again, so the
 * others see none.
 */
#include "appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestAppFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
        QCoreApplication::setApplicationName(QStringLiteral("pelmarkdesigner-test"));
        // A value inherited from the shell would win in each test that asks for the real folder.
        qunsetenv(AppFolders::kOverrideVariable);
    }

    void overrideWins()
    {
        QTemporaryDir tmp;
        const QString wanted = tmp.path() + QStringLiteral("/data/root");
        qputenv(AppFolders::kOverrideVariable, wanted.toUtf8());
        const QString folder = AppFolders::applicationFolder();
        const QString logs = AppFolders::subFolder(QStringLiteral("logs"));
        // Cleared before the checks, because a failed check returns from the function and would
        // leave the variable set for the next test.
        qunsetenv(AppFolders::kOverrideVariable);

        QCOMPARE(folder, wanted);
        QVERIFY2(QFileInfo(folder).isDir(), "the override folder is created");
        const auto perms = QFile::permissions(folder);
        QVERIFY(!(perms & QFileDevice::WriteOther));
        QVERIFY(!(perms & QFileDevice::WriteGroup));
        QCOMPARE(logs, wanted + QStringLiteral("/logs"));
    }

    void writableProgramFolderIsUsed()
    {
        // The test binary's folder is writable in the build tree.
        QCOMPARE(AppFolders::applicationFolder(), AppFolders::assetsFolder());
        QCOMPARE(AppFolders::assetsFolder(),
                 QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()));
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("overrideFolder");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("expected");

        QTemporaryDir* tmp = new QTemporaryDir;  // lives for the test run
        const QString program = tmp->path();
        // The trailing slash is dropped from the result, so paths built on it get a single one.
        QTest::newRow("override") << "/x/y/" << program << "/x/y";
        QTest::newRow("program writable") << "" << program << program;
        // A program folder that does not exist counts as not writable, and the user's folder is
        // taken.
        QTest::newRow("program missing") << "" << program + "/missing"
                                         << "/user/data";
        QTest::newRow("program empty") << ""
                                       << ""
                                       << "/user/data";
    }

    void resolve()
    {
        QFETCH(QString, overrideFolder);
        QFETCH(QString, programFolder);
        QFETCH(QString, expected);
        QCOMPARE(
            AppFolders::resolveApplicationFolder(overrideFolder, programFolder, QStringLiteral("/user/data")),
            expected);
    }

    void readOnlyProgramFolderFallsBack()
    {
        if (::geteuid() == 0)
            QSKIP("permission bits do not bind the super-user");
        QTemporaryDir tmp;
        const QString program = tmp.path() + QStringLiteral("/ro");
        QVERIFY(QDir().mkpath(program));
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString folder
            = AppFolders::resolveApplicationFolder(QString(), program, QStringLiteral("/user/data"));
        // The write permission comes back before the comparison, which returns from the function
        // on a mismatch.
        QFile::setPermissions(program,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(folder, QStringLiteral("/user/data"));
    }
};

QTEST_GUILESS_MAIN(TestAppFolders)
#include "tst_appfolders.moc"
