/*
 * Declares the rate ease that is slow at both ends and symmetric about the midpoint.
 */
#pragma once

#include "kite/actions/KTEaseRateAction.h"

namespace kite {

// Starts and ends slowly.
class KTEaseInOut : public KTEaseRateAction {
public:
    static KTEaseInOut* create(KTActionInterval* action, float rate);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
