#pragma once

#include "currency.h"
#include "fixnumber.h"
#include "provider.h"

// The parameter "SummToPay" carries the sum to pay. It is looked for among a provider's
// top-level parameters and their direct children, by its exact name.

bool hasSummToPay(const Provider& provider);

// The sum of the last "SummToPay" parameter found, in the currency's minor units; zero
// when there is none or its value is empty, not a number, zero or negative.
FixNumber summToPay(const Provider& provider, const Currency& currency);

// Writes the sum, with "." as decimal point, into the first top-level "SummToPay"
// parameter, or else into the direct child of the last parameter that has one; false
// when there is none.
bool setSummToPay(Provider& provider, const FixNumber& summ);
