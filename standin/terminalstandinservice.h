#pragma once

#include "standinserver.h"
#include "terminalsampledata.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One package that a client uploaded.
struct StandinUpload
{
    QString path;
    QByteArray contentType;
    QByteArray body;
    // The names of the archive's entries and the parsed "info.json" (empty when absent).
    QStringList entries;
    QVariantMap info;
    // The server id the upload was stored under (0 for form profiles).
    qint64 id = 0;
};

// The terminal server's designer API under "/terminal-server/api/dsg/" and the provider
// images under "/static/providerimages/", over the sample data. Every API call needs the
// sample login as Basic credentials ("user@dealer:password", or "user:password" as the
// answer to a challenge); without them it answers 401 with a Basic challenge. Uploaded
// packages are kept (and written into a folder when one is set); uploaded projects,
// skins, files and form profiles join the lists that later calls return.
class TerminalStandinService : public StandinService
{
public:
    explicit TerminalStandinService(const TerminalSampleOptions& options = TerminalSampleOptions());
    ~TerminalStandinService() override;

    void install(StandinServer& server) override;

    const TerminalSampleData& data() const { return m_data; }
    QString userName() const { return m_data.options().userName; }
    QString password() const { return m_data.options().password; }
    qint64 dealerId() const { return m_data.options().dealerId; }

    QList<StandinUpload> uploads() const;
    // Keeps every uploaded package as a file in the folder too.
    void setUploadFolder(const QString& folder);

    static constexpr const char* kApiPrefix = "/terminal-server/api/dsg/";
    static constexpr const char* kImagesPrefix = "/static/providerimages/";
    // The error code of an answer to a call that lacks a query item or has a bad one.
    static constexpr int kBadRequestCode = 3;

private:
    bool authorised(const StandinRequest& request) const;
    StandinReply api(const StandinRequest& request);
    StandinReply providers(const StandinRequest& request) const;
    StandinReply fileList(const QString& kind) const;
    StandinReply upload(const StandinRequest& request, const QString& kind);
    StandinReply file(const StandinRequest& request) const;
    StandinReply image(const StandinRequest& request) const;
    void storeUploadedProfiles(const QString& folder, const QStringList& entries);
    QString baseUrl() const;

    TerminalSampleData m_data;
    StandinServer* m_server = nullptr;

    mutable QMutex m_lock;
    QList<StandinUpload> m_uploads;
    QString m_uploadFolder;
    // What uploads added: descriptors by list kind, their contents by id, form profiles.
    QHash<QString, QVariantList> m_addedFiles;
    QHash<qint64, QByteArray> m_addedContents;
    QVariantList m_profiles;
    bool m_profilesReplaced = false;
    qint64 m_nextId = 100000;
};
