#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Exponential start and end; neither end is exact.
class KTEaseExponentialInOut : public KTActionEase {
public:
    static KTEaseExponentialInOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
