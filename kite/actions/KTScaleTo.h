/*
 * Declares the absolute-scale action: the end fields come from init, while the start and delta
 * fields are filled at start time.
 */
#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Scales the target to absolute factors.
class KTScaleTo : public KTActionInterval {
public:
    static KTScaleTo* create(float duration, float s);
    static KTScaleTo* create(float duration, float sx, float sy);

    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

protected:
    float m_startScaleX = 0.0f;
    float m_startScaleY = 0.0f;
    // In the scale-by subclass these hold multiplying factors rather than absolute scales.
    float m_endScaleX = 0.0f;
    float m_endScaleY = 0.0f;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

} // namespace kite
