#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// Pictures of both scenes, the outgoing one fading out over the incoming one.
class KTTransitionCrossFade : public KTTransitionScene {
public:
    static KTTransitionCrossFade* create(float duration, KTScene* scene);
    void onEnter() override;
    void onExit() override;
    void draw() override;
};

} // namespace kite
