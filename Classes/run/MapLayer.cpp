/*
 * Builds the run's play field and runs its fixed-rate step. The constructor registers the map with
 * DataCenter before init runs, and the destructor unregisters it. init builds the fit-scaled root
 * and the world node, then the background layers. It then places the coin batch, road start,
 * record board, hero, streak, flying hero and photographer through addToRoad, which puts each on
 * the road background layer (kind 1) when one exists and on the world node otherwise. Each step,
 * updateCamera eases the camera and feeds its view origin to every layer, and tick turns frame
 * times into whole 60 Hz calls of updateMap.
 */
#include "Classes/run/MapLayer.h"

#include <algorithm>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/ItemShapeManager.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/input/KTTouch.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteBatchNode.h"

using namespace kite;

namespace {

// The hero shared through getRunHero; createHero sets it.
MajorRole* g_runHero = nullptr;

// The item shape whose first item marks the best distance.
constexpr int kRecordShapeId = 107;

const char* const kItemFolder = "images/Scene/MainGame/item/";
const char* const kMapFolder = "images/Scene/MainGame/map/";
const char* const kEffectFolder = "images/Scene/MainGame/effect/";

// Moves value towards target by at most step, never past it.
float approach(float value, float target, float step) {
    // For example, approach(10, 3, 5) gives max(5, 3) = 5, and approach(4, 3, 5) stops at 3
    // instead of overshooting to -1.
    if (value < target) {
        return std::min(value + step, target);
    }
    return std::max(value - step, target);
}

} // namespace

MajorRole* getRunHero() {
    return g_runHero;
}

void setRunHero(MajorRole* hero) {
    g_runHero = hero;
}

MapLayer* MapLayer::create() {
    return ktCreate<MapLayer>();
}

MapLayer::MapLayer() {
    DataCenter::getInstance()->setMapLayer(this);
    resetGameOverFlags();
    m_controls.install();
}

MapLayer::~MapLayer() {
    // The pooled items on the map go back to the pool as the run goes.
    ItemManager* items = ItemManager::getInstance();
    for (std::vector<KTNode*>* list : {&coins, &boards, &specialItems}) {
        for (KTNode* node : *list) {
            items->recycleItem(static_cast<ItemSprite*>(node));
        }
    }
    for (SmokePuff& puff : m_puffs) {
        puff.sprite->release();
    }
    for (KTSpriteFrame* frame : m_puffFrames) {
        frame->release();
    }
    // This releases the reference init takes with retain on the coin picture.
    if (coinFrame) {
        coinFrame->release();
    }
    m_controls.uninstall();
    DataCenter::forgetIfAlive(this);
}

bool MapLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    GameTools* tools = GameTools::getInstance();
    const KTSize design = tools->designSize;

    // rootNode carries the fit scale, and worldNode is its child at the origin. updateCamera and
    // snapCamera move worldNode's y, so everything on the road shifts vertically with the camera.
    rootNode = KTNode::create();
    rootNode->setContentSize(design);
    rootNode->setAnchorPoint(KTPoint(0, 0));
    rootNode->setPosition(KTPoint(0, 0));
    addChild(rootNode);
    tools->setFitScale(rootNode);

    worldNode = KTNode::create();
    worldNode->setContentSize(design);
    worldNode->setAnchorPoint(KTPoint(0, 0));
    worldNode->setPosition(KTPoint(0, 0));
    rootNode->addChild(worldNode);

    // While teaching is not over, a tutorial that is already running restarts at phase 0;
    // otherwise its flow starts.
    RunTutorial* tutorial = RunTutorial::get();
    if (tutorial->getTeachOver() == 0) {
        if (tutorial->getIsRunning()) {
            tutorial->setPhase(0);
        } else {
            tutorial->startFlow();
        }
    }

    // The layers are built first so that every addToRoad call below finds the road layer; without
    // it those nodes land on worldNode.
    addBgLayers(0, true);
    ResourceUtil* resources = ResourceUtil::getInstance();
    coinFrame = resources->getPictureFrame(kItemFolder, "item_coin.png");
    // Without the coin picture no batch is made and coinBatch stays null.
    if (coinFrame) {
        coinFrame->retain();
        coinBatch = KTSpriteBatchNode::createWithTexture(coinFrame->getTexture());
    }
    if (coinBatch) {
        coinBatch->setPosition(KTPoint(0, 0));
        addToRoad(coinBatch, kMapZItems);
    }

    KTSpriteFrame* roadStartFrame = resources->getPictureFrame(kMapFolder, "0_road_start.png");
    if (KTSprite* roadStart =
            roadStartFrame ? KTSprite::createWithSpriteFrame(roadStartFrame) : nullptr) {
        roadStart->setAnchorPoint(KTPoint(0.5f, 0));
        roadStart->setPosition(KTPoint(250, 0));
        addToRoad(roadStart, 0);
    }

    layRecordBoard();
    createHero();

    setTouchEnabled(true);
    setTouchMode(1);
    schedule(schedule_selector(MapLayer::tick));

    // currentX starts at the offset's x, so updateCamera has no x distance to close at the start.
    // x moves up to 5 units a step and the world's y 1 unit a step. The first item shape is due
    // 400 units past the view's right edge.
    camera.offset = KTPoint(200, 220);
    camera.currentX = 200;
    camera.stepX = 5.0f;
    camera.stepY = 1.0f;
    nextShapeX = camera.getViewRight() + 400;

    colourStreak =
        KTMotionStreak::create(0.3f, 20, 50, ktColor3B{255, 255, 255},
                               resources->getImagePath(kEffectFolder, "colourbar2.png").c_str());
    if (colourStreak) {
        addToRoad(colourStreak, kMapZStreak);
    }

    createSuperMan();

    // The photographer starts at x -800, left of the start, running an endless 8-frame loop.
    photographer = KTSprite::create();
    addToRoad(photographer, kMapZPhotographer);
    photographer->setPosition(KTPoint(-800, 160));
    photographer->setAnchorPoint(KTPoint(0.5f, 0));
    if (KTAnimate* run = tools->createAnimate("sheyingshi_", 1, 8, 0.3f)) {
        photographer->runAction(KTRepeatForever::create(run));
    }
    return true;
}

void MapLayer::addToRoad(KTNode* node, int z, int tag) {
    if (!node) {
        return;
    }
    KTNode* road = getMainBgNode();
    KTNode* parent = road ? road : worldNode;
    // A tag of -1 means the node is added untagged.
    if (tag == -1) {
        parent->addChild(node, z);
    } else {
        parent->addChild(node, z, tag);
    }
}

MapBgNode* MapLayer::getMainBgNode() {
    return MapBgTheme::findLayer(bgNodes, 1);
}

MapBgNode* MapLayer::getBgNodeOfKind2() {
    return MapBgTheme::findLayer(bgNodes, 2);
}

void MapLayer::addBgLayers(int mapType, bool withRoad) {
    MapBgTheme::addLayers(*this, mapType, withRoad);
}

void MapLayer::changeTheme(int mapType, float fadeTime) {
    isThemeChanging = true;
    themeDelay = fadeTime;
    MapBgTheme::changeTheme(*this, mapType, fadeTime);
}

void MapLayer::layRecordBoard() {
    const int best = DataCenter::getInstance()->getUserDomain().getDistance();
    // A best distance of 0 means there is no record yet, so no board is laid.
    if (best == 0) {
        return;
    }
    ItemShape* shape = ItemShapeManager::getInstance()->getItemShape(kRecordShapeId);
    if (!shape) {
        return;
    }
    ItemManager* items = ItemManager::getInstance();
    KTArray* shapeItems = items->createShapeItems(kRecordShapeId);
    if (shapeItems->count() == 0) {
        return;
    }
    // Without a shape header the height range is 0 to 0. With a range of 100 to 200, a draw of 150
    // puts the board at (best, 165) plus the item's own offset.
    const int low = static_cast<int>(shape->header ? shape->header->lowestPlacement : 0);
    const int high = static_cast<int>(shape->header ? shape->header->highestPlacement : 0);
    const int h = GameTools::getInstance()->randomInt(low, high);
    auto* board = static_cast<ItemSprite*>(shapeItems->objectAtIndex(0));
    board->setPosition(KTPoint(static_cast<float>(best), static_cast<float>(h + 15)) +
                       board->domain.getOffSet());
    addToRoad(board, kMapZItems, kMapTagRecordBoard);
    boards.push_back(board);
    // Only the first item of the shape is laid; the rest go straight back to the pool.
    for (unsigned int i = 1; i < shapeItems->count(); ++i) {
        items->recycleItem(static_cast<ItemSprite*>(shapeItems->objectAtIndex(i)));
    }
}

void MapLayer::createHero() {
    MajorRole* hero = MajorRole::create(0);
    if (!hero) {
        return;
    }
    setRunHero(hero);
    DataCenter::getInstance()->setMajorRole(hero);
    hero->setIsAttackMode(false);
    addToRoad(hero, kMapZHero);
}

void MapLayer::resetGameOverFlags() {
    endByFall = false;
    endByDeath = false;
}

void MapLayer::startShake() {
    isShaking = true;
    shakeTimer = 0;
    camera.followY = false;
}

void MapLayer::stopShake() {
    isShaking = false;
    camera.followY = true;
}

void MapLayer::updateCamera(float dt) {
    cameraTick += dt;
    const float interval = static_cast<float>(KTDirector::sharedDirector()->getAnimationInterval());
    // A step counts once cameraTick reaches 90% of the director's frame interval: at 1/60 s that
    // is 0.015 s, so frames a little shorter than the interval still move the camera.
    if (cameraTick >= 0.9f * interval) {
        cameraTick = 0;
        if (camera.followX) {
            camera.currentX = approach(camera.currentX, camera.offset.x, camera.stepX);
        }
        if (camera.followY) {
            // The world moves down by how far the hero stands above offset.y. A hero at y 300
            // gives a target of -80, reached 1 unit per step; a hero below 220 gives 0, so the
            // world never rises above its origin.
            const float target = -std::max(camera.heroPos.y - camera.offset.y, 0.0f);
            worldNode->setPositionY(approach(worldNode->getPositionY(), target, camera.stepY));
        }
    }
    // The layers scroll on every call, including calls where the camera did not step.
    const KTPoint origin = camera.getViewOrigin();
    for (MapBgNode* layer : bgNodes) {
        layer->updateWithCamera(origin, dt);
    }
}

// Same targets as updateCamera, set at once without easing.
void MapLayer::snapCamera() {
    if (camera.followX) {
        camera.currentX = camera.offset.x;
    }
    if (camera.followY) {
        worldNode->setPositionY(-std::max(camera.heroPos.y - camera.offset.y, 0.0f));
    }
}

void MapLayer::showHeroDust() {
    MajorRole* hero = getRunHero();
    if (!hero) {
        return;
    }
    KTSprite* dust = KTSprite::create();
    dust->setAnchorPoint(KTPoint(0.5f, 0.5f));
    // The dust appears 45 units right of the centre of the hero's box, at the hero's feet. It
    // removes itself after the 5-frame puff, or at once when the puff cannot be made.
    dust->setPosition(KTPoint(hero->boundingBox().getMidX() + 45, hero->getPositionY()));
    addToRoad(dust, kMapZDust);
    if (KTAnimate* puff = GameTools::getInstance()->createAnimate("role_down_", 1, 5, 0.1f)) {
        dust->runAction(KTSequence::createWithTwoActions(puff, KTRemoveSelf::create()));
    } else {
        dust->removeFromParent();
    }
}

bool MapLayer::ktTouchBegan(KTTouch* touch, KTEvent*) {
    // While the hero is carried, touches do nothing, but the touch is still claimed so that
    // ktTouchEnded arrives.
    if (!isCarried) {
        if (MajorRole* hero = getRunHero()) {
            const KTPoint location = touch->getLocation();
            hero->touchDown(&location, touchFlag);
        }
    }
    return true;
}

void MapLayer::ktTouchMoved(KTTouch*, KTEvent*) {}

void MapLayer::ktTouchEnded(KTTouch* touch, KTEvent*) {
    if (!isCarried) {
        if (MajorRole* hero = getRunHero()) {
            const KTPoint location = touch->getLocation();
            hero->touchUp(&location, touchFlag);
        }
    }
}

void MapLayer::tick(float dt) {
    // Whole 60 Hz steps; a long frame runs a few, never an unbounded catch-up.
    constexpr int kMaxStepsPerFrame = 5;
    // The cap is 5 steps, about 0.083 s. For example, a 0.05 s frame from empty runs 3 steps and
    // leaves almost nothing. The 0.999 factor lets a remainder that rounding leaves just under one
    // step still count.
    m_stepTime = std::min(m_stepTime + dt, kStep * kMaxStepsPerFrame);
    while (m_stepTime >= kStep * 0.999f) {
        m_stepTime -= kStep;
        updateMap(kStep);
    }
}
