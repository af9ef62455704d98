/*
 * Declares an elastic ease that swings at the start, created with or without an explicit period.
 */
#pragma once

#include "kite/actions/KTEaseElastic.h"

namespace kite {

// Springs in from the start.
class KTEaseElasticIn : public KTEaseElastic {
public:
    static KTEaseElasticIn* create(KTActionInterval* action);
    static KTEaseElasticIn* create(KTActionInterval* action, float period);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
