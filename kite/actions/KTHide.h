/*
 * Declares the instant action that hides its target and reverses to a show action.
 */
#pragma once

#include "kite/actions/KTActionInstant.h"

namespace kite {

class KTHide : public KTActionInstant {
public:
    KTHide();
    ~KTHide() override;

    static KTHide* create();

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTFiniteTimeAction* reverse() override;
};

} // namespace kite
