#pragma once

#include "kite/actions/KTActionInterval.h"
#include "kite/base/KTGeometry.h"

namespace kite {

// A cubic Bezier curve: where it ends and its two control points.
struct _ktBezierConfig {
    _ktBezierConfig()
        : endPosition(0.0f, 0.0f), controlPoint_1(0.0f, 0.0f), controlPoint_2(0.0f, 0.0f) {}

    KTPoint endPosition;
    KTPoint controlPoint_1;
    KTPoint controlPoint_2;
};
typedef _ktBezierConfig ktBezierConfig;

// Moves the target along a cubic Bezier curve relative to its start; adds up with other moves.
class KTBezierBy : public KTActionInterval {
public:
    static KTBezierBy* create(float duration, const _ktBezierConfig& config);

    bool initWithDuration(float duration, const _ktBezierConfig& config);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;
    KTActionInterval* reverse() override;

protected:
    _ktBezierConfig m_config;
    KTPoint m_startPosition;
    KTPoint m_previousPosition;
};

} // namespace kite
