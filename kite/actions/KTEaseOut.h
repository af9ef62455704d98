#pragma once

#include "kite/actions/KTEaseRateAction.h"

namespace kite {

// Ends slowly: progress raised to one over the rate.
class KTEaseOut : public KTEaseRateAction {
public:
    static KTEaseOut* create(KTActionInterval* action, float rate);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
