/*
 * Links the tutorial's step machine to the run and keeps the tutorial's saved state. TeachRunLink
 * reads and changes the map, hero, HUD and rank data; its map and hero queries return false, 0 or
 * null, or do nothing, when the map or hero is absent. TeachFlowManager is a singleton made on
 * first use that registers itself and its queries at once. startFlow schedules updateStep every
 * frame until stopFlow or finishFlow, and finishFlow saves the three rows the row readers load
 * back. Its shape lists hand out item shape ids through getNextItemShapeId.
 */
#include "Classes/run/TeachFlowManager.h"

#include <cstdlib>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DataTypes.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunHud.h"
#include "Classes/run/TeachMaskLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"

using kite::KTNode;

namespace {

TeachFlowManager* g_instance = nullptr;

// The marker the tutorial's placements leave on the road layer.
constexpr int kMarkerTag = 1009;

MapLayer* runMap() {
    return DataCenter::getInstance()->getMapLayer();
}

// The first child with the marker tag on the map's main road node, or null without a map or road.
KTNode* findMarker() {
    MapLayer* map = runMap();
    MapBgNode* road = map ? map->getMainBgNode() : nullptr;
    return road ? road->getChildByTag(kMarkerTag) : nullptr;
}

} // namespace

// The run as the steps see it.

bool TeachRunLink::isStarted() {
    MapLayer* map = runMap();
    return map && map->isStarted;
}

float TeachRunLink::getViewRight() {
    MapLayer* map = runMap();
    return map ? map->camera.getViewRight() : 0;
}

float TeachRunLink::getLastShapeEndX() {
    MapLayer* map = runMap();
    return map ? map->lastShapeEndX : 0;
}

void TeachRunLink::setNextShapeX(float x) {
    if (MapLayer* map = runMap()) {
        map->nextShapeX = x;
    }
}

// x is written only when a marker exists; on false it is left unchanged.
bool TeachRunLink::findMarkerX(float& x) {
    KTNode* marker = findMarker();
    if (!marker) {
        return false;
    }
    x = marker->getPositionX();
    return true;
}

// Retagging to -1 keeps the node but hides it from findMarker, so another node with the tag can be
// found next.
void TeachRunLink::dropMarker() {
    if (KTNode* marker = findMarker()) {
        marker->setTag(-1);
    }
}

// True when the marker lies ahead of the hero and, for an item marker, an unhit board lies after
// the hero and up to the marker. A marker that is not an ItemSprite counts by position alone.
// runMap() cannot be null below, since the marker was found on it.
bool TeachRunLink::isLessonAhead() {
    KTNode* marker = findMarker();
    MajorRole* hero = getRunHero();
    if (!marker || !hero || marker->getPositionX() <= hero->getPositionX()) {
        return false;
    }
    auto* item = dynamic_cast<ItemSprite*>(marker);
    if (!item) {
        return true;
    }
    const float from = hero->getPositionX();
    const float to = marker->getPositionX();
    for (KTNode* node : runMap()->boards) {
        // Every node in boards is taken as an ItemSprite.
        auto* board = static_cast<ItemSprite*>(node);
        if (!board->getIsHit() && board->getPositionX() > from && board->getPositionX() <= to) {
            return true;
        }
    }
    return false;
}

float TeachRunLink::getHeroX() {
    MajorRole* hero = getRunHero();
    return hero ? hero->getPositionX() : 0;
}

bool TeachRunLink::getHeroHit() {
    MajorRole* hero = getRunHero();
    return hero && hero->getIsHit();
}

void TeachRunLink::setHeroHit(bool value) {
    if (MajorRole* hero = getRunHero()) {
        hero->setIsHit(value);
    }
}

bool TeachRunLink::isHeroGiant() {
    MajorRole* hero = getRunHero();
    return hero && hero->giantFlag;
}

bool TeachRunLink::isHeroDead() {
    MajorRole* hero = getRunHero();
    return hero && hero->getIsDead();
}

void TeachRunLink::clearHeroSlowDown() {
    // The hero's slow-down comes with its movement states; nothing to clear until they exist.
}

bool TeachRunLink::isNpcKnockedDown() {
    MapLayer* map = runMap();
    if (!map) {
        return false;
    }
    for (Npc* npc : map->groundNpcs) {
        if (npc->state == 6 || npc->state == 11) {
            return true;
        }
    }
    return false;
}

void TeachRunLink::placeShapeAhead(int shapeId, int itemType) {
    if (MapLayer* map = runMap()) {
        map->placeShapeAhead(shapeId, itemType);
    }
}

void TeachRunLink::placeNpcRow(int count, int npcType, float x, float spacingMin, float spacingMax,
                               float slowBy) {
    if (MapLayer* map = runMap()) {
        map->placeNpcRow(count, npcType, x, spacingMin, spacingMax, slowBy);
    }
}

void TeachRunLink::enterMilestone() {
    if (MapLayer* map = runMap()) {
        map->enterMilestone();
    }
}

void TeachRunLink::pauseGame() {
    DataCenter::getInstance()->pauseGame();
}

void TeachRunLink::resumeGame() {
    DataCenter::getInstance()->resumeGame();
}

bool TeachRunLink::isSpecialPhase() {
    return DataCenter::getInstance()->getCurRankDomain()->getIsSpecialPhase();
}

void TeachRunLink::setDistanceCounting(bool on) {
    DataCenter::getInstance()->getCurRankDomain()->setRankFlag(on);
}

KTNode* TeachRunLink::getInfoLayer() {
    return RunHud::get()->getInfoLayer();
}

KTNode* TeachRunLink::getMapLayer() {
    return runMap();
}

KTNode* TeachRunLink::getHudLayer() {
    return RunHud::get()->getHudLayer();
}

KTNode* TeachRunLink::getProgressBarBackground() {
    return RunHud::get()->getProgressBarBackground();
}

// The manager.

TeachFlowManager* TeachFlowManager::getInstance() {
    // Registered at once as the run tutorial and, through m_queries, as the tutorial queries, so
    // both lookups return it until purgeInstance.
    if (!g_instance) {
        g_instance = new TeachFlowManager();
        RunTutorial::set(g_instance);
        TutorialQueries::set(&g_instance->m_queries);
    }
    return g_instance;
}

void TeachFlowManager::purgeInstance() {
    if (!g_instance) {
        return;
    }
    // The schedule stops and both registrations clear before release, so no scheduled call or
    // lookup reaches the manager after it.
    g_instance->stopFlow();
    RunTutorial::set(nullptr);
    TutorialQueries::set(nullptr);
    g_instance->release();
    g_instance = nullptr;
}

void TeachFlowManager::registerRowReader() {
    // atoi loads a value that is not a number as 0, and each reader calls getInstance, so loading
    // can create the manager.
    SaveDatabase::setRowReader(DB_TEACH_STATE, [](const std::string& value) {
        getInstance()->setTeachOver(std::atoi(value.c_str()));
    });
    // An unknown step is mended by the step machine's first update.
    SaveDatabase::setRowReader(DB_TEACH_STEP, [](const std::string& value) {
        getInstance()->setNextStep(std::atoi(value.c_str()));
    });
    SaveDatabase::setRowReader(DB_TEACH_VALUE, [](const std::string& value) {
        getInstance()->setUseBeginItem(std::atoi(value.c_str()));
    });
}

TeachFlowManager::TeachFlowManager() {
    // Never added to a scene: it only carries the scheduled step.
    init();
    // The step list's one allocation, made before any run.
    randomShapeList.reserve(16);
}

TeachFlowManager::~TeachFlowManager() {
    if (mask) {
        mask->release();
    }
}

void TeachFlowManager::startFlow() {
    // Interval 0 runs updateStep every frame, unpaused; the phase restarts at 0 and distance stops
    // counting during lessons.
    kite::KTDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(TeachFlowManager::updateStep), this, 0, false);
    isRunning = true;
    phase = 0;
    TeachRunLink::get()->setDistanceCounting(false);
}

void TeachFlowManager::stopFlow() {
    // Unlike finishFlow it neither saves nor turns distance counting back on.
    kite::KTDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(TeachFlowManager::updateStep), this);
    isRunning = false;
}

void TeachFlowManager::finishFlow() {
    kite::KTDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(TeachFlowManager::updateStep), this);
    TeachRunLink* run = TeachRunLink::get();
    run->setDistanceCounting(true);
    // Set before saveStep so the saved state row holds 1.
    teachOver = 1;
    isRunning = false;
    saveStep();
    // Ordinary item shapes follow at once.
    run->setNextShapeX(run->getViewRight() + 150);
}

void TeachFlowManager::saveStep() {
    SaveDatabase* db = SaveDatabase::getInstance();
    // Written as text to the same three rows the row readers parse on load.
    db->write(DB_TEACH_STATE, toString(teachOver));
    db->write(DB_TEACH_STEP, toString(teachStep));
    db->write(DB_TEACH_VALUE, toString(useBeginItem));
}

void TeachFlowManager::nextPhase() {
    ++phase;
}

void TeachFlowManager::markDistance() {
    m_markDistance = runDistance;
}

// Truncated toward zero: runDistance 1234.7 with a mark at 1000 gives 234.
int TeachFlowManager::getDistanceSinceMark() {
    return static_cast<int>(runDistance - m_markDistance);
}

// One timer serves every wait, so only one wait may run at a time; it reports true once and
// restarts from 0, dropping the overshoot. Example: dt 0.016 and duration 1 turn true on the 63rd
// call, at about 1.008.
bool TeachFlowManager::waitTime(float dt, float duration) {
    waitTimer += dt;
    if (waitTimer >= duration) {
        waitTimer = 0;
        return true;
    }
    return false;
}

// ids must hold count entries; assign copies them, so the caller's array need not outlive the
// call.
void TeachFlowManager::setShapeList(const int* ids, int count, int gapMin, int gapMax) {
    clearShapeList();
    isShapeListOn = true;
    randomShapeList.assign(ids, ids + count);
    shapeListMode = 0;
    shapeGapMin = gapMin;
    shapeGapMax = gapMax;
}

// With mode -1 and the list off, getNextItemShapeId returns -1; orderedIndex is left as it is.
void TeachFlowManager::clearShapeList() {
    randomShapeList.clear();
    orderedShapeList.clear();
    isShapeListOn = false;
    shapeListMode = -1;
    shapeGapMin = 0;
    shapeGapMax = 0;
}

int TeachFlowManager::getNextItemShapeId() {
    if (!isShapeListOn) {
        return -1;
    }
    // Mode 1 hands out the ordered list once, advancing orderedIndex, and gives -1 past its end or
    // on a negative index.
    if (shapeListMode == 1) {
        if (orderedIndex >= 0 && orderedIndex < static_cast<int>(orderedShapeList.size())) {
            return orderedShapeList[static_cast<size_t>(orderedIndex++)];
        }
        return -1;
    }
    // Mode 0 draws an index with randomInt(0, last) on every call, so ids may repeat; an empty
    // list gives -1.
    if (shapeListMode == 0 && !randomShapeList.empty()) {
        const int last = static_cast<int>(randomShapeList.size()) - 1;
        return randomShapeList[static_cast<size_t>(GameTools::getInstance()->randomInt(0, last))];
    }
    return -1;
}
