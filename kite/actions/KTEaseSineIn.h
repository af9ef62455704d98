/*
 * Declares the ease that follows a quarter cosine, slow at first and fastest at the end.
 */
#pragma once

#include "kite/actions/KTActionEase.h"

namespace kite {

// Quarter-cosine start.
class KTEaseSineIn : public KTActionEase {
public:
    static KTEaseSineIn* create(KTActionInterval* action);

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTActionInterval* reverse() override;
};

} // namespace kite
