/*
 * Runs the update dialog as a chain of signals between the GUI and a loader in a worker thread.
 * The constructor asks for the update information, reload() lists the entries and selects the
 * first, a newly current row brings its change log, and downloadAndUpdate() requests the package,
 * which fileLoaded() checks and records before it ends the event loop. The dialog is disabled
 * while a request runs; a usable answer or an error enables it again. Once stopLoaderThread() has
 * set m_stopping, slots for the loader's signals return at once, as queued signals can still
 * arrive.
 */
#include "updatesdialog.h"

#include "abstractworkerthread.h"
#include "filesafety.h"
#include "prompt.h"
#include "ui_updatesdialog.h"
#include "updatepackages.h"
#include "updateshelper.h"
#include "updatesloader.h"
#include "updatesmodel.h"
#include "updatessettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {

// Byte counts are 64-bit but QProgressBar takes int. Clamping keeps a large count at the end of
// the range where a plain cast could turn it negative: 3221225472 becomes 2147483647.
int narrowed(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void writeTextFile(const QString& path, const QString& text)
{
    QString reason;
    if (!FileSafety::writeFileAtomic(QDir::fromNativeSeparators(path), text.toUtf8(), &reason,
                                     FileSafety::kPrivateFilePermissions))
        qWarning().noquote() << reason;
}

UpdatesDialog::UpdatesDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::UpdatesDialog)
{
    m_model = new UpdatesModel(this);
    m_contextMenu = new QMenu(this);
    ui->setupUi(this);

    m_workerThread = qobject_cast<AbstractWorkerThread*>(createLoaderThread(new UpdatesLoader(false)));

    setEnabled(false);

    ui->tvUpdates->setModel(m_model);
    ui->tvUpdates->horizontalHeader()->setStretchLastSection(true);
    ui->tvUpdates->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->tvUpdates->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tbChangelog->setOpenExternalLinks(true);

    // The view gets its selection model from setModel(), so this connection has to come after that
    // call.
    connect(ui->tvUpdates->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UpdatesDialog::onUpdateAcrivated);

    const QIcon icon = QIcon::fromTheme(QStringLiteral("software-update"));
    m_downloadButton = ui->buttonBox->addButton(tr("Download and update"), QDialogButtonBox::ActionRole);
    connect(m_downloadButton.data(), &QPushButton::released, this, &UpdatesDialog::downloadAndUpdate);
    m_downloadButton->setIcon(icon);
    m_downloadButton->setEnabled(false);
    ui->actionDownloadAndInstall->setIcon(icon);
    m_contextMenu->addAction(ui->actionDownloadAndInstall);

    emit reloadInfo();
}

UpdatesDialog::~UpdatesDialog()
{
    // The same bounded stop as when the dialog ends: no events run from a destructor.
    stopLoaderThread();
}

// The connections are made before the thread starts, so the loader's first signals aren't lost.
// Queued arguments such as UpdateInfo need a registered meta type, which the UpdatesLoader
// constructor sees to.
QThread* UpdatesDialog::createLoaderThread(UpdatesLoader* loader)
{
    if (!loader)
        return nullptr;
    auto* thread = new AbstractWorkerThread(loader, this);
    // The QThread object lives in the dialog's thread, so quit() runs directly within the emit and
    // stopLoaderThread() can wait right after it without handling events.
    connect(this, &UpdatesDialog::stopWorker, thread, &QThread::quit);
    connect(loader, &UpdatesLoader::started, this, &UpdatesDialog::onLoaderStarted, Qt::QueuedConnection);
    connect(this, &UpdatesDialog::reloadInfo, loader, &UpdatesLoader::checkUpdate, Qt::QueuedConnection);
    connect(this, &UpdatesDialog::loadChangelog, loader, &UpdatesLoader::downloadChangeLog,
            Qt::QueuedConnection);
    connect(this, &UpdatesDialog::loadFile, loader, &UpdatesLoader::downloadUpdate, Qt::QueuedConnection);
    connect(loader, &UpdatesLoader::updatesLoaded, this, &UpdatesDialog::reload, Qt::QueuedConnection);
    connect(loader, &UpdatesLoader::changelogLoaded, this, &UpdatesDialog::setChangeLog,
            Qt::QueuedConnection);
    connect(loader, &UpdatesLoader::downloadProgress, this, &UpdatesDialog::setDownloadProgress,
            Qt::QueuedConnection);
    connect(loader, &UpdatesLoader::error, this, &UpdatesDialog::onLoadError, Qt::QueuedConnection);
    connect(loader, &UpdatesLoader::fileLoaded, this, &UpdatesDialog::fileLoaded);
    thread->start(QThread::InheritPriority);
    return thread;
}

// A digest turns an address of whatever length or characters into a 40-character file name. The
// path also serves as the key of m_changelogCache, which works even if the updates folder's path
// is empty.
QString UpdatesDialog::changelogCachePath(const QUrl& url)
{
    const QByteArray digest = QCryptographicHash::hash(url.toString().toUtf8(), QCryptographicHash::Sha1);
    return UpdatesHelper::updatesFolder() + QString::fromLatin1(digest.toHex());
}

void UpdatesDialog::reload()
{
    if (m_stopping)
        return;
    if (!m_model)
        return;
    m_model->reload();
    setEnabled(!m_model->isEmpty());
    if (m_model->isEmpty()) {
        const QString message = m_model->lastError();
        Prompt::information(this, tr("Updates"), message.isEmpty() ? tr("Unknown error") : message);
        return;
    }
    ui->tvUpdates->selectRow(0);
}

// A change log that arrived earlier in this dialog is taken from memory: choosing rows A, B and A
// again, with different addresses, sends two requests. Otherwise the dialog stays disabled until
// setChangeLog() or onLoadError() runs, which holds back further requests.
void UpdatesDialog::onUpdateAcrivated(const QModelIndex& current, const QModelIndex&)
{
    QUrl url;
    if (m_model && m_model->changelogUrl(current, url)) {
        ui->tbChangelog->clear();
        const auto cached = m_changelogCache.constFind(changelogCachePath(url));
        if (cached != m_changelogCache.constEnd()) {
            ui->tbChangelog->setText(*cached);
        } else {
            setEnabled(false);
            emit loadChangelog(url);
        }
    }
    if (m_downloadButton)
        m_downloadButton->setEnabled(current.isValid());
}

void UpdatesDialog::onLoaderStarted()
{
    if (m_stopping)
        return;
    setEnabled(true);
}

void UpdatesDialog::onLoadError(const QString& message)
{
    if (m_stopping)
        return;
    Prompt::warning(this, tr("Dowload error"), message);
    setEnabled(true);
}

void UpdatesDialog::setChangeLog(const QUrl& url, const QString& text)
{
    if (m_stopping)
        return;
    setEnabled(true);
    ui->tbChangelog->setText(text);
    const QString path = changelogCachePath(url);
    m_changelogCache.insert(path, text);
    QString reason;
    if (UpdatesHelper::makeUpdatesFolder(&reason))
        writeTextFile(path, text);
    else
        qWarning().noquote() << reason;
}

void UpdatesDialog::setDownloadProgress(qint64 received, qint64 total)
{
    if (m_stopping)
        return;
    // QNetworkReply gives a total of -1 for an unknown size. QProgressBar then gets the range 0 to
    // 0 and shows a busy indicator.
    ui->progressBar->setRange(0, narrowed(total));
    ui->progressBar->setValue(narrowed(received));
}

void UpdatesDialog::fileLoaded(const QString& fileName, const UpdateInfo& info)
{
    if (m_stopping)
        return;
    setEnabled(true);

    // The file is checked once more right before it is handed over to the installer run.
    QString reason;
    if (!UpdatePackages::isVerifiedInstaller(fileName, info.sha1(), &reason)) {
        qCritical().noquote() << reason;
        Prompt::warning(this, tr("Dowload error"),
                        QCoreApplication::translate("UpdatesLoader", "Invalid file checksumm"));
        return;
    }

    {
        UpdatesSettings settings;
        const QByteArray digest = info.sha1();
        // Latin-1 maps each raw digest byte to one character, and the text ends before the first
        // zero byte: with a zero as sixth byte, five characters are stored.
        const int end = digest.indexOf('\0');
        settings.setChecksumm(QString::fromLatin1(end < 0 ? digest : digest.left(end)));
        settings.setFilename(fileName);
    }

    stopLoaderThread();
    // exit() just tells the event loop to end and returns, so close() still runs. The settings are
    // written before this, since the installer run relies on them.
    QCoreApplication::exit(kInstallExitCode);
    close();
}

void UpdatesDialog::onContextMenuRequested(const QPoint& pos)
{
    const QModelIndexList rows = ui->tvUpdates->selectionModel()->selectedRows(0);
    UpdateInfo info;
    ui->actionDownloadAndInstall->setEnabled(!rows.isEmpty() && m_model
                                             && m_model->updateInfo(rows.first(), info));
    // The position counts from the table's viewport, while mapToGlobal() counts from the table's
    // outer corner, so the header sizes are added: (10, 20) with a 30 wide and a 25 high header
    // becomes (40, 45).
    const QPoint shifted
        = pos + QPoint(ui->tvUpdates->verticalHeader()->width(), ui->tvUpdates->horizontalHeader()->height());
    if (m_contextMenu)
        m_contextMenu->popup(ui->tvUpdates->mapToGlobal(shifted));
}

void UpdatesDialog::downloadAndUpdate()
{
    const QModelIndexList rows = ui->tvUpdates->selectionModel()->selectedRows(0);
    UpdateInfo info;
    if (rows.isEmpty() || !m_model || !m_model->updateInfo(rows.first(), info))
        return;
    if (info.resourceType() == UpdateInfo::Full) {
        setEnabled(false);
        emit loadFile(info);
        return;
    }
    Prompt::warning(this, tr("Updates"), tr("Unsupported update file type!"));
}

void UpdatesDialog::done(int result)
{
    stopLoaderThread();
    QDialog::done(result);
}

void UpdatesDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void UpdatesDialog::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent() can reach done(), which stops the loader again; the second call finds
    // no thread and does nothing more.
    stopLoaderThread();
    QDialog::closeEvent(event);
}

void UpdatesDialog::stopLoaderThread()
{
    m_stopping = true;
    if (!m_workerThread)
        return;
    emit stopWorker();
    // A loader stuck in a call does not keep the dialog from closing: past the bound its
    // thread is logged and left to finish by itself.
    AbstractWorkerThread::endThreads({m_workerThread}, kLoaderStopTimeoutMs);
    m_workerThread = nullptr;
}
