#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Raises the opacity of a coloured target from 0 to 255.
class KTFadeIn : public KTActionInterval {
public:
    static KTFadeIn* create(float d);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
