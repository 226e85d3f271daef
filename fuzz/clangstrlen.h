#pragma once

// Force-included in the clang build of the fuzz targets. Qt 5's QLatin1String(const char*)
// counts with strlen, which gcc evaluates in constant expressions and clang does not, so
// the program's constexpr key names would not compile with clang. The builtin counts the
// same and clang evaluates it. The macro also hides std::strlen, so the sources call strlen
// unqualified.

#include <cstring>
#include <string.h>

#define strlen __builtin_strlen
