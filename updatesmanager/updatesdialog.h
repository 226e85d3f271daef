#pragma once

#include "updateinfo.h"

#include <QDialog>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QUrl>

#include <memory>

class AbstractWorkerThread;
class QMenu;
class QPushButton;
class QThread;
class UpdatesLoader;
class UpdatesModel;

namespace Ui {
class UpdatesDialog;
}

// The modal dialog in which the operator installs a program update: it lists the entries
// of the update information that apply to the running program, shows the change log of
// the current one and downloads the chosen package through its own update loader, which
// runs in a worker thread. A package whose digest matched (and still matches) is recorded
// for the installer in the settings group "UPDATES", and the program's event loop ends
// with kInstallExitCode.
class UpdatesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdatesDialog(QWidget* parent);
    ~UpdatesDialog() override;

    // The exit code with which the program ends to start the installer.
    static constexpr int kInstallExitCode = -44;
    // How long the dialog waits for its loader's thread when it ends; a thread still running
    // then is logged and left to finish by itself.
    static constexpr int kLoaderStopTimeoutMs = 2000;

    // Makes and starts the thread that runs the loader; null for a null loader.
    QThread* createLoaderThread(UpdatesLoader* loader);
    // The file that keeps the change log of that address: the lower-case hex SHA-1 digest
    // of the address's text in the private updates folder (native separators).
    static QString changelogCachePath(const QUrl& url);

signals:
    void reloadInfo();
    void loadChangelog(QUrl url);
    void loadFile(UpdateInfo info);
    void stopWorker();

public slots:
    void reload();
    void onUpdateAcrivated(const QModelIndex& current, const QModelIndex& previous);
    void onLoaderStarted();
    void onLoadError(const QString& message);
    void setChangeLog(const QUrl& url, const QString& text);
    void setDownloadProgress(qint64 received, qint64 total);
    void fileLoaded(const QString& fileName, const UpdateInfo& info);
    void onContextMenuRequested(const QPoint& pos);
    void downloadAndUpdate();

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks the loader's thread to quit and waits for it up to kLoaderStopTimeoutMs, without
    // running events (AbstractWorkerThread::endThreads).
    void stopLoaderThread();

    std::unique_ptr<Ui::UpdatesDialog> ui;
    QPointer<UpdatesModel> m_model;
    QPointer<QPushButton> m_downloadButton;
    QPointer<QMenu> m_contextMenu;
    QPointer<AbstractWorkerThread> m_workerThread;
    QMap<QString, QString> m_changelogCache;
    // Set once the loader's thread is asked to quit: what the loader still sends is ignored.
    bool m_stopping = false;
};

// Writes the text to the file as UTF-8, replacing it whole; nothing happens when it can't
// be written.
void writeTextFile(const QString& path, const QString& text);
