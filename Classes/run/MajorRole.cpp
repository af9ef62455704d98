/*
 * Moves the hero through a run frame by frame and keeps its armature movement in step with its
 * state. The map calls step once per frame; step moves the hero forward (at a fixed stride while
 * giant, else at a speed that grows toward the rank's cap), runs the handler for the current state
 * and then applies the ground. setState records the previous state and picks a movement from the
 * state, the form flag, crowd mode and vehicle; onMovementEvent answers finished movements by
 * switching state again. Touches start jumps, change gravity while airborne, or steer flight. The
 * map, the rank data and the task progress are reached through singletons, so the hero must be set
 * up by create(0) before startRunning and step.
 */
#include "Classes/run/MajorRole.h"

#include <algorithm>
#include <cstring>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/NameTables.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/TaskManager.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/SoundGroupManager.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/draw/KTMotionStreak.h"
#include "extensions/editor/Armature/KTBone.h"

using namespace kite;
using namespace kite::extension;

namespace {

// Task types the hero reports.
enum HeroTask {
    kTaskRush = 1,
    kTaskDeathAfterCollision = 4,
    kTaskStomps = 8,
    kTaskDriveStomps = 9,
    kTaskGlide = 12,
    kTaskGiant = 13,
};

// Sound group of the after-death sounds.
constexpr int kAfterDeathGroup = 3;

// Pushes a message that carries only a type onto the map layer's queue; it is used for the ready
// signal and the giant's landing shake.
void postMapMessage(int type) {
    Message* message = Message::create();
    message->setType(type);
    MessageQueue::mapLayerQueue()->push(message);
}

// May answer null; each caller in this file checks it before reading speeds.
RankDomain* rank() {
    return DataCenter::getInstance()->getCurRankData();
}

} // namespace

// The lambda's result decides creation, so a failed initWithIndex makes create answer null.
MajorRole* MajorRole::create(int index) {
    return ktCreateWith<MajorRole>([index](MajorRole* hero) { return hero->initWithIndex(index); });
}

MajorRole::MajorRole() {
    setIsHit(false);
    setHasOwnVehicle(false);
    setGiantTime(0);
    setMagnetTime(0);
    setRushDistance(0);
    setMaxHp(0);
}

// Clears the shared run-hero pointer only if it still points at this hero, so a hero registered
// since is left in place.
MajorRole::~MajorRole() {
    if (getRunHero() == this) {
        setRunHero(nullptr);
    }
    DataCenter::forgetIfAlive(this);
}

bool MajorRole::initWithIndex(int index) {
    const std::string& name = HeroArmatureTable(index);
    if (name.empty() || !KTArmature::init(name.c_str())) {
        KTLog("MajorRole: the hero armature \"%s\" (index %d) is not loaded", name.c_str(), index);
        return false;
    }
    // Only index 0 gets the physics, the drop-in start and the movement callback; other indices
    // are a bare armature.
    if (index == 0) {
        setUpForRun();
    }
    return true;
}

void MajorRole::setUpForRun() {
    setBaseVerticalSpeed(kBaseVerticalSpeed);
    setBaseGravity(kBaseGravity);
    setVerticalSpeed(kBaseVerticalSpeed);
    setGravity(kBaseGravity);
    setSpeed(kStartSpeed);
    flySpeed = kFlySpeed;
    flyAcceleration = kFlyAcceleration;
    flyRising = false;
    groundLine = kGroundLine;
    // Starts high above groundLine in the drop-in state; stepDropIn together with applyGround
    // lowers it to the ground, which moves it to ready.
    setPosition(KTPoint(0, 500));
    setState(kHeroDropIn);
    getAnimation()->setMovementEventCallFunc(
        this, static_cast<SEL_MovementEventCallFunc>(&MajorRole::onMovementEvent));
    setIsAttackMode(false);
    // The extra limits are this run's own: the props and clothes below set them afresh.
    DataCenter::getInstance()->clearItemLimitAddNums();
    applyPropUpgrades();
    applyWornCloth();
    // A child node of its own holds the footstep loop, so stopFootsteps can stop all of that
    // node's actions without stopping the hero's moves.
    footstepNode = KTNode::create();
    addChild(footstepNode);
    if (CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain()) {
        run->setIsRunning(false);
    }
}

MapLayer* MajorRole::map() {
    return DataCenter::getInstance()->getMapLayer();
}

void MajorRole::startRunning() {
    // Dereferenced without a check: a current run domain must exist before this is called.
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    run->setIsRunning(true);
    if (RankDomain* r = rank()) {
        setSpeed(r->heroStartSpeed);
    }
    setState(m_hasOwnVehicle ? kHeroDriveRun : kHeroRun);
    // A prize value of 1 or more plus a chosen begin item starts the run as a rush: its limit is
    // the rush distance, and the giant mode is given no time limit (-1).
    if (run->getPrizeValue() >= 1 && RunTutorial::get()->getUseBeginItem() != 0) {
        setIsRush(true);
        setRushLimit(getRushDistance());
        startGiant(-1);
    }
}

// Vertical speed doubles as the take-off speed of the next jump, so each landing must restore it
// to the base value.
void MajorRole::resetJump() {
    setGravity(getBaseGravity());
    setVerticalSpeed(getBaseVerticalSpeed());
    touchHeld = false;
}

void MajorRole::setFormFlag() {
    setIsFormOn(true);
    hideSideWeapons();
}

// The giant, when not rushing, jumps with the power sound instead of the normal jump.
void MajorRole::playJumpSound() {
    AudioManager::getInstance()->playEffect(isGiantOnly() ? EFT_GET_PROP_POWER : EFT_JUMP);
}

void MajorRole::setState(int newState) {
    // A second hurt is ignored. Otherwise previous state would become hurt, and the return to the
    // previous state when the hurt movement completes would lead straight back into hurt.
    if (state == kHeroHurt && newState == kHeroHurt) {
        return;
    }
    m_previousState = state;
    state = newState;
    // States above 26 are only recorded; they play no movement and leave m_isMoving alone.
    if (newState > 26) {
        return;
    }
    const bool form = m_isFormOn;
    MapLayer* layer = map();
    const bool crowd = layer && layer->isCrowdMode;
    switch (newState) {
        case kHeroDropIn:
            playAnimation("jumpDown01", true);
            m_isMoving = false;
            break;
        case kHeroReady:
            playAnimation("ready01", true);
            m_isMoving = true;
            break;
        case kHeroRun:
            startFootsteps(kFootstepInterval);
            resetJump();
            m_isMoving = true;
            // A giant keeps its own run movement; in crowd mode the "_3" variants replace the
            // normal run.
            if (!playGiantMovement("wudirun")) {
                if (crowd) {
                    playAnimation(form ? "run01_3" : "run02_3", true);
                } else {
                    playAnimation(form ? "run01" : "run02", true);
                }
            }
            break;
        case kHeroJump:
            jumpAnimationDone = false;
            playJumpSound();
            m_isMoving = true;
            if (!playGiantMovement("wudijump")) {
                playAnimation(form ? "tiaoqitiao" : "jumpUp02", true);
            }
            break;
        case kHeroFall:
            if (reDressing) {
                playAnimation("huaxiang", true);
            }
            // While giant, before the jump movement completes, or in bonus state 4, the fall keeps
            // the current movement; onMovementEvent switches to the fall movement once the jump
            // movement completes.
            if (giantFlag || !jumpAnimationDone || (layer && layer->getBonusState() == 4)) {
                break;
            }
            playAnimation(form ? "huaxiang" : "jumpDown02", true);
            m_isMoving = true;
            break;
        case kHeroWin:
            playAnimation("win", true);
            m_isMoving = false;
            break;
        case kHeroDie:
            // Entering the die state replays the die movement, but the slide, the sound, the carry
            // end and the task count follow only the first entry.
            getAnimation()->play("die", -1, -1, -1, 10000);
            if (m_previousState != kHeroDie) {
                // Dying in the fall after a sky duel ends the carry as a landing would: the
                // flying hero's speed no longer counts as run, and the road takes touches again.
                if (layer && layer->isCarried) {
                    layer->endCarry();
                }
                SoundGroupManager::getInstance()->playGroupEffect(0, kAfterDeathGroup);
                m_isMoving = false;
                // The death slide grows with speed: at speed 5 the hero moves 5 * 120 + 80 = 680
                // points right over one second, then onDeathMoveEnd runs.
                runAction(KTSequence::createWithTwoActions(
                    KTMoveBy::create(1.0f, KTPoint(getSpeed() * 120 + 80, 0)),
                    KTCallFunc::create(this, callfunc_selector(MajorRole::onDeathMoveEnd))));
                // Counts toward the death-after-collision task only when the last hit was of kind
                // 1.
                if (lastHitKind == 1) {
                    TaskManager::getInstance()->addTaskProgress(kTaskDeathAfterCollision, 1);
                }
            }
            break;
        case kHeroRunAttack:
            if (m_isDriving) {
                playAnimation(form ? "run_drive_attack1" : "run_drive_attack2", true);
            } else {
                playAnimation(form ? "run_attack1" : "run_attack2", true);
            }
            m_isMoving = true;
            break;
        case kHeroFly:
            playAnimation(form ? "fei" : "fei2", true);
            m_isMoving = true;
            break;
        case kHeroDriveRun:
            resetJump();
            if (playGiantMovement("wudirun")) {
                break;
            }
            if (form) {
                if (m_hasOwnVehicle) {
                    playAnimation(crowd ? "drive_run01_3" : "drive_run01", true);
                } else {
                    playAnimation(crowd ? "drive1_run03" : "drive1_run01", true);
                }
            } else {
                if (m_hasOwnVehicle) {
                    playAnimation(crowd ? "drive_run02_3" : "drive_run02", true);
                } else {
                    playAnimation(crowd ? "drive2_run03" : "drive1_run02", true);
                }
            }
            m_isMoving = true;
            break;
        case kHeroDriveJump:
        case kHeroDriveFall: {
            // Jump and drive fall share one movement, chosen by form and by whether the vehicle is
            // the hero's own.
            const char* jump = form ? (m_hasOwnVehicle ? "drive_jump01" : "drive1_jump01")
                                    : (m_hasOwnVehicle ? "drive_jump02" : "drive1_jump02");
            if (newState == kHeroDriveJump) {
                playJumpSound();
                m_isMoving = true;
                if (!playGiantMovement("wudijump")) {
                    playAnimation(jump, true);
                }
                break;
            }
            // Re-dressing in mid-fall restarts the jump movement at frame 30 so the new clothes
            // show at once.
            if (reDressing) {
                playAnimation(jump, true);
                getAnimation()->gotoAndPlay(30);
            }
            if (!giantFlag) {
                m_isMoving = true;
            }
            break;
        }
        case kHeroDriveHit:
            if (!giantFlag) {
                playAnimation(form ? "drive_hitStick01" : "drive_hitStick02", true);
                m_isMoving = true;
            }
            break;
        case kHeroAttack:
            playAnimation(form ? "attack2" : "attack1", true);
            m_isMoving = true;
            break;
        case kHeroHurt:
            playAnimation(form ? "hurt01" : "hurt02", true);
            m_isMoving = true;
            break;
        default:
            break;
    }
}

// Answers false outside giant mode, so the caller plays its normal movement; while giant and
// rushing it answers true without changing the movement.
bool MajorRole::playGiantMovement(const char* movement) {
    if (!giantFlag) {
        return false;
    }
    // The rush keeps the running movement it started with.
    if (!m_isRush) {
        playAnimation(movement, true);
    }
    return true;
}

void MajorRole::onMovementEvent(KTArmature*, MovementEventType type, const char* name) {
    const std::string movement = name ? name : "";
    MapLayer* layer = map();
    // At the start of a fly-hit the map's flying character plays its hurt movement; the spark
    // comes 0.3 s later, and the hit sound is followed by the end sound 0.3 s after it.
    if (type == START && (movement == "flyHit01" || movement == "flyHit02")) {
        if (layer) {
            layer->playSuperManMovement("flyHurt");
        }
        runAction(KTSequence::createWithTwoActions(
            KTDelayTime::create(0.3f),
            KTCallFunc::create(this, callfunc_selector(MajorRole::onHitSparkDue))));
        runAction(KTSequence::create(
            KTCallFunc::create(this, callfunc_selector(MajorRole::playHitSound)),
            KTDelayTime::create(0.3f),
            KTCallFunc::create(this, callfunc_selector(MajorRole::playHitSoundEnd)), nullptr));
        return;
    }
    // At the end of each normal run loop, when randomInt(1, 10) returns 2 and the form is on, a
    // one-off variant plays once.
    if (type == LOOP_COMPLETE && movement == "run01" && !(layer && layer->isCrowdMode)) {
        if (GameTools::getInstance()->randomInt(1, 10) == 2 && m_isFormOn) {
            getAnimation()->play("run01_1", -1, -1, -1, 10000);
        }
        return;
    }
    if (type != COMPLETE) {
        return;
    }
    // Marks the jump movement finished; if the hero is already falling, this plays the fall
    // movement that setState held back.
    if (movement == "tiaoqitiao" || movement == "jumpUp02") {
        jumpAnimationDone = true;
        if (state == kHeroFall) {
            playAnimation(movement == "tiaoqitiao" ? "huaxiang" : "jumpDown02", true);
        }
    }
    // A finished fly-hit rains coins on the top layer, then either repeats the hit (sky flag set)
    // or returns to the matching fly loop, and still falls through to the state switch below.
    if (movement == "flyHit02" || movement == "flyHit01") {
        Message* message = Message::create();
        message->setType(TopLayerMsg_CoinShower);
        MessageQueue::topLayerQueue()->push(message);
        if (layer && layer->skyFlag) {
            playAnimation(movement.c_str(), true);
            return;
        }
        playAnimation(movement == "flyHit02" ? "fly02" : "fly01", true);
    }
    // One-shot movements of these states end here: run is replayed, and the others go back to a
    // running state or to the state before them.
    switch (state) {
        case kHeroRun:
            setState(kHeroRun);
            break;
        // Going back to run when the previous state was attack or hurt keeps the two states from
        // passing the hero back and forth.
        case kHeroRunAttack:
            setState((m_previousState == kHeroRunAttack || m_previousState == kHeroHurt)
                         ? kHeroRun
                         : m_previousState);
            break;
        case 16:
        case 17:
            setState(kHeroDriveRun);
            break;
        case 20:
        case 21:
            setState(kHeroRun);
            break;
        case kHeroHurt:
            setState(m_previousState == kHeroRunAttack ? kHeroRun : m_previousState);
            break;
        default:
            break;
    }
}

void MajorRole::onHitSparkDue() {
    showHitSpark(0);
}

void MajorRole::playHitSound() {
    AudioManager::getInstance()->playEffect(EFT_HIT_SUPERMAN);
}

void MajorRole::playHitSoundEnd() {
    AudioManager::getInstance()->playEffect(EFT_SUPERMAN_HITED);
}

void MajorRole::startFootsteps(float interval) {
    // Already looping means already stepping, so repeated calls to setState(kHeroRun) do not stack
    // loops.
    if (!footstepNode || footstepNode->numberOfRunningActions() > 0) {
        return;
    }
    footstepNode->runAction(KTRepeatForever::create(
        KTSequence::create(KTCallFunc::create(this, callfunc_selector(MajorRole::onLeftStep)),
                           KTDelayTime::create(interval),
                           KTCallFunc::create(this, callfunc_selector(MajorRole::onRightStep)),
                           KTDelayTime::create(interval), nullptr)));
}

// The footstep loop alternates left and right sounds; at the default 0.35 s one left-right cycle
// takes 0.7 s.
void MajorRole::stopFootsteps() {
    if (footstepNode && footstepNode->numberOfRunningActions() > 0) {
        footstepNode->stopAllActions();
    }
}

void MajorRole::onLeftStep() {
    AudioManager::getInstance()->playEffect(isGiantOnly() ? EFT_GREENMAN_STEP : EFT_LEFT_STEP);
}

void MajorRole::onRightStep() {
    AudioManager::getInstance()->playEffect(isGiantOnly() ? EFT_GREENMAN_STEP : EFT_RIGHT_STEP);
}

void MajorRole::step(float dt) {
    MapLayer* layer = map();
    // While carried, the hero is stepped only in the flying character's states 4 and 5; in the
    // others it stays put.
    if (layer && layer->isCarried && layer->superManState != 4 && layer->superManState != 5) {
        return;
    }
    // f scales every per-frame amount to 60 frames per second: at dt = 1/30, f = 2 and each stride
    // doubles.
    const float f = 60.0f * dt;
    if (m_isMoving) {
        const KTPoint p = getPosition();
        animationTimer += dt;
        // The giant strides a fixed 18 (40 when rushing) times f, whatever its speed, and reports
        // the stride to the map as this frame's distance.
        if (giantFlag) {
            const float stride = (m_isRush ? kRushStep : kGiantStep) * f;
            if (layer) {
                layer->frameDistance = stride;
            }
            giantDistance += stride;
            if (layer && layer->colourStreak) {
                const KTRect body = getBoneRect("body");
                layer->colourStreak->setPosition(
                    KTPoint(body.getMaxX() + 28, boundingBox().getMidY()));
            }
            giantTaskDistance += stride;
            // Each report subtracts only 6, so reports grow: strides of 18 report 18 (leaving 12),
            // then 30 (leaving 24), then 42.
            if (giantTaskDistance >= kGiantTaskThreshold) {
                TaskManager::getInstance()->addTaskProgress(m_isRush ? kTaskRush : kTaskGiant,
                                                            static_cast<int>(giantTaskDistance));
                giantTaskDistance -= kGiantTaskDecrement;
            }
            setPosition(KTPoint(p.x + stride, p.y));
            // A rush ends once its travelled distance passes the limit; the distance is zeroed
            // first so the next giant mode starts from nothing.
            if (m_isRush && m_rushLimit < giantDistance) {
                giantDistance = 0;
                if (layer) {
                    layer->stopShake();
                }
                endGiant(true);
            }
        } else {
            // The hero moves right by speed * f, and the map reads the same amount as the frame's
            // distance.
            const float stride = getSpeed() * f;
            if (layer) {
                layer->frameDistance = stride;
            }
            setPosition(KTPoint(p.x + stride, p.y));
            RankDomain* r = rank();
            // Speed grows only while below the rank's cap and outside carries and bonus phases.
            // The check comes before the add, so one increment can take it past the cap.
            if (r && getSpeed() < r->heroMaxSpeed &&
                !(layer && (layer->isCarried || layer->isBonusPhase))) {
                const float a = r->heroAcceleration * f;
                // Acceleration tapers: above 14 only 10% of it is added, above 10 only 30%. With
                // heroAcceleration 0.05 and f = 1, speed 12 gains 0.015.
                if (getSpeed() > 14) {
                    setSpeed(getSpeed() + a * 0.1f);
                } else if (getSpeed() > 10) {
                    setSpeed(getSpeed() + a * 0.3f);
                } else {
                    setSpeed(getSpeed() + a);
                }
            }
            // At most every 0.1 s the movement speed follows the run speed: speed 6 over a start
            // speed of 3 gives a scale of 1 + 2 * 0.25 = 1.5.
            if (state != kHeroReady && state != kHeroFly && animationTimer >= 0.1f) {
                animationTimer = 0;
                const float start = r && r->heroStartSpeed != 0 ? r->heroStartSpeed : kStartSpeed;
                getAnimation()->setSpeedScale(1 + getSpeed() / start * 0.25f);
            }
        }
        updateMagnetFlag();
        checkCollisions();
        // Any state but run silences the steps; setState(kHeroRun) starts them again.
        if (state != kHeroRun) {
            stopFootsteps();
        }
    } else if (layer) {
        // A hero that stands still reports no distance, so the map does not carry on with the last
        // frame's stride.
        layer->frameDistance = 0;
    }
    // The state handlers run after the forward move, and applyGround runs last in every frame.
    switch (state) {
        case kHeroDropIn:
            stepDropIn(f);
            break;
        case kHeroReady:
            stepReady();
            break;
        case kHeroJump:
            stepJump(f, kHeroFall, true);
            break;
        case kHeroFall:
            stepFall(f);
            break;
        case kHeroFly:
            stepFly(f);
            break;
        case kHeroDriveJump:
            stepJump(f, kHeroDriveFall, false);
            break;
        case kHeroDriveFall:
            stepDriveFall(f);
            break;
        default:
            break;
    }
    applyGround(f);
}

// The descent comes mostly from applyGround, which runs in this state too: from y 500 at f = 1
// this adds 0.3, applyGround 16.1, so y is about 483.6 after the first frame.
void MajorRole::stepDropIn(float f) {
    if (getPositionY() <= groundLine) {
        setState(kHeroReady);
        return;
    }
    setVerticalSpeed(std::min(getVerticalSpeed(), getBaseVerticalSpeed()));
    setPositionY(getPositionY() - 0.3f * f);
    setVerticalSpeed(getVerticalSpeed() + 0.1f * f);
}

// The hero walks right at its speed until within 10 of a quarter of the design width (x 230 for a
// width of 960), then snaps to 240, tells the map and stops; readyDone makes this happen once.
void MajorRole::stepReady() {
    const float quarter = GameTools::getInstance()->designSize.width / 4;
    if (getPositionX() >= quarter - 10 && !readyDone) {
        setPositionX(quarter);
        postMapMessage(MapLayerMsg_HeroReady);
        m_isMoving = false;
        readyDone = true;
        playAnimation("ready03", true);
    }
}

// Vertical speed counts upward here; at the apex it is clamped to 0 and the state moves to
// nextState. With speed 15 and gravity 1 the rise takes 15 frames and 120 points.
void MajorRole::stepJump(float f, int nextState, bool rushFactor) {
    if (getVerticalSpeed() <= 0) {
        setVerticalSpeed(0);
    }
    if (getVerticalSpeed() == 0) {
        setState(nextState);
        return;
    }
    // Only the on-foot jump rises 1.5 times faster while rushing; the drive jump passes false.
    const float factor = (rushFactor && m_isRush) ? 1.5f : 1.0f;
    setPositionY(getPositionY() + getVerticalSpeed() * f * factor);
    setVerticalSpeed(getVerticalSpeed() - getGravity() * f);
}

void MajorRole::landingShake() {
    if (isGiantOnly()) {
        postMapMessage(MapLayerMsg_LandingShake);
    }
}

// In a fall, vertical speed counts downward and is capped at the base speed; it starts from the 0
// the apex left.
void MajorRole::stepFall(float f) {
    MapLayer* layer = map();
    if (getPositionY() <= groundLine) {
        landingShake();
        // Landing hands in this jump's stomp count and resets both counters, so stomps never add
        // up across jumps.
        TaskManager::getInstance()->setTaskProgress(kTaskStomps, stompCount);
        stompCount = 0;
        driveStompCount = 0;
        AudioManager::getInstance()->playEffect(EFT_FALL_DOWN);
        if (layer) {
            layer->showHeroDust();
        }
        resetJump();
        setPosition(KTPoint(getPositionX(), groundLine));
        // Landing from an attack in a bonus phase moves the map to bonus state 6.
        if (layer && layer->isBonusPhase && m_previousState == kHeroAttack) {
            layer->setBonusState(6);
        }
        endCarryOnLanding();
        setState(m_isDriving ? kHeroDriveRun : kHeroRun);
        return;
    }
    setVerticalSpeed(std::min(getVerticalSpeed(), getBaseVerticalSpeed()));
    setPositionY(getPositionY() - getVerticalSpeed() * f);
    // Holding the touch with the form on glides: the fall speed is pinned to 2.5 each frame
    // instead of growing, and every gliding frame adds the whole-number speed to the glide task.
    if (m_isFormOn && touchHeld && !giantFlag && !(layer && layer->getBonusState() == 4)) {
        TaskManager::getInstance()->addTaskProgress(kTaskGlide, static_cast<int>(getSpeed()));
        setVerticalSpeed(kGlideFallSpeed);
        return;
    }
    setVerticalSpeed(getVerticalSpeed() + getGravity() * f);
}

// Grants two seconds of invincibility after the carry ends, which only happens when a carry was
// running.
void MajorRole::endCarryOnLanding() {
    MapLayer* layer = map();
    if (layer && layer->isCarried) {
        layer->endCarry();
        startInvincible(2.0f);
    }
}

// The driving fall lands like the on-foot fall but without gliding, and it hands in the drive
// stomp count instead.
void MajorRole::stepDriveFall(float f) {
    if (getPositionY() <= groundLine) {
        if (MapLayer* layer = map()) {
            layer->showHeroDust();
        }
        landingShake();
        AudioManager::getInstance()->playEffect(EFT_FALL_DOWN);
        setVerticalSpeed(getBaseVerticalSpeed());
        setPosition(KTPoint(getPositionX(), groundLine));
        // A mount stomped on the way down lands the carried hero driving.
        endCarryOnLanding();
        setState(kHeroDriveRun);
        TaskManager::getInstance()->setTaskProgress(kTaskDriveStomps, driveStompCount);
        stompCount = 0;
        driveStompCount = 0;
        return;
    }
    setVerticalSpeed(std::min(getVerticalSpeed(), getBaseVerticalSpeed()));
    setPositionY(getPositionY() - getVerticalSpeed() * f);
    setVerticalSpeed(getVerticalSpeed() + getGravity() * f);
}

// flyRising follows the touch. The hero is kept between 20 and the design height minus 70, and its
// speed climbs 0.1 * f per frame from 4 to 20, which takes 160 frames at f = 1.
void MajorRole::stepFly(float f) {
    const float ceiling = GameTools::getInstance()->designSize.height - kFlyCeilingMargin;
    if (flyRising) {
        setPositionY(std::min(ceiling, getPositionY() + flySpeed * f));
    } else {
        setPositionY(std::max(kFlyFloor, getPositionY() - flySpeed * f));
    }
    flySpeed = std::min(kFlySpeedCap, flySpeed + flyAcceleration * f);
}

// Airborne states and the attack move themselves; the other states are held on the ground or
// pulled down to it.
void MajorRole::applyGround(float f) {
    switch (state) {
        case kHeroJump:
        case kHeroFall:
        case kHeroFly:
        case kHeroDriveJump:
        case kHeroDriveFall:
        case kHeroAttack:
            return;
        default:
            break;
    }
    // At or below the ground line the hero is snapped onto it, and vertical speed is reset for the
    // next jump.
    if (getPositionY() <= groundLine) {
        setVerticalSpeed(getBaseVerticalSpeed());
        setPositionY(groundLine);
        return;
    }
    // The drop here subtracts the vertical speed without scaling it by f; only the gravity added
    // to it is scaled.
    setVerticalSpeed(getVerticalSpeed() + getGravity() * f);
    setPositionY(getPositionY() - getVerticalSpeed());
}

void MajorRole::touchDown(const KTPoint*, bool) {
    if (state == kHeroReady) {
        return;
    }
    // Touching in flight restarts climbing from the base fly speed and speeds the movement up to
    // 3x.
    if (state == kHeroFly) {
        flySpeed = kFlySpeed;
        flyRising = true;
        getAnimation()->setSpeedScale(3.0f);
        return;
    }
    // A jump needs a moving hero within 5 points of the ground line and no jump already under way;
    // the held flag also lets the later fall glide.
    if (m_isMoving && getPositionY() <= groundLine + 5 && state != kHeroJump &&
        state != kHeroDriveJump) {
        touchHeld = true;
        setState(m_isDriving ? kHeroDriveJump : kHeroJump);
    }
    // Holding lowers gravity to 0.4 of the base while airborne (not while rushing): a take-off at
    // 15 then rises about 15² / (2 * 0.4), or about 281 points, instead of 120.
    if ((state == kHeroJump || state == kHeroFall || state == kHeroDriveJump ||
         state == kHeroDriveFall) &&
        !isRushing()) {
        setGravity(getBaseGravity() * kHeldGravityFactor);
    }
}

void MajorRole::touchUp(const KTPoint*, bool) {
    touchHeld = false;
    if (state == kHeroReady) {
        return;
    }
    if (state == kHeroFly) {
        flySpeed = kFlySpeed;
        flyRising = false;
        getAnimation()->setSpeedScale(0.8f);
        return;
    }
    // Releasing restores full gravity, so letting go early cuts the jump short.
    setGravity(getBaseGravity());
}
