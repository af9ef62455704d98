#pragma once

#include "kite/actions/KTBezierBy.h"

namespace kite {

// Moves the target along a cubic Bezier curve given in absolute points.
class KTBezierTo : public KTBezierBy {
public:
    static KTBezierTo* create(float duration, const _ktBezierConfig& config);

    bool initWithDuration(float duration, const _ktBezierConfig& config);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;

protected:
    _ktBezierConfig m_toConfig;
};

} // namespace kite
