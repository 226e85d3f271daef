/*
 * Shows the progress of a search for updates, which ends with a result, a timeout or a skip. The
 * constructor starts the controller, the tick timer for the progress bar and a delayed first
 * check; the controller's signal then leads to processUpdatesAvailable, which loads the update
 * information through UpdatesHelper. The panel does not close itself: noUpdates tells its owner to
 * go on without an update.
 */
#include "updatescheckdialog.h"

#include "connectionthreadscontroller.h"
#include "programversion.h"
#include "prompt.h"
#include "ui_updatescheckdialog.h"
#include "updatesdialog.h"
#include "updateshelper.h"
#include "updatesloader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

UpdatesCheckDialog::UpdatesCheckDialog(bool closeWhenNothingFound, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UpdatesCheckDialog)
    , m_controller(new ConnectionThreadsController(this))
    , m_closeWhenNothingFound(closeWhenNothingFound)
{
    ui->setupUi(this);
    ui->progressBar->setMaximum(m_tickLimit);
    ui->progressBar->setValue(0);

    connect(m_controller.data(), &ConnectionThreadsController::softwareUpdatesAvailable, this,
            &UpdatesCheckDialog::processUpdatesAvailable);
    // The loader exists only after this start, and startCheckUpdates does nothing without it.
    m_controller->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->geometry().center();
        move(centre - QPoint(width() / 2, height() / 2));
    }

    connect(&m_tickTimer, &SeamTimer::timeout, this, &UpdatesCheckDialog::checkTimerTimeout);
    m_tickTimer.start(kTickMs);
    SeamTimer::singleShot(kFirstCheckDelayMs, this, [this]() { startCheckUpdates(); });

    ui->pbSkip->hide();
    ui->pbUpdate->hide();
}

UpdatesCheckDialog::~UpdatesCheckDialog()
{
    m_tickTimer.stop();
    // The stop runs no events: a wait that ran the event loop here would deliver events to
    // the owner that is being destroyed around this panel.
    if (m_controller) {
        m_controller->beginStopping();
        m_controller->stop();
        // Deleting a child takes it off its parent's list, so the QWidget destructor does not
        // delete the controller again.
        delete m_controller.data();
    }
}

void UpdatesCheckDialog::startCheckUpdates()
{
    if (!m_controller || !m_controller->updatesLoader())
        return;
    // The loader works in its own thread, so the check is queued to run there and this call
    // returns at once.
    QMetaObject::invokeMethod(m_controller->updatesLoader(), "checkUpdate", Qt::QueuedConnection);
}

void UpdatesCheckDialog::checkTimerTimeout()
{
    // isHidden goes by the button's own state, unlike isVisible, which is also false while the
    // panel is not shown.
    if (m_tickCount > kSkipAfterTicks && ui->pbSkip->isHidden())
        ui->pbSkip->show();
    if (m_tickCount == m_tickLimit) {
        // Only the ticking ends here. The loader is not stopped, so a late result still reaches
        // processUpdatesAvailable.
        m_tickTimer.stop();
        ui->lbCheckStatus->setText(tr("Check finished by timeout"));
        if (m_closeWhenNothingFound)
            emit noUpdates();
    } else {
        ui->progressBar->setValue(m_tickCount);
    }
    ++m_tickCount;
}

void UpdatesCheckDialog::processUpdatesAvailable()
{
    m_tickTimer.stop();
    ui->pbSkip->show();
    ui->progressBar->hide();

    UpdatesHelper helper;
    // A failed load ends like one without a matching entry: m_updatesFound stays as it was.
    if (helper.loadUpdateInfo()) {
        const QDateTime build = QDateTime::fromString(programBuildDateTime, Qt::ISODate);
        const QString version = QCoreApplication::applicationVersion();
        qDebug() << "CHECK UPDATES:" << build << version;
        if (!helper.availableUpdates(version, build).isEmpty()) {
            ui->pbUpdate->show();
            ui->lbCheckStatus->setText(tr("Updates found"));
            m_updatesFound = true;
        }
    }
    if (!m_updatesFound) {
        ui->lbCheckStatus->setText(tr("No available updates"));
        if (m_closeWhenNothingFound)
            emit noUpdates();
    }
}

void UpdatesCheckDialog::on_pbSkip_clicked()
{
    // The question comes only once an update was found; otherwise skipping takes effect at once.
    // Any answer but Yes keeps the panel as it is.
    if (m_updatesFound
        && Prompt::question(this, tr("Warning"), tr("We recommend do updates. Continue to skip updates?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    emit noUpdates();
}

void UpdatesCheckDialog::on_pbUpdate_clicked()
{
    UpdatesDialog dialog(nullptr);
    dialog.exec();
}
