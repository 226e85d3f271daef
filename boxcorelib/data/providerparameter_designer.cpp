// The designer build's operations of ProviderParameter.

#include "providerparameter.h"

PELMARK_BEGIN_NAMESPACE

// The position the variant gives: -1 for an invalid or null variant, otherwise the variant
// as an integer (0 when it is not one).
bool ProviderParameter::barcodePosition(const QVariant& value, int& position)
{
    bool ok = false;
    position = (!value.isValid() || value.isNull()) ? -1 : value.toInt(&ok);
    return ok;
}

bool ProviderParameter::isHidden() const
{
    return flagBit(3);
}

PELMARK_END_NAMESPACE
