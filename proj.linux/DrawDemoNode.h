#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {
class KTClippingNode;
class KTDrawNode;
class KTMenu;
class KTMotionStreak;
class KTProgressTimer;
class KTScene;
} // namespace kite

// Part of the engine demo: a clipped, drifting stripe pattern seen through a star, a draw node's
// outlined shapes, a radial timer that fills and empties, a streak circling the timer, and a
// button that fades to a second scene (with a nine-slice panel), whose own button fades back.
class DrawDemoNode : public kite::KTNode {
public:
    static DrawDemoNode* create();
    bool init() override;
    void update(float dt) override;

    kite::KTClippingNode* getClip() const { return m_clip; }
    kite::KTDrawNode* getShapes() const { return m_shapes; }
    kite::KTProgressTimer* getTimer() const { return m_timer; }
    kite::KTMotionStreak* getStreak() const { return m_streak; }
    // Centre of the scene-switch button in window coordinates.
    kite::KTPoint getButtonCentre() const;

    // The second scene, with a button that goes back to a fresh demo scene.
    static kite::KTScene* secondScene();

private:
    void onSwitch(kite::KTObject* sender);

    kite::KTClippingNode* m_clip = nullptr;
    kite::KTDrawNode* m_shapes = nullptr;
    kite::KTProgressTimer* m_timer = nullptr;
    kite::KTMotionStreak* m_streak = nullptr;
    kite::KTNode* m_button = nullptr;
    float m_angle = 0.0f;
};
