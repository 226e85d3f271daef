#pragma once

#include "clock.h"

#include <QDialog>
#include <QPointer>

namespace Ui {
class LoginDlg;
}

class BoxDataLoader;
class SessionManager;

// The modal login: dealer id, login and password. Ok asks the terminal server through a
// box data loader of the dialog's own and waits at most 60 seconds; "Local mode" leaves
// for work without the server. Either way the typed credentials become the current
// session and the login and dealer are remembered in the user cache. Accepted after a
// login the server accepted, rejected otherwise.
class LoginDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kLoginTimeoutMs = 60000;

    LoginDlg(SessionManager* session, QWidget* parent = nullptr);
    ~LoginDlg() override;

private slots:
    void on_pbOk_clicked();
    void loginError(int code, QString message);
    void loginFinished(bool ok);
    void connectionTimeOut();
    void needForceUpdateProgram();
    void on_pbCancel_clicked();

private:
    // Makes the typed credentials the current session, not yet accepted, and records the
    // login and dealer in the user cache.
    void installTypedSession();
    // A loader whose signals reach this dialog; the one of an earlier request that is
    // still pending is dropped with its answer.
    void makeLoader();

    Ui::LoginDlg* ui;
    SessionManager* m_session;
    QPointer<BoxDataLoader> m_loader;
    SeamTimer m_loginTimer;
    bool m_pending = false;
};
