// The heads-up display's view of the run: the map's hero and the map itself.
#include "Classes/hud/HudRunLink.h"

#include "Classes/data/DataCenter.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/SuperMan.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"

namespace {

// Looked up on each call, never cached, so every method sees the map DataCenter holds right now,
// or null.
MapLayer* map() {
    return DataCenter::getInstance()->getMapLayer();
}

} // namespace

bool HudRunLink::hasHero() {
    return getRunHero() != nullptr;
}

// Each hero query answers 0 and each hero command does nothing when getRunHero has no hero,
// matching the HudRunView defaults.
int HudRunLink::heroHp() {
    MajorRole* hero = getRunHero();
    return hero ? hero->getHp() : 0;
}

int HudRunLink::heroMaxHp() {
    MajorRole* hero = getRunHero();
    return hero ? hero->getMaxHp() : 0;
}

int HudRunLink::heroRunCoins() {
    MajorRole* hero = getRunHero();
    return hero ? hero->getRunCoins() : 0;
}

void HudRunLink::setHeroRunCoins(int coins) {
    if (MajorRole* hero = getRunHero()) {
        hero->setRunCoins(coins);
    }
}

int HudRunLink::heroClothType() {
    MajorRole* hero = getRunHero();
    return hero ? hero->wornCloth : 0;
}

void HudRunLink::heroRecoverSpeed() {
    if (MajorRole* hero = getRunHero()) {
        hero->recoverSpeed();
    }
}

void HudRunLink::heroStartInvincible(float seconds) {
    if (MajorRole* hero = getRunHero()) {
        hero->startInvincible(seconds);
    }
}

void HudRunLink::heroThrowItem() {
    if (MajorRole* hero = getRunHero()) {
        hero->throwItem();
    }
}

void HudRunLink::heroFallBack(float gravityDivisor) {
    MajorRole* hero = getRunHero();
    // A zero divisor returns before the hero is touched, so gravity is never divided by 0.
    if (!hero || gravityDivisor == 0) {
        return;
    }
    // For example, a base gravity of 2000 with divisor 5 gives 400; with 8 it gives 250.
    hero->setGravity(hero->getBaseGravity() / gravityDivisor);
    hero->setVerticalSpeed(0);
    // The falling movement follows the form flag: "jumpDown01" while the form is on, "jumpDown02"
    // otherwise.
    hero->playAnimation(hero->getIsFormOn() ? "jumpDown01" : "jumpDown02", true);
    hero->setState(kHeroFall);
}

void HudRunLink::heroPlayReady() {
    if (MajorRole* hero = getRunHero()) {
        hero->getAnimation()->play("ready01", 3, -1, -1, 10000);
    }
}

void HudRunLink::heroAddHp(int amount) {
    if (MajorRole* hero = getRunHero()) {
        hero->setHp(hero->getHp() + amount);
    }
}

bool HudRunLink::hasMap() {
    return map() != nullptr;
}

bool HudRunLink::isSkyDuel() {
    MapLayer* layer = map();
    // The sky duel is the map's isCarried flag and the boss phase its isBonusPhase flag; both read
    // false with no map.
    return layer && layer->isCarried;
}

bool HudRunLink::isBossPhase() {
    MapLayer* layer = map();
    return layer && layer->isBonusPhase;
}

kite::KTNode* HudRunLink::superManNode() {
    MapLayer* layer = map();
    return layer ? layer->superMan : nullptr;
}

void HudRunLink::superManCheckArrive() {
    MapLayer* layer = map();
    if (layer && layer->superMan) {
        // The map holds superMan as a plain node, so it is cast to SuperMan to reach checkArrive;
        // nothing happens without a map or a super man.
        static_cast<SuperMan*>(layer->superMan)->checkArrive();
    }
}

void HudRunLink::setSkyState(int state) {
    if (MapLayer* layer = map()) {
        layer->setSkyState(state);
    }
}

void HudRunLink::setRuhuaPhase(bool on, int counter) {
    if (MapLayer* layer = map()) {
        // Crowd mode is switched first, then the crowd state takes the counter.
        layer->setIsCrowdMode(on);
        layer->setCrowdState(counter);
    }
}

void HudRunLink::stopShake() {
    if (MapLayer* layer = map()) {
        layer->stopShake();
    }
}

void HudRunLink::stopMap() {
    if (MapLayer* layer = map()) {
        // onExit is called directly: the map's running work stops while the map stays attached to
        // the scene.
        layer->onExit();
    }
}

kite::KTNode* HudRunLink::createItem(int itemType) {
    // Every item the display asks for goes through ItemManager with true as the second argument.
    return ItemManager::getInstance()->createItem(itemType, true);
}
