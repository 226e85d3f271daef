#pragma once

#include "buildlayout.h"
#include "pelmarknamespace.h"

#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// How sums of one currency are shown: ISO 4217 codes, the minor units in one major unit
// (the multiplier of FixNumber) and the symbols of both units. The number arithmetic and
// formatting itself is FixNumber's.
class Currency
{
public:
    Currency();

    int number() const { return m_number; }
    void setNumber(const int& number) { m_number = number; }

    QString alphaCode() const { return m_alphaCode; }
    void setAlphaCode(const QString& alphaCode) { m_alphaCode = alphaCode; }

    int multiplier() const { return m_multiplier; }
    void setMultiplier(const int& multiplier) { m_multiplier = multiplier; }

    // Name of the Qt locale whose currency data is the fallback; empty or "unknown" for
    // none.
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& localeName) { m_localeName = localeName; }

    // The stored symbol when there is one, else the locale's currency symbol, else the
    // alpha code.
    QString symbol() const;
    void setSymbol(const QString& symbol) { m_symbol = symbol; }

    QString symbolExt() const { return m_symbolExt; }
    void setSymbolExt(const QString& symbolExt) { m_symbolExt = symbolExt; }

    // The currency's names in Russian and in English, as the kiosk program hands them to
    // the plug-in; empty unless set, and no part of equality.
    QString nameRu() const { return m_nameRu; }
    void setNameRu(const QString& nameRu) { m_nameRu = nameRu; }
    QString nameEn() const { return m_nameEn; }
    void setNameEn(const QString& nameEn) { m_nameEn = nameEn; }

    // Number above 0, an alpha code and a multiplier above 0.
    bool isValid() const;
    // Decimal places the multiplier stands for (100 -> 2, 1 and 0 -> 0).
    int decimals() const;
    // The locale's currency display name, else the alpha code.
    QString displayName() const;

    // A count of minor units as an amount in major units.
    double toDouble(qint64 minorUnits) const;
    // An amount in major units as minor units, rounded as FixNumber::fromDouble does
    // (0 when it does not fit in 64 bits).
    qint64 fromDouble(double amount) const;
    // FixNumber::toString of the count.
    QString sumToString(qint64 minorUnits) const;
    // The count's text, a space, then the alpha code or the symbol.
    QString sumToText(qint64 minorUnits, bool withAlphaCode) const;
    // The count as money text: the number with the default locale's decimal point and
    // the given thousands separator (none for a null character), a space, then the alpha
    // code or the symbol.
    QString moneyText(qint64 minorUnits, bool alphaCode, QChar thousandsSeparator) const;

    // The locale name takes no part in equality.
    bool operator==(const Currency& other) const;
    bool operator!=(const Currency& other) const;
    // Ordered by the numeric code alone.
    bool operator<(const Currency& other) const { return m_number < other.m_number; }
    bool operator>(const Currency& other) const { return m_number > other.m_number; }
    bool operator<=(const Currency& other) const { return m_number <= other.m_number; }
    bool operator>=(const Currency& other) const { return m_number >= other.m_number; }

private:
    PELMARK_LAYOUT_ACCESS
    bool hasLocale() const;

    qint32 m_number = 0;
    QString m_alphaCode;
    qint32 m_multiplier = 0;
    QString m_localeName;
    QString m_symbol;
    QString m_symbolExt;
    QString m_nameRu;
    QString m_nameEn;
};

PELMARK_END_NAMESPACE
