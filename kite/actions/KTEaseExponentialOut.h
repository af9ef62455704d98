/*
 * Declares the ease that moves quickly at first and slows exponentially as it nears the end.
 */
#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Exponential end.
class KTEaseExponentialOut : public KTActionEase {
public:
    static KTEaseExponentialOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
