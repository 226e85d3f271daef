#pragma once

#include "pelmarknamespace.h"
#include "providerbarcodevalue.h"

#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// A barcode rule of a provider: the characters firstSymbol..lastSymbol (0-based, both
// included) of a scanned barcode, read as an unsigned decimal number, lie within
// firstValue..lastValue when the barcode belongs to providerId.
//
// The plug-in build holds the value bounds as texts, compared as texts (UTF-16 code
// units, so "9" is above "10"); each build's own providerbarcodevalue.h names the type.
// The rule does not cross the plug-in interface, so the two builds may lay it out
// differently.
class ProviderBarcode
{
public:
    using Value = ProviderBarcodeValue;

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

    Value firstValue() const { return m_firstValue; }
    void setFirstValue(const Value& firstValue) { m_firstValue = firstValue; }

    Value lastValue() const { return m_lastValue; }
    void setLastValue(const Value& lastValue) { m_lastValue = lastValue; }

    // A provider id above 0, firstSymbol 0 or above, lastSymbol not below it and
    // lastValue not below firstValue.
    bool isValid() const;
    int length() const;

    bool operator==(const ProviderBarcode& other) const;
    bool operator!=(const ProviderBarcode& other) const { return !(*this == other); }

private:
    qint64 m_providerId = -1;
    int m_firstSymbol = -1;
    int m_lastSymbol = -1;
    Value m_firstValue = Value();
    Value m_lastValue = Value();
};

PELMARK_END_NAMESPACE
