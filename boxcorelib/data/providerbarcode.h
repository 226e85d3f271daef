#pragma once

#include "pelmarknamespace.h"

#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// A barcode rule of a provider: the characters firstSymbol..lastSymbol (0-based, both
// included) of a scanned barcode, read as an unsigned decimal number, lie within
// firstValue..lastValue when the barcode belongs to providerId.
class ProviderBarcode
{
public:
    ProviderBarcode();
    ProviderBarcode(const ProviderBarcode& other);
    ProviderBarcode& operator=(const ProviderBarcode& other);
    ~ProviderBarcode();

    qint64 providerId() const { return m_providerId; }
    void setProviderId(const qint64& providerId) { m_providerId = providerId; }

    int firstSymbol() const { return m_firstSymbol; }
    void setFirstSymbol(const int& firstSymbol) { m_firstSymbol = firstSymbol; }

    int lastSymbol() const { return m_lastSymbol; }
    void setLastSymbol(const int& lastSymbol) { m_lastSymbol = lastSymbol; }

    quint64 firstValue() const { return m_firstValue; }
    void setFirstValue(const quint64& firstValue) { m_firstValue = firstValue; }

    quint64 lastValue() const { return m_lastValue; }
    void setLastValue(const quint64& lastValue) { m_lastValue = lastValue; }

    bool isValid() const;
    int length() const;

    bool operator==(const ProviderBarcode& other) const;
    bool operator!=(const ProviderBarcode& other) const { return !(*this == other); }

private:
    qint64 m_providerId = -1;
    int m_firstSymbol = -1;
    int m_lastSymbol = -1;
    quint64 m_firstValue = 0;
    quint64 m_lastValue = 0;
};

PELMARK_END_NAMESPACE
