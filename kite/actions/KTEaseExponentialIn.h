#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Exponential start; stops 0.001 short of the end.
class KTEaseExponentialIn : public KTActionEase {
public:
    static KTEaseExponentialIn* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
