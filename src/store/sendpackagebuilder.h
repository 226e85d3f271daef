#pragma once

#include "boxfiledescriptor.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

class FormProject;
class SessionManager;

// The upload package of a project or skin send, built without a window in its working
// folder ("sendBuild"), which is emptied first. There the built package is named by the
// MD5 digest of its bytes, the preview of the project or skin folder (when there is one)
// by the digest and "_pr", and "info.json" holds the descriptor of the server entry; all
// of them are packed into "send.zip". Every step is checked: the first that fails ends
// the build, with the reason for the caller (also logged).
class SendPackageBuilder
{
    Q_DECLARE_TR_FUNCTIONS(SendPackageBuilder)
public:
    explicit SendPackageBuilder(const QString& folder);

    // The package of the project, for the entry chosen on the server (its id and title;
    // id 0 for a new entry); the project's server file references go into "info.json".
    // The path of "send.zip", or empty with errorString().
    QString buildProject(FormProject& project, const BoxFileDescriptor& entry);
    // The same for the session's current skin.
    QString buildSkin(SessionManager* session, const BoxFileDescriptor& entry);

    QString errorString() const { return m_errorString; }

private:
    // Writes the package at the path; false with the reason.
    using BuildStep = std::function<bool(const QString& packagePath, QString* error)>;
    QString build(const BuildStep& buildPackage, const QString& previewPath, const QString& suffix,
                  const BoxFileDescriptor& entry, const QStringList& references);
    QString fail(const QString& reason);

    QString m_folder;
    QString m_errorString;
};
