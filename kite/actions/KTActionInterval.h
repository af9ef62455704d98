/*
 * Declares the base of actions that run for a set duration: initWithDuration sets the length, and
 * startWithTarget, step and isDone are overridden around the elapsed time and first-tick flag that
 * subclasses read.
 */
#pragma once

#include "kite/actions/KTFiniteTimeAction.h"

namespace kite {

// Turns elapsed time into a progress value from 0 to 1.
class KTActionInterval : public KTFiniteTimeAction {
public:
    KTActionInterval();
    ~KTActionInterval() override;

    bool initWithDuration(float d);

    float getElapsed() const { return m_elapsed; }

    KTObject* copyWithZone(KTZone* zone) override;
    bool isDone() override;
    void startWithTarget(KTNode* target) override;
    void step(float dt) override;
    KTActionInterval* reverse() override;

protected:
    float m_elapsed = 0.0f;
    bool m_firstTick = true;
};

} // namespace kite
