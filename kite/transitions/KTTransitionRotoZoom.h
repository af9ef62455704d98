#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The outgoing scene spins and shrinks away, then the incoming one spins and grows in.
class KTTransitionRotoZoom : public KTTransitionScene {
public:
    static KTTransitionRotoZoom* create(float duration, KTScene* scene);
    void onEnter() override;
};

} // namespace kite
