#pragma once

namespace kite::extension {

// Easing curve numbers stored in key frames and movements.
enum KTEasingType {
    KT_EASING_CUSTOM = -1,
    KT_EASING_LINEAR = 0,
    KT_EASING_SINE_IN_OUT = 3,
    KT_EASING_BOUNCE_IN_OUT = 30,
    KT_EASING_NO_TWEEN = 10000,
};

class KTEasingCurves {
public:
    // The eased value of progress t for the curve type; params may be null.
    static float tweenTo(float t, int type, const float* params, int paramCount = 8);
};

} // namespace kite::extension
