#include "kite/actions/KTEaseBounce.h"

namespace kite {

float KTEaseBounce::bounceTime(float time) {
    // The boundaries are compared in double precision, the curve in single.
    double wide = time;
    if (wide < 1 / 2.75) {
        return 7.5625f * time * time;
    } else if (wide < 2 / 2.75) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    } else if (wide < 2.5 / 2.75) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

} // namespace kite
