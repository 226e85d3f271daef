#pragma once

#include <QCoreApplication>
#include <QString>

// The workspace file ("*.pmwrk"): a zip archive whose entries lie under the top folder
// "workSpaceExport" with the folders "forms" (the project), "formProfile" (the bound form
// profile export) and, optionally, "skin". Packing and unpacking without a window.
class WorkspaceArchive
{
    Q_DECLARE_TR_FUNCTIONS(WorkspaceArchive)
public:
    static const QString kTopFolder;
    static const QString kFormsFolder;
    static const QString kSkinFolder;
    static const QString kFormProfileFolder;
    static const QString kSuffix;

    // Packs the staging folder (named kTopFolder) into the archive, which replaces a file
    // at the path only when it was written whole. False with the reason (also logged with
    // "ZIP ERROR").
    static bool pack(const QString& stagingFolder, const QString& archivePath, QString* error = nullptr);

    enum class Unpacked {
        Ok,  // the workspace lies in <staging>/workSpaceExport with its folders
        OpenFailed,  // the archive could not be opened (logged)
        ExtractFailed,  // the archive could not be extracted (logged)
        NoTopFolder,  // no "workSpaceExport" folder
        NoFormsFolder,  // no "forms" folder in it
        NoFormProfileFolder  // no "formProfile" folder in it
    };
    // Empties the staging folder, extracts the archive into it and checks the layout.
    // The reason of a failure goes to error.
    static Unpacked unpack(const QString& archivePath, const QString& stagingFolder,
                           QString* error = nullptr);
};
