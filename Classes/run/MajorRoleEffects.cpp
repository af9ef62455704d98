// The hero's item effects and power modes: what a taken item does, invincibility with its
// blinking cover, giant mode and the rush, the vehicle, the magnet and shield clothes, and the
// run-start effects of the bought props and the worn clothes.
#include "Classes/run/MajorRole.h"

#include <cmath>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/TaskManager.h"
#include "Classes/data/UserDomain.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MapLayer.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTSequence.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"

using namespace kite;

namespace {

// Task types of the power items.
constexpr int kTaskCoins = 2;
// Task fed alongside kTaskCoins, but only while the run's state flag A is set.
constexpr int kTaskBossChaseCoins = 5;
// Raised by one for each magnet taken.
constexpr int kTaskMagnets = 6;
// Raised by one for each shield taken outside giant mode.
constexpr int kTaskShields = 7;

// The heads-up display's item timer slots and item tips.
constexpr int kTimerMagnet = 0;
constexpr int kTimerGiant = 1;
constexpr int kTimerShield = 2;

// Clothes with a power.
constexpr int kClothGiantTime = 7;
// Clothes whose count adds random item limits at run start.
constexpr int kClothBonusItems = 10;
// Clothes that start the run with the driving flag set.
constexpr int kClothOwnVehicle = 11;
constexpr int kClothMagnet = 15;
constexpr int kClothShield = 17;

// Prop types of the run-start upgrades.
constexpr int kPropRush = 1;
constexpr int kPropMagnet = 2;
constexpr int kPropHp = 4;
constexpr int kPropShieldLimit = 5;
constexpr int kPropGiant = 8;

// Giant seconds before the giant prop's bonus and the giant-time clothes factor.
constexpr float kBaseGiantTime = 6.0f;
// Magnet seconds before the magnet prop's bonus.
constexpr float kBaseMagnetTime = 8.0f;
constexpr float kShieldInvincibleTime = 2.0f;
constexpr float kAfterPowerInvincibleTime = 2.0f;
// Scale outside giant mode; startGiant sets kGiantScale and endGiant restores this one.
constexpr float kNormalScale = 0.8f;
constexpr float kGiantScale = 1.0f;

// Tag of the blinking invincibility cover, so at most one is attached.
constexpr int kCoverTag = 1014;
constexpr int kEffectZ = 999;
// Number of flying coins from each big coin.
constexpr int kCoinBurstCount = 5;

const char* const kItemFolder = "images/Scene/MainGame/item/";
const char* const kClothFolder = "images/Scene/MainGame/cloth/";

void playEffect(MUSIC_EFT_ID id) {
    AudioManager::getInstance()->playEffect(id);
}

// A one-shot frame animation on an empty sprite that removes itself at the end.
KTSprite* playOnce(KTNode* parent, const KTPoint& position, int z, const char* prefix, int last,
                   float delay) {
    KTSprite* sprite = KTSprite::create();
    sprite->setPosition(position);
    if (KTAnimate* frames = GameTools::getInstance()->createAnimate(prefix, 1, last, delay)) {
        sprite->runAction(KTSequence::createWithTwoActions(frames, KTRemoveSelf::create(true)));
    } else {
        sprite->runAction(KTRemoveSelf::create(true));
    }
    parent->addChild(sprite, z);
    return sprite;
}

// The coin task always grows; the boss-chase coin task grows only when a current rank exists with
// state flag A set.
void addCoinTasks(int value) {
    TaskManager* tasks = TaskManager::getInstance();
    tasks->addTaskProgress(kTaskCoins, value);
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    if (run && run->getStateFlagA()) {
        tasks->addTaskProgress(kTaskBossChaseCoins, value);
    }
}

} // namespace

// Every message carries a type, an int and a float, and is pushed onto the top layer's queue.
void MajorRole::postHud(int type, int intParam4, float floatParam2) {
    Message* message = Message::create();
    message->setType(type);
    message->setIntParam4(intParam4);
    message->setFloatParam2(floatParam2);
    MessageQueue::topLayerQueue()->push(message);
}

void MajorRole::postMap(int type) {
    Message* message = Message::create();
    message->setType(type);
    MessageQueue::mapLayerQueue()->push(message);
}

// Applies a taken item by its domain type; value is the coin amount or the hit points. Callers
// still have the item at its place on the map.
void MajorRole::applyItem(ItemSprite* item) {
    if (!item) {
        return;
    }
    const int value = item->domain.getValue();
    switch (item->domain.getType()) {
        // The burst is placed at the item's position.
        case ItemType_Coin:
            playEffect(EFT_GETCOIN);
            m_coins += value;
            addCoinTasks(value);
            showCoinBurst(item);
            break;
        case ItemType_BigCoin: {
            // In giant mode a big coin plays the power prop sound.
            playEffect(isGiantOnly() ? EFT_GET_PROP_POWER : EFT_BIG_COIN);
            m_coins += value;
            addCoinTasks(value);
            MapLayer* layer = map();
            MapBgNode* road = layer ? layer->getMainBgNode() : nullptr;
            // Without the main background node the coins still count, but no burst plays.
            if (!road) {
                break;
            }
            GameTools* tools = GameTools::getInstance();
            ResourceUtil* resources = ResourceUtil::getInstance();
            // The coin of the items' sheet: the flying coins join the items' batch.
            KTSpriteFrame* picture = resources->getPictureFrame(kItemFolder, "item_coin.png");
            // If the coin frame is missing, no flying coin is made.
            for (int i = 0; i < kCoinBurstCount && picture; ++i) {
                KTSprite* coin = KTSprite::createWithSpriteFrame(picture);
                if (!coin) {
                    continue;
                }
                const KTPoint p = item->getPosition();
                coin->setPosition(p);
                road->addChild(coin, kMapZItems);
                // Converts degrees to radians. Each coin eases out with a small overshoot to a
                // random point 20 to 100 away in 0.3 s: at 90 degrees and r = 50 it ends 50 above
                // the item. It then bursts where it stopped and removes itself.
                const float a = tools->randomFloat(0, 360) * 0.017453f;
                const float r = tools->randomFloat(20, 100);
                coin->runAction(KTSequence::create(
                    KTEaseBackOut::create(KTMoveTo::create(
                        0.3f, KTPoint(p.x + std::cos(a) * r, p.y + std::sin(a) * r))),
                    KTCallFuncN::create(this, callfuncN_selector(MajorRole::showCoinBurst)),
                    KTRemoveSelf::create(true), nullptr));
            }
            break;
        }
        case ItemType_Heart:
            playEffect(EFT_GET_PROP);
            // Hit points rise by the value only while below m_maxHp: with a max of 3, a heart at 2
            // gives 3, and the next heart gives only its sound.
            if (m_hp < m_maxHp) {
                m_hp += value;
                postHud(TopLayerMsg_HpChanged, 0, 0);
            }
            break;
        case ItemType_Magnet:
            // Ignored by wearers of magnet clothes and in giant mode. Shield clothes are about to
            // be replaced, so the HUD shield timer stops first.
            if (wornCloth == kClothMagnet || giantFlag) {
                break;
            }
            if (m_dress == kClothShield) {
                postShieldLost();
            }
            playEffect(EFT_GET_PROP_MAGNET);
            if (!magnetFlag) {
                setDress(kClothMagnet);
            }
            // Taking a magnet while one runs restarts its timer at the full m_magnetTime.
            startMagnet(m_magnetTime);
            TaskManager::getInstance()->addTaskProgress(kTaskMagnets, 1);
            postHud(TopLayerMsg_ItemTip, ItemType_Magnet, 0);
            postHud(TopLayerMsg_ItemTimerStart, kTimerMagnet, m_magnetTime);
            break;
        case ItemType_Clothes:
            playEffect(EFT_GET_PROP);
            // A second clothes item while the outfit is on gives only the sound; takeHit spends
            // the outfit as one layer.
            if (!m_isFormOn) {
                setFormFlag();
                setState(state);
            }
            break;
        case ItemType_Shield:
            // The invincibility comes even in giant mode, where nothing else happens.
            if (!m_isInvincible) {
                startInvincible(kShieldInvincibleTime);
            }
            playEffect(EFT_GET_PROP_SHIELD);
            if (giantFlag) {
                break;
            }
            // A running magnet ends without restoring the clothes, since the shield dress replaces
            // them. The HUD shield timer gets -1 as its time.
            if (magnetFlag) {
                magnetFlag = false;
                unschedule(schedule_selector(MajorRole::onMagnetEnd));
            }
            setDress(kClothShield);
            TaskManager::getInstance()->addTaskProgress(kTaskShields, 1);
            postHud(TopLayerMsg_ItemTip, ItemType_Shield, 0);
            postHud(TopLayerMsg_ItemTimerStart, kTimerShield, -1);
            break;
        case ItemType_PowerBottle:
            playEffect(EFT_GET_PROP_POWER);
            if (magnetFlag) {
                stopMagnet();
            }
            // A pending invincibility end is cancelled, and startGiant sets m_isInvincible again
            // for the whole giant time.
            if (m_isInvincible) {
                m_isInvincible = false;
                unschedule(schedule_selector(MajorRole::onInvincibleEnd));
            }
            // Only the HUD shield timer stops here; the shield dress is not changed.
            if (m_dress == kClothShield) {
                postShieldLost();
            }
            startGiant(m_giantTime);
            postHud(TopLayerMsg_ItemTip, ItemType_PowerBottle, 0);
            postHud(TopLayerMsg_ItemTimerStart, kTimerGiant, m_giantTime);
            break;
        default:
            break;
    }
}

// Also the end call of each big coin's flying coins, which pass their own node.
void MajorRole::showCoinBurst(KTNode* node) {
    MapLayer* layer = map();
    MapBgNode* road = layer ? layer->getMainBgNode() : nullptr;
    if (!road || !node) {
        return;
    }
    playOnce(road, node->getPosition(), kMapZBursts, "xiaobaozhatongyong_", 12, 0.1f);
}

void MajorRole::startInvincible(float seconds) {
    // Outside giant mode a running timer is dropped, so the new time counts from now: with 1.5 s
    // left, a call with 2 ends 2 s later.
    if (m_isInvincible && !giantFlag) {
        unschedule(schedule_selector(MajorRole::onInvincibleEnd));
    }
    m_isInvincible = true;
    // The tag keeps one cover at most. It sits 51 left of and 7 above the content centre at 1.5
    // times its size, blinking out and in each second, 999 times.
    if (!getChildByTag(kCoverTag)) {
        ResourceUtil* resources = ResourceUtil::getInstance();
        KTSprite* cover =
            KTSprite::create(resources->getImagePath(kClothFolder, "major_wudiCover.png").c_str());
        if (cover) {
            const KTSize size = getContentSize();
            cover->setPosition(KTPoint(size.width * 0.5f - 51, size.height * 0.5f + 7));
            cover->setScale(1.5f);
            addChild(cover, 1, kCoverTag);
            cover->runAction(KTRepeat::create(
                KTSequence::createWithTwoActions(KTFadeOut::create(0.5f), KTFadeIn::create(0.5f)),
                999));
        }
    }
    scheduleOnce(schedule_selector(MajorRole::onInvincibleEnd), seconds);
}

// In giant mode the flag stays set; the cover is removed either way.
void MajorRole::onInvincibleEnd(float) {
    if (!giantFlag) {
        m_isInvincible = false;
    }
    if (getChildByTag(kCoverTag)) {
        removeChildByTag(kCoverTag, true);
    }
    unschedule(schedule_selector(MajorRole::onInvincibleEnd));
}

// Frames lvjuren_yan_1 to lvjuren_yan_16 at 0.05 s each, drawn on the hero at (20, 80).
void MajorRole::playSmokePuff() {
    playOnce(this, KTPoint(20, 80), kEffectZ, "lvjuren_yan_", 16, 0.05f);
}

// Both flags are set before anything else, so the hero is invincible for the whole giant time. A
// restart drops the pending timeout.
void MajorRole::startGiant(float seconds) {
    if (giantFlag) {
        unschedule(schedule_selector(MajorRole::onGiantTimeOut));
    }
    m_isInvincible = true;
    giantFlag = true;
    // The usual giant: smoke, full scale, a state replay when moving and not hurt, and a timeout
    // after seconds. During a rush with negative seconds, the map shakes, runFast loops and no
    // timer is set, so the mode lasts until endGiant is called.
    if (!m_isRush || seconds >= 0) {
        playSmokePuff();
        setScale(kGiantScale);
        if (m_isMoving && state != kHeroHurt) {
            setState(state);
        }
        scheduleOnce(schedule_selector(MajorRole::onGiantTimeOut), seconds);
        return;
    }
    if (MapLayer* layer = map()) {
        layer->startShake();
    }
    playAnimation("runFast", true);
}

void MajorRole::onGiantTimeOut(float) {
    // endGiant already starts the after-power invincibility; this call starts it again from now.
    endGiant(true);
    startInvincible(kAfterPowerInvincibleTime);
}

// giantFlag is cleared before startInvincible so that invincibility can end, because
// onInvincibleEnd clears m_isInvincible only outside giant mode. The smoke is skipped after a
// rush, and m_isRush is read before it is cleared.
void MajorRole::endGiant(bool showSmoke) {
    setScale(kNormalScale);
    giantFlag = false;
    hideSideWeapons();
    if (showSmoke && !m_isRush) {
        playSmokePuff();
    }
    if (MapLayer* layer = map()) {
        layer->stopShake();
    }
    m_isRush = false;
    setState(state);
    unschedule(schedule_selector(MajorRole::onGiantTimeOut));
    startInvincible(kAfterPowerInvincibleTime);
}

void MajorRole::enterVehicle(int vehicleId) {
    // Refused in giant mode.
    if (giantFlag) {
        return;
    }
    startInvincible(kAfterPowerInvincibleTime);
    m_vehicleId = vehicleId;
    m_isDriving = true;
    // Each on-foot state and its driving form map to the driving form, and states 19, 20 and 21
    // become 15, 16 and 17. Other states stay as they are, with m_isDriving set.
    switch (state) {
        case kHeroRun:
        case kHeroDriveRun:
            setState(kHeroDriveRun);
            break;
        case kHeroJump:
        case kHeroDriveJump:
            setState(kHeroDriveJump);
            break;
        case kHeroFall:
        case kHeroDriveFall:
            setState(kHeroDriveFall);
            break;
        case 15:
        case 19:
            setState(15);
            break;
        case 16:
        case 20:
            setState(16);
            break;
        case 17:
        case 21:
            setState(17);
            break;
        default:
            break;
    }
}

void MajorRole::leaveVehicle() {
    m_isDriving = false;
    // Reverses enterVehicle's mapping; the map layer is told in every case.
    switch (state) {
        case kHeroDriveRun:
            setState(kHeroRun);
            break;
        case kHeroDriveJump:
            setState(kHeroJump);
            break;
        case kHeroDriveFall:
            setState(kHeroFall);
            break;
        case 15:
            setState(19);
            break;
        case 16:
            setState(20);
            break;
        case 17:
            setState(21);
            break;
        default:
            break;
    }
    postMap(MapLayerMsg_VehicleLeft);
}

void MajorRole::startMagnet(float seconds) {
    // A running magnet's timer is dropped so the new time counts from now; the magnet dress goes
    // on each time.
    if (magnetFlag) {
        unschedule(schedule_selector(MajorRole::onMagnetEnd));
    }
    setDress(kClothMagnet);
    magnetFlag = true;
    scheduleOnce(schedule_selector(MajorRole::onMagnetEnd), seconds);
}

void MajorRole::onMagnetEnd(float) {
    // Back to the worn clothes; the body bone gets the default body picture unless the worn
    // clothes are the default ones.
    setDress(wornCloth);
    if (wornCloth != 0) {
        setBoneSkin("body", "zhujiao/NZJ_shenti01.png");
    }
    magnetFlag = false;
    unschedule(schedule_selector(MajorRole::onMagnetEnd));
}

// Unlike onMagnetEnd, this resets the body picture whatever the worn clothes are.
void MajorRole::stopMagnet() {
    setDress(wornCloth);
    setBoneSkin("body", "zhujiao/NZJ_shenti01.png");
    magnetFlag = false;
    unschedule(schedule_selector(MajorRole::onMagnetEnd));
}

// Only for wearers of magnet clothes: the flag follows whether the magnet dress is on and giant
// mode is off. Others keep the flag as it is.
void MajorRole::updateMagnetFlag() {
    if (wornCloth == kClothMagnet) {
        magnetFlag = !giantFlag && m_dress == kClothMagnet;
    }
}

// Only stops the HUD shield timer; the dress is untouched.
void MajorRole::postShieldLost() {
    postHud(TopLayerMsg_ItemTimerStop, kTimerShield, 0);
}

// Hit points come from the next-run value, which is then zeroed so it is used once. Max hp is the
// prop value alone, with no base. applyWornCloth multiplies whatever giant time is set, so calling
// this first lets the clothes scale the upgraded time: a giant prop of 2 gives 8 s, and giant-time
// clothes held once make it 16 s.
void MajorRole::applyPropUpgrades() {
    DataCenter* data = DataCenter::getInstance();
    UserDomain& user = data->getUserDomain();
    setGiantTime(kBaseGiantTime + user.getPropEffectValue(static_cast<PropType>(kPropGiant)));
    setMaxHp(static_cast<int>(user.getPropEffectValue(static_cast<PropType>(kPropHp))));
    const CurRankDomain* run = data->getCurRankDomain();
    setRushDistance(user.getPropEffectValue(static_cast<PropType>(kPropRush)) +
                    static_cast<float>(run ? run->getPrizeValue() : 0));
    setMagnetTime(kBaseMagnetTime + user.getPropEffectValue(static_cast<PropType>(kPropMagnet)));
    // The shield prop adds to any shield limit already raised.
    data->setItemLimitAddNum(ItemType_Shield, data->getItemLimitAddNum(ItemType_Shield) +
                                                  static_cast<int>(user.getPropEffectValue(
                                                      static_cast<PropType>(kPropShieldLimit))));
    setHp(data->getNextRunHp());
    data->setNextRunHp(0);
}

void MajorRole::applyWornCloth() {
    DataCenter* data = DataCenter::getInstance();
    UserDomain& user = data->getUserDomain();
    wornCloth = user.getNowClothType();
    const int n = user.getClothesCount(static_cast<ClothType>(wornCloth));
    // A negative count resets the worn clothes to the default type, both here and in the user
    // data.
    if (n < 0) {
        wornCloth = 0;
        user.changeNowClothType(ClothType_Default);
    } else {
        switch (wornCloth) {
            case kClothGiantTime:
                // Clothes held n times multiply the giant time by n + 1: 6 s with 2 held gives 18
                // s.
                setGiantTime(getGiantTime() * static_cast<float>(n + 1));
                break;
            case kClothBonusItems: {
                static const int kBonusKinds[] = {ItemType_Heart, ItemType_Magnet, ItemType_Shield,
                                                  ItemType_PowerBottle};
                GameTools* tools = GameTools::getInstance();
                for (int i = 0; i < n; ++i) {
                    // One random pick per held copy: a pick of 4 or more adds nothing, and any
                    // lower pick raises one kind's item limit by one.
                    const int pick = tools->randomInt(0, 4);
                    if (pick < 4) {
                        const int kind = kBonusKinds[pick];
                        data->setItemLimitAddNum(kind, data->getItemLimitAddNum(kind) + 1);
                    }
                }
                break;
            }
            case kClothOwnVehicle:
                // Sets the driving flag directly, without enterVehicle's state change or
                // invincibility.
                m_hasOwnVehicle = true;
                m_isDriving = true;
                break;
            default:
                break;
        }
    }
    // Dresses in the worn clothes, then hides the side weapons when sideWeaponsHidden allows.
    setDress(wornCloth);
    hideSideWeapons();
}

// A power bottle shown on the hero at (150, 130); after 2 s it moves 80 left in 0.2 s and is
// applied, which starts giant mode.
void MajorRole::throwItem() {
    ItemSprite* item = ItemManager::getInstance()->createItem(ItemType_PowerBottle, true);
    if (!item) {
        return;
    }
    item->setPosition(KTPoint(150, 130));
    addChild(item, kEffectZ);
    item->runAction(KTSequence::create(
        KTDelayTime::create(2.0f), KTMoveBy::create(0.2f, KTPoint(-80, 0)),
        KTCallFuncN::create(this, callfuncN_selector(MajorRole::onThrownItemLanded)), nullptr));
}

void MajorRole::onThrownItemLanded(KTNode* node) {
    auto* item = static_cast<ItemSprite*>(node);
    // The retain and release keep the item alive through its removal from the hero, until this
    // method ends.
    item->retain();
    applyItem(item);
    item->removeFromParentAndCleanup(true);
    item->release();
}

void MajorRole::clearMilestoneFlags() {}

void MajorRole::recoverSpeed() {}
