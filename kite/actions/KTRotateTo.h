#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Turns the target to an absolute angle (degrees) the short way round.
class KTRotateTo : public KTActionInterval {
public:
    static KTRotateTo* create(float duration, float deltaAngle);

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

    virtual bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
    using KTActionInterval::initWithDuration;

protected:
    float m_dstAngleX = 0.0f;
    float m_startAngleX = 0.0f;
    float m_diffAngleX = 0.0f;
    float m_dstAngleY = 0.0f;
    float m_startAngleY = 0.0f;
    float m_diffAngleY = 0.0f;
};

} // namespace kite
