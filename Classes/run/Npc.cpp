/*
 * Runs one non-player character in the running stage: a skeletal armature whose kind picks its
 * start side, ground line and animation pace from tables. Each frame, step moves it with the
 * hero's speed and checks it against boards. It then hands off by state to following, jumping or
 * falling, and pulls it back to its ground line after other states. changeState is the single
 * state switch: it plays the animation and starts any jump action, and armature completion events
 * move Down to Lying and kind 5's AttackEnd back to Run. loadArmatures adds the export files for
 * kinds whose armature data is missing; initWithType logs and fails when the armature won't
 * initialise.
 */
#include "Classes/run/Npc.h"

#include <algorithm>
#include <cmath>

#include "Classes/data/DataCenter.h"
#include "Classes/data/NameTables.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTJumpBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using namespace kite::extension;

namespace {

// Folder passed to ResourceUtil with each bubble picture name in addBubble.
const char* const kEffectFolder = "images/Scene/MainGame/effect/";

// Kinds by the table of characters: who comes from ahead, their ground line and the base of
// their animation speed.
struct NpcKind {
    // True: starts ahead of the view (x = viewLeft + 900) and runs slower than the hero; false:
    // starts behind (viewLeft - 100) and runs faster.
    bool fromFront;
    // The y the character stands on; falling and settling snap to it, and jumps over boards start
    // only within 20 of it.
    float groundLine;
    // Outside the bonus phase the animation speed scale is this plus speed / 3 * 0.1, e.g. 2.2 at
    // speed 9 gives 2.5.
    float animSpeedBase;
};
// Indexed by npc type 0 to 10.
constexpr NpcKind kKinds[] = {
    {false, 55, 2.2f}, {false, 55, 2.2f}, {true, 80, 1.2f}, {false, 55, 2.0f},
    {false, 55, 1.5f}, {false, 55, 1.5f}, {true, 55, 1.2f}, {true, 55, 1.2f},
    {true, 55, 1.2f},  {true, 55, 1.2f},  {true, 55, 1.2f},
};
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

// The armature export of each kind, by NPC_TYPE.
const char* const kExports[] = {
    "Armature/NPC/pkz/pikazhu.ExportJson",      "Armature/NPC/aMeng/duolameng.ExportJson",
    "Armature/NPC/jiaoSou/jiaoshou.ExportJson", "Armature/NPC/heiGui/heigui.ExportJson",
    "Armature/NPC/rufa/rufa.ExportJson",        "Armature/NPC/diaoCan/weidiaochan.ExportJson",
    "Armature/NPC/yangTuo/yangtuo.ExportJson",  "Armature/NPC/NPC01/NPC01.ExportJson",
    "Armature/NPC/NPC02/NPC02.ExportJson",      "Armature/NPC/NPC03/NPC03.ExportJson",
    "Armature/NPC/xiaozu/xiaozu.ExportJson",
};
// Keeps both tables the same length so kExports[kind] exists for every kind the loop in
// loadArmatures visits.
static_assert(sizeof(kExports) / sizeof(kExports[0]) == kKindCount);

constexpr float kBaseVerticalSpeed = 20.0f;
constexpr float kBaseGravity = 1.5f;
// Double the base gravity: from a vertical speed of 20 the rise stops after about 7 frames instead
// of about 14, giving a lower jump.
constexpr float kLowJumpGravity = 3.0f;
constexpr int kBubbleZ = 999;

MapLayer* runMap() {
    return DataCenter::getInstance()->getMapLayer();
}

// False when there is no map.
bool inBonusDuel(MapLayer* map) {
    return map && map->isBonusPhase && map->getBonusState() == 3;
}

bool isBonusKind(int kind) {
    return kind == 7 || kind == 8 || kind == 9;
}

} // namespace

Npc* Npc::create(int npcType) {
    return ktCreateWith<Npc>([npcType](Npc* npc) { return npc->initWithType(npcType); });
}

// Adds an export only when its armature data is not yet registered, so repeated calls add nothing
// twice.
void Npc::loadArmatures() {
    KTArmatureDataManager* armatures = KTArmatureDataManager::sharedArmatureDataManager();
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string& name = NpcArmatureTable(kind);
        if (!armatures->getArmatureData(name.c_str())) {
            armatures->addArmatureFileInfo(kExports[kind]);
        }
    }
}

Npc::Npc() = default;

Npc::~Npc() = default;

bool Npc::initWithType(int type) {
    if (type < 0 || type >= kKindCount) {
        KTLog("Npc: no character of kind %d", type);
        return false;
    }
    MapLayer* map = runMap();
    GameTools* tools = GameTools::getInstance();
    int look = type;
    // Only the picture may change here; type stays, so all behaviour still follows the requested
    // kind. When a is 2 and b is not 2, the armature of kind b is used instead.
    if (inBonusDuel(map)) {
        // Some of the bonus stretch's characters wear the look of a chaser.
        const int a = tools->randomInt(1, 2);
        const int b = tools->randomInt(0, 3);
        if (a == 2 && b != 2) {
            look = b;
        }
    }
    const std::string& name = NpcArmatureTable(look);
    // An empty table name or a failed armature init makes creation fail.
    if (name.empty() || !KTArmature::init(name.c_str())) {
        KTLog("Npc: the armature \"%s\" (kind %d) is not loaded", name.c_str(), type);
        return false;
    }
    setNpcType(type);
    setAnchorPoint(KTPoint(0, 0));
    targetRole = getRunHero();

    const NpcKind& kind = kKinds[type];
    fromFront = kind.fromFront;
    groundLine = kind.groundLine;
    animSpeedBase = kind.animSpeedBase;
    const float viewLeft = map ? map->camera.getViewLeft() : 0;
    // With viewLeft 0, a character from ahead starts at x 900 and one from behind at x -100, both
    // on their ground line.
    setPosition(KTPoint(fromFront ? viewLeft + 900 : viewLeft - 100, groundLine));
    const float heroSpeed = targetRole ? targetRole->getSpeed() : 0;
    // Behind: 0.5 faster than the hero so it catches up. Bonus kinds in the duel get a fixed -3
    // and move left. Others from ahead run 3 slower than the hero so it closes on them.
    if (!fromFront) {
        setSpeed(heroSpeed + 0.5f);
    } else if (isBonusKind(type) && inBonusDuel(map)) {
        setSpeed(-3.0f);
    } else {
        setSpeed(heroSpeed - 3.0f);
    }
    setBaseVerticalSpeed(kBaseVerticalSpeed);
    setBaseGravity(kBaseGravity);
    setVerticalSpeed(kBaseVerticalSpeed);
    setGravity(kBaseGravity);
    if (type == 2) {
        setScale(0.7f);
    }
    // Starts the run animation before the movement callback is attached.
    changeState(kNpcRun, false);
    getAnimation()->setSpeedScale(1.2f);
    getAnimation()->setMovementEventCallFunc(
        this, static_cast<SEL_MovementEventCallFunc>(&Npc::onMovementEvent));
    return true;
}

// Returns the stored target only while the stage still has a run hero, so callers must handle
// null.
Role* Npc::hero() {
    // The hero may have gone before the characters (the end of a run, a test).
    return getRunHero() ? targetRole : nullptr;
}

// prevState is read by step, which settles the character only when it did not come from Run, and
// by the Down case.
void Npc::changeState(int newState, bool keepActions) {
    prevState = state;
    state = newState;
    GameTools* tools = GameTools::getInstance();
    switch (newState) {
        case kNpcRun: {
            // Kind 10 picks between two run animations at random.
            const bool alternate = npcType == 10 && tools->randomInt(1, 2) == 1;
            playAnimation(alternate ? "run1" : "run", true);
            moving = true;
            break;
        }
        case kNpcJump:
            playAnimation("jump", true);
            moving = true;
            // Characters from behind sometimes get the heavier gravity, so their jump is lower.
            if (!fromFront && tools->randomInt(0, 2) == 1) {
                setGravity(kLowJumpGravity);
            }
            break;
        case kNpcFall:
            moving = true;
            break;
        case kNpcDown:
            // The second argument is the inverse of keepActions.
            playAnimation("die", !keepActions);
            moving = false;
            // A bonus kind knocked down while running slides forward: at speed 5 it jumps 5 * 30 +
            // 100 = 250 units in 0.5 s, 20 high.
            if (isBonusKind(npcType) && prevState == kNpcRun && !keepActions) {
                runAction(KTJumpBy::create(0.5f, KTPoint(getSpeed() * 30 + 100, 0), 20, 1));
            }
            break;
        case kNpcAttack:
            moving = false;
            // Kind 4 plays hit01 when the hero is in form or driving, hit02 otherwise, and leaps
            // ahead by the hero's speed * 30 + 80.
            if (npcType == 4) {
                auto* major = static_cast<MajorRole*>(hero());
                const bool formed = major && (major->getIsFormOn() || major->getIsDriving());
                playAnimation(formed ? "hit01" : "hit02", true);
                const float heroSpeed = major ? major->getSpeed() : 0;
                runAction(KTJumpBy::create(0.5f, KTPoint(heroSpeed * 30 + 80, 0), 50, 1));
            } else if (npcType == 5) {
                playAnimation("attack", true);
                runAction(KTSequence::createWithTwoActions(
                    KTJumpBy::create(0.5f, KTPoint(getSpeed() * 30 + attackDistance, 0), 50, 1),
                    KTCallFunc::create(this, callfunc_selector(Npc::onAttackJumpDone))));
            }
            break;
        case kNpcAttackEnd:
            moving = false;
            if (npcType == 5) {
                playAnimation("attackEnd", true);
            }
            break;
        case kNpcLying:
            moving = false;
            break;
        default:
            break;
    }
}

void Npc::onAttackJumpDone() {
    changeState(kNpcAttackEnd, false);
}

// Only completed movements matter: a finished die animation leaves the character lying, and kind
// 5's finished attackEnd turns it back into a runner.
void Npc::onMovementEvent(KTArmature* armature, MovementEventType type, const char* movementName) {
    (void)armature;
    (void)movementName;
    if (type != COMPLETE) {
        return;
    }
    if (state == kNpcDown) {
        changeState(kNpcLying, false);
    } else if (state == kNpcAttackEnd && npcType == 5) {
        // Turns round and walks back.
        setScaleX(-0.8f);
        setDirection(1);
        changeState(kNpcRun, false);
    }
}

void Npc::step(float dt) {
    // Scales per-frame amounts to 60 fps frames: dt = 1/30 gives f = 2.
    const float f = dt * 60;
    MapLayer* map = runMap();
    if (moving) {
        // While carried or in the bonus phase no acceleration is added.
        const bool paused = map && (map->isCarried || map->isBonusPhase);
        RankDomain* rank = DataCenter::getInstance()->getCurRankData();
        // A character speeds up as much as the hero does (less above 10 and 14, nothing at the
        // top speed): at the full rate one coming from ahead would outrun the hero and never
        // meet it.
        if (!paused && rank) {
            MajorRole* runner = getRunHero();
            const float heroSpeed = runner ? runner->getSpeed() : 0;
            // For example hero speed 12 gives rate 0.3, 16 gives 0.1, and reaching the rank's top
            // speed gives 0.
            float rate = heroSpeed > 14 ? 0.1f : heroSpeed > 10 ? 0.3f : 1.0f;
            if (runner && heroSpeed >= rank->heroMaxSpeed) {
                rate = 0;
            }
            setSpeed(getSpeed() + rank->heroAcceleration * rate * f);
        }
        float x = getPositionX();
        // Turned-back characters drift left 3 per frame and keep their last animation speed.
        if (getDirection() == 1) {
            x -= 3 * f;
        } else {
            x += getSpeed() * f;
            const bool bonus = map && map->isBonusPhase;
            getAnimation()->setSpeedScale(bonus ? 1.8f : animSpeedBase + getSpeed() / 3 * 0.1f);
        }
        // Jumping and falling characters are moved by stepJump and stepFall instead.
        if (state != kNpcJump && state != kNpcFall) {
            setPositionX(x);
        }
        // Only characters in view meet boards.
        const float viewLeft = map ? map->camera.getViewLeft() : 0;
        const float at = getPositionX();
        // Checks run only between viewLeft + 100 and viewLeft + 770, and never for kind 6.
        if (viewLeft + 100 < at && at < viewLeft + 800 - 30 && npcType != 6) {
            refreshRects();
            checkBoards(map);
        }
    }
    switch (state) {
        case kNpcRun:
            stepFollow(map);
            break;
        case kNpcJump:
            stepJump(f);
            break;
        case kNpcFall:
            stepFall(f);
            break;
        default:
            break;
    }
    if (prevState != kNpcRun) {
        stepSettle(f);
    }
}

void Npc::refreshRects() {
    // Kind 10 uses its full bounding box as the hit box.
    hitRect = npcType == 10 ? boundingBox() : getHitRect();
    // An 80-wide strip just ahead of the hit box, the same height; touching a board with it starts
    // a jump.
    m_frontRect = KTRect(hitRect.getMaxX(), hitRect.getMinY(), 80, hitRect.size.height);
}

void Npc::checkBoards(MapLayer* map) {
    // A character that has turned back never meets boards.
    if (getDirection() == 1 || !map) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    const KTPoint bottom(hitRect.getMinX(), hitRect.getMinY());
    const KTPoint top(hitRect.getMinX(), hitRect.getMaxY());
    for (KTNode* node : map->boards) {
        auto* board = static_cast<ItemSprite*>(node);
        if (board->domain.getType() == ItemType_Obstacle) {
            continue;
        }
        // A board already knocked flat and done rotating. Checking ends at the first such board,
        // whether or not it trips the character.
        if (board->getIsHit() && board->numberOfRunningActions() == 0) {
            // A board lying on the road trips whoever runs over it.
            const float r = board->getRotation() * static_cast<float>(M_PI) / 180.0f;
            const float h = board->getContentSize().height;
            const KTPoint base = board->getPosition();
            // The board is treated as a segment from its position along its rotation: at 90
            // degrees the tip is h to the right. It is tested against the left edge of the hit
            // box.
            const KTPoint tip(base.x + h * std::sin(r), base.y + h * std::cos(r));
            if (tools->isSegmentsIntersect(base, tip, bottom, top)) {
                changeState(kNpcDown, false);
            }
            return;
        }
        // Running into a standing board knocks it flat (an eased 0.5 s turn to 90 degrees), marks
        // it hit and drops the character.
        const KTRect& area = board->getCollisionRect();
        if (hitRect.intersectsRect(area)) {
            board->runAction(KTEaseBackOut::create(KTRotateTo::create(0.5f, 90)));
            board->setIsHit(true);
            changeState(kNpcDown, false);
            return;
        }
        // A board just ahead while near the ground makes the character jump; the loop goes on to
        // later boards.
        if (m_frontRect.intersectsRect(area) && getPositionY() < groundLine + 20) {
            changeState(kNpcJump, false);
        }
    }
}

void Npc::stepFollow(MapLayer* map) {
    (void)map;
    // Characters from ahead only follow after turning back.
    if (fromFront && getDirection() != 1) {
        return;
    }
    Role* target = hero();
    if (!target) {
        return;
    }
    const float heroSpeed = target->getSpeed();
    const float hx = target->getPositionX();
    const float x = getPositionX();
    // Once the character is ahead of the hero, it outruns it at hero + 0.5. Phase 3 is not handled
    // below, so the gap logic stops.
    if (hx < x) {
        setSpeed(heroSpeed + 0.5f);
        followPhase = 3;
    }
    if (!rushing) {
        const float w = boundingBox().size.width;
        const float d = static_cast<float>(followDistance);
        // g is the gap to the hero that starts slowing: 90 for kinds 1 and 5, 60 for others.
        const float g = (npcType == 1 || npcType == 5) ? 90.0f : 60.0f;
        switch (followPhase) {
            case 0:
                // Closing in: slow down once the gap from its right edge is under g. With
                // followDistance d >= 200 it also slows when the distance is under d - 40, e.g.
                // under 210 for d = 250.
                if (hx - (x + w) < g || (d >= 200 && hx - x < d - 40)) {
                    setSpeed(heroSpeed - 0.8f);
                    followPhase = 1;
                }
                break;
            case 1:
                // Holding back: once farther than d it matches the hero. Each such frame it may
                // surge at hero + 1.2 and close in again.
                if (hx - x > d) {
                    setSpeed(heroSpeed);
                    if (GameTools::getInstance()->randomInt(1, 8) == 5) {
                        setSpeed(heroSpeed + 1.2f);
                        followPhase = 2;
                    }
                }
                break;
            case 2:
                // The surge ends within 60 of the hero or under d - 70.
                if (hx - (x + w) < 60 || hx - x < d - 70) {
                    setSpeed(heroSpeed - 0.8f);
                    followPhase = 1;
                }
                break;
            default:
                break;
        }
    }
    // These run every running frame but do nothing while rushing is false.
    switch (npcType) {
        case 0:
        case 1:
        case 3:
            backTip();
            break;
        case 4:
            loveRush();
            break;
        case 5:
            babyRush();
            break;
        default:
            break;
    }
}

KTSprite* Npc::addBubble(const char* picture, const KTPoint& position) {
    // Set before loading, so a picture that fails to load is not retried every frame.
    bubbleShown = true;
    KTSprite* bubble =
        KTSprite::create(ResourceUtil::getInstance()->getImagePath(kEffectFolder, picture).c_str());
    if (!bubble) {
        KTLog("Npc: the picture \"%s\" is not loaded", picture);
        return nullptr;
    }
    bubble->setPosition(position);
    addChild(bubble, kBubbleZ);
    return bubble;
}

// While rushing, the character runs 3 faster than the hero. The tip is shown once and blinks three
// times (fade in 0.2 s, hold 1 s, fade out 0.2 s), about 4.2 s, then removes itself.
void Npc::backTip() {
    if (!rushing) {
        return;
    }
    Role* target = hero();
    setSpeed((target ? target->getSpeed() : 0) + 3.0f);
    if (bubbleShown) {
        return;
    }
    KTSprite* tip = addBubble("backNpcTip.png", KTPoint(0, boundingBox().size.height + 60));
    if (!tip) {
        return;
    }
    tip->setOpacity(10);
    KTFiniteTimeAction* blink =
        KTSequence::create(KTFadeTo::create(0.2f, 255), KTDelayTime::create(1.0f),
                           KTFadeTo::create(0.2f, 10), nullptr);
    tip->runAction(
        KTSequence::createWithTwoActions(KTRepeat::create(blink, 3), KTRemoveSelf::create(true)));
}

void Npc::loveRush() {
    bubbleRush("love.png", KTPoint(40, 200), 1.0f, callfunc_selector(Npc::onLoveBubbleDone), 40,
               false);
}

void Npc::babyRush() {
    bubbleRush("baby.png", KTPoint(40, 220), 0.6f, callfunc_selector(Npc::onBubbleDone), 120, true);
}

// Shows the bubble once: it grows in 0.1 s, holds for hold, shrinks, then calls done. If the
// picture fails, done runs at once so the attack can still happen. The character is near when its
// right edge passes hx - reach: x 300, width 100, hx 420, reach 40 gives 400 > 380.
void Npc::bubbleRush(const char* picture, const KTPoint& at, float hold, SEL_CallFunc done,
                     float reach, bool pushWhileFar) {
    if (!rushing) {
        return;
    }
    Role* target = hero();
    if (!target) {
        return;
    }
    if (!bubbleShown) {
        m_bubble = addBubble(picture, at);
        if (m_bubble) {
            m_bubble->setScale(0);
            m_bubble->runAction(KTSequence::create(
                KTScaleTo::create(0.1f, 1.0f), KTDelayTime::create(hold),
                KTScaleTo::create(0.1f, 0), KTCallFunc::create(this, done), nullptr));
        } else {
            (this->*done)();
        }
    }
    const float hx = target->getPositionX();
    const float x = getPositionX();
    const bool near = x + getContentSize().width > hx - reach;
    // After the bubble, being near starts the attack. For the example above attackDistance = 120,
    // and rushing ends so this runs only once.
    if (bubbleDone && near) {
        attackDistance = hx - x;
        changeState(kNpcAttack, false);
        rushing = false;
    } else if (near) {
        // Near but still waiting on the bubble: keep pace with the hero. When far, only
        // pushWhileFar (kind 5) speeds up. Kind 4 gets its burst from onLoveBubbleDone.
        setSpeed(target->getSpeed());
    } else if (pushWhileFar) {
        setSpeed(target->getSpeed() + 3.0f);
    }
}

void Npc::onBubbleDone() {
    if (m_bubble) {
        m_bubble->removeFromParentAndCleanup(true);
        m_bubble = nullptr;
    }
    bubbleDone = true;
}

// After the love bubble, kind 4 bursts to hero + 7 to reach the hero.
void Npc::onLoveBubbleDone() {
    onBubbleDone();
    Role* target = hero();
    setSpeed((target ? target->getSpeed() : 0) + 7.0f);
}

// Rises until vertical speed reaches zero, then falls. The x step is 7 for characters from ahead,
// otherwise speed, and is not scaled by f.
void Npc::stepJump(float f) {
    if (getVerticalSpeed() <= 0) {
        setVerticalSpeed(0);
        changeState(kNpcFall, false);
        return;
    }
    const KTPoint p = getPosition();
    setPosition(KTPoint(p.x + (fromFront ? 7 : getSpeed()), p.y + getVerticalSpeed() * f));
    setVerticalSpeed(getVerticalSpeed() - getGravity() * f);
}

void Npc::stepFall(float f) {
    const KTPoint p = getPosition();
    // On landing: restore the base vertical speed, snap to the ground line and run again.
    if (p.y <= groundLine) {
        setVerticalSpeed(getBaseVerticalSpeed());
        setPositionY(groundLine);
        changeState(kNpcRun, false);
        return;
    }
    // Fall speed never exceeds the base vertical speed, e.g. 20 per call with the defaults.
    setVerticalSpeed(std::min(getVerticalSpeed(), getBaseVerticalSpeed()));
    setPosition(KTPoint(p.x + (fromFront ? 6 : getSpeed()), p.y - getVerticalSpeed()));
    setVerticalSpeed(getVerticalSpeed() + getGravity() * f);
}

void Npc::stepSettle(float f) {
    // Waits for running actions such as the die or attack leaps, and leaves jumping and falling to
    // their own steps.
    if (numberOfRunningActions() > 0 || state == kNpcJump || state == kNpcFall) {
        return;
    }
    if (getPositionY() <= groundLine) {
        setVerticalSpeed(getBaseVerticalSpeed());
        setPositionY(groundLine);
        return;
    }
    // Pulls the character down with gravity, capped at the base vertical speed, until it reaches
    // the ground line.
    setVerticalSpeed(std::min(getVerticalSpeed() + getGravity() * f, getBaseVerticalSpeed()));
    setPositionY(getPositionY() - getVerticalSpeed());
}

// A downed character knocks down any moving character whose hit box it touches. Kinds 4, 6 and 10
// never knock others down.
void Npc::knockOn(Npc* other) {
    if (!other || npcType == 4 || npcType == 6 || npcType == 10 || state != kNpcDown ||
        !other->getIsMoving()) {
        return;
    }
    if (getHitRect().intersectsRect(other->getHitRect())) {
        other->changeState(kNpcDown, false);
    }
}
