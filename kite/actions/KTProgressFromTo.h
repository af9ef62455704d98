#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Moves a progress timer's percentage from one value to another.
class KTProgressFromTo : public KTActionInterval {
public:
    static KTProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;
    KTActionInterval* reverse() override;

protected:
    float m_to = 0.0f;
    float m_from = 0.0f;
};

} // namespace kite
