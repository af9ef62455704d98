#pragma once

// Absolute value used by the game's map items: the argument when it compares above zero,
// otherwise -0 minus it (so +0 gives -0, -0 gives +0, NaN stays NaN).
template <typename T>
T x_abs(T v) {
    return v > T(0) ? v : T(-0.0) - v;
}
