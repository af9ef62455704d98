/*
 * Gives the curves of the timeline's extra eases. Each maps a progress t in 0..1 to an eased
 * progress with ease(0) = 0 and ease(1) = 1. The in-out forms run the in curve on the first half
 * of t and the mirrored out curve on the second, each scaled by 0.5. The Bezier ease instead
 * evaluates a cubic over four stored control values.
 */
#include "extensions/editor/timeline/KTTimelineEases.h"

#include <cmath>

namespace kite::extension {

float KTEaseQuadraticActionIn::ease(float t) {
    return powf(t, 2);
}

float KTEaseQuadraticActionOut::ease(float t) {
    // Equal to 2t − t², so t = 0.5 gives 0.75.
    return -t * (t - 2);
}

float KTEaseQuadraticActionInOut::ease(float t) {
    float u = t * 2;
    if (u < 1)
        return 0.5f * powf(u, 2);
    // Example t = 0.75: u = 1.5, and (0.5)(−1.5) − 1 = −1.75, which times −0.5 gives 0.875. That
    // mirrors the in half's 0.125 at t = 0.25.
    return -0.5f * ((u - 1) * (u - 3) - 1);
}

float KTEaseQuarticActionIn::ease(float t) {
    return powf(t, 4);
}

float KTEaseQuarticActionInOut::ease(float t) {
    float u = t * 2;
    if (u < 1)
        return 0.5f * powf(u, 4);
    return 1 - 0.5f * powf(u - 2, 4);
}

float KTEaseQuinticActionIn::ease(float t) {
    return powf(t, 5);
}

float KTEaseQuinticActionOut::ease(float t) {
    return 1 + powf(t - 1, 5);
}

float KTEaseQuinticActionInOut::ease(float t) {
    float u = t * 2;
    if (u < 1)
        return 0.5f * powf(u, 5);
    return 1 + 0.5f * powf(u - 2, 5);
}

float KTEaseCircleActionIn::ease(float t) {
    // t must stay within −1..1, or the square root gets a negative argument and yields NaN.
    return 1 - static_cast<float>(sqrt(1.0 - t * t));
}

float KTEaseCircleActionOut::ease(float t) {
    return static_cast<float>(sqrt(1.0 - (t - 1) * (t - 1)));
}

float KTEaseCircleActionInOut::ease(float t) {
    float u = t * 2;
    if (u < 1)
        return (1 - static_cast<float>(sqrt(1.0 - u * u))) * 0.5f;
    return (static_cast<float>(sqrt(1.0 - (u - 2) * (u - 2))) + 1) * 0.5f;
}

float KTEaseCubicActionIn::ease(float t) {
    return powf(t, 3);
}

float KTEaseCubicActionOut::ease(float t) {
    return 1 + powf(t - 1, 3);
}

float KTEaseCubicActionInOut::ease(float t) {
    float u = t * 2;
    if (u < 1)
        return 0.5f * powf(u, 3);
    return 0.5f * powf(u - 2, 3) + 1;
}

KTEaseBezierAction* KTEaseBezierAction::create(KTActionInterval* action) {
    return ktCreateEase<KTEaseBezierAction>(action);
}

KTObject* KTEaseBezierAction::copyWithZone(KTZone* zone) {
    auto* copy = static_cast<KTEaseBezierAction*>(ktCopyEase<KTEaseBezierAction>(zone, m_inner));
    // The control values are set on the copy explicitly, after the inner action is copied.
    copy->setBezierParamer(m_p0, m_p1, m_p2, m_p3);
    return copy;
}

void KTEaseBezierAction::update(float t) {
    float s = 1 - t;
    // Bernstein form of a cubic Bezier. With p0..p3 = 0, 0, 1, 1 and t = 0.5 it gives 0.375 +
    // 0.125 = 0.5.
    m_inner->update(m_p0 * powf(s, 3) + 3 * t * powf(s, 2) * m_p1 + 3 * powf(t, 2) * s * m_p2 +
                    powf(t, 3) * m_p3);
}

KTActionInterval* KTEaseBezierAction::reverse() {
    KTEaseBezierAction* reversed = create(m_inner->reverse());
    // Guarded because create can return null.
    if (reversed)
        reversed->setBezierParamer(m_p3, m_p2, m_p1, m_p0);
    return reversed;
}

void KTEaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    m_p0 = p0;
    m_p1 = p1;
    m_p2 = p2;
    m_p3 = p3;
}

} // namespace kite::extension
