/*
 * Runs the sky duel's flying enemy as an armature with a state machine: 0 flies in, 1 circles and
 * shoots, 3 takes a hit, 4 falls and 5 flies away. startDuel sets the hearts, arc speed and shot
 * rate from the duel tuning and the map's count. Each bout then goes from 0 to 1, a tap on the
 * enemy goes from 3 to 4, and onFallen starts the next bout or ends the duel when the hearts run
 * out. A timer in state 1 starts the attack animation, whose "gun" frame fires a reused bullet
 * that lowers the hero's sky count.
 */
#include "Classes/run/FlyNpc.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/data/UserDomain.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/KTBone.h"
#include "kite/actions/KTAnimate.h"
#include "kite/base/KTLog.h"
#include "kite/actions/KTBezierTo.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseSineIn.h"
#include "kite/actions/KTHide.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTMacros.h"
#include "kite/sprites/KTSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace kite;
using namespace kite::extension;

namespace {

constexpr const char* kExport = "Armature/NPC/kuchalouluo/kuchalouluo.ExportJson";
// Rows of the movement table; the map theme picks one row.
constexpr int kThemeRows = 3;

// Fly, attack and hurt movements by map theme.
const char* const kMovements[kThemeRows][3] = {
    {"run", "hit", "hurt"},
    {"run02", "hit02", "hurt02"},
    {"run03", "hit03", "hurt03"},
};

SkyWarDomain* skyWar() {
    return DataCenter::getInstance()->getSkyWarDomain();
}

float propEffect(int type) {
    return DataCenter::getInstance()->getUserDomain().getPropEffectValue(
        static_cast<PropType>(type));
}

int heroDuelHp() {
    MajorRole* hero = getRunHero();
    // No hero counts as 0, so the checks for below 1 treat that as a lost duel.
    return hero ? hero->getSkyCount() : 0;
}

} // namespace

FlyNpc* FlyNpc::create() {
    RunScene::loadArmature(kArmatureName, kExport);
    FlyNpc* npc = new FlyNpc();
    // Autoreleased before init, so a failed init leaves nothing here to free.
    npc->autorelease();
    if (!npc->initFlyNpc()) {
        KTLog("FlyNpc: the armature \"%s\" is not loaded; no enemy for this duel", kArmatureName);
        return nullptr;
    }
    return npc;
}

FlyNpc::FlyNpc() = default;

FlyNpc::~FlyNpc() {
    // Each bullet was retained by takeBullet, so it is released here after leaving the field.
    for (KTSprite* bullet : m_bullets) {
        bullet->stopAllActions();
        bullet->removeFromParent();
        bullet->release();
    }
}

bool FlyNpc::initFlyNpc() {
    setScale(0.7f);
    if (!KTArmature::init(kArmatureName)) {
        return false;
    }
    getAnimation()->setSpeedScale(2.0f);
    // Themes beyond the table (the sky map) use its last row.
    const int theme = DataCenter::getInstance()->getCurRankDomain()->getCurMapType();
    // E.g. theme 5 uses row 2, and theme -1 uses row 0.
    themeRow = std::clamp(theme, 0, kThemeRows - 1);
    playMovement(flyMovement());
    // The movement and frame callbacks drive the attack and hurt transitions and the firing.
    getAnimation()->setMovementEventCallFunc(
        this, static_cast<SEL_MovementEventCallFunc>(&FlyNpc::onMovementEvent));
    getAnimation()->setFrameEventCallFunc(
        this, static_cast<SEL_FrameEventCallFunc>(&FlyNpc::onFrameEvent));
    // Ticks every frame from creation on, whether a duel runs or not.
    schedule(schedule_selector(FlyNpc::updateFly));
    return true;
}

const char* FlyNpc::flyMovement() const {
    return kMovements[themeRow][0];
}

const char* FlyNpc::attackMovement() const {
    return kMovements[themeRow][1];
}

const char* FlyNpc::hurtMovement() const {
    return kMovements[themeRow][2];
}

void FlyNpc::playMovement(const char* name) {
    getAnimation()->play(name, -1, -1, -1, 10000);
}

void FlyNpc::updateFly(float dt) {
    // elapsed is the clock that shots are timed against.
    elapsed += dt;
    if (!isActive) {
        // While no duel runs, the figure is kept below the screen.
        setPositionY(-120);
    } else if (state == 1) {
        fightStep();
    }
}

void FlyNpc::startDuel() {
    SkyWarDomain* tuning = skyWar();
    isFirstBout = true;
    MapLayer* map = DataCenter::getInstance()->getMapLayer();
    // level counts from 0: a map count of 3 gives level 2, and a count of 0 or 1 gives 0.
    level = std::max(0, (map ? map->superManCount : 0) - 1);
    // Hearts grow by one step per level, up to the maximum; e.g. a base of 3 with a step of 1
    // gives 5 at level 2.
    heartBase = std::min(level * tuning->getEnemyHpStep() + tuning->getEnemyBaseHp(),
                         static_cast<int>(tuning->getEnemyMaxHp()));
    // The arcs get shorter with the square of the level, down to the minimum time.
    moveDuration = std::max(tuning->getEnemyMoveTimeStart() -
                                static_cast<float>(level * level) * tuning->getEnemyMoveTimeStep(),
                            tuning->getEnemyMoveTimeMin());
    // Level 0 shoots every 1.0 s and level 5 every 0.5 s; from level 6 on it shoots every 0.3 s.
    shotInterval = level < 6 ? 1.0f - 0.1f * static_cast<float>(level) : 0.3f;
    if (MajorRole* hero = getRunHero()) {
        // The hero's sky count serves as its duel health: the tuning's value plus a prop effect.
        hero->setSkyCount(static_cast<int>(tuning->getHeroDuelHp() + propEffect(6)));
    }
    isActive = true;
    // A prop effect is taken off the enemy's hearts, with at least 1 kept.
    heartsMax = std::max(1, static_cast<int>(static_cast<float>(heartBase) - propEffect(7)));
    heartsLeft = heartsMax;
    changeState(0);
}

float FlyNpc::lowestY() const {
    return kReachBelow;
}

float FlyNpc::highestY() const {
    // A field too low for the figure keeps it at the lowest height rather than none.
    return std::max(lowestY(), fieldTop - kReachAbove);
}

float FlyNpc::keptInField(float x) const {
    // Keeps x kReachSide inside both ends of the 800-wide field.
    return std::clamp(x, kReachSide, 800 - kReachSide);
}

int FlyNpc::randomHeight(float low, float high) {
    // Ceil and floor keep the integer range inside the float bounds.
    const int a = static_cast<int>(std::ceil(std::max(low, lowestY())));
    const int b = static_cast<int>(std::floor(std::min(high, highestY())));
    // An empty range collapses to a: if the bounds give a = 60 and b = 40, the height is 60.
    return GameTools::getInstance()->randomInt(a, std::max(a, b));
}

void FlyNpc::placeOffScreen() {
    // The height it flies in at keeps the way in clear of the bar too.
    const float b = boundingBox().size.height;
    // An x of 880 lies past the field's right end.
    setPosition(KTPoint(880, static_cast<float>(randomHeight(b / 2, 480 - b / 2))));
}

void FlyNpc::changeState(int next) {
    GameTools* tools = GameTools::getInstance();
    switch (next) {
        case 0: {
            placeOffScreen();
            stopAllActions();
            playMovement(flyMovement());
            const float b = boundingBox().size.height;
            // The first bout always enters at (580, 240); later ones enter at a random x from 480
            // to 560 and a random height.
            KTPoint entry(580, 240);
            if (!isFirstBout) {
                const float x = static_cast<float>(tools->randomInt(480, 560));
                entry = KTPoint(x, static_cast<float>(randomHeight(b / 2, 480 - b - 40)));
            }
            runAction(KTSequence::create(
                KTMoveTo::create(0.2f, entry),
                KTCallFunc::create(this, callfunc_selector(FlyNpc::onEntered)), nullptr));
            break;
        }
        case 1:
            // The tap hint is made once, when the first bout's fight starts, and pulses between
            // scale 1.5 and 1.8 until a hit hides it.
            if (isFirstBout) {
                tapHint = KTSprite::create(
                    ResourceUtil::getInstance()
                        ->getImagePath("images/Scene/MainGame/effect/", "dianji.png")
                        .c_str());
                if (tapHint) {
                    tapHint->setScale(1.5f);
                    tapHint->setRotation(20);
                    tapHint->setPosition(KTPoint(-(tapHint->getContentSize().width / 2 + 30), -20));
                    addChild(tapHint, 999);
                    tapHint->runAction(KTRepeatForever::create(KTSequence::create(
                        KTScaleTo::create(0.5f, 1.8f), KTScaleTo::create(0.5f, 1.5f), nullptr)));
                }
                isFirstBout = false;
            }
            // The first shot comes one interval after the fight starts.
            nextShotTime = elapsed + shotInterval;
            stopAllActions();
            playMovement(flyMovement());
            // moveAround keeps chaining arcs until a later stopAllActions ends them.
            moveAround();
            break;
        case 3: {
            stopAllActions();
            // Clears the attack flag, since stopping the actions cuts any attack short.
            isAttackPlaying = false;
            playMovement(hurtMovement());
            if (MajorRole* hero = getRunHero()) {
                hero->playAnimation(hero->getIsFormOn() ? "flyHit01" : "flyHit02", true);
            }
            if (MapLayer* map = DataCenter::getInstance()->getMapLayer()) {
                map->playSuperManMovement("flyHurt");
            }
            // One heart is lost per hit, and onFallen checks what is left.
            --heartsLeft;
            Message* message = Message::create();
            message->setType(SkyLayerMsg_EnemyHit);
            // Tells the sky layer's queue that the enemy was hit.
            MessageQueue::skyLayerQueue()->push(message);
            break;
        }
        case 4:
            stopAllActions();
            playMovement("die");
            // Drops 480 down, easing in, then onFallen decides what comes next.
            runAction(KTSequence::create(
                KTEaseSineIn::create(KTMoveBy::create(0.5f, KTPoint(0, -480))),
                KTCallFunc::create(this, callfunc_selector(FlyNpc::onFallen)), nullptr));
            break;
        case 5:
            stopAllActions();
            playMovement(flyMovement());
            // Flies 800 to the right and then hides; this is the exit once the hero is beaten.
            runAction(KTSequence::create(KTMoveBy::create(1.0f, KTPoint(800, 0)), KTHide::create(),
                                         nullptr));
            break;
        default:
            break;
    }
    // The new state is stored after the switch, so the actions started above read it when they
    // finish.
    state = next;
}

void FlyNpc::onEntered() {
    // On the first bout, arriving does not start the fight.
    if (!isFirstBout) {
        changeState(1);
    }
}

void FlyNpc::fightStep() {
    // A beaten hero sends the enemy away; the rest of this step still runs this frame.
    if (heroDuelHp() < 1) {
        changeState(5);
    }
    faceHero();
    // When the timer passes, the attack animation starts unless one is already playing, and the
    // bullet leaves on its "gun" frame; the timer moves on either way.
    if (nextShotTime < elapsed) {
        if (!isAttackPlaying) {
            playMovement(attackMovement());
            isAttackPlaying = true;
        }
        nextShotTime = elapsed + shotInterval;
    }
}

void FlyNpc::faceHero() {
    const KTRect box = boundingBox();
    const KTPoint centre(box.getMidX(), box.getMidY());
    // Rotation is ktpAngle of its box centre and the point (240, 240), turned into degrees.
    setRotation(KT_RADIANS_TO_DEGREES(ktpAngle(centre, KTPoint(240, 240))));
}

KTPoint FlyNpc::randomPoint() {
    GameTools* tools = GameTools::getInstance();
    int r = 0;
    if (moveMode == 2) {
        // In mode 2 it crosses the middle: above y 240 it picks rows 5 to 9, below that rows 3 to
        // 4.
        r = getPositionY() > 240 ? tools->randomInt(5, 9) : tools->randomInt(3, 4);
    } else {
        r = tools->randomInt(3, 9);
    }
    // The rows under the bar; the higher ones meet at the field's top.
    const float y = std::min(480 - static_cast<float>(r) * 48, highestY());
    // Before the clamps, row 3 gives y 336 and row 9 gives 48; x stays at the current x, kept in
    // the field.
    return KTPoint(keptInField(getPositionX()), std::max(y, lowestY()));
}

void FlyNpc::moveAround() {
    // Mode 0, which onFallen gives to level 0, stays still.
    if (moveMode != 1 && moveMode != 2) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    const KTPoint current = getPosition();
    const KTPoint target = randomPoint();
    // The second control point is pushed sideways by up to 200 or 300 and sits halfway up between
    // the two heights.
    const int spread = moveMode == 1 ? 200 : 300;
    ktBezierConfig arc;
    arc.controlPoint_1 = current;
    // An attack restarts the arcs from wherever the last one had bent to: kept in the field,
    // the bends cannot carry the enemy out of the window bit by bit.
    arc.controlPoint_2 =
        KTPoint(keptInField(target.x + static_cast<float>(tools->randomInt(-spread, spread))),
                (current.y + target.y) / 2);
    arc.endPosition = target;
    // The arc calls moveAround again when done, so the arcs chain until something stops them.
    runAction(KTSequence::create(KTBezierTo::create(moveDuration, arc), KTDelayTime::create(0.01f),
                                 KTCallFunc::create(this, callfunc_selector(FlyNpc::moveAround)),
                                 nullptr));
}

void FlyNpc::onMovementEvent(KTArmature* armature, MovementEventType type, const char* movementId) {
    (void)armature;
    if (type != COMPLETE || !movementId) {
        return;
    }
    // The end of an attack returns to state 1, which restarts the arcs and the shot timer.
    if (std::strcmp(movementId, attackMovement()) == 0) {
        isAttackPlaying = false;
        changeState(1);
    } else if (std::strcmp(movementId, hurtMovement()) == 0) {
        // The end of the hurt movement starts the fall.
        changeState(4);
    }
}

void FlyNpc::onFrameEvent(KTBone* bone, const char* eventName, int originFrame, int currentFrame) {
    (void)originFrame;
    (void)currentFrame;
    if (eventName && std::strcmp(eventName, "gun") == 0) {
        fire(bone);
    }
}

KTSprite* FlyNpc::takeBullet() {
    for (KTSprite* bullet : m_bullets) {
        // A bullet without a parent has finished its flight and can be used again.
        if (!bullet->getParent()) {
            return bullet;
        }
    }
    KTSprite* bullet =
        KTSprite::create(ResourceUtil::getInstance()
                             ->getImagePath("Armature/NPC/kuchalouluo/", "bullet.png")
                             .c_str());
    if (bullet) {
        // Retained so it stays alive between flights while it is off the field.
        bullet->retain();
        m_bullets.push_back(bullet);
    }
    return bullet;
}

void FlyNpc::fire(KTBone* bone) {
    KTNode* field = getParent();
    // With no field to shoot in, there is no shot.
    KTSprite* bullet = field ? takeBullet() : nullptr;
    if (!bullet) {
        return;
    }
    // Taps are ignored while a bullet is in flight.
    isShooting = true;
    KTNode* display = bone ? bone->getDisplayRenderNode() : nullptr;
    KTPoint world = convertToWorldSpace(KTPointZero);
    if (display) {
        // The bone's display node gives the muzzle; without one, the enemy's own origin is used.
        world = display->convertToWorldSpace(display->getPosition());
    }
    KTPoint start = field->convertToNodeSpace(world);
    start.y += 10;
    bullet->setPosition(start);
    // At z -1, under the field's other children.
    field->addChild(bullet, -1);
    bullet->runAction(KTSequence::create(
        KTMoveTo::create(0.2f, KTPoint(kTargetX, kTargetY)),
        KTCallFuncN::create(this, callfuncN_selector(FlyNpc::onBulletArrived)), nullptr));
}

void FlyNpc::onBulletArrived(KTNode* bullet) {
    if (MajorRole* hero = getRunHero()) {
        // Each bullet takes the tuning's hit damage off the hero's sky count.
        hero->setSkyCount(hero->getSkyCount() - skyWar()->getEnemyHitDamage());
    }
    KTNode* field = getParent();
    if (field) {
        KTSprite* boom = KTSprite::create();
        boom->setPosition(KTPoint(kTargetX, 240));
        field->addChild(boom, 2);
        // 8 frames at 0.05 s each, 0.4 s in all, then the sprite removes itself.
        boom->runAction(
            KTSequence::create(GameTools::getInstance()->createAnimate("kuca_boom_", 1, 8, 0.05f),
                               KTRemoveSelf::create(), nullptr));
    }
    isShooting = false;
    if (heroDuelHp() < 1) {
        changeState(5);
    }
    if (bullet) {
        // Only detached: the bullet stays in m_bullets to be used again.
        bullet->removeFromParent();
    }
}

bool FlyNpc::onTouch(KTPoint p) {
    // Taps are ignored while no duel runs, while the enemy enters, is hit or falls, and while a
    // bullet flies.
    if (!isActive || state == 0 || state == 3 || state == 4 || isShooting) {
        return false;
    }
    const KTRect box = boundingBox();
    // A tap inside its box counts as a hit.
    if (p.x >= box.getMinX() && p.x <= box.getMaxX() && p.y >= box.getMinY() &&
        p.y <= box.getMaxY()) {
        if (tapHint) {
            tapHint->setVisible(false);
        }
        changeState(3);
        return true;
    }
    // A miss makes it start an attack at once if none is playing.
    if (!isAttackPlaying) {
        playMovement(attackMovement());
        isAttackPlaying = true;
    }
    return false;
}

void FlyNpc::onFallen() {
    // Out of hearts: the duel ends, and updateFly keeps the figure below the screen.
    if (heartsLeft < 1) {
        isFirstBout = false;
        isActive = false;
        placeOffScreen();
        return;
    }
    if (heroDuelHp() > 0) {
        // With the hero still alive, the next bout starts; the level picks the move mode: 0 for
        // level 0, 1 for levels 1 and 2, and 2 from level 3.
        moveMode = level == 0 ? 0 : (level <= 2 ? 1 : 2);
        changeState(0);
    }
}
