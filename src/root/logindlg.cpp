/*
 * Drives one login attempt at a time. Ok makes the typed credentials the current session, starts
 * the timer and asks the loader; the answer comes back as a signal to loginFinished(),
 * loginError() or needForceUpdateProgram(), unless the timer fires first. m_pending records
 * whether the present loader may still answer, which decides if the next Ok needs a new one. The
 * session is installed as offline and turns online only in loginFinished().
 */
#include "logindlg.h"

#include "appsession.h"
#include "boxdataloader.h"
#include "designerroot.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "usercachesettings.h"

#include "ui_logindlg.h"

#include <QDebug>

namespace {

// A typed dealer id: a decimal 64-bit number; other text gives 0.
qint64 typedDealerId(const QString& text)
{
    // " 42 " gives 42, while "42a", an empty text or a number beyond 64 bits leaves ok false and
    // gives 0.
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok, 10);
    return ok ? id : 0;
}

}  // namespace

LoginDlg::LoginDlg(SessionManager* session, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::LoginDlg)
    , m_session(session)
{
    ui->setupUi(this);
    m_loginTimer.setSingleShot(true);
    makeLoader();
    ui->lbLoginStatus->hide();
    connect(&m_loginTimer, &SeamTimer::timeout, this, &LoginDlg::connectionTimeOut);

    FormProject* project = m_session ? m_session->currentProject() : nullptr;
    TerminalTheme* theme = m_session ? m_session->currentTheme() : nullptr;
    {
        // With no project or theme open an empty name is stored, which overwrites the one
        // remembered before.
        UserCacheSettings cache;
        cache.setLastProject(project ? project->fileName() : QString());
        cache.setLastTheme(theme ? theme->fileName() : QString());
    }

    UserCacheSettings cache;
    const QStringList users = cache.users();
    if (!users.isEmpty()) {
        ui->cbLogin->addItems(users);
        ui->cbLogin->setCurrentText(cache.lastUser());
    }
    const QStringList dealers = cache.dealers();
    if (!dealers.isEmpty()) {
        ui->cbDealer->addItems(dealers);
        ui->cbDealer->setCurrentText(cache.lastDealer());
    }

    if (DesignerRoot* root = DesignerRoot::instance()) {
        if (!root->rememberedPassword().isEmpty())
            ui->lePassword->setText(root->rememberedPassword());
    }
}

LoginDlg::~LoginDlg()
{
    // Freeing the loader aborts a request that is still pending.
    delete m_loader;
    delete ui;
}

void LoginDlg::makeLoader()
{
    if (m_loader) {
        // Disconnected first, because deleteLater() keeps the old loader alive until the event
        // loop runs again and its signals could still arrive. The new loader has no parent, so the
        // destructor has to free it.
        disconnect(m_loader, nullptr, this, nullptr);
        m_loader->deleteLater();
    }
    m_loader = new BoxDataLoader();
    connect(m_loader, &BoxDataLoader::loginResult, this, &LoginDlg::loginFinished);
    connect(m_loader, &BoxDataLoader::error, this, &LoginDlg::loginError);
    connect(m_loader, &BoxDataLoader::needForceUpdateProgram, this, &LoginDlg::needForceUpdateProgram);
}

void LoginDlg::installTypedSession()
{
    AppSession session;
    session.setDealerId(typedDealerId(ui->cbDealer->currentText()));
    session.setUserName(ui->cbLogin->currentText());
    session.setPassword(ui->lePassword->text());
    session.setOffline(true);
    AppSession::setCurrentSession(session);

    UserCacheSettings cache;
    cache.setLastUser(ui->cbLogin->currentText());
    cache.setLastDealer(ui->cbDealer->currentText());
}

void LoginDlg::on_pbOk_clicked()
{
    // login() takes no arguments, so the typed session has to be current before the request
    // starts.
    installTypedSession();
    if (DesignerRoot* root = DesignerRoot::instance())
        root->setRememberedPassword(ui->lePassword->text());
    // An answer to an earlier request would speak for credentials that are no longer
    // the current ones: it is dropped with its loader.
    if (m_pending)
        makeLoader();
    m_pending = true;
    m_loginTimer.start(kLoginTimeoutMs);
    m_loader->login();
    ui->pbOk->setEnabled(false);
    ui->lbLoginStatus->setText(tr("Login..."));
    ui->lbLoginStatus->show();
}

void LoginDlg::loginFinished(bool ok)
{
    m_pending = false;
    // Without the stop, the timer of an answered request would still report a timeout.
    m_loginTimer.stop();
    ui->pbOk->setEnabled(true);
    ui->lbLoginStatus->setText(tr("Loginned"));
    AppSession session = AppSession::currentSession();
    session.setOffline(false);
    AppSession::setCurrentSession(session);
    if (ok)
        accept();
}

void LoginDlg::loginError(int code, QString message)
{
    m_pending = false;
    m_loginTimer.stop();
    ui->pbOk->setEnabled(true);
    qWarning() << "Login error" << code;
    ui->lbLoginStatus->setText(tr("Login error: %2").arg(message));
}

void LoginDlg::connectionTimeOut()
{
    m_loginTimer.stop();
    // The request stays pending: a late answer is still taken while no newer Ok was made.
    const bool pending = m_pending;
    // loginError() clears m_pending, so the value is saved before and put back after. With no
    // answer after 60 s the button is enabled again: an answer at 70 s still reaches
    // loginFinished(), but an Ok at 65 s would have replaced the loader.
    loginError(-1, tr("connection timeout"));
    m_pending = pending;
}

void LoginDlg::needForceUpdateProgram()
{
    loginError(9, tr("This is unsupported program version. Please update program"));
}

void LoginDlg::on_pbCancel_clicked()
{
    installTypedSession();
    reject();
}
