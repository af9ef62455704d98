// The map's messages: what the run's objects post to the map, handled at the start of each step.
#include "Classes/run/MapLayer.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DataTypes.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/RunHud.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTActionEase.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTBezierBy.h"
#include "kite/actions/KTBezierTo.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseIn.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/sprites/KTSprite.h"

#include <string>

using namespace kite;

namespace {

const char* const kItemFolder = "images/Scene/MainGame/item/";
constexpr int kFireworkBursts = 15;
// Finished runs between two flash-sale offers.
constexpr int kRunsPerOffer = 3;

void postTo(MessageQueue* queue, int type) {
    Message* message = Message::create();
    message->setType(type);
    queue->push(message);
}

} // namespace

// Takes no arguments so it fits callfunc_selector; StartRunning schedules it three seconds after
// the start, but only once the tutorial is over.
void MapLayer::postAfterStart() {
    postTo(MessageQueue::mapLayerQueue(), MapLayerMsg_AfterStart);
}

// Goes through the queue so the flying hero's speed changes at the next handleMessages, at the
// start of a step, not inside the action's callback.
void MapLayer::postSuperManCruise() {
    postTo(MessageQueue::mapLayerQueue(), MapLayerMsg_SuperManCruise);
}

// HeroReady schedules this 1.5 s after postSuperManCruise, so 3.9 s after HeroReady arrives. With
// a heads-up display the countdown's owner receives ReadyGo on the top layer queue.
void MapLayer::postReadyGo() {
    // Without a heads-up display in the run scene nobody counts down: the run starts at once.
    if (!RunSceneHooks::get().createTopLayer) {
        postTo(MessageQueue::mapLayerQueue(), MapLayerMsg_StartRunning);
        return;
    }
    postTo(MessageQueue::topLayerQueue(), TopLayerMsg_ReadyGo);
}

// Drains the map queue once per step, at the top of updateMap. Each popped message is deleted here
// right after its handler returns, so no handler may keep the pointer. The loop ends when pop
// hands back null.
void MapLayer::handleMessages() {
    MessageQueue* queue = MessageQueue::mapLayerQueue();
    if (queue->size() == 0) {
        return;
    }
    while (Message* message = queue->pop()) {
        handleMessage(message);
        delete message;
    }
}

// Dispatches one message by type. Most cases call a MapLayer method at once. StartRunning and
// HeroReady instead schedule timed actions on this layer that post further messages later.
void MapLayer::handleMessage(Message* message) {
    switch (message->getType()) {
        case MapLayerMsg_StartRunning:
            // isStarted is set even when there is no hero to start.
            if (MajorRole* hero = getRunHero()) {
                hero->startRunning();
            }
            isStarted = true;
            if (RunTutorial::get()->getTeachOver() != 0) {
                runAction(KTSequence::createWithTwoActions(
                    KTDelayTime::create(3.0f),
                    KTCallFunc::create(this, callfunc_selector(MapLayer::postAfterStart))));
            }
            break;
        // The short and long flashes differ only in how long the scenery stays hidden: 0.1 s or
        // 2.8 s.
        case MapLayerMsg_FlashScenery:
            flashScenery(0.1f);
            break;
        case MapLayerMsg_LongFlashScenery:
            flashScenery(2.8f);
            break;
        case MapLayerMsg_BossChaseStart:
            startBossChase();
            break;
        case MapLayerMsg_BossChaseEnd:
            endBossChase();
            break;
        // The landing shake has fixed numbers. The explosion shake takes all three of its numbers
        // from the sender's float params.
        case MapLayerMsg_LandingShake:
            worldNode->runAction(KTFallOffShake::create(0.5f, 0, 20));
            break;
        case MapLayerMsg_ExplosionShake:
            worldNode->runAction(KTFallOffShake::create(
                message->getFloatParam1(), message->getFloatParam2(), message->getFloatParam3()));
            break;
        // checkGameOver puts the hero's x in param 1; endRun uses it to drop the record marker
        // above the hero.
        case MapLayerMsg_RunOver:
            endRun(message->getFloatParam1());
            break;
        // The timeline is the cruise call at 2.4 s, then the ready-go post 1.5 s later.
        case MapLayerMsg_HeroReady:
            runAction(KTSequence::create(
                KTDelayTime::create(2.4f),
                KTCallFunc::create(this, callfunc_selector(MapLayer::postSuperManCruise)),
                KTDelayTime::create(1.5f),
                KTCallFunc::create(this, callfunc_selector(MapLayer::postReadyGo)), nullptr));
            break;
        case MapLayerMsg_ShieldLost:
            showFlyingPickUp();
            break;
        case MapLayerMsg_BonusPhaseEnd:
            endBonusPhase();
            break;
        case MapLayerMsg_SuperManCruise:
            if (superMan) {
                setSuperManCruiseSpeed();
            }
            break;
        case MapLayerMsg_VehicleLeft:
            throwNpcAway();
            break;
        default:
            // 42 and unknown types: nothing.
            break;
    }
}

// Hides the scenery, then schedules its own restore after gap seconds. Flashes that overlap each
// schedule a restore, so the first restore to fire shows the scenery again.
void MapLayer::flashScenery(float gap) {
    MapBgTheme::setSceneryOpacity(bgNodes, 0);
    runAction(KTSequence::createWithTwoActions(
        KTDelayTime::create(gap),
        KTCallFunc::create(this, callfunc_selector(MapLayer::restoreScenery))));
}

void MapLayer::restoreScenery() {
    MapBgTheme::setSceneryOpacity(bgNodes, 255);
}

// The member pointer is cast to SEL_CallFunc so the HUD can call back on this layer when its flash
// peaks. The callback must be a MapLayer method with no arguments.
void MapLayer::runHudFlash(void (MapLayer::*callback)()) {
    RunHud::get()->flash(this, static_cast<SEL_CallFunc>(callback));
}

// A boss chase cannot start during a bonus phase or a carry. StateFlagA is what makes updateMap
// pick kind 2 shapes and makes updateBossChase count the chase distance.
void MapLayer::startBossChase() {
    if (isBonusPhase || isCarried) {
        return;
    }
    CurRankDomain* current = DataCenter::getInstance()->getCurRankDomain();
    current->setStateFlagA(true);
    current->setIsSpecialPhase(true);
    RunHud::get()->setBossChaseValue(0);
    bossDistance = 0;
    MajorRole* hero = getRunHero();
    if (hero) {
        hero->setIsHit(false);
        hero->setIsInvincible(false);
        hero->endGiant(false);
        // endBossChase restores this speed scale.
        hero->savedAnimationSpeed = hero->getAnimation()->getSpeedScale();
        hero->setState(kHeroFly);
        ktBezierConfig config;
        config.endPosition = KTPoint(100, 150);
        config.controlPoint_1 = KTPoint(80, 70);
        config.controlPoint_2 = KTPoint(80, 70);
        // The hero is lifted by (100, 150) over 0.3 s along a curve.
        hero->runAction(KTBezierBy::create(0.3f, config));
    }
    runHudFlash(&MapLayer::onBossChaseFlash);
    // The ground run's items, NPCs and decorations are cleared before the sky theme comes in, so
    // none of them carry over.
    clearMap();
    if (isCrowdMode) {
        endCrowd();
    }
    // placeItemShape waits while nextShapeX is at or past view right + 100. The first sky shape
    // therefore comes once the camera moves on, one gap beyond this point.
    nextShapeX = camera.getViewRight() + 100;
    changeTheme(MapType_Sky, 0.3f);
}

// Runs from the HUD flash callback, while the screen is flashed. The hero is put at half the
// design height and the camera is snapped to it. Following is then turned off so the camera holds
// still during the chase.
void MapLayer::onBossChaseFlash() {
    MajorRole* hero = getRunHero();
    if (hero) {
        hero->setPositionY(GameTools::getInstance()->designSize.height / 2);
        camera.heroPos = hero->getPosition();
    }
    camera.offset = KTPoint(200, 220);
    snapCamera();
    camera.followX = false;
    camera.followY = false;
}

// Undoes startBossChase and adds one to the state value for each chase that ends.
void MapLayer::endBossChase() {
    CurRankDomain* current = DataCenter::getInstance()->getCurRankDomain();
    current->setStateFlagA(false);
    current->setIsSpecialPhase(false);
    RunHud::get()->setPhaseFlag(false);
    current->setStateValue(current->getStateValue() + 1);
    bossDistance = 0;
    MajorRole* hero = getRunHero();
    if (hero) {
        hero->getAnimation()->setSpeedScale(hero->savedAnimationSpeed);
    }
    runHudFlash(&MapLayer::onBossChaseEndFlash);
    clearMap();
    // The run goes back to the map type it had before the chase.
    changeTheme(current->getPrevMapType(), 0.3f);
}

// The hero restarts from y 800 in the fall state. Both axes follow again so the camera tracks the
// drop.
void MapLayer::onBossChaseEndFlash() {
    MajorRole* hero = getRunHero();
    if (hero) {
        hero->setState(kHeroFall);
        hero->setPositionY(800);
        camera.heroPos = hero->getPosition();
    }
    camera.offset = KTPoint(200, 220);
    snapCamera();
    camera.followX = true;
    camera.followY = true;
}

// Only a run strictly longer than the stored best is saved; a tie goes straight to finishRun. For
// example, a best of 1200 and a run of 1500 stores and writes "1500". A marker then drops from y
// 600 to y 55 at the hero's x in 0.6 s with ease-in rate 4. After that come the landing, the
// fireworks and a 3 s wait before finishRun.
void MapLayer::endRun(float heroX) {
    DataCenter* data = DataCenter::getInstance();
    UserDomain& user = data->getUserDomain();
    const int distance = data->getCurRankDomain()->getDistance();
    if (user.getDistance() >= distance) {
        finishRun();
        return;
    }
    user.setDistance(distance);
    SaveDatabase::getInstance()->write(DB_DISTANCE, std::to_string(distance));
    KTSprite* marker = KTSprite::create(
        ResourceUtil::getInstance()->getImagePath(kItemFolder, "item_record.png").c_str());
    // Without the marker image the run still finishes, so the top layer always gets its offer
    // message.
    if (!marker) {
        finishRun();
        return;
    }
    // The bottom-centre anchor makes y 55 the spot where the marker's foot touches the road.
    marker->setAnchorPoint(KTPoint(0.5f, 0));
    marker->setPosition(KTPoint(heroX, 600));
    addToRoad(marker, kMapZRecordMarker, kMapTagRecordMarker);
    marker->runAction(KTSequence::create(
        KTEaseIn::create(KTMoveTo::create(0.6f, KTPoint(heroX, 55)), 4.0f),
        KTCallFuncN::create(this, callfuncN_selector(MapLayer::onRecordLanded)),
        KTCallFuncN::create(this, callfuncN_selector(MapLayer::onRecordFireworks)),
        KTDelayTime::create(3.0f), KTCallFunc::create(this, callfunc_selector(MapLayer::finishRun)),
        nullptr));
}

// The shake has half the amplitude of a landing shake. The dust plays role_down_ frames 1 to 5 at
// 0.1 s each, then removes itself.
void MapLayer::onRecordLanded(KTNode* marker) {
    worldNode->runAction(KTFallOffShake::create(0.5f, 0, 10));
    KTSprite* dust = KTSprite::create();
    dust->setPosition(marker->getPosition() + KTPoint(0, 10));
    addToRoad(dust, kMapZRecordDust);
    if (KTAnimate* puff = GameTools::getInstance()->createAnimate("role_down_", 1, 5, 0.1f)) {
        dust->runAction(KTSequence::createWithTwoActions(puff, KTRemoveSelf::create(true)));
    }
}

// Bursts go on the main background node when there is one, otherwise on worldNode. Each lands
// within ±200 of the marker's x and 50 to 350 above it. Each is added by a KTAddChild action after
// its own random 0 to 5 s delay, so the fireworks spread over five seconds.
void MapLayer::onRecordFireworks(KTNode* marker) {
    AudioManager::getInstance()->playEffect(EFT_CHEER);
    MapBgNode* road = getMainBgNode();
    KTNode* parent = road ? static_cast<KTNode*>(road) : worldNode;
    GameTools* tools = GameTools::getInstance();
    const KTPoint at = marker->getPosition();
    for (int i = 0; i < kFireworkBursts; ++i) {
        KTParticleSystemQuad* burst =
            ParticleManager::getInstance()->createParticle(PARTICLE_FIREWORK);
        if (!burst) {
            continue;
        }
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(
            KTPoint(at.x + tools->randomFloat(-200, 200), at.y + tools->randomFloat(50, 350)));
        parent->runAction(KTSequence::createWithTwoActions(
            KTDelayTime::create(tools->randomFloat(0, 5.0f)), KTAddChild::create(burst)));
    }
}

// Counts every run that ends here. Every third one gets the flash-sale offer instead of relive,
// and the count resets. For example, a stored 2 becomes 3, which is at least kRunsPerOffer, so the
// sale is posted and 0 is saved.
void MapLayer::finishRun() {
    DataCenter* data = DataCenter::getInstance();
    int count = data->getNoRecordRunCount() + 1;
    int type = TopLayerMsg_OfferRelive;
    if (count >= kRunsPerOffer) {
        type = TopLayerMsg_OfferFlashSale;
        count = 0;
    }
    data->setNoRecordRunCount(count);
    SaveDatabase::getInstance()->write(DB_NO_RECORD_RUN_COUNT, std::to_string(count));
    postTo(MessageQueue::topLayerQueue(), type);
}

// Handles ShieldLost: a clothes item flies away from the hero. Its bobbing action is stopped so
// that only the ±20° rocking and the curve move it.
void MapLayer::showFlyingPickUp() {
    ItemSprite* item = ItemManager::getInstance()->createItem(ItemType_Clothes, true);
    MajorRole* hero = getRunHero();
    if (!item || !hero) {
        return;
    }
    item->stopActionByTag(ItemSprite::kClothesBobTag);
    // The hero's position is taken through world space into worldNode's space, since the item is
    // added to worldNode. It falls back to the raw position when the hero has no parent.
    const KTPoint world = hero->getParent()
                              ? worldNode->convertToNodeSpace(
                                    hero->getParent()->convertToWorldSpace(hero->getPosition()))
                              : hero->getPosition();
    item->setPosition(world + KTPoint(50, 130));
    worldNode->addChild(item, kMapTagFlyingPickUp, kMapTagFlyingPickUp);
    item->runAction(KTRepeatForever::create(KTSequence::createWithTwoActions(
        KTRotateTo::create(1.0f, 20), KTRotateTo::create(1.0f, -20))));
    ktBezierConfig config;
    config.endPosition = KTPoint(850, 400);
    config.controlPoint_1 = KTPoint(200, 240);
    config.controlPoint_2 = KTPoint(200, 240);
    // The curve runs to the fixed point (850, 400) in 3 s, after which the item removes itself.
    item->runAction(KTSequence::createWithTwoActions(KTBezierTo::create(3.0f, config),
                                                     KTRemoveSelf::create(true)));
}

// Restores the speed saved in enterMilestone and gives 3 s of invincibility to bridge the return
// to the normal run.
void MapLayer::endBonusPhase() {
    isBonusPhase = false;
    setBonusState(0);
    if (MajorRole* hero = getRunHero()) {
        hero->setIsAttackMode(false);
        hero->startInvincible(3.0f);
        hero->setSpeed(hero->savedSpeed);
    }
    RunHud::get()->setPhaseFlag(false);
}

void MapLayer::clearMap() {
    // Items go back to the pool, so their one-on-the-map entries are freed too.
    ItemManager* items = ItemManager::getInstance();
    // All three item lists are emptied after their items are recycled, so no list keeps a pointer
    // to a pooled item.
    for (std::vector<KTNode*>* list : {&coins, &boards, &specialItems}) {
        for (KTNode* node : *list) {
            items->recycleItem(static_cast<ItemSprite*>(node));
        }
        list->clear();
    }
    removeAllNpcs();
    for (KTNode* decoration : decorations) {
        decoration->removeFromParentAndCleanup(true);
    }
    decorations.clear();
}
