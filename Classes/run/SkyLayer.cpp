/*
 * Runs the sky duel over the map. A battle node holds the flying enemy and the effects, and a
 * heads-up node holds the hero's bar and the enemy's hearts and slides in from above the window.
 * Work arrives through the sky queue, which updateDuel drains each frame. updateDuel then decides
 * the end of the duel from the map's super-man state, the hero's sky count and the enemy's
 * activity, and posts the result to the top layer. startDuel plays the countdown, and only
 * onIntroFinished opens touches and sets the map to state 3.
 */
#include "Classes/run/SkyLayer.h"

#include <cmath>

#include "Classes/data/DataCenter.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/run/FlyNpc.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/actions/KTAnimate.h"
#include "kite/base/KTLog.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTShow.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/input/KTTouch.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using namespace kite::extension;

namespace {

constexpr const char* kFolder = "images/Scene/MainGame/skyWar/";
constexpr float kW = 800;
constexpr float kH = 480;
// Design widths of one heart icon in the bar.
constexpr float kHeartGap = 30;
// The enemy may have more hearts than one row holds before the pause button in the corner: the
// row goes on below the first.
constexpr int kHeartsPerRow = 6;

// Hearts go in rows of six from left to right, each row below the last: index 7 sits at x 30, y
// -30, the second slot of the second row.
KTPoint heartPosition(int i) {
    return KTPoint(static_cast<float>(i % kHeartsPerRow) * kHeartGap,
                   -static_cast<float>(i / kHeartsPerRow) * kHeartGap);
}

// Without even the error picture an empty sprite stands in, so the duel still runs.
KTSprite* picture(const char* name) {
    KTSprite* sprite =
        KTSprite::create(ResourceUtil::getInstance()->getImagePath(kFolder, name).c_str());
    return sprite ? sprite : KTSprite::create();
}

MapLayer* map() {
    return DataCenter::getInstance()->getMapLayer();
}

// A sprite that plays the frames prefix 1..count and removes itself.
KTSprite* frameEffect(const char* prefix, int count, float delay, float wait) {
    KTSprite* sprite = KTSprite::create();
    KTAnimate* frames = GameTools::getInstance()->createAnimate(prefix, 1, count, delay);
    // With a wait, the sprite stays blank for that many seconds before its frames play. In both
    // cases it removes itself after the last frame, so callers need not keep it.
    if (wait > 0) {
        sprite->runAction(
            KTSequence::create(KTDelayTime::create(wait), frames, KTRemoveSelf::create(), nullptr));
    } else {
        sprite->runAction(KTSequence::create(frames, KTRemoveSelf::create(), nullptr));
    }
    return sprite;
}

} // namespace

SkyLayer* SkyLayer::create() {
    return ktCreate<SkyLayer>();
}

SkyLayer::SkyLayer() {
    // Registration happens in the constructor, before init, so the data center can reach this
    // layer even if init later fails.
    DataCenter::getInstance()->setSkyLayer(this);
}

SkyLayer::~SkyLayer() {
    DataCenter::forgetIfAlive(this);
}

bool SkyLayer::init() {
    // A fully transparent colour layer, so the duel draws over the map without hiding it.
    if (!initWithColor(ktColor4B{0, 0, 0, 0})) {
        return false;
    }
    ResourceUtil* resources = ResourceUtil::getInstance();
    // The duel's bolts play from their own sheets; the explosions' sheet comes with the run.
    for (const char* sheet : {"JZE.plist", "sandian.plist", "xiaoshandian.plist"}) {
        resources->addSpriteFrames(resources->getPlistPath("images/Plist/", sheet));
    }
    GameTools* tools = GameTools::getInstance();
    const KTSize screen = KTDirector::sharedDirector()->getWinSize();

    battleNode = KTNode::create();
    // The battle node works in the 800 by 480 design space from its bottom-left corner and is
    // scaled to fit the window.
    battleNode->setContentSize(KTSize(kW, kH));
    battleNode->setAnchorPoint(KTPoint(0, 0));
    battleNode->setPosition(KTPoint(0, 0));
    addChild(battleNode, 0);
    tools->setFitScale(battleNode);

    screenHeight = screen.height;
    hudNode = KTNode::create();
    hudNode->setContentSize(KTSize(kW, kH));
    hudNode->setAnchorPoint(KTPoint(0.5f, 1.0f));
    // Anchored at its top centre and placed one screen height above the window's top, so the bar
    // starts out of sight. startDuel drops it by screenHeight, and startClosingLightning raises it
    // by the same amount.
    hudNode->setPosition(KTPoint(screen.width / 2, screen.height + screenHeight));
    addChild(hudNode, 0);
    tools->setFitScale(hudNode);

    hudFrame = picture("midKuang.png");
    const KTSize frame = hudFrame->getContentSize();
    hudFrame->setPosition(KTPoint(kW / 2, kH - frame.height / 2));
    hudNode->addChild(hudFrame, 0);
    versusSprite = KTSprite::create();
    // The versus animation sits 10 units left of and 20 units above the frame's centre.
    versusSprite->setPosition(KTPoint(frame.width * 0.5f - 10, frame.height * 0.5f + 20));
    hudFrame->addChild(versusSprite);

    KTSprite* trough = picture("pbg.png");
    trough->setAnchorPoint(KTPoint(1.0f, 0.5f));
    trough->setPosition(KTPoint(kW / 2 - 80, kH - frame.height / 2 + 33));
    hudNode->addChild(trough, 1);
    heroHpBar = KTProgressTimer::create(picture("progress.png"));
    heroHpBar->setType(kKTProgressTimerTypeBar);
    heroHpBar->setAnchorPoint(KTPoint(0, 0));
    heroHpBar->setPosition(KTPoint(0, 0));
    // The bar changes only in width and holds its left end (midpoint x 0), so a falling percentage
    // shortens it from the right.
    heroHpBar->setMidpoint(KTPoint(0, 1));
    heroHpBar->setBarChangeRate(KTPoint(1, 0));
    heroHpBar->setPercentage(100);
    trough->addChild(heroHpBar);
    KTSprite* head = picture("majorHead.png");
    head->setPosition(KTPoint(32, 32));
    trough->addChild(head);

    enemyHearts = KTNode::create();
    enemyHearts->setAnchorPoint(KTPoint(0, 0));
    // The hearts start 100 units right of the centre, and heartPosition offsets each heart from
    // this point.
    enemyHearts->setPosition(KTPoint(kW / 2 + 100, kH - frame.height / 2 + 34));
    hudNode->addChild(enemyHearts, 1);

    // The two pauses between the left and right versus animations are drawn once, between 1 and 3
    // seconds each, and then repeat unchanged forever.
    const float d1 = tools->randomFloat(1.0f, 3.0f);
    const float d2 = tools->randomFloat(1.0f, 3.0f);
    versusSprite->runAction(KTRepeatForever::create(KTSequence::create(
        tools->createAnimate("JZE_left_", 1, 3, 0.2f), KTDelayTime::create(d1),
        tools->createAnimate("JZE_right_", 1, 3, 0.2f), KTDelayTime::create(d2), nullptr)));

    setTouchEnabled(true);
    setTouchMode(kKTTouchesOneByOne);
    // updateDuel runs every frame from here on, including before any duel has started.
    schedule(schedule_selector(SkyLayer::updateDuel));
    return true;
}

void SkyLayer::postTo(MessageQueue* queue, int type) {
    Message* message = Message::create();
    message->setType(type);
    queue->push(message);
}

void SkyLayer::updateDuel(float dt) {
    (void)dt;
    MessageQueue* queue = MessageQueue::skyLayerQueue();
    // Every waiting message is handled in this same frame. The type is read before the delete
    // because handleMessage takes only the number.
    while (Message* message = queue->pop()) {
        const int type = message->getType();
        delete message;
        handleMessage(type);
    }
    MapLayer* layer = map();
    MajorRole* hero = getRunHero();
    // A missing hero counts as zero sky count, which ends a running duel as lost.
    const int heroHp = hero ? hero->getSkyCount() : 0;
    // The result is decided only while the map is in super-man state 3 and no result exists yet.
    // isDuelOver keeps a duel from ending twice until onIntroFinished clears it.
    if (layer && layer->getSuperManState() == 3 && !isDuelOver) {
        if (heroHp < 1) {
            layer->playSuperManMovement("flyUp");
            if (hero) {
                hero->playAnimation(hero->getIsFormOn() ? "flyUp01" : "flyUp02", true);
            }
            layer->skyFlag = false;
            postTo(MessageQueue::topLayerQueue(), TopLayerMsg_SkyDuelLost);
            isDuelOver = true;
            startClosingLightning();
        } else if (flyNpc ? !flyNpc->isActive : m_noEnemy) {
            if (hero) {
                hero->playAnimation(hero->getIsFormOn() ? "flyHit01" : "flyHit02", true);
            }
            layer->skyFlag = true;
            postTo(MessageQueue::topLayerQueue(), TopLayerMsg_SkyDuelWon);
            isDuelOver = true;
            startClosingLightning();
        }
    }
    // A zero base (a missing table) shows an empty bar rather than dividing by zero.
    const int baseHp = DataCenter::getInstance()->getSkyWarDomain()->getHeroDuelHp();
    const float percent =
        baseHp > 0 ? static_cast<float>(heroHp) / static_cast<float>(baseHp) * 100 : 0;
    heroHpBar->setPercentage(percent);
}

void SkyLayer::handleMessage(int type) {
    switch (type) {
        case SkyLayerMsg_StartDuel:
            startDuel();
            break;
        case SkyLayerMsg_EnemyHit:
            onEnemyHit();
            break;
        default:
            break;
    }
}

void SkyLayer::startDuel() {
    flyNpc = FlyNpc::create();
    // Remembered so that updateDuel can still end a duel in which no enemy could be made.
    m_noEnemy = flyNpc == nullptr;
    if (flyNpc) {
        // The two nodes share the fit scale, and in a window at least as wide as the design's
        // their tops meet: the bar's lower edge is the top of the field the enemy shows whole in
        // (a narrower window has more room above).
        flyNpc->fieldTop = hudFrame->boundingBox().getMinY();
        battleNode->addChild(flyNpc, -1);
        flyNpc->startDuel();
    }

    // Two fly-bys, 100 units above and below the middle, slide 200 units in from beyond the right
    // edge, wait about two seconds and slide back out. A missing armature stops both with one log
    // line.
    for (float dy : {-100.0f, 100.0f}) {
        KTArmature* flyBy = KTArmature::create(FlyNpc::kArmatureName);
        if (!flyBy) {
            KTLog("SkyLayer: the armature \"%s\" is not loaded; no fly-by", FlyNpc::kArmatureName);
            break;
        }
        flyBy->setScale(0.7f);
        flyBy->setPosition(KTPoint(kW + 100, kH / 2 + dy));
        battleNode->addChild(flyBy, -1);
        flyBy->getAnimation()->play("run", -1, -1, -1, 10000);
        GameTools* tools = GameTools::getInstance();
        flyBy->runAction(KTSequence::create(
            KTMoveBy::create(0.5f + tools->randomFloat(-0.02f, 0.02f), KTPoint(-200, 0)),
            KTDelayTime::create(tools->randomFloat(2.0f, 2.2f)),
            KTMoveBy::create(0.5f, KTPoint(200, 0)), KTRemoveSelf::create(), nullptr));
    }

    // The countdown shows 3, 2 and 1 at 0.5, 1.2 and 1.9 s; each bounces to scale 1.5 and is gone
    // 0.7 s after it shows. "Fight" follows at 2.6 s, and its sequence calls onIntroFinished at
    // about 3.3 s.
    const char* counts[] = {"run3.png", "run2.png", "run1.png"};
    const float waits[] = {0.5f, 1.2f, 1.9f};
    for (int i = 0; i < 3; ++i) {
        KTSprite* count = picture(counts[i]);
        count->setScale(3.0f);
        count->setPosition(KTPoint(kW / 2, kH / 2));
        count->setVisible(false);
        battleNode->addChild(count, 10);
        count->runAction(KTSequence::create(KTDelayTime::create(waits[i]), KTShow::create(),
                                            KTEaseBounceOut::create(KTScaleTo::create(0.2f, 1.5f)),
                                            KTDelayTime::create(0.5f), KTRemoveSelf::create(),
                                            nullptr));
    }
    KTSprite* fight = picture("fight.png");
    fight->setScale(0.1f);
    fight->setPosition(KTPoint(kW / 2, kH / 2));
    fight->setVisible(false);
    battleNode->addChild(fight, 10);
    fight->runAction(KTSequence::create(
        KTDelayTime::create(2.6f), KTShow::create(),
        KTEaseBounceOut::create(KTScaleTo::create(0.2f, 1.0f)), KTDelayTime::create(0.5f),
        KTCallFuncN::create(this, callfuncN_selector(SkyLayer::onIntroFinished)), nullptr));

    // One heart is drawn for each heart the enemy has at the start, all tagged kHeartTag; with no
    // enemy, none are drawn.
    const int hearts = flyNpc ? flyNpc->heartsLeft : 0;
    for (int i = 0; i < hearts; ++i) {
        KTSprite* heart = picture("npcHead.png");
        heart->setPosition(heartPosition(i));
        enemyHearts->addChild(heart, 1, kHeartTag);
    }

    // After 0.1 s the bar drops one screen height, from its hidden place down to the window's top.
    hudNode->runAction(KTSequence::create(
        KTDelayTime::create(0.1f),
        KTEaseBounceOut::create(KTMoveBy::create(0.2f, KTPoint(0, -screenHeight))), nullptr));
}

void SkyLayer::onIntroFinished(KTNode* fight) {
    // Touches open and the map enters state 3 only now, after the countdown, so updateDuel cannot
    // end the duel during the intro.
    isTouchOn = true;
    isDuelOver = false;
    if (flyNpc) {
        flyNpc->changeState(1);
    }
    if (MapLayer* layer = map()) {
        layer->setSuperManState(3);
    }
    if (fight) {
        // The fight sprite's sequence has no RemoveSelf, so it is removed here.
        fight->removeFromParent();
    }
}

void SkyLayer::onEnemyHit() {
    // The cross goes on the heart slot at index heartsLeft. With no enemy, -1 skips the cross.
    const int n = flyNpc ? flyNpc->heartsLeft : -1;
    if (n >= 0) {
        KTSprite* cross = picture("xx.png");
        cross->setScale(0.2f);
        cross->setPosition(heartPosition(n));
        enemyHearts->addChild(cross, 2, kHeartTag);
        cross->runAction(KTSequence::create(KTDelayTime::create(0.3f),
                                            KTEaseBounceOut::create(KTScaleTo::create(0.2f, 0.15f)),
                                            nullptr));
    }

    if (flyNpc) {
        // The bolt hangs from the bar's frame and points at the enemy.
        const KTPoint s = hudFrame->getPosition();
        const KTPoint t =
            hudNode->convertToNodeSpace(battleNode->convertToWorldSpace(flyNpc->getPosition()));
        const float dx = t.x - s.x;
        const float dy = t.y - s.y;
        KTSprite* bolt = frameEffect("sandian_", 4, 0.1f, 0);
        bolt->setAnchorPoint(KTPoint(0.5f, 1.0f));
        bolt->setPosition(s);
        // The bolt hangs down from its top anchor, so at rotation 0 it points at -90 degrees.
        // atan2 measures counter-clockwise while node rotation turns clockwise, so -angle - 90
        // turns the bolt to point along (dx, dy).
        bolt->setRotation(-KT_RADIANS_TO_DEGREES(std::atan2(dy, dx)) - 90);
        // The length sets the scale: a target 260 units away gives a scale of 0.5.
        bolt->setScale(std::sqrt(dx * dx + dy * dy) / 520);
        hudNode->addChild(bolt, 2);

        const KTRect box = flyNpc->boundingBox();
        // The explosion waits 0.3 s, then plays at the centre of the enemy's box.
        KTSprite* boom = frameEffect("kuca_boom_", 8, 0.05f, 0.3f);
        boom->setPosition(KTPoint(box.getMidX(), box.getMidY()));
        battleNode->addChild(boom, 2);
    }

    // A shake of 15, 10 and 5 units up and back, 0.04 s per move, which ends where it began.
    hudNode->runAction(KTSequence::create(
        KTMoveBy::create(0.04f, KTPoint(0, 15)), KTMoveBy::create(0.04f, KTPoint(0, -15)),
        KTMoveBy::create(0.04f, KTPoint(0, 10)), KTMoveBy::create(0.04f, KTPoint(0, -10)),
        KTMoveBy::create(0.04f, KTPoint(0, 5)), KTMoveBy::create(0.04f, KTPoint(0, -5)), nullptr));

    // The map's own queue carries the request to flash the scenery.
    postTo(MessageQueue::mapLayerQueue(), MapLayerMsg_FlashScenery);
}

void SkyLayer::startClosingLightning() {
    GameTools* tools = GameTools::getInstance();
    // Ten bolts start 0.2 s apart at a random x between 100 and 700. Each hangs from 60 units
    // above the design top and is stretched 1 to 2 times in height.
    for (int i = 0; i < 10; ++i) {
        KTSprite* bolt = frameEffect("xiaoshandian_", 5, 0.1f, static_cast<float>(i) * 0.2f);
        bolt->setAnchorPoint(KTPoint(0.5f, 1.0f));
        bolt->setPosition(KTPoint(tools->randomFloat(100, 700), kH + 60));
        bolt->setScaleY(tools->randomFloat(1.0f, 2.0f));
        hudNode->addChild(bolt, 0);
    }
    // The bar waits 2.4 s and slides back up one screen height out of sight. Then its hearts are
    // removed, so the next startDuel adds a fresh row.
    hudNode->runAction(KTSequence::create(
        KTDelayTime::create(2.4f), KTMoveBy::create(0.5f, KTPoint(0, screenHeight)),
        KTCallFunc::create(this, callfunc_selector(SkyLayer::clearHearts)), nullptr));
    postTo(MessageQueue::mapLayerQueue(), MapLayerMsg_LongFlashScenery);
}

void SkyLayer::clearHearts() {
    enemyHearts->removeAllChildren();
}

bool SkyLayer::ktTouchBegan(KTTouch* touch, KTEvent* event) {
    (void)event;
    MapLayer* layer = map();
    // Touches are taken only once the intro has ended or while the map is carried. The function
    // returns false in every case, so the touch is never claimed here.
    if (!(isTouchOn || (layer && layer->isCarried))) {
        return false;
    }
    const KTPoint p = battleNode->convertToNodeSpace(touch->getLocation());
    if (layer && layer->getSuperManState() == 3 && flyNpc) {
        // The enemy gets the touch in battle-node coordinates, and only while the map is in state
        // 3.
        flyNpc->onTouch(p);
    }
    return false;
}

void SkyLayer::removeFlyNpc() {
    if (flyNpc) {
        // From here on, updateDuel judges a win by m_noEnemy alone.
        flyNpc->removeFromParent();
        flyNpc = nullptr;
    }
}

void SkyLayer::pauseDuel(bool paused) {
    auto apply = [paused](KTNode* node) {
        if (paused) {
            node->pauseSchedulerAndActions();
        } else {
            node->resumeSchedulerAndActions();
        }
    };
    apply(this);
    // Unlike the map's whole-tree pause, this reaches only the three holders and their direct
    // children. enemyHearts is reached both as a child of hudNode and on its own.
    for (KTNode* holder : {battleNode, hudNode, static_cast<KTNode*>(enemyHearts)}) {
        apply(holder);
        KTObject* child = nullptr;
        KTARRAY_FOREACH(holder->getChildren(), child) {
            apply(static_cast<KTNode*>(child));
        }
    }
}
