#include "servicerequest.h"

#include "transactionid.h"
#include "zelmiraconstants.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>

PELMARK_BEGIN_NAMESPACE

void ServiceRequest::generateUid(qint64 boxId)
{
    // One reading of the clock gives the date of the id and the time of its bytes alike.
    const QDateTime now = QDateTime::currentDateTime();
    m_uid = TransactionId::generate(int(boxId), uidSource(now), now.date());
}

QByteArray ServiceRequest::uidSource(const QDateTime& now) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A map goes out with its entry count, then from its last key to its first.
    stream << m_function.toUtf8() << qint32(m_type) << m_params << now;
    return bytes;
}

bool ServiceRequest::isValid() const
{
    return m_type != 0 && !m_function.isEmpty() && m_uid != 0;
}

QVariantMap ServiceRequest::toVariantMap() const
{
    QVariantMap map = m_params;
    map.insert(ZelmiraConstants::kFunctionKey, m_function);
    map.insert(ZelmiraConstants::kUidKey, QString::number(m_uid));
    map.insert(ZelmiraConstants::kCurrencyIdKey, m_currencyId);
    return map;
}

bool ServiceRequest::operator==(const ServiceRequest& other) const
{
    return m_type == other.m_type && m_function == other.m_function && m_uid == other.m_uid
        && m_params == other.m_params && m_currencyId == other.m_currencyId;
}

PELMARK_END_NAMESPACE
