#pragma once

#include "Classes/toolkit/Installable.h"

namespace kite {
class KTNode;
} // namespace kite

// What the heads-up display reads and drives of the run: the hero and the map. The hud's link
// to the run installs the real one (installHud); tests install their own. The defaults answer
// as when no run is on screen: no hero, no map.
class HudRunView : public Installable<HudRunView> {
public:
    virtual ~HudRunView() = default;

    // The hero.
    virtual bool hasHero() { return false; }
    virtual int heroHp() { return 0; }
    virtual int heroMaxHp() { return 0; }
    virtual int heroRunCoins() { return 0; }
    virtual void setHeroRunCoins(int coins) { (void)coins; }
    virtual int heroClothType() { return 0; }
    virtual void heroStartSlowDown() {}
    virtual void heroRecoverSpeed() {}
    virtual void heroStartInvincible(float seconds) { (void)seconds; }
    // Back to the ground after a sky duel: gravity = base gravity / divisor, no vertical speed,
    // the falling movement of its form, state 4.
    virtual void heroFallBack(float gravityDivisor) { (void)gravityDivisor; }
    virtual void heroThrowItem() {}
    // The hero's "ready01" movement, blended in over 3 frames.
    virtual void heroPlayReady() {}
    virtual void heroAddHp(int amount) { (void)amount; }
    virtual void heroSetStartPower(bool on) { (void)on; }

    // The map.
    virtual bool hasMap() { return false; }
    virtual bool isSkyDuel() { return false; }
    virtual bool isBossPhase() { return false; }
    virtual kite::KTNode* superManNode() { return nullptr; }
    virtual void superManCheckArrive() {}
    virtual kite::KTNode* bossNode() { return nullptr; }
    virtual void setBossState(int state) { (void)state; }
    virtual int bossCounter() { return 0; }
    virtual void setMapStateValue(int value) { (void)value; }
    virtual void setSkyState(int state) { (void)state; }
    virtual void setRuhuaPhase(bool on, int counter) {
        (void)on;
        (void)counter;
    }
    virtual void stopShake() {}
    // An item sprite of a type with its animation running (autoreleased); null when the run
    // cannot make one.
    virtual kite::KTNode* createItem(int itemType) {
        (void)itemType;
        return nullptr;
    }
    // The map's exit hook: its schedules and actions stop (the end of a run).
    virtual void stopMap() {}
};
