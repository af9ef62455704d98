/*
 * Declares the ease that uses the shared bounce curve at both ends, each end over half the time
 * and range.
 */
#pragma once

#include "kite/actions/KTEaseBounce.h"

namespace kite {

// Bounces at both ends.
class KTEaseBounceInOut : public KTEaseBounce {
public:
    static KTEaseBounceInOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
