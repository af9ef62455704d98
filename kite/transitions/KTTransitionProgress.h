#pragma once

#include "kite/transitions/KTTransitionScene.h"

namespace kite {

class KTProgressTimer;
class KTRenderTexture;

// Tag of the progress node of the progress transitions.
inline constexpr int kSceneRadial = 0xc001;

// Takes a picture of one scene and wipes it away (or reveals it) with a progress timer.
class KTTransitionProgress : public KTTransitionScene {
public:
    void onEnter() override;
    void onExit() override;
    void sceneOrder() override;

protected:
    virtual KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture);
    virtual void setupTransition();
    // A timer over the picture's sprite, flipped upright and centred on the window.
    KTProgressTimer* centredTimer(KTRenderTexture* texture);

    float m_to = 0.0f;
    float m_from = 0.0f;
    KTScene* m_sceneToBeModified = nullptr;
};

class KTTransitionProgressRadialCCW : public KTTransitionProgress {
public:
    static KTTransitionProgressRadialCCW* create(float duration, KTScene* scene);

protected:
    KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture) override;
};

class KTTransitionProgressRadialCW : public KTTransitionProgress {
public:
    static KTTransitionProgressRadialCW* create(float duration, KTScene* scene);

protected:
    KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture) override;
};

class KTTransitionProgressHorizontal : public KTTransitionProgress {
public:
    static KTTransitionProgressHorizontal* create(float duration, KTScene* scene);

protected:
    KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture) override;
};

class KTTransitionProgressVertical : public KTTransitionProgress {
public:
    static KTTransitionProgressVertical* create(float duration, KTScene* scene);

protected:
    KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture) override;
};

// The incoming scene's picture grows from the middle over the outgoing scene.
class KTTransitionProgressInOut : public KTTransitionProgress {
public:
    static KTTransitionProgressInOut* create(float duration, KTScene* scene);

protected:
    KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture) override;
    void sceneOrder() override;
    void setupTransition() override;
};

class KTTransitionProgressOutIn : public KTTransitionProgress {
public:
    static KTTransitionProgressOutIn* create(float duration, KTScene* scene);

protected:
    KTProgressTimer* progressTimerNodeWithRenderTexture(KTRenderTexture* texture) override;
};

} // namespace kite
