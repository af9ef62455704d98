#pragma once

#include "kite/actions/KTEaseElastic.h"

namespace kite {

// Springs out past the end and settles.
class KTEaseElasticOut : public KTEaseElastic {
public:
    static KTEaseElasticOut* create(KTActionInterval* action);
    static KTEaseElasticOut* create(KTActionInterval* action, float period);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
