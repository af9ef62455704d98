#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Restarts an interval action endlessly, carrying each overshoot into the next run. It is
// driven through step, so it does nothing inside a sequence or spawn.
class KTRepeatForever : public KTActionInterval {
public:
    KTRepeatForever();
    ~KTRepeatForever() override;

    // Null when the action is null.
    static KTRepeatForever* create(KTActionInterval* action);
    bool initWithAction(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    bool isDone() override;
    void startWithTarget(KTNode* target) override;
    void step(float dt) override;
    // Null when the inner action has no reverse.
    KTActionInterval* reverse() override;

    KTActionInterval* getInnerAction() const { return m_innerAction; }
    void setInnerAction(KTActionInterval* action);

protected:
    KTActionInterval* m_innerAction = nullptr;
};

} // namespace kite
