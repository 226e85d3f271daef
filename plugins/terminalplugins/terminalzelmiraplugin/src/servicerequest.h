#pragma once

// One request to the payment service before it is sent: the function and its parameters,
// the kiosk currency, and the uid by which the sender recognises the answer. The type code
// is not sent; it only enters the uid.

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class ServiceRequest
{
public:
    ServiceRequest() = default;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString function() const { return m_function; }
    void setFunction(const QString& function) { m_function = function; }
    qint64 uid() const { return m_uid; }
    void setUid(qint64 uid) { m_uid = uid; }
    QVariantMap params() const { return m_params; }
    void setParams(const QVariantMap& params) { m_params = params; }
    // ISO 4217 numeric code of the kiosk currency.
    int currencyId() const { return m_currencyId; }
    void setCurrencyId(int currencyId) { m_currencyId = currencyId; }

    // Makes the uid: the transaction id of the box id's low 32 bits and the request's
    // content at the current local date and time.
    void generateUid(qint64 boxId);
    // The bytes the uid is made of at that time: the function as UTF-8 bytes, the type,
    // the parameters and the date and time, in a data stream of its default version.
    QByteArray uidSource(const QDateTime& now) const;

    // A type, a function and a uid.
    bool isValid() const;
    // The parameters with "function", "uid" (signed decimal text) and "currencyId" put over
    // parameters of those names.
    QVariantMap toVariantMap() const;

    bool operator==(const ServiceRequest& other) const;
    bool operator!=(const ServiceRequest& other) const { return !(*this == other); }

private:
    int m_type = 0;
    QString m_function;
    qint64 m_uid = 0;
    QVariantMap m_params;
    int m_currencyId = 0;
};

PELMARK_END_NAMESPACE
