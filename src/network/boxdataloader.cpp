#include "boxdataloader.h"

#include "boxdataaccessmanager.h"
#include "connectionvalues.h"
#include "dbconnector.h"
#include "httpsreplyhandler.h"
#include "imagesloader.h"
#include "objversioncontroller.h"
#include "providersupdatemanager.h"
#include "serverfilescontainer.h"
#include "serverreplykeys.h"

#include <QDebug>

#include <algorithm>

BoxDataLoader::BoxDataLoader()
    : m_accessManager(new BoxDataAccessManager(this))
{
    setAccessManager(m_accessManager);
}

BoxDataLoader::~BoxDataLoader() = default;

bool BoxDataLoader::startWork()
{
    return true;
}

bool BoxDataLoader::stopWork()
{
    return true;
}

void BoxDataLoader::setServerFilesContainer(ServerFilesContainer* container)
{
    m_serverFiles = container;
}

ServerFilesContainer* BoxDataLoader::serverFilesContainer() const
{
    return m_serverFiles;
}

BoxDataAccessManager* BoxDataLoader::accessManager() const
{
    return m_accessManager;
}

ImagesLoader* BoxDataLoader::imagesLoader() const
{
    return m_imagesLoader.get();
}

bool BoxDataLoader::expect(HttpsReplyHandler* handler, QVariant::Type type, AnswerSlot slot)
{
    // Without a handler the error was reported at once and has ended the road.
    if (!handler)
        return false;
    handler->setExpectedType(type);
    connect(handler, &HttpsReplyHandler::dataLoaded, this, slot);
    return true;
}

void BoxDataLoader::endRoad(const QString& line)
{
    emit processDescription(line);
    m_busy = false;
    m_imagesRunning = false;
    emit error(-1, line);
}

void BoxDataLoader::tellLeftOut(const QString& leftOut)
{
    if (leftOut.isEmpty())
        return;
    qWarning().noquote() << "Stored in part:" << leftOut;
    emit processDescription(leftOut);
}

void BoxDataLoader::prepareHttpsError(const QVariantMap& error)
{
    HttpsWorker::prepareHttpsError(error);
    const QString codeKey = QLatin1String(ServerReplyKeys::kErrorCode);
    const QString messageKey = QLatin1String(ServerReplyKeys::kErrorMessage);
    const int code = error.contains(codeKey) ? error.value(codeKey).toInt() : -1;
    const QString message
        = error.contains(messageKey) ? error.value(messageKey).toString() : tr("No error description");
    emit processDescription(QStringLiteral("%1: %2").arg(tr("Server error"), message));
    m_busy = false;
    if (static_cast<quint32>(code) == ServerReplyKeys::kForceUpdateCode)
        emit needForceUpdateProgram();
    else
        emit this->error(code, message);
}

void BoxDataLoader::login()
{
    m_busy = true;
    emit processDescription(tr("Login..."));
    expect(m_accessManager->login(), QVariant::Map, &BoxDataLoader::loginFinished);
}

void BoxDataLoader::loginFinished(const QVariant&)
{
    qDebug() << "login finished";
    m_busy = false;
    emit loginResult(true);
}

void BoxDataLoader::download()
{
    if (!m_db)
        m_db = new DbConnector(false, this);
    if (!m_updateManager)
        m_updateManager = new ProvidersUpdateManager(m_db, this);
    if (!m_imagesLoader)
        m_imagesLoader = std::make_unique<ImagesLoader>();
    startDownloading();
}

bool BoxDataLoader::readProvidersCursor(qint64& objVersion, qint64& id)
{
    ObjVersionController versions(m_db, nullptr);
    if (versions.getProvidersVersion(objVersion, id))
        return true;
    qCritical().noquote() << QStringLiteral("\"%1\"").arg(tr("Provider version error"));
    return false;
}

void BoxDataLoader::startDownloading()
{
    if (m_busy)
        return;
    m_busy = true;
    // A page of fewer than one provider would make every page count as full.
    m_pageSize = std::max(1, ConnectionValues::read().providersPageSize);
    qint64 objVersion = 0;
    qint64 id = 0;
    // A failed read is logged and the road goes on with the version it left: 0 unless the
    // version was read before the failure. Asking from an older version only brings
    // providers again that the store updates.
    readProvidersCursor(objVersion, id);
    // The first page always starts at id 0 of the highest stored version.
    loadProvidersPack(objVersion, 0);
}

void BoxDataLoader::loadProvidersPack(qint64 lastObjVersion, qint64 lastId)
{
    emit processDescription(tr("Load providers pack..."));
    m_busy = true;
    emit updateProvidersStarted();
    m_pageObjVersion = lastObjVersion;
    m_pageLastId = lastId;
    expect(m_accessManager->getProviders(lastObjVersion, lastId, m_pageSize), QVariant::List,
           &BoxDataLoader::providersLoaded);
}

void BoxDataLoader::providersLoaded(const QVariant& data)
{
    const QVariantList page = data.toList();
    const int count = page.size();
    qDebug().noquote() << QStringLiteral("\"%1 providers were loaded\"").arg(count);
    emit processDescription(tr("Providers loaded %1").arg(count));

    const bool full = count >= m_pageSize;
    m_busy = full;
    if (count > 0) {
        // Nothing of the page stored (its transaction or its statements failed) ends the
        // road: going on would report a download that the database does not hold. Records
        // refused one by one are told, and the road goes on with the rest.
        if (!m_updateManager || !m_updateManager->saveProviders(page)) {
            const QString reason = m_updateManager ? m_updateManager->errorString() : QString();
            qCritical().noquote() << "The providers page could not be stored:" << reason;
            endRoad(tr("The providers page could not be stored: %1").arg(reason));
            return;
        }
        tellLeftOut(m_updateManager->errorString());
    }

    if (!full) {
        emit processDescription(tr("All providers loaded"));
        m_busy = false;
        downloadFormProfile();
        return;
    }

    qint64 objVersion = 0;
    qint64 id = 0;
    if (!readProvidersCursor(objVersion, id)) {
        endRoad(tr("Provider version error"));
    } else if (objVersion < m_pageObjVersion || (objVersion == m_pageObjVersion && id <= m_pageLastId)) {
        // Nothing of the page was stored past the cursor: asking again would bring the
        // same page without end.
        qCritical().noquote() << "The providers cursor did not advance:" << objVersion << id;
        endRoad(tr("Providers download stopped: the stored providers did not advance past version %1, id %2")
                    .arg(objVersion)
                    .arg(id));
    } else {
        loadProvidersPack(objVersion, id);
    }
    emit providersPackLoaded();
}

void BoxDataLoader::downloadFormProfile()
{
    m_busy = true;
    emit processDescription(tr("Form profile loading..."));
    // Always in full: the store replaces every form profile by the answer.
    expect(m_accessManager->getFormProfiles(0), QVariant::List, &BoxDataLoader::formProfileLoaded);
}

void BoxDataLoader::formProfileLoaded(const QVariant& data)
{
    qDebug() << "forms' profile were loaded";
    m_busy = false;
    // Only a list that could not be stored at all ends the road; the images and the end
    // of the road follow a list stored in part, with what was left out told.
    if (!m_updateManager || !m_updateManager->saveFormProfile(data.toList(), 0)) {
        endRoad(tr("Form profiles could not be stored"));
        return;
    }
    tellLeftOut(m_updateManager->errorString());
    emit profileLoaded();
    emit processDescription(tr("Form profiles loading complete"));
    startImagesDownload();
}

void BoxDataLoader::startImagesDownload()
{
    m_busy = true;
    if (!m_imagesConnected) {
        connect(m_imagesLoader.get(), &ImagesLoader::finished, this, &BoxDataLoader::imagesLoaded);
        connect(m_imagesLoader.get(), &ImagesLoader::imagesQueue, this, &BoxDataLoader::imagesQueue);
        m_imagesConnected = true;
    }
    emit processDescription(tr("Provider images loading..."));
    m_imagesRunning = true;
    m_imagesLoader->download();
}

void BoxDataLoader::imagesQueue(int count)
{
    emit processAdditionalDescription(tr("Images queue: %1").arg(count));
}

void BoxDataLoader::imagesLoaded()
{
    if (!m_imagesRunning)
        return;
    m_imagesRunning = false;
    m_busy = false;
    emit processDescription(tr("All provider images loaded"));
    emit processAdditionalDescription(QString());
    emit processDescription(tr("Loading complete"));
    emit allDownloadsFinished();
}
