#pragma once

#include "kite/actions/KTActionInterval.h"
#include "kite/base/KTGeometry.h"

namespace kite {

// Moves the target by a relative amount. Moves add up: other moves and direct position
// changes made while it runs are kept.
class KTMoveBy : public KTActionInterval {
public:
    static KTMoveBy* create(float duration, const KTPoint& deltaPosition);

    bool initWithDuration(float duration, const KTPoint& deltaPosition);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;
    KTActionInterval* reverse() override;

protected:
    KTPoint m_positionDelta;
    KTPoint m_startPosition;
    KTPoint m_previousPosition;
};

} // namespace kite
