#pragma once

#include "kite/actions/KTMoveBy.h"

namespace kite {

// Moves the target to an absolute position; the delta is taken at each start.
class KTMoveTo : public KTMoveBy {
public:
    static KTMoveTo* create(float duration, const KTPoint& position);

    bool initWithDuration(float duration, const KTPoint& position);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;

protected:
    KTPoint m_endPosition;
};

} // namespace kite
