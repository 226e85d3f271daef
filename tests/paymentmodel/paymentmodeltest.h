#pragma once

// What the payment data model tests share: readable FixNumber failures, amounts and a
// JSON object from text.

#include "currency.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace QTest {
template <>
inline char* toString(const FixNumber& n)
{
    return qstrdup(QStringLiteral("%1/%2").arg(n.value()).arg(n.multiplier()).toUtf8().constData());
}
}  // namespace QTest

namespace PaymentModelTest {

// An amount in minor units at a multiplier.
inline FixNumber amount(qint64 value, int multiplier = 100)
{
    return FixNumber(multiplier, value);
}

// Same multiplier and value (FixNumber equality also holds across scales).
inline bool same(const FixNumber& a, const FixNumber& b)
{
    return a.multiplier() == b.multiplier() && a.value() == b.value();
}

inline QVariantMap object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

inline PELMARK_PREPEND_NAMESPACE(Currency) rouble()
{
    PELMARK_PREPEND_NAMESPACE(Currency) c;
    c.setNumber(643);
    c.setAlphaCode(QStringLiteral("RUB"));
    c.setMultiplier(100);
    c.setLocaleName(QStringLiteral("ru_RU"));
    c.setSymbol(QString::fromUtf8("руб."));
    c.setSymbolExt(QString::fromUtf8("коп."));
    return c;
}

}  // namespace PaymentModelTest
