#pragma once

#include "kite/actions/KTFiniteTimeAction.h"

namespace kite {

// An action that does its whole work in one step.
class KTActionInstant : public KTFiniteTimeAction {
public:
    KTActionInstant();
    ~KTActionInstant() override;

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    bool isDone() override;
    // Applies the whole action whatever the frame's time.
    void step(float dt) override;
    KTFiniteTimeAction* reverse() override;
};

} // namespace kite
