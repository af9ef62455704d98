// The run's per-frame step: characters, items, camera, distance, milestones and the end test.
#include "Classes/run/MapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/data/BossWarDomain.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/TaskManager.h"
#include "Classes/run/DeckSprite.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunHud.h"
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
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/director/KTDirector.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/sprites/KTSpriteBatchNode.h"

using namespace kite;

namespace {

// Task id whose progress is set to the run's distance every step.
constexpr int kTaskRunDistance = 0;
// With end mode 0 a death ends the run only before this distance.
constexpr int kEndByDeathLimit = 0;
// Number of fireworks bursts when the hero passes the record board.
constexpr int kFireworkBursts = 15;
// Distance the hidden photographer must build up before each 1-in-10 draw to appear.
constexpr float kPhotographerGap = 2400.0f;
// The smoke behind the running hero: "xiaoyan_" frames at 0.05 s, fading in from 10.
constexpr int kPuffFrames = 21;
constexpr float kPuffFrameTime = 0.05f;
constexpr unsigned char kPuffStartOpacity = 10;

CurRankDomain* run() {
    return DataCenter::getInstance()->getCurRankDomain();
}

RankDomain* rank() {
    return DataCenter::getInstance()->getCurRankData();
}

// updateMap drains the map queue before anything posts here, so a message posted from this file is
// handled at the start of the next step.
void postMapMessage(int type) {
    Message* message = Message::create();
    message->setType(type);
    MessageQueue::mapLayerQueue()->push(message);
}

// Removes the nodes a predicate picks from a list, keeping the order of the rest.
template <class T, class Pred>
void pruneList(std::vector<T*>& list, Pred&& shouldGo) {
    // std::remove_if calls the predicate once per element. That makes it safe for predicates that
    // recycle or detach the nodes they drop.
    list.erase(std::remove_if(list.begin(), list.end(), shouldGo), list.end());
}

} // namespace

// Messages are handled first so their state changes apply before anything steps. The hero steps
// before the flying hero, which positions against it. The phase updates after checkGameOver run
// only as the bonus, carry and crowd flags allow.
void MapLayer::updateMap(float dt) {
    handleMessages();
    MajorRole* hero = getRunHero();
    if (hero) {
        hero->step(dt);
    }
    stepSuperMan(dt);
    stepNpcs(dt);
    updatePhotographer();
    updateFallingBoards();
    knockOnNpcs();
    updateDecorations();
    pruneList(fallingNodes, [](KTNode* node) { return node->getPositionY() <= -20; });
    if (!isCrowdMode) {
        crowdArmed = false;
        placeNpcGroups();
    } else {
        groupArmed = false;
        if (groundNpcs.empty()) {
            placeCrowdNpcs();
        }
    }
    pruneGroundNpcs();
    if (isCrowdMode) {
        pruneCrowdNpcs();
    }

    RunTutorial* tutorial = RunTutorial::get();
    const bool teachOver = tutorial->getTeachOver() != 0;
    // The shape kind is 2 in a boss chase and 4 in the after-bonus stretch. It is 3 while the
    // tutorial teaches, and otherwise a random 0 or 1.
    int kind = 0;
    if (run()->getStateFlagA()) {
        kind = 2;
    } else if (run()->getStateFlagB()) {
        kind = 4;
    } else if (!teachOver) {
        kind = 3;
    } else {
        kind = GameTools::getInstance()->randomInt(0, 1);
    }
    placeItemShape(kind, nextShapeX, shapeGap, shapeArmed);
    removeOldItems();
    if (isCarried && teachOver) {
        updateCarry(dt);
    }
    updateHeroTrail(dt);
    updateCamera(dt);
    updateShake(dt);
    updateRecordFireworks();
    updateBossChase();
    checkGameOver();

    // A bonus phase, and a carry once the tutorial is over, skip the crowd, milestone and
    // flying-hero call updates.
    if (isBonusPhase) {
        updateBonus(dt);
        return;
    }
    if (isCarried && teachOver) {
        return;
    }
    if (isCrowdMode && teachOver) {
        updateCrowd(dt);
    }
    updateMilestone();
    updateSuperManCall(dt);
}

// The photographer appears only on the city map outside a bonus phase. Once shown, it moves hero
// speed + 2 per step, so it overtakes the hero. It hides again when it passes the right removal
// edge.
void MapLayer::updatePhotographer() {
    if (!photographer) {
        return;
    }
    MajorRole* hero = getRunHero();
    const float heroSpeed = hero ? hero->getSpeed() : 0;
    if (run()->getCurMapType() != MapType_City || isBonusPhase) {
        photographer->setVisible(false);
        photographer->setPositionX(camera.getRemoveLeft());
        if (isBonusPhase) {
            photographerOn = false;
            photographerDistance = 0;
        }
        return;
    }
    if (photographerOn) {
        photographer->setVisible(true);
        photographer->setPositionX(photographer->getPositionX() + heroSpeed + 2);
        if (photographer->getPositionX() > camera.getRemoveRight()) {
            photographerOn = false;
            photographerDistance = 0;
        }
        return;
    }
    photographer->setVisible(false);
    photographerDistance += heroSpeed * kStep * 60;
    if (photographerDistance > kPhotographerGap &&
        GameTools::getInstance()->randomInt(1, 10) == 5) {
        photographerOn = true;
        photographer->setVisible(true);
        photographer->setPositionX(camera.getRemoveLeft());
    }
}

// Checks each board's upright segment against the front edge of every later un-hit board. A
// board's segment runs from its position along its rotation, so at 90° it lies flat toward the
// right. A board it crosses topples to 90° over 0.5 s and is marked hit. A hit board is skipped on
// both sides of the test from then on.
void MapLayer::updateFallingBoards() {
    GameTools* tools = GameTools::getInstance();
    for (size_t i = 0; i < boards.size(); ++i) {
        auto* a = static_cast<ItemSprite*>(boards[i]);
        if (a->getIsHit()) {
            continue;
        }
        const float theta = a->getRotation() * static_cast<float>(M_PI) / 180.0f;
        const float height = a->getContentSize().height;
        const KTPoint a1 = a->getPosition();
        const KTPoint a2(a1.x + height * std::sin(theta), a1.y + height * std::cos(theta));
        for (size_t j = i + 1; j < boards.size(); ++j) {
            auto* b = static_cast<ItemSprite*>(boards[j]);
            if (b->getIsHit()) {
                continue;
            }
            const KTPoint b1(b->getPositionX() - b->getContentSize().width, b->getPositionY());
            const KTPoint b2(b1.x, b1.y + b->getContentSize().height);
            if (tools->isSegmentsIntersect(a1, a2, b1, b2)) {
                KTAction* fall = KTEaseBackOut::create(KTRotateTo::create(0.5f, 90));
                fall->setTag(kMapTagFallingBoard);
                b->runAction(fall);
                b->setIsHit(true);
            }
        }
    }
}

// Outside a boss chase, decorations that lost their parent are put back on the road with their own
// tag. Those tagged 2, or at or past either removal edge, go back to the sprite pool.
void MapLayer::updateDecorations() {
    if (!run()->getStateFlagA()) {
        for (KTNode* decoration : decorations) {
            if (!decoration->getParent()) {
                addToRoad(decoration, kMapZItems, decoration->getTag());
            }
        }
    }
    const float left = camera.getRemoveLeft();
    const float right = camera.getRemoveRight();
    pruneList(decorations, [left, right](KTNode* decoration) {
        const float x = decoration->getPositionX();
        if (decoration->getTag() == 2 || x <= left || x >= right) {
            ProSpritePool::getInstance()->releaseSprite(decoration);
            return true;
        }
        return false;
    });
}

// NPCs left behind the left removal edge are removed from the scene and the list.
void MapLayer::pruneGroundNpcs() {
    const float left = camera.getRemoveLeft();
    pruneList(groundNpcs, [left](Npc* npc) {
        if (npc->getPositionX() <= left) {
            npc->removeFromParentAndCleanup(true);
            return true;
        }
        return false;
    });
}

// When shapes are blocked, nextX is pushed up to at least the view's right edge, so no shapes fill
// in behind the player when the block ends. The gap is drawn once per shape, from the range for
// the kind. Placing waits until nextX is less than view right + 100.
void MapLayer::placeItemShape(int kind, float& nextX, float& gap, bool& armed) {
    RunTutorial* tutorial = RunTutorial::get();
    CurRankDomain* current = run();
    const bool allowed = (!isBonusPhase || current->getStateFlagB()) &&
                         (!isCarried || superManState == 4 || superManState == 5) &&
                         (kind != 3 || tutorial->getIsShapeListOn());
    if (!allowed) {
        armed = false;
        nextX = std::max(nextX, camera.getViewRight());
        return;
    }
    RankDomain* r = rank();
    if (!r) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    if (!armed) {
        armed = true;
        switch (kind) {
            case 2:
                gap =
                    static_cast<float>(tools->randomInt(r->powerShapeGapMin, r->powerShapeGapMax));
                break;
            case 4:
                gap = static_cast<float>(
                    tools->randomInt(r->rewardShapeGapMin, r->rewardShapeGapMax));
                break;
            case 3:
                gap = static_cast<float>(
                    tools->randomInt(tutorial->getShapeGapMin(), tutorial->getShapeGapMax()));
                break;
            default:
                gap =
                    static_cast<float>(tools->randomInt(r->getShapeGapMin(), r->getShapeGapMax()));
                break;
        }
    }
    if (nextX >= camera.getViewRight() + 100) {
        return;
    }
    const int id = r->getRandomItemShapeId(kind);
    // An id of -1 means the rank has no shape of this kind. Then nextX moves to view right + 100
    // and the step retries as the camera moves on.
    ItemShape* shape = id == -1 ? nullptr : ItemShapeManager::getInstance()->getItemShape(id);
    if (!shape) {
        armed = false;
        nextX = camera.getViewRight() + 100;
        return;
    }
    KTArray* items = ItemManager::getInstance()->createShapeItems(id);
    const float low = shape->header ? shape->header->lowestPlacement : 0;
    const float high = shape->header ? shape->header->highestPlacement : 0;
    const int h = tools->randomInt(static_cast<int>(low), static_cast<int>(high));
    // Each shape starts one gap past the previous shape's end. For example, nextX 1000, gap 300
    // and leftmostX 20 give an origin of 1280. A rightmostX of 400 then makes the next nextX 1680.
    const float originX = nextX + gap - shape->leftmostX;
    const float originY = kind == 2 ? tools->designSize.height / 2 : static_cast<float>(h + 15);
    const unsigned int count = items->count();
    RankDomain* level = r;
    for (unsigned int i = 0; i < count; ++i) {
        auto* item = static_cast<ItemSprite*>(items->objectAtIndex(i));
        const KTPoint offset = item->domain.getOffSet();
        item->setPosition(KTPoint(originX + offset.x, originY + offset.y));
        switch (item->domain.getType()) {
            case ItemType_Coin:
                coins.push_back(item);
                if (coinBatch) {
                    coinBatch->addChild(item);
                } else {
                    addToRoad(item, kMapZItems);
                }
                break;
            case ItemType_Clothes: {
                // Clothes ignore the shape layout. They start at view right + 100, y 270, rock
                // ±30° and move forward by heroStartSpeed each frame interval.
                item->setPosition(KTPoint(camera.getViewRight() + 100, 270));
                item->runAction(KTRepeatForever::create(KTSequence::createWithTwoActions(
                    KTRotateTo::create(0.7f, 30), KTRotateTo::create(0.7f, -30))));
                const float interval =
                    static_cast<float>(KTDirector::sharedDirector()->getAnimationInterval());
                item->runAction(KTRepeatForever::create(
                    KTMoveBy::create(interval, KTPoint(level->heroStartSpeed, 0))));
                coins.push_back(item);
                addToRoad(item, kMapZItems);
                break;
            }
            case ItemType_LowObstacle:
            case ItemType_HighObstacle:
                boards.push_back(item);
                addToRoad(item, kMapZItems);
                break;
            case ItemType_BombPig:
                specialItems.push_back(item);
                addToRoad(item, kMapZItems);
                break;
            default:
                coins.push_back(item);
                addToRoad(item, kMapZItems);
                break;
        }
    }
    armed = false;
    nextX = originX + shape->rightmostX;
    lastShapeEndX = nextX;
}

// Items behind the left removal edge are recycled. Coins also lose any clothes when clothes
// removal is on and the hero's form is on.
void MapLayer::removeOldItems() {
    ItemManager* items = ItemManager::getInstance();
    const float left = camera.getRemoveLeft();
    MajorRole* hero = getRunHero();
    const bool dropClothes = run()->getClothesRemoval() != 0 && hero && hero->getIsFormOn();
    auto gone = [items, left, dropClothes](KTNode* node) {
        auto* item = static_cast<ItemSprite*>(node);
        const bool clothes = dropClothes && item->domain.getType() == ItemType_Clothes;
        if (item->getPositionX() <= left || clothes) {
            items->recycleItem(item);
            return true;
        }
        return false;
    };
    pruneList(coins, gone);
    pruneList(boards, [items, left](KTNode* node) {
        if (node->getPositionX() <= left) {
            items->recycleItem(static_cast<ItemSprite*>(node));
            return true;
        }
        return false;
    });
    // Boom pigs and other special items go the same way once behind the view.
    pruneList(specialItems, [items, left](KTNode* node) {
        if (node->getPositionX() <= left) {
            items->recycleItem(static_cast<ItemSprite*>(node));
            return true;
        }
        return false;
    });
}

// The hero rides below the flying hero except in state 4. In state 0 and early state 3 the hero
// hangs by its height, 65 under; otherwise it sits at a fixed (-70, -50). The flying hero climbs
// until y 700, which stops vertical follow. It then posts StartDuel once and waits in state 2.
void MapLayer::updateCarry(float dt) {
    MajorRole* hero = getRunHero();
    if (!superMan || !hero) {
        return;
    }
    superManDistance += superMan->getSpeed() * dt * 60;
    const KTPoint s = superMan->getPosition();
    if (superManState != 4) {
        if (superManState == 0 || (superManState == 3 && hero->getSkyCount() < 1)) {
            hero->setPosition(KTPoint(s.x - 60, s.y - hero->boundingBox().size.height + 65));
        } else {
            hero->setPosition(KTPoint(s.x - 70, s.y - 50));
        }
    }
    switch (superManState) {
        case 0:
            if (s.y >= 700) {
                superManState = 1;
                hero->getAnimation()->setSpeedScale(1.0f);
                camera.followY = false;
                camera.stepY = 0;
            }
            break;
        case 1: {
            Message* message = Message::create();
            message->setType(SkyLayerMsg_StartDuel);
            MessageQueue::skyLayerQueue()->push(message);
            superManState = 2;
            break;
        }
        case 4:
            camera.followY = true;
            camera.stepY = 10;
            break;
        default:
            break;
    }
}

// While the hero runs, a smoke puff is made every 0.2 s. Faster runs fade puffs in quicker: with a
// start speed of 10, a max of 20 and a speed of 15, t is 0.5 and fadeIn is 1.15 s, down to 0.3 s
// at full speed. A giant hero that is not rushing makes double-size puffs with a 0.05 s fade.
void MapLayer::updateHeroTrail(float dt) {
    MajorRole* hero = getRunHero();
    if (!hero) {
        return;
    }
    if (hero->getState() == kHeroRun || hero->getState() == kHeroDriveRun) {
        smokeTimer += dt;
        if (smokeTimer > 0.2f) {
            smokeTimer = 0;
            float fadeIn = 0.05f;
            float scale = 1.0f;
            if (hero->giantFlag && !hero->getIsRush()) {
                scale = 2.0f;
            } else if (RankDomain* r = rank()) {
                const float span = static_cast<float>(r->heroMaxSpeed - r->heroStartSpeed);
                float t = span > 0 ? (hero->getSpeed() - r->heroStartSpeed) / span : 0;
                t = std::clamp(t, 0.0f, 1.0f);
                fadeIn = 2.0f - 1.7f * t;
            }
            makeSmokePuff(hero->getPosition() + KTPoint(90, -10), fadeIn, scale);
        }
    }
    stepSmokePuffs(dt);
    camera.heroPos = hero->getPosition();
    // The three mode flags make each camera setup apply once, on the step the mode changes. The
    // crowd offset grows 50 per follower, so three give 350.
    if (isCarried) {
        if (!cameraModeCarried) {
            camera.offset = KTPoint(200, 220);
            camera.stepY = 10;
            cameraModeCarried = true;
            cameraModeCrowd = cameraModeRun = false;
        }
    } else if (isCrowdMode) {
        if (!cameraModeCrowd) {
            camera.offset = KTPoint(200 + 50.0f * crowdCount, 220);
            camera.stepX = crowdCount == 1 ? 1.5f : 0.5f;
            camera.stepY = 1.0f;
            cameraModeCrowd = true;
            cameraModeCarried = cameraModeRun = false;
        }
    } else if (!cameraModeRun) {
        camera.offset = KTPoint(200, 220);
        camera.stepX = 2.0f;
        camera.stepY = 1.0f;
        cameraModeRun = true;
        cameraModeCarried = cameraModeCrowd = false;
    }
    CurRankDomain* current = run();
    // The run's distance grows only while RankFlag is on. The tutorial counts its own distance
    // while it teaches.
    if (current->getRankFlag()) {
        current->setDistance(current->getDistance() + static_cast<int>(frameDistance));
    }
    RunTutorial* tutorial = RunTutorial::get();
    if (tutorial->getTeachOver() == 0) {
        tutorial->setRunDistance(tutorial->getRunDistance() + frameDistance);
    }
    TaskManager::getInstance()->setTaskProgress(kTaskRunDistance, current->getDistance());
}

// While shaking, worldNode's y jumps to a random value between -10 and -40 each time the timer
// reaches 0.05 s.
void MapLayer::updateShake(float dt) {
    if (!isShaking) {
        return;
    }
    shakeTimer += dt;
    if (shakeTimer >= 0.05f) {
        shakeTimer -= dt;
        worldNode->setPositionY(GameTools::getInstance()->randomFloat(-10, -40));
    }
}

// Fires once, when the hero first passes the record board on the road. This needs the lessons done
// and a stored best above 0. The bursts are spread over worldNode 50 in from its edges, each added
// at z 2000 after a random 0 to 3 s, all in one spawn.
void MapLayer::updateRecordFireworks() {
    if (!RunTutorial::get()->lessonsDone() || recordPassed) {
        return;
    }
    if (DataCenter::getInstance()->getUserDomain().getDistance() == 0) {
        return;
    }
    MapBgNode* road = getMainBgNode();
    KTNode* board = road ? road->getChildByTag(kMapTagRecordBoard) : nullptr;
    MajorRole* hero = getRunHero();
    if (!board || !hero || hero->getPositionX() < board->getPositionX()) {
        return;
    }
    recordPassed = true;
    AudioManager::getInstance()->playEffect(EFT_CHEER);
    GameTools* tools = GameTools::getInstance();
    const KTSize world = worldNode->getContentSize();
    KTArray* bursts = KTArray::createWithCapacity(kFireworkBursts);
    for (int i = 0; i < kFireworkBursts; ++i) {
        XParitcleSystem* burst =
            XParitcleSystemPool::getInstance()->getParticleSystem(PT_GROUP_FIREWORK);
        if (!burst) {
            continue;
        }
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(KTPoint(tools->randomFloat(50, world.width - 50),
                                   tools->randomFloat(50, world.height - 50)));
        bursts->addObject(KTSequence::createWithTwoActions(
            KTDelayTime::create(tools->randomFloat(0, 3.0f)), KTAddChild::create(burst, 2000)));
    }
    if (bursts->count() > 0) {
        worldNode->runAction(KTSpawn::create(bursts));
    }
}

// The HUD shows the share of the chase left, as a whole percent. For example, length 4000 and
// bossDistance 1000 show 75. The end message is handled next step, and endBossChase clears
// StateFlagA there, so it is posted once.
void MapLayer::updateBossChase() {
    CurRankDomain* current = run();
    RankDomain* r = rank();
    if (!current->getStateFlagA() || !r) {
        return;
    }
    bossDistance += static_cast<int>(frameDistance);
    const int length = r->powerPhaseDistance;
    if (bossDistance >= length) {
        postMapMessage(MapLayerMsg_BossChaseEnd);
    }
    if (length > 0) {
        const float left = static_cast<float>(std::max(0, length - bossDistance));
        RunHud::get()->setBossChaseProgress(
            static_cast<float>(static_cast<int>(left / length * 100)));
    }
}

// The two flags latch, so after the first end no test runs and no second RunOver is posted while
// either stays set.
void MapLayer::checkGameOver() {
    if (endByFall || endByDeath) {
        return;
    }
    endByFall = isFallEnd();
    endByDeath = isDeathEnd();
    if (endByFall || endByDeath) {
        Message* message = Message::create();
        message->setType(MapLayerMsg_RunOver);
        MajorRole* hero = getRunHero();
        message->setFloatParam1(hero ? hero->getPositionX() : 0);
        MessageQueue::mapLayerQueue()->push(message);
    }
}

// Mode 0 ends the run on death only below kEndByDeathLimit. Mode 1 ends on any death and logs an
// event first. Any other mode never ends by death.
bool MapLayer::isDeathEnd() {
    MajorRole* hero = getRunHero();
    if (!hero) {
        return false;
    }
    CurRankDomain* current = run();
    switch (current->getRunMode()) {
        case 0:
            return current->getDistance() < kEndByDeathLimit && hero->getIsDead();
        case 1:
            if (!hero->getIsDead()) {
                return false;
            }
            PlatformFacade::getInstance()->logEvent(2, current->getDistance() / 40 / 500,
                                                    hero->getCoins() / 500);
            return true;
        default:
            return false;
    }
}

// The first milestone is at the boss-war base distance, and each one after it is 5000 further. A
// base of 3000 gives 3000, 8000, 13000.
int MapLayer::getMilestoneDistance() {
    BossWarDomain* boss = DataCenter::getInstance()->getBossWarDomain();
    const int base = boss ? boss->getFirstBossDistance() : 0;
    return base + milestoneCount * 5000;
}

// Milestone distance is clamped at the threshold. A giant hero therefore holds the milestone there
// until the giant form ends.
void MapLayer::updateMilestone() {
    if (!RunTutorial::get()->lessonsDone() || run()->getStateFlagA()) {
        return;
    }
    const int threshold = getMilestoneDistance();
    if (run()->getRankFlag()) {
        milestoneDistance =
            std::min(milestoneDistance + static_cast<int>(frameDistance), threshold);
    }
    MajorRole* hero = getRunHero();
    if (hero && !hero->giantFlag && milestoneDistance >= threshold) {
        enterMilestone();
    }
}

// Bonus state 7 goes straight to the after-bonus stretch. The speed saved here is restored by
// endBonusPhase.
void MapLayer::enterMilestone() {
    milestoneCount += 1;
    MapBgTheme::showSpecialLayer(bgNodes);
    MajorRole* hero = getRunHero();
    if (hero) {
        hero->clearMilestoneFlags();
    }
    isBonusPhase = true;
    setBonusState(7);
    if (hero) {
        hero->savedSpeed = hero->getSpeed();
    }
    endCrowd();
}

// The timer sums the hero's travel and calls the flying hero only while it sits in phase 2. Past
// the interval, the call comes on the first step it is parked.
void MapLayer::updateSuperManCall(float dt) {
    if (isBonusPhase || isCrowdMode || isCarried || run()->getStateFlagA()) {
        return;
    }
    RunTutorial* tutorial = RunTutorial::get();
    if (!tutorial->lessonsDone() && !tutorial->getIsSuperManOn()) {
        return;
    }
    MajorRole* hero = getRunHero();
    RankDomain* r = rank();
    if (!hero || !r) {
        return;
    }
    superManTimer += hero->getSpeed() * dt * 60;
    if (superManTimer > r->superManInterval && getSuperManPhase() == 2) {
        superManTimer = 0;
        setSuperManPhase(3);
    }
}

// Puff frames are looked up once and retained. Missing names are skipped, and with none found no
// puff is made. A puff no longer live is reused before a new retained sprite is made; its
// right-bottom anchor puts the smoke behind the hero.
void MapLayer::makeSmokePuff(const KTPoint& position, float fadeIn, float scale) {
    if (m_puffFrames.empty()) {
        // The frames are looked up once; the cache keeps them for the run.
        char name[32];
        KTSpriteFrameCache* cache = KTSpriteFrameCache::sharedSpriteFrameCache();
        for (int i = 1; i <= kPuffFrames; ++i) {
            std::snprintf(name, sizeof(name), "xiaoyan_%03d.png", i);
            if (KTSpriteFrame* frame = cache->spriteFrameByName(name)) {
                frame->retain();
                m_puffFrames.push_back(frame);
            }
        }
        if (m_puffFrames.empty()) {
            return;
        }
    }
    SmokePuff* puff = nullptr;
    for (SmokePuff& candidate : m_puffs) {
        if (!candidate.live) {
            puff = &candidate;
            break;
        }
    }
    if (!puff) {
        KTSprite* sprite = KTSprite::createWithSpriteFrame(m_puffFrames.front());
        if (!sprite) {
            return;
        }
        sprite->retain();
        sprite->setAnchorPoint(KTPoint(1, 0));
        addToRoad(sprite, kMapZSmoke);
        m_puffs.push_back(SmokePuff{sprite});
        puff = &m_puffs.back();
    }
    puff->live = true;
    puff->age = 0;
    puff->fadeIn = fadeIn;
    puff->sprite->setVisible(true);
    puff->sprite->setPosition(position);
    puff->sprite->setScale(scale);
    puff->sprite->setOpacity(kPuffStartOpacity);
    puff->sprite->setDisplayFrame(m_puffFrames.front());
}

// A puff fades from opacity 10 to 255 over fadeIn and is hidden one second after that. For
// example, a 0.5 s fade gives 132 at age 0.25, and the puff ends at 1.5 s. The frame wraps, so at
// age 1.2 it is 24 mod 21 = 3.
void MapLayer::stepSmokePuffs(float dt) {
    const int frames = static_cast<int>(m_puffFrames.size());
    for (SmokePuff& puff : m_puffs) {
        if (!puff.live) {
            continue;
        }
        puff.age += dt;
        // Fade in, stay a second, go; the frames loop all the while.
        if (puff.age >= puff.fadeIn + 1.0f) {
            puff.live = false;
            puff.sprite->setVisible(false);
            continue;
        }
        const float in = std::min(1.0f, puff.age / puff.fadeIn);
        puff.sprite->setOpacity(
            static_cast<unsigned char>(kPuffStartOpacity + (255 - kPuffStartOpacity) * in));
        const int frame = static_cast<int>(puff.age / kPuffFrameTime) % frames;
        puff.sprite->setDisplayFrame(m_puffFrames[static_cast<size_t>(frame)]);
    }
}
