#pragma once

#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

// The plug-in's build bounds barcode values by texts, compared as texts.
using ProviderBarcodeValue = QString;

PELMARK_END_NAMESPACE
