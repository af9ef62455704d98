#pragma once

#include "kite/actions/KTScaleTo.h"

namespace kite {

// Multiplies the target's scale by factors (held in the end-scale fields).
class KTScaleBy : public KTScaleTo {
public:
    static KTScaleBy* create(float duration, float s);
    static KTScaleBy* create(float duration, float sx, float sy);

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
