#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Pulls back at the start and overshoots at the end.
class KTEaseBackInOut : public KTActionEase {
public:
    static KTEaseBackInOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
