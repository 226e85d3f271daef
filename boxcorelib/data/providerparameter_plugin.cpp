// The plug-in build's operations of ProviderParameter.

#include "providerparameter.h"

PELMARK_BEGIN_NAMESPACE

// The position the variant gives; -1 and false when it is not an integer.
bool ProviderParameter::barcodePosition(const QVariant& value, int& position)
{
    bool ok = false;
    position = (!value.isValid() || value.isNull()) ? -1 : value.toInt(&ok);
    if (!ok)
        position = -1;
    return ok;
}

bool ProviderParameter::isHidden() const
{
    if (flagBit(3))
        return true;
    if (m_items.isEmpty())
        return false;
    for (const ProviderParameter& child : m_items) {
        if (!child.flagBit(3))
            return false;
    }
    return true;
}

PELMARK_END_NAMESPACE
