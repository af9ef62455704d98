#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Pulls back a little before moving forward.
class KTEaseBackIn : public KTActionEase {
public:
    static KTEaseBackIn* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
