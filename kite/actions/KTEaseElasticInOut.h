/*
 * Declares the elastic ease that swings at both ends, created with or without an explicit period.
 */
#pragma once

#include "kite/actions/KTEaseElastic.h"

namespace kite {

// Springs at both ends.
class KTEaseElasticInOut : public KTEaseElastic {
public:
    static KTEaseElasticInOut* create(KTActionInterval* action);
    static KTEaseElasticInOut* create(KTActionInterval* action, float period);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
