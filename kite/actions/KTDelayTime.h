#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Waits for its duration and changes nothing.
class KTDelayTime : public KTActionInterval {
public:
    static KTDelayTime* create(float d);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
