#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Plays another action backwards over the same duration.
class KTReverseTime : public KTActionInterval {
public:
    KTReverseTime();
    ~KTReverseTime() override;

    // Null when the action is null.
    static KTReverseTime* create(KTFiniteTimeAction* action);
    bool initWithAction(KTFiniteTimeAction* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    void startWithTarget(KTNode* target) override;
    void stop() override;
    KTActionInterval* reverse() override;

protected:
    KTFiniteTimeAction* m_other = nullptr;
};

} // namespace kite
