/*
 * Declares the ease that follows a quarter sine, fastest at the start and slow at the end.
 */
#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Quarter-sine end.
class KTEaseSineOut : public KTActionEase {
public:
    static KTEaseSineOut* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
