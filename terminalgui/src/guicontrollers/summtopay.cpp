/*
 * Finds, reads and writes the sum to pay inside a provider's parameter list. The functions walk
 * the same two levels: hasSummToPay stops at the first match, summToPay lets a later match replace
 * an earlier one, and setSummToPay prefers a top-level parameter over a child.
 */
#include "summtopay.h"

namespace {

const QString kSummToPay = QStringLiteral("SummToPay");

}  // namespace

bool hasSummToPay(const Provider& provider)
{
    for (const ProviderParameter& parameter : provider.params()) {
        if (parameter.name() == kSummToPay)
            return true;
        for (const ProviderParameter& child : parameter.items()) {
            if (child.name() == kSummToPay)
                return true;
        }
    }
    return false;
}

FixNumber summToPay(const Provider& provider, const Currency& currency)
{
    QString value;
    bool found = false;
    for (const ProviderParameter& parameter : provider.params()) {
        if (parameter.name() == kSummToPay) {
            value = parameter.value();
            found = true;
            // The children of a matching parameter are not searched, so they cannot replace the
            // value just taken.
            continue;
        }
        for (const ProviderParameter& child : parameter.items()) {
            if (child.name() == kSummToPay) {
                value = child.value();
                found = true;
            }
        }
    }
    if (!found || value.isEmpty())
        return FixNumber();
    bool isNumber = false;
    const double amount = value.toDouble(&isNumber);
    if (!isNumber || !(amount > 0))
        return FixNumber();
    // A plain amount is read exactly; other number forms through the double.
    FixNumber summ(currency.multiplier());
    if (summ.fromString(value.trimmed()))
        return summ;
    return FixNumber(currency.multiplier(), amount);
}

bool setSummToPay(Provider& provider, const FixNumber& summ)
{
    ProviderParameter* target = nullptr;
    for (ProviderParameter& parameter : provider.params()) {
        if (parameter.name() == kSummToPay) {
            target = &parameter;
            break;
        }
        for (ProviderParameter& child : parameter.items()) {
            if (child.name() == kSummToPay) {
                target = &child;
                break;
            }
        }
    }
    if (!target)
        return false;
    target->setValue(summ.toString().replace(QLatin1Char(','), QLatin1Char('.')));
    return true;
}
