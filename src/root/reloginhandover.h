#pragma once

#include <QString>

// Hands the login of an ending designer process to the process it starts after a change
// of user, without the password ever reaching a command line, a log or a clear file: the
// ending process seals dealer id, login and password with the per-user protection and
// writes them to a new private file (created exclusively, 0600) with a random name in the
// user's private runtime folder; only that file name travels, in an environment variable.
// The new process reads the file once and removes it.
namespace ReloginHandover {

// The environment variable that names the hand-over file (a bare file name).
inline constexpr char kVariable[] = "PELMARK_RELOGIN_HANDOVER";
// Every hand-over file name begins with this.
inline constexpr char kFilePrefix[] = "pelmark-relogin-";
// A larger hand-over file is not read.
inline constexpr qint64 kMaxFileSize = 64 * 1024;

struct Credentials
{
    qint64 dealerId = -1;
    QString login;
    QString password;
};

// The user's private runtime folder; empty when there is none.
QString folder();

// Writes the credentials to a new hand-over file; its bare name, or empty with the reason.
QString write(const Credentials& credentials, QString* error = nullptr);

// Removes a hand-over file that was written but not handed over.
void discard(const QString& fileName);

// Takes the hand-over that the environment names: reads the file, removes it and unsets
// the variable, whatever the outcome. False, with the reason, when none was named or it
// could not be read; *credentials is left as it was then.
bool take(Credentials* credentials, QString* error = nullptr);

}  // namespace ReloginHandover
