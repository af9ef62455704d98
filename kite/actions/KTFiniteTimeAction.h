#pragma once

#include "kite/actions/KTAction.h"

namespace kite {

class KTFiniteTimeAction : public KTAction {
public:
    KTFiniteTimeAction();
    ~KTFiniteTimeAction() override;

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    // A new autoreleased action that undoes this one, or null.
    virtual KTFiniteTimeAction* reverse();

protected:
    float m_duration = 0.0f;
};

} // namespace kite
