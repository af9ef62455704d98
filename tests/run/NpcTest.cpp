// The road's other characters: their kinds, following, rushes, boards and knock-overs.
#include "RunTestSupport.h"

#include "Classes/data/RankDomain.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/Npc.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/base/KTArray.h"
#include "kite/sprites/KTSprite.h"

#include <set>

using runtest::RunWorldTest;
using namespace kite;

namespace {

class NpcTest : public RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        buildMap();
        // The hero runs at 6 at x 1000, the view's left edge at 800.
        hero()->setState(kHeroRun);
        hero()->setPosition(KTPoint(1000, MajorRole::kGroundLine));
        hero()->setSpeed(6);
        map->camera.heroPos = hero()->getPosition();
        map->camera.currentX = 200;
        DataCenter::getInstance()->getCurRankData()->heroAcceleration = 0;
    }

    // A character of the kind on the road, stepped by the map.
    Npc* add(int kind) {
        Npc* npc = Npc::create(kind);
        EXPECT_NE(npc, nullptr);
        map->groundNpcs.push_back(npc);
        map->getMainBgNode()->addChild(npc, kMapZCharacters);
        return npc;
    }
    // Puts a character at x; a frame lets its bones (and hit box) follow.
    void place(Npc* npc, float x) {
        npc->setPositionX(x);
        frame();
    }
    void stepNpc(Npc* npc, int n = 1) {
        for (int i = 0; i < n; ++i)
            npc->step(MapLayer::kStep);
    }
    // An obstacle of the road at x, in the map's board list.
    ItemSprite* board(float x) {
        ItemSprite* item =
            ItemManager::getInstance()->getItemFromPool(ItemType_HighObstacle, false);
        EXPECT_NE(item, nullptr);
        ItemManager::getInstance()->setItemAnchor(item);
        item->setPosition(KTPoint(x, 55));
        map->getMainBgNode()->addChild(item, kMapZItems);
        map->boards.push_back(item);
        return item;
    }
    // The rush bubble over a character's head, or null.
    static KTNode* bubbleOf(Npc* npc) {
        KTArray* children = npc->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<KTNode*>(children->objectAtIndex(i));
            if (child->getZOrder() == 999) {
                return child;
            }
        }
        return nullptr;
    }
    std::string movement(Npc* npc) { return npc->getAnimation()->getCurrentMovementID(); }
};

} // namespace

TEST_F(NpcTest, EveryKindStartsByItsTableEntry) {
    struct Row {
        bool fromFront;
        float x, ground, speed, animBase;
    };
    // View left 800; hero speed 6.
    const Row rows[] = {
        {false, 700, 55, 6.5f, 2.2f}, {false, 700, 55, 6.5f, 2.2f}, {true, 1700, 80, 3, 1.2f},
        {false, 700, 55, 6.5f, 2.0f}, {false, 700, 55, 6.5f, 1.5f}, {false, 700, 55, 6.5f, 1.5f},
        {true, 1700, 55, 3, 1.2f},    {true, 1700, 55, 3, 1.2f},    {true, 1700, 55, 3, 1.2f},
        {true, 1700, 55, 3, 1.2f},    {true, 1700, 55, 3, 1.2f},
    };
    for (int kind = 0; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        Npc* npc = Npc::create(kind);
        ASSERT_NE(npc, nullptr);
        const Row& row = rows[kind];
        EXPECT_EQ(npc->getNpcType(), kind);
        EXPECT_EQ(npc->fromFront, row.fromFront);
        EXPECT_FLOAT_EQ(npc->getPositionX(), row.x);
        EXPECT_FLOAT_EQ(npc->getPositionY(), row.ground);
        EXPECT_FLOAT_EQ(npc->groundLine, row.ground);
        EXPECT_FLOAT_EQ(npc->getSpeed(), row.speed);
        EXPECT_FLOAT_EQ(npc->animSpeedBase, row.animBase);
        EXPECT_FLOAT_EQ(npc->getVerticalSpeed(), 20);
        EXPECT_FLOAT_EQ(npc->getGravity(), 1.5f);
        EXPECT_EQ(npc->getState(), kNpcRun);
        EXPECT_TRUE(npc->getIsMoving());
        EXPECT_EQ(npc->prevState, kNpcRun);
        EXPECT_FLOAT_EQ(npc->getScale(), kind == 2 ? 0.7f : 0.8f);
        const std::string run = movement(npc);
        EXPECT_TRUE(run == "run" || (kind == 10 && run == "run1")) << run;
    }
}

TEST_F(NpcTest, AKindWithoutArmatureGivesNullAndALogLine) {
    EXPECT_EQ(Npc::create(11), nullptr);
    EXPECT_EQ(Npc::create(-1), nullptr);
    kite::extension::KTArmatureDataManager::purge();
    EXPECT_EQ(Npc::create(7), nullptr);
}

TEST_F(NpcTest, KindTenPicksEitherRunEachTimeItRunsAgain) {
    Npc* npc = add(10);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        npc->changeState(kNpcRun, false);
        seen.insert(movement(npc));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"run", "run1"}));
}

TEST_F(NpcTest, FollowerCatchesUpFallsBackAndClosesIn) {
    Npc* npc = add(0);
    npc->setFollowDistance(120);
    npc->setPositionX(860); // 140 behind the hero: far from the gap test
    stepNpc(npc);
    EXPECT_EQ(npc->getFollowPhase(), 0);
    // Close behind the hero: slows to fall back.
    npc->setPositionX(1000 - npc->boundingBox().size.width - 30);
    stepNpc(npc);
    EXPECT_EQ(npc->getFollowPhase(), 1);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 6 - 0.8f);
    // Beyond the follow distance it keeps the hero's speed until a 1-in-8 draw closes in.
    npc->setPositionX(850);
    int frames = 0;
    while (npc->getFollowPhase() == 1 && frames < 200) {
        npc->setPositionX(850);
        stepNpc(npc);
        ++frames;
    }
    EXPECT_EQ(npc->getFollowPhase(), 2);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 6 + 1.2f);
    // Within d - 70 of the hero it drops back again.
    npc->setPositionX(1000 - 40);
    stepNpc(npc);
    EXPECT_EQ(npc->getFollowPhase(), 1);
    // Ahead of the hero: phase 3, and it just runs at the hero's speed + 0.5.
    npc->setPositionX(1100);
    stepNpc(npc);
    EXPECT_EQ(npc->getFollowPhase(), 3);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 6.5f);
}

TEST_F(NpcTest, FollowDistanceBelow200SlowsOnlyOnTheBoxGap) {
    for (int d : {150, 250}) {
        SCOPED_TRACE(d);
        Npc* npc = add(3);
        npc->setFollowDistance(d);
        // 180 behind the hero: below d - 40 for 250, well clear of the box gap.
        npc->setPositionX(1000 - 180);
        stepNpc(npc);
        EXPECT_EQ(npc->getFollowPhase(), d >= 200 ? 1 : 0);
    }
}

TEST_F(NpcTest, AFrontCharacterKeepsItsSpeedButStillAccelerates) {
    DataCenter::getInstance()->getCurRankData()->heroAcceleration = 0.5f;
    Npc* npc = add(7);
    npc->setPositionX(900);
    stepNpc(npc, 2);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 3 + 1.0f);
    EXPECT_EQ(npc->getFollowPhase(), 0);
    // Carried or in the bonus phase, nobody speeds up.
    map->isCarried = true;
    stepNpc(npc);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 4.0f);
}

TEST_F(NpcTest, BackTipRushOvertakesWithABlinkingTip) {
    Npc* npc = add(1);
    npc->setPositionX(900);
    npc->rushing = true;
    stepNpc(npc);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 9);
    EXPECT_TRUE(npc->bubbleShown);
    KTNode* tip = bubbleOf(npc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(static_cast<KTSprite*>(tip)->getOpacity(), 10);
    runFor(1.4f * 3 + 0.2f);
    // The tip has blinked three times and gone; the character runs on past the hero.
    EXPECT_EQ(bubbleOf(npc), nullptr);
    stepNpc(npc);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 9);
}

TEST_F(NpcTest, LoveRushLeapsAtTheHeroAndStays) {
    Npc* npc = add(4);
    npc->setPositionX(700);
    npc->rushing = true;
    stepNpc(npc);
    EXPECT_TRUE(npc->bubbleShown);
    EXPECT_FALSE(npc->bubbleDone);
    runFor(1.3f);
    EXPECT_TRUE(npc->bubbleDone);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 13);
    // Near the hero it attacks: jump and "hit01" with the outfit on.
    npc->setPositionX(1000 - npc->getContentSize().width);
    stepNpc(npc);
    EXPECT_EQ(npc->getState(), kNpcAttack);
    EXPECT_FALSE(npc->rushing);
    EXPECT_FALSE(npc->getIsMoving());
    EXPECT_EQ(movement(npc), "hit01");
    EXPECT_EQ(npc->numberOfRunningActions(), 1u);
    runFor(1.0f);
    EXPECT_EQ(npc->getState(), kNpcAttack);
}

TEST_F(NpcTest, BabyRushAttacksThenTurnsAndWalksBack) {
    Npc* npc = add(5);
    npc->setPositionX(700);
    npc->rushing = true;
    stepNpc(npc);
    EXPECT_FLOAT_EQ(npc->getSpeed(), 9);
    runFor(0.9f);
    EXPECT_TRUE(npc->bubbleDone);
    npc->setPositionX(1000 - 100 - npc->getContentSize().width);
    stepNpc(npc);
    EXPECT_EQ(npc->getState(), kNpcAttack);
    EXPECT_EQ(movement(npc), "attack");
    EXPECT_FLOAT_EQ(npc->attackDistance, 1000 - npc->getPositionX());
    runFor(0.6f);
    EXPECT_EQ(npc->getState(), kNpcAttackEnd);
    EXPECT_EQ(movement(npc), "attackEnd");
    runFor(1.0f);
    EXPECT_EQ(npc->getState(), kNpcRun);
    EXPECT_EQ(npc->getDirection(), 1);
    EXPECT_FLOAT_EQ(npc->getScaleX(), -0.8f);
    // Moving back: 3 units a frame to the left, whatever its speed, over any board.
    board(npc->getPositionX() - 50);
    npc->setSpeed(50);
    const float x = npc->getPositionX();
    stepNpc(npc, 10);
    EXPECT_FLOAT_EQ(npc->getPositionX(), x - 30);
    EXPECT_EQ(npc->getState(), kNpcRun);
}

TEST_F(NpcTest, BoardAheadIsJumpedAndTheCharacterLandsRunning) {
    Npc* npc = add(7);
    npc->setSpeed(0);
    place(npc, 1000);
    ItemSprite* item = board(0);
    // The board stands just beyond the front box.
    npc->step(0);
    const KTRect hit = npc->hitRect;
    item->setPosition(KTPoint(hit.getMaxX() + 40 + item->getContentSize().width, 55));
    item->getCollisionRect();
    stepNpc(npc);
    ASSERT_EQ(npc->getState(), kNpcJump);
    EXPECT_EQ(movement(npc), "jump");
    int frames = 0;
    while (npc->getState() != kNpcFall && frames++ < 100)
        stepNpc(npc);
    EXPECT_GT(npc->getPositionY(), 100);
    // It lands on the ground line and runs on.
    item->setPositionX(5000);
    frames = 0;
    while (npc->getState() != kNpcRun && frames++ < 200)
        stepNpc(npc);
    EXPECT_EQ(npc->getState(), kNpcRun);
    EXPECT_FLOAT_EQ(npc->getPositionY(), 55);
    EXPECT_FLOAT_EQ(npc->getVerticalSpeed(), 20);
}

TEST_F(NpcTest, RunningIntoABoardKnocksItOverAndTheNextOneTrips) {
    Npc* first = add(8);
    first->setSpeed(0);
    place(first, 1000);
    first->step(0);
    ItemSprite* item = board(0);
    item->setPosition(KTPoint(first->hitRect.getMidX() + item->getContentSize().width / 2, 55));
    stepNpc(first);
    EXPECT_EQ(first->getState(), kNpcDown);
    EXPECT_TRUE(item->getIsHit());
    EXPECT_EQ(movement(first), "die");
    runFor(1.0f);
    EXPECT_FLOAT_EQ(item->getRotation(), 90);
    EXPECT_EQ(first->getState(), kNpcLying);
    // A second character reaches the lying board: it trips when its left edge crosses it.
    Npc* second = add(9);
    second->setSpeed(4);
    place(second, item->getPositionX() - 200);
    int frames = 0;
    while (second->getState() == kNpcRun && frames++ < 120) {
        stepNpc(second);
        frame();
    }
    EXPECT_EQ(second->getState(), kNpcDown);
    const float left = second->hitRect.getMinX();
    EXPECT_GE(left, item->getPositionX() - 5);
    EXPECT_LE(left, item->getPositionX() + item->getContentSize().height + 5);
}

TEST_F(NpcTest, KnockedDownCharactersKnockOthersExceptKindsFourSixAndTen) {
    for (int kind : {7, 4, 6, 10}) {
        SCOPED_TRACE(kind);
        Npc* down = add(kind);
        Npc* other = add(8);
        down->setPositionX(1200);
        place(other, 1210);
        down->changeState(kNpcDown, true);
        map->knockOnNpcs();
        EXPECT_EQ(other->getState(), kind == 7 ? kNpcDown : kNpcRun);
        map->removeAllNpcs();
    }
    // Nobody knocks a character of kind 10 over in the map's pass.
    Npc* down = add(7);
    Npc* ten = add(10);
    down->setPositionX(1200);
    place(ten, 1210);
    down->changeState(kNpcDown, true);
    map->knockOnNpcs();
    EXPECT_EQ(ten->getState(), kNpcRun);
}

TEST_F(NpcTest, KnockedDownBonusKindsBounceForwardFromARun) {
    Npc* npc = add(7);
    npc->setSpeed(2);
    const float x = npc->getPositionX();
    npc->changeState(kNpcDown, false);
    EXPECT_FALSE(npc->getIsMoving());
    runFor(0.6f);
    EXPECT_NEAR(npc->getPositionX(), x + 2 * 30 + 100, 0.01f);
    // Kept actions: no bounce.
    Npc* kept = add(7);
    const float x2 = kept->getPositionX();
    kept->changeState(kNpcDown, true);
    runFor(0.6f);
    EXPECT_FLOAT_EQ(kept->getPositionX(), x2);
}

TEST_F(NpcTest, AThrownCharacterSpinsAwayFromTheHero) {
    Message* message = Message::create();
    message->setType(MapLayerMsg_VehicleLeft);
    MessageQueue::mapLayerQueue()->push(message);
    map->handleMessages();
    ASSERT_EQ(map->groundNpcs.size(), 1u);
    Npc* npc = map->groundNpcs[0];
    EXPECT_EQ(npc->getNpcType(), 10);
    EXPECT_EQ(npc->getState(), kNpcDown);
    EXPECT_EQ(npc->getPosition(), KTPoint(1030, MajorRole::kGroundLine));
    runFor(2.1f);
    EXPECT_NEAR(npc->getPositionX(), 1530, 0.01f);
    EXPECT_NEAR(npc->getRotation(), 1440, 0.01f);
}
