#pragma once

// A CRC over bytes with input and result reflected and no final XOR, of any width up to
// 32 bits (the CRC-24 of transaction ids, the CRC-16/ARC of short check codes).

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

namespace ReflectedCrc {

// polynomial and initial value as usually written (not reflected), width bits wide.
quint32 compute(const QByteArray& data, int width, quint32 polynomial, quint32 initial);

}  // namespace ReflectedCrc

PELMARK_END_NAMESPACE
