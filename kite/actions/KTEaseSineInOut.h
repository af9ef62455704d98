/*
 * Declares the ease that follows half a cosine wave, slow at both the start and the end.
 */
#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Half-cosine start and end.
class KTEaseSineInOut : public KTActionEase {
public:
    static KTEaseSineInOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
