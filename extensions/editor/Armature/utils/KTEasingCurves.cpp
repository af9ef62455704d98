/*
 * Maps a tween's progress t through an easing curve picked by an integer type and returns the
 * eased value. Most types are closed formulas of t alone. The optional array p, with count
 * entries, feeds only two groups: type -1 reads a cubic Bézier from it, and the elastic types 22
 * to 24 take their period from p[0]. Type 3 and any unlisted number share the default curve. The
 * bounce types build on the piecewise helper below.
 */
#include "extensions/editor/Armature/utils/KTEasingCurves.h"

#include <cmath>

namespace kite::extension {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// Four parabolic arcs of equal curvature, each peaking higher than the last. t 0.2 falls in the
// first arc and gives 7.5625 × 0.04 = 0.3025, while t 1 lands at the end of the last arc at about
// 1.0.
float bounce(float t) {
    double td = t;
    if (td < 1 / 2.75)
        return 7.5625f * t * t;
    if (td < 2 / 2.75) {
        t -= 0.54545456f;
        return 7.5625f * t * t + 0.75f;
    }
    if (td < 2.5 / 2.75) {
        t -= 0.8181818f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return 7.5625f * t * t + 0.984375f;
}

// The elastic period is the first parameter when at least one is given, else 0.3.
float period(const float* p, int count) {
    return p && count > 0 ? p[0] : 0.3f;
}

float circRoot(float v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}
} // namespace

float KTEasingCurves::tweenTo(float t, int type, const float* p, int count) {
    float u;
    switch (type) {
        case -1:
            // Fewer than eight values falls back to linear. Only the odd entries are used, as the
            // curve's y at the start, at two control points and at the end; with p[1] 0 and p[7] 1
            // the result runs from 0 to 1.
            if (!p || count < 8)
                return t;
            return (1 - t) * (1 - t) * (1 - t) * p[1] + 3 * t * (1 - t) * (1 - t) * p[3] +
                   3 * t * t * (1 - t) * p[5] + t * t * t * p[7];
        case 0:
            return t;
        case 1:
            return 1 - std::cos(t * kHalfPi);
        case 2:
            return std::sin(t * kHalfPi);
        case 4:
            return t * t;
        case 5:
            return -t * (t - 2);
        case 6:
            u = 2 * t;
            // The two halves meet at the midpoint: t 0.25 gives u 0.5 and 0.125, and t 0.75 gives
            // u 1.5 and 0.875.
            return u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
        case 7:
            return t * t * t;
        case 8:
            u = t - 1;
            return u * u * u + 1;
        case 9:
            u = 2 * t;
            if (u < 1)
                return 0.5f * u * u * u;
            u -= 2;
            return 0.5f * (u * u * u + 2);
        case 10:
            return t * t * t * t;
        case 11:
            u = t - 1;
            return -(u * u * u * u - 1);
        case 12:
            u = 2 * t;
            if (u < 1)
                return 0.5f * u * u * u * u;
            u -= 2;
            return -0.5f * (u * u * u * u - 2);
        case 13:
            return t * t * t * t * t;
        case 14:
            u = t - 1;
            return u * u * u * u * u + 1;
        case 15:
            u = 2 * t;
            if (u < 1)
                return 0.5f * u * u * u * u * u;
            u -= 2;
            return 0.5f * (u * u * u * u * u + 2);
        case 16:
            return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
        case 17:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case 18:
            u = 2 * t;
            if (u < 1)
                return 0.5f * std::pow(2.0f, 10 * (u - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
        case 19:
            return -(circRoot(1 - t * t) - 1);
        case 20:
            u = t - 1;
            return circRoot(1 - u * u);
        case 21:
            u = 2 * t;
            if (u < 1)
                return -0.5f * (circRoot(1 - u * u) - 1);
            u -= 2;
            return 0.5f * (circRoot(1 - u * u) + 1);
        case 22: {
            float P = period(p, count);
            // The endpoints are returned as given so the curve starts and ends exactly on 0 and 1.
            // Between them a sine of period P shrinks or grows under a 2^(10u) envelope.
            if (t == 0 || t == 1)
                return t;
            u = t - 1;
            return -std::pow(2.0f, 10 * u) * std::sin((u - P / 4) * 2 * kPi / P);
        }
        case 23: {
            float P = period(p, count);
            if (t == 0 || t == 1)
                return t;
            return std::pow(2.0f, -10 * t) * std::sin((t - P / 4) * 2 * kPi / P) + 1;
        }
        case 24: {
            float P = period(p, count);
            // Only this variant also replaces a zero period with 0.45, since P divides the sine's
            // argument below.
            if (P == 0)
                P = 0.45f;
            if (t == 0 || t == 1)
                return t;
            u = 2 * t - 1;
            if (u < 0)
                return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - P / 4) * 2 * kPi / P);
            return std::pow(2.0f, -10 * u) * std::sin((u - P / 4) * 2 * kPi / P) * 0.5f + 1;
        }
        case 25:
            // This curve dips below zero early on: t 0.5 gives 0.25 × (1.35079 − 1.70158), about
            // −0.088, while t 1 gives exactly 1.
            return t * t * (2.70158f * t - 1.70158f);
        case 26:
            u = t - 1;
            return u * u * (2.70158f * u + 1.70158f) + 1;
        case 27:
            u = 2 * t;
            if (u < 1)
                return u * u * (3.5949094f * u - 2.5949094f) / 2;
            u -= 2;
            return u * u * (3.5949094f * u + 2.5949094f) / 2 + 1;
        case 28:
            return 1 - bounce(1 - t);
        case 29:
            return bounce(t);
        case 30:
            // Each half squeezes a bounce into half the time and half the range, and both halves
            // give 0.5 at t 0.5.
            if (t < 0.5f)
                return (1 - bounce(1 - 2 * t)) * 0.5f;
            return bounce(2 * t - 1) * 0.5f + 0.5f;
        default: // 3 and anything unknown: sine in-out
            return -0.5f * (std::cos(kPi * t) - 1);
    }
}

} // namespace kite::extension
