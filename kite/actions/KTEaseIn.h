#pragma once

#include "kite/actions/KTEaseRateAction.h"

namespace kite {

// Starts slowly: progress raised to the rate.
class KTEaseIn : public KTEaseRateAction {
public:
    static KTEaseIn* create(KTActionInterval* action, float rate);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
