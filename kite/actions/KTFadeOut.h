#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Lowers the opacity of a coloured target from 255 to 0.
class KTFadeOut : public KTActionInterval {
public:
    static KTFadeOut* create(float d);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
