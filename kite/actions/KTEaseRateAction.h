#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// An ease shaped by a rate (an exponent).
class KTEaseRateAction : public KTActionEase {
public:
    bool initWithAction(KTActionInterval* action, float rate);
    using KTActionEase::initWithAction;

    float getRate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

protected:
    float m_rate = 0.0f;
};

} // namespace kite
