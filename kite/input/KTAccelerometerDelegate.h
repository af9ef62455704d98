/*
 * Receives orientation-adjusted samples. The default ignores them, and the pointed-to sample is
 * reused.
 */
#pragma once

#include "kite/input/KTAcceleration.h"

namespace kite {

class KTAccelerometerDelegate {
public:
    virtual ~KTAccelerometerDelegate() = default;
    virtual void didAccelerate(KTAcceleration* accelerationValue) {}
};

} // namespace kite
