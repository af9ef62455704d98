/*
 * Drives the flying hero through numbered phases. setPhase runs a phase's entry actions
 * (animation, speed, flags), and step, given the frame time, moves it by its speed and then runs
 * that phase's per-frame check, which calls setPhase to move on. The usual path is enter, tease,
 * then wait out of view until the run distance calls it. It then swoops beside the hero and is
 * either caught (lift, then hover) or escapes back to waiting. It reads the map's camera, the run
 * hero and the rank data each frame, and tells the map when the carry starts and how far it moved
 * while carrying.
 */
#include "Classes/run/SuperMan.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/sprites/KTSprite.h"

#include <cstring>

using namespace kite;
using namespace kite::extension;

namespace {

constexpr const char* kArmature = "SuperMan";
constexpr const char* kExport = "Armature/SuperMan/SuperMan.ExportJson";

MapLayer* map() {
    return DataCenter::getInstance()->getMapLayer();
}

// Without a map the view spans 0 to 800, so positions still resolve before the map exists.
float viewLeft() {
    MapLayer* layer = map();
    return layer ? layer->camera.getViewLeft() : 0;
}

float viewRight() {
    MapLayer* layer = map();
    return layer ? layer->camera.getViewRight() : 800;
}

// A missing hero counts as speed 0, so speeds set relative to it become plain constants such as 6
// or -1.5.
float heroSpeed() {
    MajorRole* hero = getRunHero();
    return hero ? hero->getSpeed() : 0;
}

} // namespace

// The armature data must be loaded before ktCreate, because init builds the armature by this name
// and returns false when KTArmature::init fails; a null result is logged.
SuperMan* SuperMan::create() {
    RunScene::loadArmature(kArmature, kExport);
    SuperMan* superMan = ktCreate<SuperMan>();
    if (!superMan) {
        KTLog("SuperMan: the armature \"%s\" is not loaded; no flying hero this run", kArmature);
    }
    return superMan;
}

SuperMan::SuperMan() = default;

// Clears the map's pointer only when it still points here, so another flying hero held by the map
// is left alone.
SuperMan::~SuperMan() {
    MapLayer* layer = map();
    if (layer && layer->superMan == this) {
        layer->superMan = nullptr;
    }
}

bool SuperMan::init() {
    if (!KTArmature::init(kArmature)) {
        return false;
    }
    groundLine = kGroundLine;
    // It starts 100 left of the view at the entry height with speed 0, so step moves it only once
    // a speed is given, e.g. by setCruiseSpeed.
    setPosition(KTPoint(viewLeft() - 100, kEntryHeight));
    setSpeed(0);
    setPhase(0);
    getAnimation()->setMovementEventCallFunc(
        this, static_cast<SEL_MovementEventCallFunc>(&SuperMan::onMovementEvent));
    return true;
}

// Only the entry actions live here; per-frame work is in step. Entering the same phase again
// repeats them, e.g. phase 2 resets alongsideDistance each time.
void SuperMan::setPhase(int value) {
    phase = value;
    MajorRole* hero = getRunHero();
    switch (value) {
        case 0:
            playAnimation("fly01", true);
            break;
        case 1: {
            playAnimation("smile", true);
            ResourceUtil* resources = ResourceUtil::getInstance();
            KTSprite* bubble = KTSprite::create(
                resources->getImagePath("images/Scene/MainGame/effect/", "low.png").c_str());
            if (bubble) {
                bubble->setPosition(KTPoint(-150, 100));
                addChild(bubble);
                // The bubble grows from 0 to 0.2 above its own scale in 0.2 s, holds 2 s and
                // shrinks in 0.2 s, then calls onTeaseEnd and removes itself: about 2.4 s in all.
                const float s = bubble->getScale();
                bubble->setScale(0);
                bubble->runAction(KTSequence::create(
                    KTScaleTo::create(0.2f, s + 0.2f), KTDelayTime::create(2.0f),
                    KTScaleTo::create(0.2f, 0),
                    KTCallFuncN::create(this, callfuncN_selector(SuperMan::onTeaseEnd)),
                    KTRemoveSelf::create(), nullptr));
            }
            AudioManager::getInstance()->playEffect(EFT_TEASE_SUPERMAN);
            break;
        }
        case 2:
            alongsideDistance = 0;
            playAnimation("fly02", true);
            break;
        case 3:
            setVisible(true);
            // 1.5 slower than the hero, so it drops back toward the hero until stepRunIn matches
            // speeds.
            setSpeed(heroSpeed() - 1.5f);
            teasePosted = false;
            setPositionY(groundLine - 100);
            break;
        case 4:
            setVisible(true);
            playAnimation("fly01", true);
            // Only while catching is set can checkCatch hand the hero over; phase 6 and a
            // successful catch clear it.
            catching = true;
            break;
        case 5:
            setVisible(true);
            playAnimation("flyUp", true);
            if (hero) {
                hero->getAnimation()->setSpeedScale(1.0f);
                hero->playAnimation(hero->getIsFormOn() ? "flyUp01" : "flyUp02", true);
            }
            if (MapLayer* layer = map()) {
                layer->setIsCrowdMode(false);
            }
            break;
        case 6:
            setVisible(true);
            playAnimation("fly01", true);
            catching = false;
            // 6 faster than the hero, so it pulls ahead until stepEscape sends it back to waiting.
            setSpeed(heroSpeed() + 6);
            break;
        case 7:
            setVisible(true);
            playAnimation("fly01", true);
            if (hero) {
                hero->playAnimation(hero->getIsFormOn() ? "fly01" : "fly02", true);
            }
            break;
        default:
            break;
    }
}

void SuperMan::onMovementEvent(KTArmature* armature, MovementEventType type,
                               const char* movementId) {
    (void)armature;
    if (type != COMPLETE || !movementId) {
        return;
    }
    // The smile plays through twice: the first completion restarts it, the second sends it off at
    // hero speed + 6 and resets the count. Either this or onTeaseEnd may reach phase 2 first, and
    // the later one enters phase 2 again.
    if (std::strcmp(movementId, "smile") == 0) {
        ++smileCount;
        if (smileCount < 2) {
            playAnimation("smile", true);
        } else {
            setSpeed(heroSpeed() + 6);
            setPhase(2);
            smileCount = 0;
        }
    } else if (std::strcmp(movementId, "flyHurt") == 0) {
        playAnimation("fly01", true);
    }
}

void SuperMan::onTeaseEnd(KTNode* bubble) {
    (void)bubble;
    // A fixed speed of 10, not relative to the hero.
    setSpeed(10);
    setPhase(2);
}

int SuperMan::checkArrive() {
    // With the fallback view of 800 it arrives at x 620. step ignores the return value.
    if (getPositionX() >= viewRight() - 180) {
        setSpeed(0);
        setPhase(1);
        return 0;
    }
    return 180;
}

void SuperMan::step(float dt) {
    // Speeds are per 60 Hz frame and f scales them: dt 1/30 s gives f 2, so speed 10 moves 20. The
    // move comes before the phase check, so a speed set by a phase change first applies next
    // frame.
    const float f = 60 * dt;
    setPositionX(getPositionX() + getSpeed() * f);
    switch (phase) {
        case 0:
            checkArrive();
            break;
        case 2:
            stepWait(f);
            break;
        case 3:
            setVisible(true);
            stepRunIn();
            break;
        case 4:
            // Kept 1 slower than the hero so it drifts back onto it; stepSwoop matches speeds once
            // it is level.
            setSpeed(heroSpeed() - 1);
            setVisible(true);
            stepSwoop(f);
            break;
        case 5:
            if (MapLayer* layer = map()) {
                // While carrying, the map is told how far the pair moved this frame.
                layer->setFrameDistance(getSpeed() * f);
            }
            setVisible(true);
            stepLift(f);
            break;
        case 6:
            stepEscape();
            break;
        case 7:
            if (MapLayer* layer = map()) {
                layer->setFrameDistance(getSpeed() * f);
            }
            stepHover(f);
            break;
        default:
            break;
    }
}

bool SuperMan::isAway() {
    MapLayer* layer = map();
    return (layer && layer->isBonusPhase) ||
           DataCenter::getInstance()->getCurRankDomain()->getStateFlagA();
}

void SuperMan::flee() {
    setSpeed(heroSpeed() + 6);
    setPhase(2);
}

void SuperMan::stepWait(float f) {
    const float right = viewRight();
    if (isAway()) {
        setVisible(false);
        setPositionX(right + 100);
        return;
    }
    MapLayer* layer = map();
    DataCenter* data = DataCenter::getInstance();
    // Once the tutorial is over the swoop follows the run distance, whatever "isStart" holds:
    // that setting stays 99 for good once the basic lessons are done.
    float progress = 0;
    // Before the tutorial is over, or without a map, progress stays 0 and no swoop is called while
    // the duel interval is positive. Example: 2 swoops done at distance 7000 give 7000 - 6000 =
    // 1000, which must exceed 3 duel intervals.
    if (RunTutorial::get()->getTeachOver() != 0 && layer) {
        progress = static_cast<float>(data->getCurRankDomain()->getDistance() -
                                      layer->superManCount * kCallSpacing);
    }
    if (layer && layer->superManReady &&
        layer->milestoneDistance >= 0.3f * layer->getMilestoneDistance() &&
        progress > (layer->superManCount + 1) * data->getSkyWarDomain()->getDuelInterval()) {
        // Clearing superManReady makes each swoop wait for the map to set it again.
        layer->superManReady = false;
        ++layer->superManCount;
        setPositionY(groundLine);
        setPhase(4);
        return;
    }
    // While waiting it never lags: once slower than the hero it jumps to hero speed + 6.
    if (heroSpeed() > getSpeed()) {
        setSpeed(heroSpeed() + 6);
    }
    if (!risen) {
        if (getPositionY() < kClimbHeight) {
            setPositionY(getPositionY() + 2.5f * f);
        }
        if (getPositionY() >= kClimbHeight) {
            risen = true;
        }
    }
    // Past the edge it is hidden and held at right + 100, just out of view; fly01 plays only while
    // flyPlayed is still false.
    if (getPositionX() >= right + 100) {
        setVisible(false);
        setPositionX(right + 100);
        if (!flyPlayed) {
            flyPlayed = true;
            playAnimation("fly01", true);
        }
    }
}

void SuperMan::stepRunIn() {
    if (isAway()) {
        // No return follows flee, so the speed match and tip below can still run this frame.
        flee();
    }
    // Once 170 inside the right edge it matches the hero; the tip and smile go out once per
    // run-in, since phase 3 clears teasePosted.
    if (getPositionX() <= viewRight() - 170) {
        setSpeed(heroSpeed());
        if (!teasePosted) {
            Message* message = Message::create();
            message->setType(TopLayerMsg_SuperManTip);
            MessageQueue::topLayerQueue()->push(message);
            teasePosted = true;
            playAnimation("smile", true);
        }
    }
}

void SuperMan::stepSwoop(float f) {
    if (isAway()) {
        flee();
        return;
    }
    // After 2400 units alongside (240 frames at hero speed 10) it escapes; phase 6 clears
    // catching, so checkCatch below cannot catch in that frame.
    if (alongsideDistance > kAlongsideLimit) {
        setPhase(6);
    }
    MajorRole* hero = getRunHero();
    // Only while level with or behind the hero does distance count toward the limit.
    if (hero && getPositionX() <= hero->getPositionX()) {
        setSpeed(heroSpeed());
        alongsideDistance += getSpeed() * f;
    }
    checkCatch();
}

void SuperMan::checkCatch() {
    MajorRole* hero = getRunHero();
    // The dying hero slides on and may pass through it: only a living hero takes hold.
    if (!catching || !hero || hero->getIsDead() || hero->getState() == kHeroDie) {
        return;
    }
    // The map starts the carry before phase 5 begins, and catching is cleared so the catch fires
    // once.
    if (hero->getHitRect().intersectsRect(boundingBox())) {
        if (MapLayer* layer = map()) {
            layer->startCarry();
        }
        setPhase(5);
        AudioManager::getInstance()->playEffect(EFT_CATCH_SUPERMAN);
        catching = false;
    }
}

void SuperMan::stepLift(float f) {
    if (getPositionY() < kLiftHeight) {
        setPositionY(getPositionY() + 2 * f);
    } else {
        setPhase(7);
    }
}

void SuperMan::stepEscape() {
    if (isAway()) {
        flee();
        return;
    }
    // It keeps ahead at hero speed + 6 and returns to waiting 100 inside the right edge, from
    // where stepWait carries it out of view.
    if (getSpeed() <= heroSpeed()) {
        setSpeed(heroSpeed() + 6);
    }
    if (getPositionX() >= viewRight() - 100) {
        setPhase(2);
    }
}

void SuperMan::stepHover(float f) {
    // The bound is tested on the height read before the move, so it overshoots by a step: at f 1
    // from 700 it sinks to 596 and rises to 704. sinking starts true, so hovering begins downward.
    const float y = getPositionY();
    if (sinking) {
        setPositionY(y - 2 * f);
        if (y < kHoverLow) {
            sinking = false;
        }
    } else {
        setPositionY(y + 2 * f);
        if (y > kLiftHeight) {
            sinking = true;
        }
    }
}
