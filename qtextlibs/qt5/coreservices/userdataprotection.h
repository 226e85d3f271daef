#pragma once

#include <QByteArray>
#include <QString>

// Per-user protection of secrets kept in the settings store (the proxy password): only the
// same user on the same machine can turn a protected value back.
//
// The key is 32 random bytes in a file of the user's private configuration folder,
// created readable and writable by its owner only; values are sealed with AES-256-GCM
// (a fresh 96-bit nonce each time) and stored as a prefix followed by the Base64 form
// of nonce, cipher text and tag. The prefix tells a protected value from a clear one
// that an earlier version stored.
namespace UserDataProtection {

// Marks a protected value in the store.
inline constexpr const char kPrefix[] = "qudp1:";

// The key file: "Quorvex/userdata.key" in the user's configuration folder
// (QStandardPaths::GenericConfigLocation).
QString keyFilePath();

// Whether the stored text is in the protected form (carries the prefix).
bool isProtected(const QString& stored);

// Seals the text into *result. An empty text gives an empty result, since there is
// nothing to hide. Creates the key file on first use. On failure *result is emptied,
// *error (when given) says why, and false is returned; the text itself is never logged.
bool protect(const QString& text, QString* result, QString* error = nullptr);

// Turns a stored text back into *result. A text without the prefix is a clear value of
// an earlier version and comes back unchanged. A protected text that cannot be opened
// (no key, another key, damaged data) empties *result, sets *error and returns false.
// Never creates a key file.
bool unprotect(const QString& stored, QString* result, QString* error = nullptr);

}  // namespace UserDataProtection
