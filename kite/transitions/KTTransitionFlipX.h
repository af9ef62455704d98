#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

// The outgoing scene turns edge-on about the vertical axis, then the incoming one turns in.
class KTTransitionFlipX : public KTTransitionSceneOriented {
public:
    static KTTransitionFlipX* create(float duration, KTScene* scene, tOrientation orientation);
    static KTTransitionFlipX* create(float duration, KTScene* scene);
    void onEnter() override;
};

// The same about the horizontal axis.
class KTTransitionFlipY : public KTTransitionSceneOriented {
public:
    static KTTransitionFlipY* create(float duration, KTScene* scene, tOrientation orientation);
    static KTTransitionFlipY* create(float duration, KTScene* scene);
    void onEnter() override;
};

// The same about a diagonal axis.
class KTTransitionFlipAngular : public KTTransitionSceneOriented {
public:
    static KTTransitionFlipAngular* create(float duration, KTScene* scene,
                                           tOrientation orientation);
    static KTTransitionFlipAngular* create(float duration, KTScene* scene);
    void onEnter() override;
};

// Flips that also shrink the scenes while they turn.
class KTTransitionZoomFlipX : public KTTransitionSceneOriented {
public:
    static KTTransitionZoomFlipX* create(float duration, KTScene* scene, tOrientation orientation);
    static KTTransitionZoomFlipX* create(float duration, KTScene* scene);
    void onEnter() override;
};

class KTTransitionZoomFlipY : public KTTransitionSceneOriented {
public:
    static KTTransitionZoomFlipY* create(float duration, KTScene* scene, tOrientation orientation);
    static KTTransitionZoomFlipY* create(float duration, KTScene* scene);
    void onEnter() override;
};

class KTTransitionZoomFlipAngular : public KTTransitionSceneOriented {
public:
    static KTTransitionZoomFlipAngular* create(float duration, KTScene* scene,
                                               tOrientation orientation);
    static KTTransitionZoomFlipAngular* create(float duration, KTScene* scene);
    void onEnter() override;
};

} // namespace kite
