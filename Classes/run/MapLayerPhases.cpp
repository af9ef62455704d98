// The run's phases: the crowd run behind the hero, the carry by the flying hero into the sky
// duel, and the bonus stretch that follows each distance milestone.
#include "Classes/run/MapLayer.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/TaskManager.h"
#include "Classes/run/DuelOpponent.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunHud.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTLog.h"

using namespace kite;

namespace {

// Task id passed to addTaskProgress each time a sky duel is won.
constexpr int kTaskDuelsWon = 10;
// Tag put on the rightmost item of a shape placed ahead while the tutorial is not over.
constexpr int kTeachMarkerTag = 1009;
// Cap on the crowd's followers; updateCrowd adds at most one per step until the list holds five.
constexpr int kMaxFollowers = 5;
// Bonus-stretch items: a row of magnets first.
constexpr int kMagnetShapeId = 1;

// The message carries only its type.
void post(MessageQueue* queue, int type) {
    Message* message = Message::create();
    message->setType(type);
    queue->push(message);
}

// Can be null; callers then read the length or distance as 0.
RankDomain* rank() {
    return DataCenter::getInstance()->getCurRankData();
}

} // namespace

// The crowd runs through states. State 0 keeps the distance at 0. State 1 counts distance and adds
// followers. State 2 waits for the list to empty. State 3 ends the crowd. For example, a
// crowdLength of 3000 at 10 per step moves to state 2 after 300 steps; with no rank data it moves
// on the first step.
void MapLayer::updateCrowd(float dt) {
    (void)dt;
    switch (crowdState) {
        case 0:
            crowdDistance = 0;
            break;
        case 1: {
            crowdDistance += frameDistance;
            RankDomain* r = rank();
            if (crowdDistance >= (r ? r->crowdLength : 0)) {
                setCrowdState(2);
            }
            if (crowdNpcs.size() < kMaxFollowers) {
                addCrowdNpc();
            }
            break;
        }
        case 2:
            if (crowdNpcs.empty()) {
                setCrowdState(3);
            }
            break;
        case 3:
            endCrowd();
            return;
        default:
            break;
    }
    if (crowdNpcs.empty()) {
        return;
    }
    for (size_t i = 0; i < crowdNpcs.size(); ++i) {
        // Followers trail at growing gaps: the first at 280, then 360, up to 600 for the fifth.
        crowdNpcs[i]->setFollowDistance(static_cast<int>(i + 1) * 80 + 200);
    }
    GameTools* tools = GameTools::getInstance();
    // A rush is armed only with more than two in the crowd. It waits 1500 to 2500 of camera
    // travel, measured from the current view left.
    if (!jumpArmed && crowdCount > 2) {
        jumpArmed = true;
        jumpGap = static_cast<float>(tools->randomInt(1500, 2500));
        jumpStart = camera.getViewLeft();
    }
    MajorRole* hero = getRunHero();
    if (!jumpArmed || camera.getViewLeft() - jumpStart < jumpGap || !hero || !hero->getIsMoving()) {
        return;
    }
    jumpArmed = false;
    // Either way the rush is disarmed, so the next step re-arms with a new gap. Only a draw of 2
    // out of 1 to 3 picks a runner.
    if (tools->randomInt(1, 3) != 2) {
        return;
    }
    // The last follower still running in view rushes past the hero.
    const float viewX = camera.getViewLeft();
    // Scans backwards so the last matching follower is taken. The 20-unit margin allows one just
    // behind the view's left edge.
    for (size_t i = crowdNpcs.size(); i-- > 0;) {
        Npc* npc = crowdNpcs[i];
        if (npc->getState() == kNpcRun && npc->getPositionX() >= viewX - 20) {
            npc->rushing = true;
            npc->setZOrder(kMapZCharacters + 1);
            break;
        }
    }
}

void MapLayer::endCrowd() {
    isCrowdMode = false;
    crowdCount = 0;
    jumpArmed = false;
    superManTimer = 0;
    crowdDistance = 0;
    setCrowdState(0);
    for (Npc* npc : crowdNpcs) {
        npc->removeFromParentAndCleanup(true);
    }
    crowdNpcs.clear();
    MajorRole* hero = getRunHero();
    if (hero && (hero->getState() == kHeroRun || hero->getState() == kHeroDriveRun)) {
        hero->setState(hero->getState());
    }
}

// A giant hero is shrunk and the crowd ends before the carry. The top layer is told the carry has
// started.
void MapLayer::startCarry() {
    MajorRole* hero = getRunHero();
    if (hero && hero->giantFlag) {
        hero->endGiant(false);
    }
    isCarried = true;
    setSuperManState(0);
    skyFlag = false;
    endCrowd();
    post(MessageQueue::topLayerQueue(), TopLayerMsg_CarryStarted);
}

// The flying hero is parked 200 past the right of the view on its ground line. It is put in phase
// 2, the phase updateSuperManCall waits for before calling it again.
void MapLayer::endCarry() {
    isCarried = false;
    if (superMan) {
        superMan->setPosition(KTPoint(camera.getViewRight() + 200, superMan->groundLine));
    }
    setSuperManPhase(2);
    removeDuelEnemy();
    RunHud::get()->setPhaseFlag(false);
    post(MessageQueue::topLayerQueue(), TopLayerMsg_CarryEnded);
}

// Does nothing until the lessons are done or the tutorial has turned the sky duel on. State 1
// clears the map and jumps to 7. State 3 polls the duel, where bit 0 of the result marks a win.
// State 4 keeps clearing NPCs each step.
void MapLayer::updateBonus(float dt) {
    RunTutorial* tutorial = RunTutorial::get();
    if (!tutorial->lessonsDone() && !tutorial->getIsSkyDuelOn()) {
        return;
    }
    switch (bonusState) {
        case 1:
            DataCenter::getInstance()->getCurRankDomain()->setRankFlag(false);
            clearMap();
            setBonusState(7);
            break;
        case 3: {
            auto* opponent = dynamic_cast<DuelOpponent*>(duelOpponent);
            if (!opponent) {
                // Nothing to poll: the duel cannot end for the map, but the run goes on.
                break;
            }
            if (opponent->getDuelResult() & 1) {
                TaskManager::getInstance()->addTaskProgress(kTaskDuelsWon, 1);
                setBonusState(4);
                removeAllNpcs();
                if (MajorRole* hero = getRunHero()) {
                    hero->startInvincible(4.0f);
                }
            }
            break;
        }
        case 4:
            removeAllNpcs();
            break;
        case 7:
            updateAfterBonus(dt);
            break;
        default:
            break;
    }
}

// Steps 0 to 2 each take effect on one step. Step 2 waits 0.5 s, then step 3 counts whole distance
// per step. For example, a rewardPhaseDistance of 2000 at 10 per step ends after 200 steps.
void MapLayer::updateAfterBonus(float dt) {
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    switch (afterBonusStep) {
        case 0:
            run->setRankFlag(true);
            afterBonusStep = 1;
            break;
        case 1:
            placeShapeAhead(kMagnetShapeId, ItemType_Magnet);
            afterBonusStep = 2;
            break;
        case 2:
            afterBonusTimer += dt;
            if (afterBonusTimer >= 0.5f) {
                afterBonusTimer = 0;
                run->setStateFlagB(true);
                afterBonusStep = 3;
            }
            break;
        case 3: {
            afterBonusDistance += static_cast<int>(frameDistance);
            RankDomain* r = rank();
            if (afterBonusDistance < (r ? r->rewardPhaseDistance : 0)) {
                break;
            }
            run->setStateFlagB(false);
            afterBonusStep = 0;
            afterBonusTimer = 0;
            post(MessageQueue::mapLayerQueue(), MapLayerMsg_BonusPhaseEnd);
            // The theme cycles with the milestone count: counts 1, 2 and 3 give map types 1, 2 and
            // 0.
            changeTheme(milestoneCount % 3, 0.3f);
            MapBgTheme::hideSpecialLayer(bgNodes);
            milestoneDistance = 0;
            afterBonusDistance = 0;
            superManReady = true;
            break;
        }
        default:
            break;
    }
}

// An itemType of -1 keeps the shape's own item types; otherwise all its items are made of that
// type. The origin puts the shape's leftmost item 150 past the right of the view, at a random
// height between the shape's lowest and highest placement plus 15.
void MapLayer::placeShapeAhead(int shapeId, int itemType) {
    ItemShape* shape = ItemShapeManager::getInstance()->getItemShape(shapeId);
    if (!shape) {
        KTLog("MapLayer: no item shape %d to place ahead", shapeId);
        return;
    }
    ItemManager* items = ItemManager::getInstance();
    KTArray* placed = itemType != -1 ? items->createShapeItemsOfType(shapeId, itemType)
                                     : items->createShapeItems(shapeId);
    if (!placed) {
        return;
    }
    const float low = shape->header ? shape->header->lowestPlacement : 0;
    const float high = shape->header ? shape->header->highestPlacement : 0;
    const int h =
        GameTools::getInstance()->randomInt(static_cast<int>(low), static_cast<int>(high));
    const KTPoint origin(camera.getViewRight() + 150 - shape->leftmostX,
                         static_cast<float>(h + 15));
    ItemSprite* rightmost = nullptr;
    const unsigned int count = placed->count();
    for (unsigned int i = 0; i < count; ++i) {
        auto* item = static_cast<ItemSprite*>(placed->objectAtIndex(i));
        item->setPosition(origin + item->domain.getOffSet());
        addToRoad(item, kMapZItems);
        const int type = item->domain.getType();
        // Obstacles go to boards so that the toppling and the pruning treat them as boards;
        // everything else is kept with the coins.
        if (type == ItemType_LowObstacle || type == ItemType_HighObstacle) {
            boards.push_back(item);
        } else {
            coins.push_back(item);
        }
        if (!rightmost || item->getPositionX() > rightmost->getPositionX()) {
            rightmost = item;
        }
    }
    if (rightmost && RunTutorial::get()->getTeachOver() == 0) {
        rightmost->setTag(kTeachMarkerTag);
    }
}
