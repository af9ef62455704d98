#pragma once

#include "kite/actions/KTActionInterval.h"
#include "kite/base/KTCreator.h"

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

// An ease of class E around an action, with the class's own parameters (rate or period);
// autoreleased, or null when there is no action.
template <class E, class... Params>
E* ktCreateEase(KTActionInterval* action, Params... params) {
    return ktCreateWith<E>([&](E* ease) { return ease->initWithAction(action, params...); });
}

// The copy of a concrete ease: a fresh ease around a copy of the inner action, with the same
// parameters. Nothing else is carried over, the tag included.
template <class E, class... Params>
KTObject* ktCopyEase(KTZone* zone, KTActionInterval* inner, Params... params) {
    E* copy = zone && zone->m_copyObject ? static_cast<E*>(zone->m_copyObject) : new E();
    copy->initWithAction(static_cast<KTActionInterval*>(inner->copy()->autorelease()), params...);
    return copy;
}

} // namespace kite
