#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Runs an action a given number of times.
class KTRepeat : public KTActionInterval {
public:
    KTRepeat();
    ~KTRepeat() override;

    // Null when the action is null.
    static KTRepeat* create(KTFiniteTimeAction* action, unsigned int times);
    bool initWithAction(KTFiniteTimeAction* action, unsigned int times);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    bool isDone() override;
    void startWithTarget(KTNode* target) override;
    void stop() override;
    // Null when the inner action has no reverse.
    KTActionInterval* reverse() override;

    KTFiniteTimeAction* getInnerAction() const { return m_innerAction; }
    void setInnerAction(KTFiniteTimeAction* action);

protected:
    unsigned int m_times = 0;
    unsigned int m_total = 0;
    float m_nextDt = 0.0f;
    bool m_actionInstant = false;
    KTFiniteTimeAction* m_innerAction = nullptr;
};

} // namespace kite
