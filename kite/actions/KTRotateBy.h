/*
 * Declares the relative-rotation action, which keeps a delta per axis from init and a start angle
 * captured when it begins on a node.
 */
#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Turns the target by a relative angle (degrees).
class KTRotateBy : public KTActionInterval {
public:
    static KTRotateBy* create(float duration, float deltaAngle);
    static KTRotateBy* create(float duration, float deltaAngleX, float deltaAngleY);

    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;
    KTActionInterval* reverse() override;

protected:
    // Delta in degrees, kept across copies and reverses; the start fields hold per-run state only.
    float m_angleX = 0.0f;
    float m_startAngleX = 0.0f;
    float m_angleY = 0.0f;
    float m_startAngleY = 0.0f;
};

} // namespace kite
