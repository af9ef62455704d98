#pragma once

#include <vector>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"

namespace kite {
class KTSprite;
} // namespace kite

// The enemy of the sky duel: it enters from the right, hovers or flies arcs on the right of the
// battle field, shoots at the hero and loses a heart to each tap that hits it. Positions are in
// the 800 x 480 space of the sky layer's battle node.
//
// States: 0 enter, 1 fight, 3 hurt, 4 fall, 5 leave.
class FlyNpc : public kite::extension::KTArmature {
public:
    static constexpr const char* kArmatureName = "kuchalouluo";
    // Where the bullets go: the carried hero.
    static constexpr float kTargetX = 260;
    static constexpr float kTargetY = 220;
    // How far the figure reaches above and below its position in every pose and tilt a duel gives
    // it (the hurt movement's spin reaches furthest): the heights it takes keep it whole in sight.
    static constexpr float kReachAbove = 48;
    static constexpr float kReachBelow = 60;
    static constexpr float kReachSide = 48;

    // Null (and logged) when the armature cannot be built.
    static FlyNpc* create();

    FlyNpc();
    ~FlyNpc() override;

    bool initFlyNpc();
    void startDuel();
    void changeState(int state);
    bool onTouch(kite::KTPoint p);

    void updateFly(float dt);
    void fightStep();
    // Turns the figure towards the hero, as each fight step does.
    void faceHero();
    // The lowest and highest y the enemy takes while it fights: its figure shows whole, above the
    // window's bottom and under the top of the field.
    float lowestY() const;
    float highestY() const;
    // x kept where the figure shows whole across the field's 800 units.
    float keptInField(float x) const;
    void moveAround();
    void onEntered();
    void onFallen();
    void onBulletArrived(kite::KTNode* bullet);
    void onMovementEvent(kite::extension::KTArmature* armature,
                         kite::extension::MovementEventType type, const char* movementId);
    void onFrameEvent(kite::extension::KTBone* bone, const char* eventName, int originFrame,
                      int currentFrame);
    void fire(kite::extension::KTBone* bone);

    const char* flyMovement() const;
    const char* attackMovement() const;
    const char* hurtMovement() const;

    float nextShotTime = 0;
    float elapsed = 0;
    int moveMode = 0;
    int state = 0;
    int level = 0;
    int heartBase = 5;
    bool isActive = false;
    bool isShooting = false;
    float shotInterval = 1.0f;
    int heartsLeft = 0;
    int heartsMax = 0;
    bool isFirstBout = true;
    bool isAttackPlaying = false;
    int themeRow = 0;
    kite::KTSprite* tapHint = nullptr;
    float moveDuration = 0;
    // The top of the field the enemy fights in: the design's top, or the lower edge of the duel's
    // bar, which the sky layer sets.
    float fieldTop = 480;

private:
    void playMovement(const char* name);
    kite::KTPoint randomPoint();
    // A random whole height from low to high, kept between the lowest and highest y.
    int randomHeight(float low, float high);
    void placeOffScreen();
    // Bullet sprites kept for reuse: a shot takes an idle one (no parent).
    kite::KTSprite* takeBullet();
    std::vector<kite::KTSprite*> m_bullets;
};
