/*
 * Turns counts of minor units into amounts and display text by building a temporary FixNumber at
 * the currency's multiplier for each call. Symbols and names come from the stored fields or from
 * Qt's locale data, with the alpha code as the last resort.
 */
#include "currency.h"

#include "fixnumber.h"

#include <QLocale>

PELMARK_BEGIN_NAMESPACE

Currency::Currency() = default;

bool Currency::hasLocale() const
{
    // QLocale falls back to the C locale for a name it cannot read, so names that mean "none" are
    // caught before one is built.
    return !m_localeName.isEmpty() && m_localeName != QLatin1String("unknown");
}

QString Currency::symbol() const
{
    if (!m_symbol.isEmpty())
        return m_symbol;
    if (hasLocale())
        return QLocale(m_localeName).currencySymbol(QLocale::CurrencySymbol);
    return m_alphaCode;
}

bool Currency::isValid() const
{
    return m_number > 0 && !m_alphaCode.isEmpty() && m_multiplier > 0;
}

int Currency::decimals() const
{
    return FixNumber(m_multiplier).decimals();
}

QString Currency::displayName() const
{
    if (hasLocale())
        return QLocale(m_localeName).currencySymbol(QLocale::CurrencyDisplayName);
    return m_alphaCode;
}

double Currency::toDouble(qint64 minorUnits) const
{
    // At multiplier 100, 12345 minor units give 123.45.
    return FixNumber(m_multiplier, minorUnits).toDouble();
}

qint64 Currency::fromDouble(double amount) const
{
    return FixNumber(m_multiplier, amount).value();
}

QString Currency::sumToString(qint64 minorUnits) const
{
    return FixNumber(m_multiplier, minorUnits).toString();
}

QString Currency::sumToText(qint64 minorUnits, bool withAlphaCode) const
{
    // Both texts go into one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2").arg(sumToString(minorUnits), withAlphaCode ? m_alphaCode : symbol());
}

QString Currency::moneyText(qint64 minorUnits, bool alphaCode, QChar thousandsSeparator) const
{
    // The decimal point follows the application's default locale, not m_localeName.
    return QStringLiteral("%1 %2").arg(
        FixNumber(m_multiplier, minorUnits).toString(QLocale().decimalPoint(), thousandsSeparator),
        alphaCode ? m_alphaCode : symbol());
}

bool Currency::operator==(const Currency& other) const
{
    return m_number == other.m_number && m_alphaCode == other.m_alphaCode
        && m_multiplier == other.m_multiplier && m_symbol == other.m_symbol
        && m_symbolExt == other.m_symbolExt;
}

bool Currency::operator!=(const Currency& other) const
{
    return !(*this == other);
}

PELMARK_END_NAMESPACE
