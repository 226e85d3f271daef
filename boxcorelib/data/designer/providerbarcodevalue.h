#pragma once

#include "pelmarknamespace.h"

#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// The designer's build bounds barcode values by unsigned numbers.
using ProviderBarcodeValue = quint64;

PELMARK_END_NAMESPACE
