#pragma once

// Each build has its own payment record, in paymentrecord.h of its own folder (designer/ or
// plugin/), and its CMake puts only that folder on the include path.
#include "paymentrecord.h"
