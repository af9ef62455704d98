/*
 * Drives the hero's contact rules through a table of cases and then a few targeted scenarios. Each
 * case resets the hero to a plain condition, stands it in a state with a form flag and hit points,
 * grants one power, then sets the hero's hit rectangle onto a single item or character and runs
 * one collision check. The outcome is read back from the hero's getters and from the messages
 * drained off the top-layer and map-layer queues, compared as strings. The later tests walk the
 * order in which protections are spent, a second hit while hurt, items already marked hit,
 * characters filtered by the contact lists, and the tutorial gate on hit points.
 */
#include "HeroTestSupport.h"

#include "Classes/run/RunTutorial.h"
#include "kite/support/KTUserDefault.h"

using herotest::drainMessages;
using herotest::HeroFixture;
using namespace kite;

namespace {

// The single condition givePower grants before the contact; kPlain grants nothing.
enum Power { kPlain, kInvincible, kGiant, kRush, kShield, kDriving };

// One contact: what the hero meets, how, in which condition, and what follows.
struct Case {
    const char* name;
    int object;    // an ItemType (7, 10, 11) or 100 + an NPC kind
    int heroState; // 2 runs into it, 4 comes down on it
    Power power;
    bool form;
    int hp;
    // Outcome.
    int state;
    // Only the "board, hp 0" row expects -1, and it is also the only row ending in state 6.
    int hpAfter;
    bool formAfter;
    bool drivingAfter;
    int dressAfter;
    // Everything drainMessages returns from the top-layer queue after the contact, concatenated;
    // an empty string means nothing was posted.
    const char* hud;
    const char* mapMessages;
    int npcState; // -1: no character
};

// Separates character kinds from item types in Case::object: an object of at least this value asks
// character() for kind object - kNpc.
constexpr int kNpc = 100;

// Fields follow Case in order. For example "board, hp 1" starts without form at 1 hit point and
// expects state 25, hp 0 and "5" on the top-layer queue.
const Case kCases[] = {
    // Boom pigs: a hit and a bounce; a stomp bounces with a short invincibility.
    {"pig side, outfit", 11, 2, kPlain, true, 1, 3, 1, false, false, 0, "", "35", -1},
    {"pig stomp", 11, 4, kPlain, true, 1, 3, 1, true, false, 0, "", "", -1},
    {"pig side, invincible", 11, 2, kInvincible, true, 1, 3, 1, true, false, 0, "", "", -1},
    {"pig side, giant", 11, 2, kGiant, true, 1, 2, 1, true, false, 0, "", "", -1},
    // Boards: the layered protection, then hit points, then death.
    {"board, shield clothes", 7, 2, kShield, true, 1, 25, 1, true, false, 0, "31:2", "", -1},
    {"board, driving", 7, 12, kDriving, true, 1, 2, 1, true, false, 0, "", "63", -1},
    {"board, outfit", 7, 2, kPlain, true, 1, 25, 1, false, false, 0, "", "35", -1},
    {"board, hp 1", 7, 2, kPlain, false, 1, 25, 0, false, false, 0, "5", "", -1},
    {"board, hp 0", 7, 2, kPlain, false, 0, 6, -1, false, false, 0, "5", "", -1},
    {"tall obstacle costs nothing", 10, 2, kPlain, false, 0, 25, 0, false, false, 0, "", "", -1},
    {"board, invincible", 7, 2, kInvincible, false, 0, 2, 0, false, false, 0, "", "", -1},
    {"board, giant", 7, 2, kGiant, false, 0, 2, 0, false, false, 0, "", "", -1},
    {"board, rush", 7, 2, kRush, false, 0, 2, 0, false, false, 0, "", "", -1},
    // Characters.
    {"npc side, outfit", kNpc + 0, 2, kPlain, true, 1, 25, 1, false, false, 0, "", "35", 6},
    {"npc stomp", kNpc + 0, 4, kPlain, true, 1, 3, 1, true, false, 0, "", "", 6},
    {"npc 4 side hurts only", kNpc + 4, 2, kPlain, false, 1, 25, 0, false, false, 0, "5", "", 2},
    {"npc 5 side ends its attack", kNpc + 5, 2, kPlain, false, 1, 25, 0, false, false, 0, "5", "",
     10},
    {"npc side, giant", kNpc + 0, 2, kGiant, true, 1, 2, 1, true, false, 0, "", "", 6},
    {"mount stomp on foot", kNpc + 10, 4, kPlain, true, 1, 14, 1, true, true, 0, "", "", 6},
    {"mount stomp driving", kNpc + 10, 14, kDriving, true, 1, 13, 1, true, true, 0, "", "", 6},
};

class HeroCollisionTest : public HeroFixture {
protected:
    // Called after standHero, so the power is layered over the condition standHero sets.
    void givePower(Power power) {
        MajorRole* h = hero();
        switch (power) {
            case kInvincible:
                h->startInvincible(5);
                break;
            case kGiant:
                h->startGiant(30);
                break;
            case kRush:
                h->setIsRush(true);
                // Rush is given together with giant mode, started with -1 rather than a positive
                // time.
                h->startGiant(-1);
                break;
            case kShield:
                // The shield is dress 17; the "board, shield clothes" row expects it spent back to
                // dress 0.
                h->setDress(17);
                break;
            case kDriving:
                h->setIsDriving(true);
                break;
            case kPlain:
                break;
        }
    }
};

} // namespace

// Every row runs on the same fixture hero, so each iteration must undo the previous row's flags
// and timers before standing the hero again.
TEST_F(HeroCollisionTest, OutcomesOfEachContact) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MajorRole* h = hero();
        // A fresh hero condition for every case.
        h->setIsDriving(false);
        h->setIsInvincible(false);
        h->setIsRush(false);
        h->giantFlag = false;
        h->setDress(0);
        // Drops pending invincibility and giant timers so a timer scheduled for an earlier row
        // cannot fire and change this row's flags.
        h->unschedule(schedule_selector(MajorRole::onInvincibleEnd));
        h->unschedule(schedule_selector(MajorRole::onGiantTimeOut));
        h->setState(2);
        standHero(c.heroState, c.form, c.hp);
        givePower(c.power);
        // The row's heroState is set again after givePower, so the check sees it whatever
        // standHero or the power left behind.
        h->setState(c.heroState);
        // Clears both queues so only messages from this contact are compared.
        drainAll();

        Role* npc = nullptr;
        if (c.object >= kNpc) {
            npc = character(c.object - kNpc);
            npc->state = 2;
            // The mount, kind 10, is met through its bounding box and every other kind through its
            // own hit rectangle; copying that rectangle into the hero's makes the two overlap
            // exactly.
            h->hitRect = c.object == kNpc + 10 ? npc->boundingBox() : npc->getHitRect();
            // An empty rectangle would let the check meet nothing, failing the row for the wrong
            // reason.
            ASSERT_GT(h->hitRect.size.width, 0);
            drainAll();
            h->checkNpcCollisions();
        } else {
            ItemSprite* item = lay(c.object);
            ASSERT_NE(item, nullptr);
            // Items are met through their collision rectangle; every item row expects the item to
            // end marked hit.
            h->hitRect = item->getCollisionRect();
            h->checkMapObjectCollisions();
            EXPECT_TRUE(item->getIsHit());
        }

        EXPECT_EQ(h->getState(), c.state);
        EXPECT_EQ(h->getHp(), c.hpAfter);
        EXPECT_EQ(h->getIsFormOn(), c.formAfter);
        EXPECT_EQ(h->getIsDriving(), c.drivingAfter);
        EXPECT_EQ(h->getDress(), c.dressAfter);
        // Each queue is drained once and compared whole, so the order of messages within a queue
        // matters.
        EXPECT_EQ(drainMessages(MessageQueue::topLayerQueue()), c.hud);
        EXPECT_EQ(drainMessages(MessageQueue::mapLayerQueue()), c.mapMessages);
        if (npc) {
            EXPECT_EQ(npc->state, c.npcState);
            // Taking the character off groundNpcs before removing it keeps the next row's
            // checkNpcCollisions from finding it on the list.
            map->groundNpcs.clear();
            npc->removeFromParentAndCleanup(true);
        }
        // Every contact but a death leaves the hero invincible for a while.
        if (c.state != 6) {
            EXPECT_TRUE(h->getIsInvincible());
        }
    }
}

// The hero starts driving its own vehicle, in dress 17, with form on and 1 hit point; hit i is
// compared with expectedHud[i] and expectedMap[i]. The fourth and fifth hits both post "5": the
// fourth takes hp to 0, the fifth to -1 with state 6.
TEST_F(HeroCollisionTest, ProtectionGoesShieldVehicleOutfitHitPointsThenDeath) {
    MajorRole* h = hero();
    standHero(12, true, 1);
    h->setIsDriving(true);
    h->setHasOwnVehicle(true);
    h->setDress(17);
    const char* expectedHud[] = {"31:2", "", "", "5", "5"};
    const char* expectedMap[] = {"", "63", "35", "", ""};
    for (int hit = 0; hit < 5; ++hit) {
        SCOPED_TRACE(hit);
        drainAll();
        h->takeHit(true);
        EXPECT_EQ(drainMessages(MessageQueue::topLayerQueue()), expectedHud[hit]);
        EXPECT_EQ(drainMessages(MessageQueue::mapLayerQueue()), expectedMap[hit]);
        // After each of the first four hits the hero is put back in a normal state, 12 while still
        // driving and 2 on foot, because a hurt hero ignores a further hit; the fifth hit's death
        // state is kept.
        if (hit < 4)
            h->setState(h->getIsDriving() ? 12 : 2);
    }
    EXPECT_EQ(h->getDress(), 0);
    EXPECT_FALSE(h->getHasOwnVehicle());
    EXPECT_FALSE(h->getIsFormOn());
    EXPECT_EQ(h->getHp(), -1);
    EXPECT_EQ(h->getState(), 6);
    EXPECT_TRUE(h->getIsHit());
    // The death move ends the run.
    runFor(1.2f);
    EXPECT_TRUE(h->getIsDead());
}

// The state is not reset between the two hits, so the second one meets a hurt hero and changes
// neither hp nor the top-layer queue.
TEST_F(HeroCollisionTest, ASecondHitWhileHurtDoesNothing) {
    MajorRole* h = hero();
    standHero(2, false, 2);
    h->takeHit(true);
    EXPECT_EQ(h->getHp(), 1);
    drainAll();
    h->takeHit(true);
    EXPECT_EQ(h->getHp(), 1);
    EXPECT_EQ(drainMessages(MessageQueue::topLayerQueue()), "");
}

TEST_F(HeroCollisionTest, APigMarkedHitIsIgnoredAndAGiantKnocksBoardsAway) {
    MajorRole* h = hero();
    standHero(2, false, 3);
    ItemSprite* pig = lay(ItemType_BombPig);
    ASSERT_NE(pig, nullptr);
    pig->setIsHit(true);
    h->hitRect = pig->getCollisionRect();
    // The rectangles overlap, yet a pig already flagged hit is skipped: hp and state stay as they
    // were.
    h->checkMapObjectCollisions();
    EXPECT_EQ(h->getHp(), 3);
    EXPECT_EQ(h->getState(), 2);
    // Met, it costs a hit point and explodes a frame later: its shake reaches the map.
    pig->setIsHit(false);
    h->checkMapObjectCollisions();
    EXPECT_EQ(h->getHp(), 2);
    // The explosion comes a frame after the contact, so updates must run before its message
    // containing 29 reaches the map queue.
    runFor(0.3f);
    EXPECT_NE(drainMessages(MessageQueue::mapLayerQueue()).find("29"), std::string::npos);

    h->setState(2);
    // Invincibility is switched off before giant mode starts, so the board's lack of damage comes
    // from giant mode alone.
    h->setIsInvincible(false);
    h->startGiant(30);
    ItemSprite* board = lay(ItemType_HighObstacle);
    h->hitRect = board->getCollisionRect();
    h->checkMapObjectCollisions();
    EXPECT_EQ(h->getHp(), 2);
    EXPECT_EQ(h->getState(), 2);
    // Knocked away on an arc: it flies right and up, turning.
    const KTPoint start = board->getPosition();
    runFor(0.5f);
    EXPECT_GT(board->getPositionX(), start.x + 100);
    EXPECT_GT(board->getPositionY(), start.y);
    EXPECT_NE(board->getRotation(), 0);
}

// Walks the filters of checkNpcCollisions by editing the fixture's contact lists: the moving flag,
// the kind, and whether NpcContact is installed at all.
TEST_F(HeroCollisionTest, CharactersStandingStillOrUnknownAreNotMet) {
    MajorRole* h = hero();
    standHero(2, true, 1);
    Role* npc = character(0);
    h->hitRect = npc->getHitRect();
    // A character marked as not moving is not met, so its state stays 2.
    contact.moving[npc] = false;
    h->checkNpcCollisions();
    EXPECT_EQ(npc->state, 2);
    // The standing kind 6 in its run state is passed by.
    contact.moving[npc] = true;
    contact.kinds[npc] = 6;
    h->checkNpcCollisions();
    EXPECT_EQ(npc->state, 2);
    EXPECT_TRUE(h->getIsFormOn());
    // Without characters installed, nothing on the lists is ever met.
    NpcContact::set(nullptr);
    contact.kinds[npc] = 0;
    h->checkNpcCollisions();
    EXPECT_TRUE(h->getIsFormOn());
    // An attacking character is met even when it stands.
    NpcContact::set(&contact);
    contact.moving[npc] = false;
    // Reinstalled, a standing character in state 7 is met: the hero loses its form and the
    // character moves to state 6, as in the table's side contacts.
    npc->state = 7;
    h->checkNpcCollisions();
    EXPECT_FALSE(h->getIsFormOn());
    EXPECT_EQ(npc->state, 6);
}

TEST_F(HeroCollisionTest, HitsDuringTheTutorialCostOnlyOnceTheLessonsAreDone) {
    // A tutorial stub whose getTeachOver returns 0: the first hit sends the hero to state 25
    // without costing a hit point, and only once "isStart" is 99 does the next hit take hp to 0.
    struct Lessons : RunTutorial {
        int getTeachOver() override { return 0; }
    } lessons;
    RunTutorial::set(&lessons);
    MajorRole* h = hero();
    standHero(2, false, 1);
    h->takeHit(true);
    EXPECT_EQ(h->getHp(), 1);
    EXPECT_EQ(h->getState(), 25);
    h->setState(2);
    KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 99);
    h->takeHit(true);
    EXPECT_EQ(h->getHp(), 0);
    // Both the user default and the tutorial pointer are reset, since the stub lives on this
    // test's stack and must not stay installed.
    KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 0);
    RunTutorial::set(nullptr);
}
