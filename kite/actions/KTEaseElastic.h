#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// An ease that swings like a spring; the period sets the length of one swing.
class KTEaseElastic : public KTActionEase {
public:
    bool initWithAction(KTActionInterval* action, float period = 0.3f);
    using KTActionEase::initWithAction;

    float getPeriod() const { return m_period; }
    void setPeriod(float period) { m_period = period; }

protected:
    float m_period = 0.3f;
};

} // namespace kite
