#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Wraps an interval action and reshapes its time. The ease counts its own elapsed time and
// drives the inner action only through update.
class KTActionEase : public KTActionInterval {
public:
    KTActionEase();
    ~KTActionEase() override;

    // Null when the action is null.
    static KTActionEase* create(KTActionInterval* action);
    bool initWithAction(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    void startWithTarget(KTNode* target) override;
    void stop() override;
    // Null when the inner action has no reverse.
    KTActionInterval* reverse() override;

    virtual KTActionInterval* getInnerAction();

protected:
    KTActionInterval* m_inner = nullptr;
};

}  // namespace kite
