/*
 * Declares the ease that mirrors the shared bounce curve in time and value, so the bounces come at
 * the start.
 */
#pragma once

#include "kite/actions/KTEaseBounce.h"

namespace kite {

// Bounces at the start.
class KTEaseBounceIn : public KTEaseBounce {
public:
    static KTEaseBounceIn* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
