// The hero's collisions and damage: boom pigs, boards, items and characters met on the road,
// the stomp bounce, the giant knock-away, hit sparks and the layered hit (shield clothes,
// vehicle, outfit, hit points, death).
#include "Classes/run/MajorRole.h"

#include <algorithm>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/TaskManager.h"
#include "Classes/data/UserDomain.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/Npc.h"
#include "Classes/run/NpcContact.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/SoundGroupManager.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTBezierTo.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

// Task type whose progress goes up by one for every board the hero meets, powered or not.
constexpr int kTaskBoards = 3;
constexpr int kStampedeGroup = 0;
constexpr int kClothShield = 17;
constexpr int kClothCoinFactor = 13;
// Seconds of invincibility after a hit from takeHit, in every layer the hero survives.
constexpr float kHurtInvincibleTime = 2.0f;
// Seconds of invincibility after a stomp, so the same contact cannot hurt in the frames right
// after the bounce.
constexpr float kStompInvincibleTime = 0.3f;
// Z order that puts hit sparks above the hero's other children.
constexpr int kSparkZ = 999;
// Characters: the mount (kind 10), the one whose hit ends its attack (5), the one that only
// hurts (4), and the one that cannot be met while it stands (6 in state 2).
constexpr int kNpcMount = 10;
constexpr int kNpcAttackEnds = 5;
constexpr int kNpcHurtsOnly = 4;
constexpr int kNpcStanding = 6;
// A character state, not a kind: the state NpcContact::changeState gets after the character is
// beaten, stomped or knocked away.
constexpr int kNpcKnockedDown = 6;

// Shared by every stomp and pig bounce; the sound comes from group kStampedeGroup of
// SoundGroupManager.
void stampede() {
    SoundGroupManager::getInstance()->playGroupEffect(0, kStampedeGroup);
}

} // namespace

// hitRect is taken once per frame and shared by both checks and the item catch. Map objects go
// first, so a pig bounce that turns a drive fall into a drive jump stops a character met in the
// same frame from counting as a drive stomp.
void MajorRole::checkCollisions() {
    hitRect = getHitRect();
    checkMapObjectCollisions();
    checkNpcCollisions();
}

// Giant and rush modes never bounce. A drive fall becomes a drive jump so the hero stays in the
// vehicle; every other state becomes a plain jump.
void MajorRole::bounceOff() {
    if (isGiantOnly() || isRushing()) {
        return;
    }
    setState(state == kHeroDriveFall ? kHeroDriveJump : kHeroJump);
}

// Three passes over the map layer's lists: boom pigs, then boards, then coins and items. Without a
// map layer nothing is checked.
void MajorRole::checkMapObjectCollisions() {
    MapLayer* layer = map();
    if (!layer) {
        return;
    }
    const bool powered = isGiantOnly() || isRushing();
    // Spark kind 1 goes with giant mode and 2 with the rush; it is only used while powered.
    const int sparkKind = isGiantOnly() ? 1 : 2;

    for (size_t i = 0; i < layer->specialItems.size(); ++i) {
        auto* pig = static_cast<ItemSprite*>(layer->specialItems[i]);
        // A pig is met at most once: the flag set below stays set while its boom actions play.
        if (pig->getIsHit()) {
            continue;
        }
        const int c = checkCollision(hitRect, pig->getCollisionRect());
        if (c == 0) {
            continue;
        }
        pig->setIsHit(true);
        // A result of 2 is a hurting contact; any other nonzero result is handled as a stomp.
        // Either way the hero bounces and the pig blows up.
        if (c == 2) {
            lastHitKind = 1;
            // Giant mode sets m_isInvincible, so a giant hero is never hurt here.
            if (!m_isInvincible) {
                takeHit(true);
            }
        } else if (!m_isInvincible) {
            startInvincible(kStompInvincibleTime);
        }
        bounceOff();
        stampede();
        // The pig plays its boom, waits 0.1 s, shows its death picture and scatters, all as
        // actions on its own node.
        pig->runAction(KTSequence::create(
            KTCallFunc::create(pig, callfunc_selector(ItemSprite::playBoomEffect)),
            KTDelayTime::create(0.1f),
            KTCallFunc::create(pig, callfunc_selector(ItemSprite::showBoomPigDie)),
            KTCallFunc::create(pig, callfunc_selector(ItemSprite::scatterPigs)), nullptr));
    }

    for (size_t i = 0; i < layer->boards.size(); ++i) {
        auto* board = static_cast<ItemSprite*>(layer->boards[i]);
        // Boards use a plain intersection, so there is no stomp: any touch counts as a hit.
        if (board->getIsHit() || !board->getCollisionRect().intersectsRect(hitRect)) {
            continue;
        }
        TaskManager::getInstance()->addTaskProgress(kTaskBoards, 1);
        board->setIsHit(true);
        // While powered, the board flies off spinning to a final 90 degrees, a spark shows, and
        // the hero is not hurt.
        if (powered) {
            knockAway(board, 90);
            showHitSpark(sparkKind);
            continue;
        }
        // Otherwise the board tips over to 90 degrees with a bouncing ease while sliding 50 points
        // forward, both over 0.5 s.
        board->runAction(
            KTSpawn::createWithTwoActions(KTEaseBounceOut::create(KTRotateTo::create(0.5f, 90)),
                                          KTMoveBy::create(0.5f, KTPoint(50, 0))));
        if (!m_isInvincible) {
            lastHitKind = 2;
            // A board of type ItemType_Obstacle costs nothing: the hero still enters the hurt
            // state and gains invincibility, but keeps hit points, outfit and vehicle.
            takeHit(board->domain.getType() != ItemType_Obstacle);
        }
    }

    // The magnet area around the hero. With a 960 by 640 design size and the hero at (100, 200),
    // it spans x from -220 to 500 and y from about -227 to 627: it reaches further ahead than
    // behind and is centred in height.
    const KTSize design = GameTools::getInstance()->designSize;
    const KTPoint p = getPosition();
    const KTRect pull(p.x - design.width / 3, p.y - design.height * 2 / 3, design.width * 3 / 4,
                      design.height * 4 / 3);
    // Pulled coins head for a point 20 below the middle of the hit rect.
    const KTPoint target(hitRect.origin.x + hitRect.size.width / 2,
                         hitRect.origin.y + hitRect.size.height / 2 - 20);
    ItemManager* items = ItemManager::getInstance();
    std::vector<KTNode*>& coins = layer->coins;
    // i only advances when the item stays; an erase moves the next item into slot i.
    for (size_t i = 0; i < coins.size();) {
        auto* item = static_cast<ItemSprite*>(coins[i]);
        const int kind = item->domain.getType();
        const bool coin = kind == ItemType_Coin || kind == ItemType_BigCoin;
        // Only coins and big coins are pulled; other items in this list wait to be run into.
        if (magnetFlag && coin && item->boundingBox().intersectsRect(pull)) {
            const KTPoint at = item->getPosition();
            // Each frame a coin covers a share of its gap: a third when it is behind the target or
            // level with it, a seventh when ahead. A coin 70 points ahead moves 10; one 30 points
            // behind also moves 10.
            const float share = target.x >= at.x ? 3.0f : 7.0f;
            item->setPosition(
                KTPoint(at.x + (target.x - at.x) / share, at.y + (target.y - at.y) / share));
        }
        // Coins are caught with the hero's whole bounding box, other items only with the hit rect.
        const KTRect catchRect = coin ? boundingBox() : hitRect;
        if (!item->boundingBox().intersectsRect(catchRect)) {
            ++i;
            continue;
        }
        DataCenter::getInstance()->postTopLayerMessage(item->domain.getCoinRankValue());
        // Taken off the list first: an effect may post or lay, never touch this list.
        coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
        // applyItem runs before the recycle because coin bursts are placed at the item's position.
        applyItem(item);
        items->recycleItem(item);
    }
}

// Crowd characters are checked before ground characters.
void MajorRole::checkNpcCollisions() {
    MapLayer* layer = map();
    if (!layer) {
        return;
    }
    // By index: a contact never adds or removes characters of these lists.
    for (size_t i = 0; i < layer->crowdNpcs.size(); ++i) {
        checkNpcCollision(layer->crowdNpcs[i]);
    }
    for (size_t i = 0; i < layer->groundNpcs.size(); ++i) {
        checkNpcCollision(layer->groundNpcs[i]);
    }
}

void MajorRole::checkNpcCollision(Role* npc) {
    if (!npc) {
        return;
    }
    NpcContact* contact = NpcContact::get();
    const int npcState = npc->state;
    // Still characters are passed over unless they are attacking or ending an attack.
    if (!contact->getIsMoving(npc) && npcState != kNpcAttack && npcState != kNpcAttackEnd) {
        return;
    }
    const int kind = contact->getNpcType(npc);
    if (kind == kNpcStanding && npcState == kNpcRun) {
        return;
    }
    // A mount is met with its whole bounding box, every other character with its hit rect.
    const KTRect rect = kind == kNpcMount ? npc->boundingBox() : npc->getHitRect();
    const int c = checkCollision(hitRect, rect);
    if (c == 0) {
        return;
    }
    const bool powered = isGiantOnly() || isRushing();
    const int sparkKind = isGiantOnly() ? 1 : 2;
    // A hurting contact. keepActions is true only when knockAway has just started the flight, and
    // it goes to changeState along with the new state.
    if (c == 2) {
        bool keepActions = false;
        if (powered) {
            knockAway(npc, 0);
            showHitSpark(sparkKind);
            keepActions = true;
        }
        lastHitKind = 1;
        // Hurts-only characters keep their state; attack-enders switch to kNpcAttackEnd before the
        // hero is hit; all others are knocked down after it. In giant mode, invincibility skips
        // takeHit.
        if (kind == kNpcHurtsOnly) {
            if (!m_isInvincible) {
                takeHit(true);
            }
        } else if (kind == kNpcAttackEnds) {
            contact->changeState(npc, kNpcAttackEnd, keepActions);
            if (!m_isInvincible) {
                takeHit(true);
            }
        } else {
            if (!m_isInvincible) {
                takeHit(true);
            }
            contact->changeState(npc, kNpcKnockedDown, keepActions);
        }
        return;
    }
    // A stomp while powered knocks the character away with no bounce and no stomp count.
    if (powered) {
        knockAway(npc, 0);
        contact->changeState(npc, kNpcKnockedDown, true);
        showHitSpark(sparkKind);
        return;
    }
    if (!m_isInvincible) {
        startInvincible(kStompInvincibleTime);
    }
    // Drive stomps and plain stomps are counted apart. Stomping a mount on foot gives no bounce
    // here; enterVehicle turns the current state into its driving form.
    if (state == kHeroDriveFall) {
        setState(kHeroDriveJump);
        ++driveStompCount;
        stampede();
    } else if (kind != kNpcMount) {
        ++stompCount;
        setState(kHeroJump);
        stampede();
    }
    // A mount is taken only on foot and outside giant mode, and it is hidden while the hero rides
    // it.
    if (kind == kNpcMount && !m_isDriving && !giantFlag) {
        enterVehicle(0);
        npc->setVisible(false);
    }
    // Every stomp ends with the character knocked down and its running actions not kept.
    contact->changeState(npc, kNpcKnockedDown, false);
}

// Flies a node off ahead on a Bezier arc while spinning. d is 2000 to 4000 points and t = d / 1400
// seconds; with d = 2800, t = 2 and turns = 6, so the node spins to 2160 degrees plus angle. Both
// control points sit halfway along, a design height plus 100 to 300 above the end, and the end
// lies level with the start.
void MajorRole::knockAway(KTNode* node, float angle) {
    GameTools* tools = GameTools::getInstance();
    const float d = tools->randomFloat(2000, 4000);
    const float t = d / 1400;
    const KTPoint p = node->getPosition();
    const KTPoint end(p.x + d, p.y);
    const KTPoint control(p.x + (end.x - p.x) / 2,
                          end.y + tools->designSize.height +
                              static_cast<float>(tools->randomInt(100, 300)));
    ktBezierConfig config;
    config.endPosition = end;
    config.controlPoint_1 = control;
    config.controlPoint_2 = control;
    // The anchor moves to the middle so the spin turns the node about its centre.
    node->setAnchorPoint(KTPoint(0.5f, 0.5f));
    const int turns = std::max(static_cast<int>(3 * t), 1);
    node->runAction(KTSpawn::createWithTwoActions(
        KTBezierTo::create(t, config),
        KTRotateTo::create(t, static_cast<float>(turns) * 360 + angle)));
}

// Kind 1 puts the spark around (70, 90) and kind 2 around (10, 50), each shifted by randomInt(-20,
// 10) in x and y; any other kind uses (80, 120). The spark is a child of the hero, so it moves
// with it.
void MajorRole::showHitSpark(int kind) {
    GameTools* tools = GameTools::getInstance();
    KTPoint at(80, 120);
    if (kind == 1 || kind == 2) {
        const float r1 = static_cast<float>(tools->randomInt(-20, 10));
        const float r2 = static_cast<float>(tools->randomInt(-20, 10));
        at = kind == 1 ? KTPoint(70 + r1, 90 + r2) : KTPoint(10 + r1, 50 + r2);
    }
    KTSprite* spark = KTSprite::create();
    spark->setPosition(at);
    // Frames hit_1 to hit_5 show for 0.07 s each; without them the empty sprite removes itself at
    // once.
    if (KTAnimate* frames = tools->createAnimate("hit_", 1, 5, 0.07f)) {
        spark->runAction(KTSequence::createWithTwoActions(frames, KTRemoveSelf::create(true)));
    } else {
        spark->runAction(KTRemoveSelf::create(true));
    }
    addChild(spark, kSparkZ);
}

// A hit peels one layer, in this order: shield clothes, vehicle, the outfit from ItemType_Clothes,
// then hit points. When costs is false every layer is kept, but the hurt reaction and
// invincibility still happen.
void MajorRole::takeHit(bool costs) {
    // A hero already in the hurt state takes no further hit, so one contact cannot cost twice.
    if (state == kHeroHurt) {
        return;
    }
    AudioManager::getInstance()->playEffect(EFT_HURT);
    RunTutorial* tutorial = RunTutorial::get();
    // During the tutorial, unless its hurt lesson is on, a hit costs only when
    // RunTutorial::lessonsSaved() is true.
    if (tutorial->getTeachOver() == 0 && !tutorial->getIsHurtOn()) {
        costs = costs && RunTutorial::lessonsSaved();
    }
    setIsHit(true);
    // Shield clothes absorb the hit: the HUD shield timer stops and the worn clothes come back. A
    // driving hero keeps its driving state.
    if (m_dress == kClothShield) {
        if (costs) {
            postShieldLost();
            setDress(wornCloth);
        }
        if (!m_isDriving) {
            setState(kHeroHurt);
        }
        startInvincible(kHurtInvincibleTime);
        return;
    }
    // On foot, m_hp may reach 0 and the hero lives; it dies only below 0. With hp 1, a costly hit
    // leaves 0 and the hurt state; one more gives -1 and kHeroDie.
    if (!m_isDriving) {
        if (m_isFormOn) {
            if (costs) {
                m_isFormOn = false;
                AudioManager::getInstance()->playEffect(EFT_STREAKING);
                postMap(MapLayerMsg_ShieldLost);
            }
            startInvincible(kHurtInvincibleTime);
            setState(kHeroHurt);
            return;
        }
        if (costs) {
            --m_hp;
            postHud(TopLayerMsg_HpChanged);
        }
        if (m_hp >= 0) {
            startInvincible(kHurtInvincibleTime);
            setState(kHeroHurt);
        } else {
            setState(kHeroDie);
        }
        return;
    }
    // Driving: a costly hit also drops the vehicle granted by applyWornCloth and leaves the
    // vehicle; hit points are never touched.
    if (costs && m_hasOwnVehicle) {
        m_hasOwnVehicle = false;
    }
    if (costs) {
        leaveVehicle();
    }
    startInvincible(kHurtInvincibleTime);
}

// Marks the hero dead. Only clothes type kClothCoinFactor then multiply the run's coins by (held +
// 1) times the rank's prize multiplier, or by 1 without a current rank: 100 coins, 2 held and a
// factor of 1.5 give 450. The result is truncated toward zero.
void MajorRole::onDeathMoveEnd() {
    setIsDead(true);
    if (wornCloth != kClothCoinFactor) {
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    const int held = data->getUserDomain().getClothesCount(static_cast<ClothType>(wornCloth));
    const CurRankDomain* run = data->getCurRankDomain();
    const float factor = run ? run->getPrizeMultiplier() : 1.0f;
    m_coins = static_cast<int>(static_cast<float>(m_coins) * static_cast<float>(held + 1) * factor);
}
