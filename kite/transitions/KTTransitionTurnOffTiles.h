#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The outgoing scene's tiles switch off in a shuffled order, uncovering the incoming scene.
class KTTransitionTurnOffTiles : public KTTransitionScene, public KTTransitionEaseScene {
public:
    static KTTransitionTurnOffTiles* create(float duration, KTScene* scene);
    void onEnter() override;
    void sceneOrder() override;
    KTActionInterval* easeActionWithAction(KTActionInterval* action) override;

    // Twelve rows and as many square-ish columns as the window's shape gives.
    static KTSize tileGridSize();
};

} // namespace kite
