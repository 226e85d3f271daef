/*
 * Checks, measures and compares barcode rules. A default rule has length 1 from its positions -1
 * and -1, so isValid has to be asked before length is relied on.
 */
#include "providerbarcode.h"

PELMARK_BEGIN_NAMESPACE

ProviderBarcode::ProviderBarcode() = default;

ProviderBarcode::ProviderBarcode(const ProviderBarcode& other) = default;

ProviderBarcode& ProviderBarcode::operator=(const ProviderBarcode& other) = default;

ProviderBarcode::~ProviderBarcode()
{ }

bool ProviderBarcode::isValid() const
{
    // With text bounds "9" to "10" fails, as "10" sorts below "9", while "09" to "10" passes; two
    // empty bounds pass too.
    return m_providerId > 0 && m_firstSymbol >= 0 && m_lastSymbol >= m_firstSymbol
        && !(m_lastValue < m_firstValue);
}

int ProviderBarcode::length() const
{
    // Computed in 64 bits so that extreme positions cannot overflow.
    return static_cast<int>(qint64(m_lastSymbol) - qint64(m_firstSymbol) + 1);
}

bool ProviderBarcode::operator==(const ProviderBarcode& other) const
{
    return m_providerId == other.m_providerId && m_firstSymbol == other.m_firstSymbol
        && m_lastSymbol == other.m_lastSymbol && m_firstValue == other.m_firstValue
        && m_lastValue == other.m_lastValue;
}

PELMARK_END_NAMESPACE
