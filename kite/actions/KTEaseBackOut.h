#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Overshoots the end a little and comes back.
class KTEaseBackOut : public KTActionEase {
public:
    static KTEaseBackOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
