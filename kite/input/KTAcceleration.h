#pragma once

namespace kite {

// One accelerometer sample, in units of gravity.
struct KTAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

} // namespace kite
