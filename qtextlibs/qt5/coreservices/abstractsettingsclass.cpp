/*
 * Reads and writes grouped settings values through one QSettings object per instance, and
 * scrambles text values with a stream cipher. The constructors, value(), setValue() and
 * scrambleKey() share one process-wide mutex. The application name, scope and key override are
 * process-wide too but not locked, so they are to be set before other threads read them.
 * scramble() and unscramble() take their key text from the override or else from scrambleKey(),
 * and run the same cipher with the same derived key and vector.
 */
#include "abstractsettingsclass.h"

#include "filesafety.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace {

const QString kOrganisation = QStringLiteral("Quorvex");

// Not recursive: code that holds it must not call another method that takes it, nor log, since a
// message handler that reads settings would then wait for itself.
QMutex& settingsMutex()
{
    static QMutex mutex;
    return mutex;
}

// No name and the machine-wide scope until the start-up sets the program's name and the
// user's scope, which it does before any settings object is made.
struct SettingsStatics
{
    QString applicationName;
    QSettings::Scope scope = QSettings::SystemScope;
    QString scrambleKeyOverride;
};

SettingsStatics& statics()
{
    static SettingsStatics s;
    return s;
}

void makeFolderOf(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!FileSafety::makeFolder(folder))
        qWarning() << "Can't create the settings folder" << folder;
}

bool usesFile(const QSettings& settings)
{
#ifdef Q_OS_WIN
    return settings.format() != QSettings::NativeFormat;
#else
    Q_UNUSED(settings)
    return true;
#endif
}

}  // namespace

AbstractSettingsClass::AbstractSettingsClass(const QString& applicationName, QSettings::Scope scope)
{
    bool folderMissing = false;
    QString fileName;
    {
        QMutexLocker lock(&settingsMutex());
        m_settings = new QSettings(QSettings::NativeFormat, scope, kOrganisation, applicationName);
        if (usesFile(*m_settings)) {
            fileName = m_settings->fileName();
            // Only looked up under the mutex; the folder is made after the release. For a file
            // .../Quorvex/App.conf the folder tested is .../Quorvex.
            folderMissing = !QFileInfo(QFileInfo(fileName).absolutePath()).isDir();
        }
    }
    // Logging may happen here: the settings mutex is no longer held.
    if (folderMissing)
        makeFolderOf(fileName);
}

AbstractSettingsClass::AbstractSettingsClass(const QString& fileName, QSettings::Format format)
{
    if (format == QSettings::IniFormat)
        makeFolderOf(fileName);
    QMutexLocker lock(&settingsMutex());
    m_settings = new QSettings(fileName, format);
}

AbstractSettingsClass::AbstractSettingsClass(const QString& nameOrFile, QSettings::Format format,
                                             QSettings::Scope scope)
{
    // Here the name is a file path and the scope plays no part; in the other branch it is an
    // application name.
    if (format == QSettings::IniFormat) {
        makeFolderOf(nameOrFile);
        QMutexLocker lock(&settingsMutex());
        m_settings = new QSettings(nameOrFile, QSettings::IniFormat);
        // Set before any value is read, as the codec governs how the file's bytes are decoded.
        m_settings->setIniCodec("UTF-8");
    } else {
        QMutexLocker lock(&settingsMutex());
        m_settings = new QSettings(format, scope, kOrganisation, nameOrFile);
    }
}

AbstractSettingsClass::~AbstractSettingsClass()
{
    delete m_settings;
}

QString AbstractSettingsClass::baseDir() const
{
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()) + QLatin1Char('/');
}

QVariant AbstractSettingsClass::value(const QString& group, const QString& key,
                                      const QVariant& defaultValue) const
{
    // The current group is state of the QSettings object, so the lock spans beginGroup to
    // endGroup. Otherwise another thread's key could land in this group: group "A" and key "b"
    // address "A/b".
    QMutexLocker lock(&settingsMutex());
    m_settings->beginGroup(group);
    const QVariant result = m_settings->value(key, defaultValue);
    m_settings->endGroup();
    return result;
}

void AbstractSettingsClass::setValue(const QString& group, const QString& key, const QVariant& value)
{
    QMutexLocker lock(&settingsMutex());
    m_settings->beginGroup(group);
    m_settings->setValue(key, value);
    m_settings->endGroup();
}

QByteArray AbstractSettingsClass::scrambleKey() const
{
    QString text;
    {
        QMutexLocker lock(&settingsMutex());
        // A separate object, so that the key comes from the machine-wide settings whatever file or
        // scope this instance uses. A missing entry yields an empty text, which stays empty in
        // Base64 and is what the callers of keyText() test for.
        QSettings installation(QSettings::NativeFormat, QSettings::SystemScope, kOrganisation,
                               statics().applicationName);
        installation.beginGroup(QLatin1String(kScrambleKeyGroup));
        text = installation.value(QLatin1String(kScrambleKeyName)).toString();
        installation.endGroup();
    }
    return text.toUtf8().toBase64();
}

QString AbstractSettingsClass::settingsDir() const
{
    return QDir::fromNativeSeparators(QFileInfo(m_settings->fileName()).absolutePath()) + QLatin1Char('/');
}

QByteArray AbstractSettingsClass::keyText() const
{
    // An override is used as plain UTF-8, whereas the installation's text arrives in Base64: "abc"
    // gives "abc" here but "YWJj" from scrambleKey().
    const QString override = statics().scrambleKeyOverride;
    if (!override.isEmpty())
        return override.toUtf8();
    return scrambleKey();
}

QString AbstractSettingsClass::scramble(const QString& text) const
{
    if (text.isEmpty())
        return QString();
    const QByteArray keyText = this->keyText();
    if (keyText.isEmpty()) {
        qWarning() << "No scrambling key is configured; the value is not stored";
        return QString();
    }
    // An MD5 digest has 16 bytes, the shortest length that the cipher accepts for key and vector.
    // unscramble() has to derive both in the same way, or the text does not come back.
    const QByteArray key = QCryptographicHash::hash(keyText, QCryptographicHash::Md5);
    const QByteArray iv = QCryptographicHash::hash(key, QCryptographicHash::Md5);
    return QString::fromLatin1(VmpcCipher::apply(key, iv, text.toUtf8()).toBase64());
}

QString AbstractSettingsClass::unscramble(const QString& text) const
{
    if (text.isEmpty())
        return text;
    const QByteArray keyText = this->keyText();
    if (keyText.isEmpty()) {
        qWarning() << "No scrambling key is configured; the value can't be read";
        return QString();
    }
    const QByteArray data = QByteArray::fromBase64(text.toUtf8());
    const QByteArray key = QCryptographicHash::hash(keyText, QCryptographicHash::Md5);
    const QByteArray iv = QCryptographicHash::hash(key, QCryptographicHash::Md5);
    const QByteArray plain = VmpcCipher::apply(key, iv, data);
    // The text ends at the first zero byte: the bytes of "ab" followed by two zeros give "ab".
    const int zero = plain.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? plain : plain.left(zero));
}

QString AbstractSettingsClass::applicationName()
{
    return statics().applicationName;
}

void AbstractSettingsClass::setApplicationName(const QString& name)
{
    statics().applicationName = name;
}

QSettings::Scope AbstractSettingsClass::scope()
{
    return statics().scope;
}

void AbstractSettingsClass::setScope(QSettings::Scope scope)
{
    statics().scope = scope;
}

QString AbstractSettingsClass::scrambleKeyOverride()
{
    return statics().scrambleKeyOverride;
}

void AbstractSettingsClass::setScrambleKeyOverride(const QString& key)
{
    statics().scrambleKeyOverride = key;
}

QByteArray VmpcCipher::apply(const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    if (key.size() < 16 || key.size() > 64 || data.isEmpty())
        return data;

    VmpcCipher c;
    c.key = key;
    c.keyLength = key.size();
    c.iv = iv;
    c.ivLength = iv.size();
    for (int n = 0; n < 256; ++n)
        c.P[n] = static_cast<unsigned char>(n);
    c.s = 0;

    // Mixes the bytes into the permutation in 768 steps, three rounds over its 256 entries, using
    // the bytes in a cycle: with 16 bytes, m = 17 takes byte 1. The casts reduce sums modulo 256,
    // so 300 becomes 44. The length must not be zero.
    auto schedule = [&c](const QByteArray& bytes) {
        const int length = bytes.size();
        for (int m = 0; m < 768; ++m) {
            const int n = m % 256;
            c.s = c.P[static_cast<unsigned char>(c.s + c.P[n]
                                                 + static_cast<unsigned char>(bytes.at(m % length)))];
            std::swap(c.P[n], c.P[c.s]);
        }
    };
    schedule(c.key);
    // Goes on from the state that the key left behind, so the order matters. A vector of another
    // length is left out without notice, and the key alone sets the state.
    if (c.ivLength >= 16 && c.ivLength <= 64)
        schedule(c.iv);

    QByteArray out = data;
    // The key stream depends on key and vector, not on the data, so a second run restores the
    // input: 0x41 ^ 0x0F is 0x4E, and 0x4E ^ 0x0F is 0x41.
    for (int i = 0; i < out.size(); ++i) {
        const int n = i % 256;
        c.s = c.P[static_cast<unsigned char>(c.s + c.P[n])];
        const unsigned char k = c.P[static_cast<unsigned char>(c.P[c.P[c.s]] + 1)];
        out[i] = static_cast<char>(static_cast<unsigned char>(out.at(i)) ^ k);
        std::swap(c.P[n], c.P[c.s]);
    }
    return out;
}
