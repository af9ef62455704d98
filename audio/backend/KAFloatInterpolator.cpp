/*
 * Maps a time fraction to a value between start and end, finishing exactly at end.
 */
#include "audio/backend/KAFloatInterpolator.h"

#include <cmath>

namespace KiteAudio {

float KAFloatInterpolator::interpolate(float t) const {
    if (!(t < 1.0f))
        return m_end; // also a fraction that is not a number
    float f;
    switch (m_interpolationType) {
        case kKAInterpolationLinear:
            f = t;
            break;
        case kKAInterpolationSCurve:
            // Smoothstep, flat at both ends: t 0.25 gives 0.0625 × 2.5 = 0.15625 of the way.
            f = static_cast<float>(t * t * (3.0 - 2.0 * t));
            break;
        case kKAInterpolationExponential:
            if (m_end > m_start)
                f = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
            else
                f = 1.0f - std::pow(2.0f, -10.0f * t);
            break;
        default:
            // An unknown type yields 0, not start.
            return 0.0f;
    }
    return m_start + (m_end - m_start) * f;
}

} // namespace KiteAudio
