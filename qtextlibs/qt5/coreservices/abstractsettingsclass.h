#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

// Base of the program's settings classes. Owns one QSettings object and reads and writes
// values by group and key under one process-wide settings mutex, so that settings objects
// may be used from any thread. Offers a reversible scrambling of text values.
//
// The process-wide application name starts empty and the scope machine-wide; the start-up
// sets the program's name and the user's scope before any settings object is made. A
// settings object is a plain QSettings with Qt's fallbacks: a key that the user's file
// lacks is read from the organisation's and the machine-wide settings. setValue writes in
// the object's own scope, whichever it is.
class AbstractSettingsClass
{
public:
    // Native settings (on Windows the registry) of the organisation "Quorvex" for the
    // application name and scope. The form every settings class of the program uses.
    AbstractSettingsClass(const QString& applicationName, QSettings::Scope scope);
    // Settings in the given file and format.
    AbstractSettingsClass(const QString& fileName, QSettings::Format format);
    // The INI format: the named file, read and written as UTF-8. Any other format: the
    // settings of the organisation "Quorvex" for that application name and scope.
    AbstractSettingsClass(const QString& nameOrFile, QSettings::Format format, QSettings::Scope scope);
    virtual ~AbstractSettingsClass();

    // The program's folder with "/" separators, followed by "/".
    virtual QString baseDir() const;
    virtual QVariant value(const QString& group, const QString& key,
                           const QVariant& defaultValue = QVariant()) const;
    virtual void setValue(const QString& group, const QString& key, const QVariant& value);
    // The key text for scrambling: the installation's configured key text (the machine-wide
    // settings of the application, group "SECURITY", key "scrambleKey"), as UTF-8 in Base64.
    // Empty when the installation configures none.
    virtual QByteArray scrambleKey() const;

    // The folder of the settings file with "/" separators, followed by "/".
    QString settingsDir() const;

    // Scrambles a text (Base64 of the cipher text) and back. With no key text configured
    // (neither an override nor the installation's key) nothing is scrambled: both return
    // an empty text and log why.
    QString scramble(const QString& text) const;
    QString unscramble(const QString& text) const;

    static QString applicationName();
    static void setApplicationName(const QString& name);
    static QSettings::Scope scope();
    static void setScope(QSettings::Scope scope);
    static QString scrambleKeyOverride();
    static void setScrambleKeyOverride(const QString& key);

    // Where the installation's key text is looked up.
    static constexpr const char* kScrambleKeyGroup = "SECURITY";
    static constexpr const char* kScrambleKeyName = "scrambleKey";

protected:
    QSettings* settings() const { return m_settings; }

private:
    Q_DISABLE_COPY(AbstractSettingsClass)

    QByteArray keyText() const;

    QSettings* m_settings = nullptr;
};

// The VMPC stream cipher with its key schedule and initialisation vector; encryption and
// decryption are the same operation.
struct VmpcCipher
{
    int keyLength = 0;
    QByteArray key;
    int ivLength = 0;
    QByteArray iv;
    unsigned char s = 0;
    unsigned char P[256] = {};

    // Returns the data unchanged when the key is shorter than 16 or longer than 64 bytes
    // or the data is empty.
    static QByteArray apply(const QByteArray& key, const QByteArray& iv, const QByteArray& data);
};
