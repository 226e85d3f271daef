#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// How much sample data a stand-in terminal server holds, and its sample login.
struct TerminalSampleOptions
{
    qint64 dealerId = 1001;
    QString userName = QStringLiteral("operator");
    QString password = QStringLiteral("Stand-in-2718");

    int providers = 1100;
    int parametersPerProvider = 3;
    int groups = 12;
    // Providers that share one object version (consecutive ids).
    int providersPerVersion = 4;
    qint64 firstObjVersion = 100;
    // Every n-th provider has barcode rules; 0: none.
    int barcodeEvery = 5;
    // The first n providers name an image; the others have none.
    int providersWithImages = 12;

    int formProfiles = 2;
    int itemsPerProfile = 3;

    int formProjects = 3;
    int skins = 2;
    int sounds = 2;
    int videos = 1;
    int flashes = 1;
};

// The deterministic sample data of a stand-in terminal server: a dealer with provider
// groups, providers with parameters and barcodes, provider images, form profiles with
// icons, and the lists of form projects, skins and media files with their contents.
// Every value follows from the options alone, so tests can compute what they expect.
class TerminalSampleData
{
public:
    explicit TerminalSampleData(const TerminalSampleOptions& options = TerminalSampleOptions());

    const TerminalSampleOptions& options() const { return m_options; }

    // Providers in the server's order, by (objVersion, id); index 0 .. providers - 1.
    qint64 providerId(int index) const;
    qint64 providerObjVersion(int index) const;
    qint64 groupId(int index) const;
    // The image file name as the server lists it, or a null text when the provider has none.
    QString providerImageName(int index) const;
    QVariantMap provider(int index) const;
    // The provider as compact JSON, appended to out.
    void appendProviderJson(QByteArray& out, int index) const;
    // The providers after the cursor (objVersion above lastObjVersion, or equal with an id
    // above lastId), in order, at most count of them.
    QVariantList providersPage(qint64 lastObjVersion, qint64 lastId, int count) const;
    // The same page as the JSON array the server sends.
    QByteArray providersPageJson(qint64 lastObjVersion, qint64 lastId, int count) const;
    // The index of the first provider after the cursor (providers when there is none).
    int firstIndexAfter(qint64 lastObjVersion, qint64 lastId) const;

    // The bytes of the provider image served under the file name (".png" already added
    // by the client when the listed name has no dot); empty when no provider names it.
    QByteArray providerImage(const QString& fileName) const;
    // The content hash text the server lists for a provider's image: the MD5 of the image
    // in lower-case hex, "#" and a revision mark.
    QString providerImageHash(int index) const;

    // Form profiles with their items and icon descriptors (file urls below baseUrl).
    QVariantList formProfiles(const QString& baseUrl) const;

    // The file descriptors of a list: "form", "skin", "video", "audio" or "flash".
    QVariantList files(const QString& kind, const QString& baseUrl) const;
    // The id of the index-th descriptor of a list (0 for an unknown kind).
    qint64 fileId(const QString& kind, int index) const;
    // The content behind a descriptor id of the lists or of a form profile icon; empty
    // with found false when the id is unknown. Projects and skins are real packages, the
    // sounds WAV files (SamplePackages); videos and flashes are sample text.
    QByteArray fileContent(qint64 id, bool* found) const;
    // The local uid of the index-th sound of the list.
    static QString soundUid(int index);
    // The uids of the sounds that the index-th project plays; its descriptor names them in
    // "files".
    QStringList projectSoundUids(int index) const;

    // "<baseUrl>/terminal-server/files/<id>".
    static QString fileUrl(const QString& baseUrl, qint64 id);
    static constexpr const char* kFilesPath = "/terminal-server/files/";
    // A small PNG image whose colour follows from the seed text.
    static QByteArray pngImage(const QString& seed);

    // What a parameter of a sample provider asks for: its label (followed by its number),
    // mask, regular expression, keyboard type and language, and the shortest and longest
    // value its expression takes (digits for "number", letters otherwise).
    struct SampleParameter
    {
        const char* label;
        const char* mask;
        const char* regExp;
        const char* keyboardType;
        const char* keyboardLanguage;
        int minLength;
        int maxLength;
    };
    // The parameter at the position (0 for the first) of every sample provider.
    static const SampleParameter& sampleParameter(int position);
    // The child parameter of the last parameter of every fourth provider.
    static const SampleParameter kSampleDetail;

private:
    QVariantMap descriptor(qint64 id, int kindId, const QString& name, const QString& title,
                           const QString& baseUrl, const QString& localUid, bool sha1) const;
    QVariantMap iconDescriptor(qint64 id, const QString& baseUrl) const;

    static const SampleParameter kSampleParameters[3];

    // The packed contents, shared by the copies of the data.
    struct Contents
    {
        QMutex lock;
        QHash<qint64, QByteArray> packages;
    };

    TerminalSampleOptions m_options;
    std::shared_ptr<Contents> m_contents;
};
