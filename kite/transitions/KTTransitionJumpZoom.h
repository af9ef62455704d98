#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The outgoing scene shrinks and jumps away; the incoming one jumps in and grows.
class KTTransitionJumpZoom : public KTTransitionScene {
public:
    static KTTransitionJumpZoom* create(float duration, KTScene* scene);
    void onEnter() override;
};

} // namespace kite
