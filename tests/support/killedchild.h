#pragma once

// Runs an operation in a child process of the test program itself and kills the child
// with SIGKILL the moment the operation reaches a given step of a staged write or a folder
// replacement (the file-safety module's step hook), as a power cut or a kill would stop
// the program there. A test program that uses it has PELMARK_TEST_MAIN_WITH_CHILD as its
// main, which runs the operation instead of the tests in the child.

#include "filesafety.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include <csignal>

namespace KilledChild {

// The step at which the child is killed, by its name in steps().
inline constexpr const char* kStepVariable = "PELMARK_TEST_KILL_STEP";
// When set, only a step of a target with this file name kills the child.
inline constexpr const char* kNameVariable = "PELMARK_TEST_KILL_NAME";

// The child's operation: the arguments after the program's name give what it does; it
// returns the child's exit code.
using Operation = int (*)(const QStringList& arguments);

inline const QMap<QString, FileSafety::Step>& steps()
{
    using FileSafety::Step;
    static const QMap<QString, Step> names{
        {QStringLiteral("FileCreated"), Step::FileCreated},
        {QStringLiteral("FileHalfWritten"), Step::FileHalfWritten},
        {QStringLiteral("FileSynced"), Step::FileSynced},
        {QStringLiteral("FileRenamed"), Step::FileRenamed},
        {QStringLiteral("FolderPrepared"), Step::FolderPrepared},
        {QStringLiteral("FolderStaged"), Step::FolderStaged},
        {QStringLiteral("FolderMovedAside"), Step::FolderMovedAside},
        {QStringLiteral("FolderInPlace"), Step::FolderInPlace},
    };
    return names;
}

// The steps of a staged write in order, with a label for table rows and whether the new
// content has the target's name when a kill stops the write there.
struct FileStep
{
    const char* name;
    const char* label;
    bool newThere;
};

inline const QVector<FileStep>& fileSteps()
{
    static const QVector<FileStep> all{{"FileCreated", "created", false},
                                       {"FileHalfWritten", "half written", false},
                                       {"FileSynced", "synced", false},
                                       {"FileRenamed", "renamed", true}};
    return all;
}

inline void killAtStep(FileSafety::Step step, const QString& targetPath)
{
    static const QString wanted = qEnvironmentVariable(kStepVariable);
    static const QString name = qEnvironmentVariable(kNameVariable);
    if (steps().value(wanted, FileSafety::Step(-1)) != step)
        return;
    if (!name.isEmpty() && QFileInfo(targetPath).fileName() != name)
        return;
    ::raise(SIGKILL);
}

inline int runChild(int argc, char** argv, Operation operation)
{
    QCoreApplication application(argc, argv);
    FileSafety::setStepHook(&killAtStep);
    return operation(QCoreApplication::arguments().mid(1));
}

inline bool isChild()
{
    return qEnvironmentVariableIsSet(kStepVariable);
}

// How the child ended.
struct Outcome
{
    bool killed = false;  // by SIGKILL at the step
    int exitCode = -1;  // when it was not killed
    QByteArray standardError;
};

// Runs the test program as a child with the arguments and waits for its end; it is
// killed when it reaches the step (of a target with the file name, when one is given).
inline Outcome run(const QStringList& arguments, const QString& step, const QString& targetName = QString())
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kStepVariable), step);
    if (targetName.isEmpty())
        environment.remove(QString::fromLatin1(kNameVariable));
    else
        environment.insert(QString::fromLatin1(kNameVariable), targetName);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Outcome outcome;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return outcome;
    }
    outcome.standardError = child.readAllStandardError();
    if (child.exitStatus() == QProcess::CrashExit)
        outcome.killed = child.exitCode() == SIGKILL;
    else
        outcome.exitCode = child.exitCode();
    return outcome;
}

// The program's staged files in the folder, with their paths, in name order.
inline QStringList stagedFilesIn(const QString& folder)
{
    QStringList staged;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        FileSafety::StagingKind kind;
        if (FileSafety::parseStagingName(name, &kind) && kind == FileSafety::StagingKind::File)
            staged << folder + QLatin1Char('/') + name;
    }
    return staged;
}

// The clean-up of the next start removes exactly the staged files from the folder and
// leaves the entries named remaining.
inline void checkNextStartRemoves(const QString& folder, const QStringList& staged,
                                  const QStringList& remaining)
{
    const FileSafety::Leftovers found
        = FileSafety::cleanUpLeftovers(folder, QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(found.removed, staged);
    QVERIFY(found.failed.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             remaining);
}

}  // namespace KilledChild

// The test program's main: the child's operation when the step variable is set, the
// tests otherwise (as QTEST_MAIN runs them).
#define PELMARK_TEST_MAIN_WITH_CHILD(TestObject, operation)                                                  \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        if (KilledChild::isChild())                                                                          \
            return KilledChild::runChild(argc, argv, operation);                                             \
        QTEST_MAIN_IMPL(TestObject)                                                                          \
    }
