#pragma once

#include "kite/actions/KTActionInterval.h"

namespace kite {

// Changes the opacity of a coloured target to a given value.
class KTFadeTo : public KTActionInterval {
public:
    static KTFadeTo* create(float duration, unsigned char opacity);

    bool initWithDuration(float duration, unsigned char opacity);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

protected:
    unsigned char m_toOpacity = 0;
    unsigned char m_fromOpacity = 0;
};

} // namespace kite
