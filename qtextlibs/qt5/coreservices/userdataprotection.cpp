/*
 * Seals secret texts with a per-user key and opens them again, using AES-256-GCM from OpenSSL.
 * protect gets the key from the key file, creating the file when there is none, and packs nonce,
 * cipher text and tag into one prefixed Base64 text; unprotect takes the same layout apart and
 * only reads the key. One mutex covers the key file work of both, while the ciphering runs on
 * local data outside the lock. Losing or replacing the key file makes the values sealed with it
 * unreadable.
 */
#include "userdataprotection.h"

#include "filesafety.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace UserDataProtection {

namespace {

// These sizes are part of the stored format: 32 bytes are the 256-bit key, and unprotect cuts the
// data by the nonce and tag sizes, so a change makes existing values unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Bound to every sealed value, so that data sealed for another purpose does not open.
constexpr char kAssociatedData[] = "Quorvex user data protection v1";

const QFileDevice::Permissions kOwnerOnlyFile = FileSafety::kPrivateFilePermissions;

QMutex& keyMutex()
{
    static QMutex mutex;
    return mutex;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("UserDataProtection", text);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Reads the key; false with a reason when the file is missing or not a key.
bool readKey(const QString& path, QByteArray* key, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, tr("The protection key file %1 does not exist").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error,
                 tr("Can't read the protection key file %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    // One byte more than a key, so that a longer file is told from a key.
    const QByteArray bytes = file.read(kKeySize + 1);
    file.close();
    // A failed or short read ends here too, since it gives fewer than 32 bytes; *key is set only
    // past this check.
    if (bytes.size() != kKeySize) {
        setError(error,
                 tr("The protection key file %1 holds no valid key").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (info.permissions() & ~kOwnerOnlyFile) {
        // Others could read it: take the rights away again and say so.
        qWarning() << "The protection key file" << QDir::toNativeSeparators(path)
                   << "was accessible to other users; its permissions are reset to the owner only";
        QFile::setPermissions(path, kOwnerOnlyFile);
    }
    *key = bytes;
    return true;
}

// Creates a new random key file unless one appears meanwhile; then reads the file that is there.
bool createKey(const QString& path, QByteArray* key, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!FileSafety::makeFolder(folder, true, error))
        return false;
    QByteArray fresh(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), kKeySize) != 1) {
        setError(error, tr("The system gave no random key"));
        return false;
    }
    // The key is staged for the owner only and takes its name whole, never over a key
    // that another process made in the meantime.
    FileSafety::StagedFile staged(path, kOwnerOnlyFile);
    if (!staged.write(fresh)) {
        setError(error,
                 staged.failedStep() == FileSafety::WriteStep::Open
                     ? tr("Can't create the protection key file %1: %2")
                           .arg(QDir::toNativeSeparators(path), staged.reason())
                     : tr("Can't write the protection key file %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The returned key must be the one on disk, or later calls could not open what is sealed with
    // it. When the name is already taken, the fresh key is therefore dropped and the other one
    // read; when the commit failed and no file is there, readKey gives the reason.
    if (staged.commitNew()) {
        *key = fresh;
        return true;
    }
    return readKey(path, key, error);
}

}  // namespace

QString keyFilePath()
{
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        + QStringLiteral("/Quorvex/userdata.key");
}

bool isProtected(const QString& stored)
{
    // Tests the prefix alone; whether the rest can be opened shows only in unprotect.
    return stored.startsWith(QLatin1String(kPrefix));
}

bool protect(const QString& text, QString* result, QString* error)
{
    // Emptied before anything else, so text and *result must be different strings.
    result->clear();
    if (text.isEmpty())
        return true;

    QByteArray key;
    {
        // The lock spans the existence check and the creation, so that two threads can't both find
        // no file and make a key each. Between processes, commitNew in createKey settles it.
        QMutexLocker lock(&keyMutex());
        const QString path = keyFilePath();
        const bool haveKey
            = QFileInfo::exists(path) ? readKey(path, &key, error) : createKey(path, &key, error);
        if (!haveKey)
            return false;
    }

    // GCM loses its protection when a nonce repeats under the same key, so each call draws a new
    // one; sealing the same text twice gives different results.
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1) {
        setError(error, tr("The system gave no random nonce"));
        return false;
    }
    const QByteArray plain = text.toUtf8();
    // GCM adds no padding, so the cipher text is as long as the UTF-8 text. Five bytes make 12 + 5
    // + 16 = 33 bytes, which is 44 Base64 characters, or 50 with the prefix.
    QByteArray sealed(plain.size(), '\0');
    QByteArray tag(kTagSize, '\0');
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The order matters: cipher, nonce length, key and nonce, associated data (with no output
    // buffer), then the text; the tag exists only after the final step. The first failing call
    // ends the chain, as does a null context. The associated data goes in without its closing zero
    // byte, exactly as in unprotect.
    const bool ok = context
        && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr,
                              reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData()))
            == 1
        && EVP_EncryptUpdate(context.get(), nullptr, &length,
                             reinterpret_cast<const unsigned char*>(kAssociatedData),
                             int(sizeof(kAssociatedData) - 1))
            == 1
        && EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(sealed.data()), &length,
                             reinterpret_cast<const unsigned char*>(plain.constData()), plain.size())
            == 1
        && EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(sealed.data()) + length,
                               &finalLength)
            == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok) {
        setError(error, tr("The value could not be sealed"));
        return false;
    }
    *result = QLatin1String(kPrefix) + QString::fromLatin1((nonce + sealed + tag).toBase64());
    return true;
}

bool unprotect(const QString& stored, QString* result, QString* error)
{
    // As in protect, *result must not be the stored string itself, which this would empty.
    result->clear();
    if (!isProtected(stored)) {
        *result = stored;
        return true;
    }
    const QByteArray data = QByteArray::fromBase64(stored.mid(int(qstrlen(kPrefix))).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
    // At least 12 + 16 = 28 bytes are needed; with fewer, the cipher text's length below would be
    // negative, which mid() takes as everything up to the end.
    if (data.size() < kNonceSize + kTagSize) {
        setError(error, tr("The protected value is damaged"));
        return false;
    }
    QByteArray key;
    {
        QMutexLocker lock(&keyMutex());
        if (!readKey(keyFilePath(), &key, error))
            return false;
    }
    const QByteArray nonce = data.left(kNonceSize);
    const QByteArray sealed = data.mid(kNonceSize, data.size() - kNonceSize - kTagSize);
    QByteArray tag = data.right(kTagSize);
    QByteArray plain(sealed.size(), '\0');
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The tag is handed over before the final step, which compares it. Until that succeeds the
    // bytes in plain are unverified, so *result is set only afterwards; another key or a change to
    // any sealed byte fails there.
    const bool ok = context
        && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr,
                              reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData()))
            == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &length,
                             reinterpret_cast<const unsigned char*>(kAssociatedData),
                             int(sizeof(kAssociatedData) - 1))
            == 1
        && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                             reinterpret_cast<const unsigned char*>(sealed.constData()), sealed.size())
            == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                               &finalLength)
            == 1;
    if (!ok) {
        setError(error, tr("The protected value can't be opened with this user's key"));
        return false;
    }
    *result = QString::fromUtf8(plain);
    return true;
}

}  // namespace UserDataProtection
