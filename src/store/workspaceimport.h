#pragma once

#include <QCoreApplication>
#include <QString>

// The import of a workspace file ("*.pmwrk") into a folder the user chose, without a
// window: the archive is unpacked into the staging folder, its form profiles go into the
// local database, its project into <target>/forms and its skin, when it has one, into
// <target>/skin. Opening the project and the skin is the caller's. A failure ends the
// import with its reason for the caller; profiles stored before it stay.
class WorkspaceImport
{
    Q_DECLARE_TR_FUNCTIONS(WorkspaceImport)
public:
    enum class Result {
        Imported,  // projectFile() lies in <target>/forms; skinFile() in <target>/skin, or
                   // is empty when the workspace has no skin
        TargetOccupied,  // <target>/forms or <target>/skin holds files: nothing was done
        ArchiveUnreadable,  // the archive could not be opened or extracted (logged)
        NoTopFolder,  // the archive has no "workSpaceExport" folder
        NoFormsFolder,  // ... no "forms" folder in it
        NoFormProfileFolder,  // ... no "formProfile" folder in it
        NoProjectFile,  // the project holds no "*.pmfpro": the skin was not copied
        NoSkinFile,  // the skin holds no "*.qrc": only projectFile() is there
        CopyFailed  // a folder could not be made or a copy was not whole (errorString());
                    // projectFile() is set when the project was copied before
    };

    // Unpacks into stagingFolder, which is emptied first.
    explicit WorkspaceImport(const QString& stagingFolder);

    Result run(const QString& archivePath, const QString& targetFolder);

    QString projectFile() const { return m_projectFile; }
    QString skinFile() const { return m_skinFile; }
    // Whether the profiles were imported (the local database may have changed), and how
    // many of them could not be.
    bool profilesImported() const { return m_profilesImported; }
    int profileFailures() const { return m_profileFailures; }
    // The reason of the failure, for the user.
    QString errorString() const { return m_errorString; }

private:
    Result fail(Result result, const QString& reason);
    // Copies the folder into the target folder, which is made first; false with the
    // reason.
    bool copyInto(const QString& source, const QString& target);

    QString m_stagingFolder;
    QString m_projectFile;
    QString m_skinFile;
    bool m_profilesImported = false;
    int m_profileFailures = 0;
    QString m_errorString;
};
