#pragma once

// What the payment data model tests share: amounts, a currency and a JSON object from
// text (readable FixNumber failures come from the shared money testing header).

#include "currency.h"
#include "fixnumber.h"
#include "moneytesting.h"
#include "pelmarknamespace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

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
