/*
 * Declares the absolute-skew action: end angles come from init, while start and delta come from
 * the node when the action starts.
 */
#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Skews the target to absolute angles (degrees).
class KTSkewTo : public KTActionInterval {
public:
    static KTSkewTo* create(float duration, float skewX, float skewY);

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

    virtual bool initWithDuration(float duration, float skewX, float skewY);
    using KTActionInterval::initWithDuration;

protected:
    float m_startSkewX = 0.0f;
    float m_startSkewY = 0.0f;
    float m_endSkewX = 0.0f;
    float m_endSkewY = 0.0f;
    // Deltas are the ktShortTurn results from startWithTarget and are recomputed on every start.
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

} // namespace kite
