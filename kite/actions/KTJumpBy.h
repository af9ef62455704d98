#pragma once

#include "kite/actions/KTActionInterval.h"
#include "kite/base/KTGeometry.h"

namespace kite {

// Moves the target by a relative amount in a number of parabolic jumps; adds up with other moves.
class KTJumpBy : public KTActionInterval {
public:
    static KTJumpBy* create(float duration, const KTPoint& position, float height,
                            unsigned int jumps);

    bool initWithDuration(float duration, const KTPoint& position, float height,
                          unsigned int jumps);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;
    KTActionInterval* reverse() override;

protected:
    KTPoint m_startPosition;
    KTPoint m_delta;
    float m_height = 0.0f;
    unsigned int m_jumps = 0;
    KTPoint m_previousPosition;
};

} // namespace kite
