#pragma once

#include <QDebug>
#include <QList>
#include <QNetworkCookie>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The operator's login session: who is logged in, for which dealer and box, whether the
// terminal server has accepted the login, and the cookies the server set. One
// process-wide current session is read and replaced under the session mutex.
class AppSession
{
public:
    AppSession();
    AppSession(const AppSession& other);
    AppSession& operator=(const AppSession& other);
    virtual ~AppSession();

    qint64 id() const;
    void setId(const qint64& id);
    QString userName() const;
    void setUserName(const QString& userName);
    QString password() const;
    void setPassword(const QString& password);
    qint64 dealerId() const;
    void setDealerId(const qint64& dealerId);
    qint64 boxId() const;
    void setBoxId(const qint64& boxId);
    QSet<QString> roles() const;
    // Replaces the roles by the texts of the items; equal texts count once.
    void setRoles(const QVariantList& roles);
    QVariantMap attributes() const;
    void setAttributes(const QVariantMap& attributes);
    bool isOffline() const;
    void setOffline(bool offline);
    QList<QNetworkCookie> cookies() const;
    void setCookies(const QList<QNetworkCookie>& cookies);

    // User name and password set, dealer id above 0 and box id 0 or more.
    bool isValid() const;

    // Compares user name, password, dealer id, box id, roles and attributes.
    bool operator==(const AppSession& other) const;
    bool operator!=(const AppSession& other) const;

    // {"id", "userName", "password", "dealerId", "boxId"}. Holds the password: never log
    // it; log the session itself (operator<< below), which leaves the password out.
    QVariantMap toVariantMap() const;

    static AppSession currentSession();
    static void setCurrentSession(const AppSession& session);

private:
    qint64 m_id = -1;
    QString m_userName;
    QString m_password;
    qint64 m_dealerId = -1;
    qint64 m_boxId = -1;
    QSet<QString> m_roles;
    QVariantMap m_attributes;
    bool m_offline = true;
    QList<QNetworkCookie> m_cookies;
};

// The session for log lines: id, user name, dealer id, box id and offline flag; never the
// password, the cookies or the attributes.
QDebug operator<<(QDebug debug, const AppSession& session);
