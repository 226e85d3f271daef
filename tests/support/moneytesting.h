#pragma once

// Money numbers in test failure messages: "<minor units>/<multiplier>".

#include "fixnumber.h"

#include <QString>
#include <QtTest>

namespace QTest {
template <>
inline char* toString(const FixNumber& n)
{
    return qstrdup(QStringLiteral("%1/%2").arg(n.value()).arg(n.multiplier()).toUtf8().constData());
}
}  // namespace QTest
