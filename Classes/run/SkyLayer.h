#pragma once

#include "kite/nodes/KTLayerColor.h"

namespace kite {
class KTProgressTimer;
class KTSprite;
} // namespace kite

class FlyNpc;
class MessageQueue;

// The layer of the sky duel, above the map: once the flying hero has carried the hero up, a
// flying enemy comes and the player taps it while it shoots at the hero. It shows the duel's
// bar (the hero's hit points, the enemy's hearts), the count-down, lightning and explosions,
// and tells the map and the heads-up display how the duel goes. Between duels it shows nothing.
class SkyLayer : public kite::KTLayerColor {
public:
    static constexpr int kHeartTag = 19;

    static SkyLayer* create();

    SkyLayer();
    ~SkyLayer() override;
    bool init() override;

    void updateDuel(float dt);
    // Never claims a touch: the map sees every tap too.
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
    void removeFlyNpc();
    // Pauses or resumes the duel with the run: the layer, the enemy and the bar's animations.
    void pauseDuel(bool paused);
    void onIntroFinished(kite::KTNode* fight);

    FlyNpc* flyNpc = nullptr;
    kite::KTNode* battleNode = nullptr;
    kite::KTNode* hudNode = nullptr;
    bool isDuelOver = false;
    bool isTouchOn = false;
    kite::KTProgressTimer* heroHpBar = nullptr;
    kite::KTNode* enemyHearts = nullptr;
    float screenHeight = 0;
    kite::KTSprite* versusSprite = nullptr;
    kite::KTSprite* hudFrame = nullptr;

private:
    void handleMessage(int type);
    void startDuel();
    void onEnemyHit();
    void startClosingLightning();
    void clearHearts();
    void postTo(MessageQueue* queue, int type);

    // The enemy of this duel could not be made: the duel is won once the count-down ends.
    bool m_noEnemy = false;
};
