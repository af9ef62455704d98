/*
 * Declares the instant action that shows a node and reverses into hiding it.
 */
#pragma once

#include "kite/actions/KTActionInstant.h"

namespace kite {

class KTShow : public KTActionInstant {
public:
    KTShow();
    ~KTShow() override;

    static KTShow* create();

    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
    KTFiniteTimeAction* reverse() override;
};

} // namespace kite
