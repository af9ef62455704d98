#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The outgoing scene's tiles shrink away towards the top right (BL, Up, Down: the bottom left,
// upwards, downwards), uncovering the incoming scene.
class KTTransitionFadeTR : public KTTransitionScene, public KTTransitionEaseScene {
public:
    static KTTransitionFadeTR* create(float duration, KTScene* scene);
    void onEnter() override;
    void sceneOrder() override;
    virtual KTActionInterval* actionWithSize(const KTSize& size);
    KTActionInterval* easeActionWithAction(KTActionInterval* action) override;
};

class KTTransitionFadeBL : public KTTransitionFadeTR {
public:
    static KTTransitionFadeBL* create(float duration, KTScene* scene);
    KTActionInterval* actionWithSize(const KTSize& size) override;
};

class KTTransitionFadeUp : public KTTransitionFadeTR {
public:
    static KTTransitionFadeUp* create(float duration, KTScene* scene);
    KTActionInterval* actionWithSize(const KTSize& size) override;
};

class KTTransitionFadeDown : public KTTransitionFadeTR {
public:
    static KTTransitionFadeDown* create(float duration, KTScene* scene);
    KTActionInterval* actionWithSize(const KTSize& size) override;
};

} // namespace kite
