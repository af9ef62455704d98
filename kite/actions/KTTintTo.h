/*
 * Declares a timed colour action that is built through create or initWithDuration from a duration
 * and three colour bytes. It keeps a target colour and a start colour, both zero until set, and
 * overrides copying, start and per-step update.
 */
#pragma once

#include "kite/actions/KTActionInterval.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

// Changes the colour of a coloured target to a given colour.
class KTTintTo : public KTActionInterval {
public:
    static KTTintTo* create(float duration, unsigned char red, unsigned char green,
                            unsigned char blue);

    bool initWithDuration(float duration, unsigned char red, unsigned char green,
                          unsigned char blue);
    using KTActionInterval::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

protected:
    ktColor3B m_to = {0, 0, 0};
    ktColor3B m_from = {0, 0, 0};
};

} // namespace kite
