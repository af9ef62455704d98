#pragma once

#include "kite/base/KTCreator.h"
#include "kite/nodes/KTScene.h"

namespace kite {

class KTAction;
class KTActionInterval;

// Tag of the colour layer of the fade and cross-fade transitions.
inline constexpr int kSceneFade = static_cast<int>(0xFADEFADE);

// Stands in for the running scene while it animates the switch to an incoming scene, then hands
// that scene to the director. Touch input is off while it runs.
class KTTransitionScene : public KTScene {
public:
    KTTransitionScene();
    ~KTTransitionScene() override;

    bool isTransitionScene() const override { return true; }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    virtual bool initWithDuration(float duration, KTScene* scene);
    virtual void sceneOrder();

    // Called by the last action of a transition.
    void finish();
    void hideOutShowIn();

    KTScene* getInScene() const { return m_inScene; }
    KTScene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    bool isInSceneOnTop() const { return m_isInSceneOnTop; }

protected:
    void setNewScene(float dt);
    // A transition that cannot make its render target ends at once with a plain switch.
    void finishWithoutEffect(const char* what);
    // Whether a tiled grid over the window can be made; when not, ends without the effect.
    bool tiledGridOrFinish(const KTSize& gridSize);

    KTScene* m_inScene = nullptr;
    KTScene* m_outScene = nullptr;
    float m_duration = 0.0f;
    bool m_isInSceneOnTop = false;
    bool m_isSendCleanupToScene = false;
    bool m_superseded = false;
    bool m_handedOver = false;
};

// Allocates a transition, runs its init with the arguments and autoreleases it; null on failure.
template <typename T, typename... Args>
T* ktCreateTransition(Args... args) {
    return ktCreateWith<T>([&](T* t) { return t->initWithDuration(args...); });
}

// Orientation of the flip transitions.
enum tOrientation {
    kOrientationLeftOver = 0,
    kOrientationRightOver = 1,
    kOrientationUpOver = 0,
    kOrientationDownOver = 1,
};

class KTTransitionSceneOriented : public KTTransitionScene {
public:
    using KTTransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, KTScene* scene, tOrientation orientation);

protected:
    tOrientation m_orientation = kOrientationLeftOver;
};

// Transitions whose main action can be eased.
class KTTransitionEaseScene {
public:
    virtual ~KTTransitionEaseScene() = default;
    virtual KTActionInterval* easeActionWithAction(KTActionInterval* action) = 0;
};

} // namespace kite
