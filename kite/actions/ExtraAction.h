#pragma once

#include "kite/actions/KTFiniteTimeAction.h"

namespace kite {

// The empty finite action that pairs with a lone action in a sequence or spawn.
class ExtraAction : public KTFiniteTimeAction {
public:
    static ExtraAction* create();

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    void step(float dt) override;
    ExtraAction* reverse() override;
};

} // namespace kite
