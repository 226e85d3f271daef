// The plug-in build's own operations of Provider.

#include "provider.h"

PELMARK_BEGIN_NAMESPACE

qint64 Provider::realId() const
{
    return m_id;
}

bool Provider::isGroup12() const
{
    return m_group.id() == 12;
}

bool Provider::barcodeMatchesParams() const
{
    if (m_barcode.isEmpty())
        return false;
    // Stays false when every parameter is skipped, so a barcode that no parameter reads does not
    // count as a match.
    bool anyPart = false;
    for (const ProviderParameter& parameter : m_params) {
        const int start = parameter.barcodeStart();
        const int finish = parameter.barcodeFinish();
        if (start < 0 || finish <= start)
            continue;
        // One part that reaches too far rejects the whole barcode, even after earlier parts
        // fitted.
        if (finish >= m_barcode.size())
            return false;
        anyPart = true;
    }
    return anyPart;
}

PELMARK_END_NAMESPACE
