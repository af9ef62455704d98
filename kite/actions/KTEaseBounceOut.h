#pragma once

#include "kite/actions/KTEaseBounce.h"

namespace kite {

// Bounces to rest at the end.
class KTEaseBounceOut : public KTEaseBounce {
public:
    static KTEaseBounceOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
