/*
 * Holds the values of one login, and one process-wide current copy of them. currentSession() and
 * setCurrentSession() copy whole objects under a single mutex, so a reader gets values that belong
 * together, and changes to its copy reach others only through setCurrentSession(). The setters
 * take no lock of their own.
 */
#include "appsession.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& sessionMutex()
{
    static QMutex mutex;
    return mutex;
}

// Hands out a reference to the shared object, so the caller must hold sessionMutex() for as long
// as it uses it.
AppSession& current()
{
    static AppSession session;
    return session;
}

}  // namespace

AppSession::AppSession() = default;
AppSession::AppSession(const AppSession& other) = default;
AppSession& AppSession::operator=(const AppSession& other) = default;
AppSession::~AppSession() = default;

qint64 AppSession::id() const
{
    return m_id;
}
void AppSession::setId(const qint64& id)
{
    m_id = id;
}
QString AppSession::userName() const
{
    return m_userName;
}
void AppSession::setUserName(const QString& userName)
{
    m_userName = userName;
}
QString AppSession::password() const
{
    return m_password;
}
void AppSession::setPassword(const QString& password)
{
    m_password = password;
}
qint64 AppSession::dealerId() const
{
    return m_dealerId;
}
void AppSession::setDealerId(const qint64& dealerId)
{
    m_dealerId = dealerId;
}
qint64 AppSession::boxId() const
{
    return m_boxId;
}
void AppSession::setBoxId(const qint64& boxId)
{
    m_boxId = boxId;
}
QSet<QString> AppSession::roles() const
{
    return m_roles;
}
QVariantMap AppSession::attributes() const
{
    return m_attributes;
}
void AppSession::setAttributes(const QVariantMap& attributes)
{
    m_attributes = attributes;
}
bool AppSession::isOffline() const
{
    return m_offline;
}
void AppSession::setOffline(bool offline)
{
    m_offline = offline;
}
QList<QNetworkCookie> AppSession::cookies() const
{
    return m_cookies;
}
void AppSession::setCookies(const QList<QNetworkCookie>& cookies)
{
    m_cookies = cookies;
}

// Items are compared as text: the number 5 and the text "5" become one role.
void AppSession::setRoles(const QVariantList& roles)
{
    m_roles.clear();
    for (const QVariant& role : roles)
        m_roles.insert(role.toString());
}

bool AppSession::isValid() const
{
    // A box id of 0 counts as set, a dealer id of 0 does not. Both start at -1, so a new session
    // is not valid.
    return !m_userName.isEmpty() && !m_password.isEmpty() && m_dealerId > 0 && m_boxId >= 0;
}

bool AppSession::operator==(const AppSession& other) const
{
    return m_userName == other.m_userName && m_password == other.m_password && m_dealerId == other.m_dealerId
        && m_boxId == other.m_boxId && m_roles == other.m_roles && m_attributes == other.m_attributes;
}

bool AppSession::operator!=(const AppSession& other) const
{
    return !(*this == other);
}

QVariantMap AppSession::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), m_id);
    map.insert(QStringLiteral("userName"), m_userName);
    map.insert(QStringLiteral("password"), m_password);
    map.insert(QStringLiteral("dealerId"), m_dealerId);
    map.insert(QStringLiteral("boxId"), m_boxId);
    return map;
}

AppSession AppSession::currentSession()
{
    QMutexLocker lock(&sessionMutex());
    // The returned copy is made before lock is destroyed, so the mutex covers the copying.
    return current();
}

void AppSession::setCurrentSession(const AppSession& session)
{
    QMutexLocker lock(&sessionMutex());
    current() = session;
}

QDebug operator<<(QDebug debug, const AppSession& session)
{
    // Restores the stream's spacing at the end; otherwise nospace() would also apply to what the
    // caller logs next.
    QDebugStateSaver saver(debug);
    debug.nospace() << "AppSession(id: " << session.id() << ", userName: " << session.userName()
                    << ", dealerId: " << session.dealerId() << ", boxId: " << session.boxId()
                    << ", offline: " << session.isOffline() << ')';
    return debug;
}
