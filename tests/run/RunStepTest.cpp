/*
 * Each test drives the map by hand, with no scheduled tick, and checks one part of its step:
 * fixed-step timing, laying and pruning shapes, distance, the milestone, the end of the run, the
 * boss chase, the photographer and falling boards. The fixture builds the map and empties the map
 * layer's queue first, so any message a test reads was posted by the calls that test made. Later
 * checks often depend on state left by earlier calls in the same test, so the order of the calls
 * matters.
 */
#include "RunTestSupport.h"

#include "Classes/data/BossWarDomain.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/ItemSprite.h"
#include "kite/actions/KTAction.h"

using runtest::drainTypes;
using runtest::RunWorldTest;
using namespace kite;

namespace {

class RunStepTest : public RunWorldTest {
protected:
    // The queue is drained after buildMap so that messages posted while the map was built are not
    // counted as coming from the step under test.
    void SetUp() override {
        RunWorldTest::SetUp();
        buildMap();
        drainTypes(MessageQueue::mapLayerQueue());
    }
    void startRun() {
        hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
        hero()->startRunning();
    }
    CurRankDomain* run() { return DataCenter::getInstance()->getCurRankDomain(); }
};

} // namespace

// 1/30 s is two whole sixtieths, so two steps run and the hero moves 2 * speed. A lone 1/120 s
// runs no step, but the second 1/120 s completes a sixtieth, so the leftover time has to be
// carried between ticks.
TEST_F(RunStepTest, FixedStepRunsWholeSixtiethsWhateverTheFrame) {
    startRun();
    // At the top speed the hero no longer accelerates.
    const float speed = DataCenter::getInstance()->getCurRankData()->heroMaxSpeed;
    // At top speed the hero does not accelerate, so each step moves it by exactly speed.
    hero()->setSpeed(speed);
    const float x = hero()->getPositionX();
    map->tick(1.0f / 30);
    EXPECT_NEAR(hero()->getPositionX(), x + 2 * speed, 0.01f);
    const float x2 = hero()->getPositionX();
    map->tick(1.0f / 120);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), x2);
    map->tick(1.0f / 120);
    EXPECT_GT(hero()->getPositionX(), x2);
}

TEST_F(RunStepTest, RunningLaysShapesCountsDistanceAndRecyclesBehindTheView) {
    startRun();
    int counted = 0;
    for (int i = 0; i < 1200; ++i) {
        map->updateMap(MapLayer::kStep);
        // The run's distance is expected to equal the sum of every step's frameDistance truncated
        // to int.
        counted += static_cast<int>(map->frameDistance);
        // Nothing stays on the lists once it is past the remove band (which the camera moved
        // by at most one frame since the items were pruned).
        for (KTNode* item : map->coins)
            ASSERT_GT(item->getPositionX(), map->camera.getRemoveLeft() - 40);
    }
    EXPECT_EQ(run()->getDistance(), counted);
    // An average of more than 8 per step over the 1200 steps.
    EXPECT_GT(counted, 8 * 1200);
    EXPECT_FALSE(map->coins.empty());
    EXPECT_GT(map->nextShapeX, map->camera.getViewRight());
    EXPECT_FLOAT_EQ(map->lastShapeEndX, map->nextShapeX);
    // Items that went behind came back to the pool.
    EXPECT_GT(ItemManager::getInstance()->poolSize(), 0u);
    // The camera sits the hero 200 in from the left.
    EXPECT_NEAR(map->camera.getViewLeft(), hero()->getPositionX() - 200, 0.01f);
}

TEST_F(RunStepTest, MilestoneWaitsForTheGiantToEnd) {
    startRun();
    const int threshold = map->getMilestoneDistance();
    EXPECT_EQ(threshold, DataCenter::getInstance()->getBossWarDomain()->getFirstBossDistance());
    // Starting 5 short with 18 to add, the distance would pass the threshold by 13. While
    // giantFlag is set it is held at the threshold and no bonus phase starts.
    map->milestoneDistance = threshold - 5;
    hero()->giantFlag = true;
    map->frameDistance = 18;
    map->updateMilestone();
    EXPECT_EQ(map->milestoneDistance, threshold);
    EXPECT_FALSE(map->isBonusPhase);
    map->updateMilestone();
    EXPECT_EQ(map->milestoneDistance, threshold);
    hero()->giantFlag = false;
    hero()->setSpeed(11);
    // Once the giant ends, the held milestone fires on the next update: bonus state 7, the speed
    // at that moment saved, and the next milestone set 5000 further on.
    map->updateMilestone();
    EXPECT_TRUE(map->isBonusPhase);
    EXPECT_EQ(map->getBonusState(), 7);
    EXPECT_EQ(map->milestoneCount, 1);
    EXPECT_FLOAT_EQ(hero()->savedSpeed, 11);
    EXPECT_EQ(map->getMilestoneDistance(), threshold + 5000);
}

TEST_F(RunStepTest, EndOfRunIsPostedOnceUntilTheFlagsAreReset) {
    startRun();
    // A living hero posts nothing. Two calls after the death post only one RunOver until
    // resetGameOverFlags is called.
    map->checkGameOver();
    EXPECT_TRUE(drainTypes(MessageQueue::mapLayerQueue()).empty());
    hero()->setIsDead(true);
    map->checkGameOver();
    map->checkGameOver();
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()), std::vector<int>({MapLayerMsg_RunOver}));
    EXPECT_TRUE(map->endByDeath);
    map->resetGameOverFlags();
    map->checkGameOver();
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()), std::vector<int>({MapLayerMsg_RunOver}));
    // With end mode 0 a death past the limit does not end the run.
    map->resetGameOverFlags();
    run()->setRunMode(0);
    run()->setDistance(100);
    map->checkGameOver();
    EXPECT_TRUE(drainTypes(MessageQueue::mapLayerQueue()).empty());
}

TEST_F(RunStepTest, BossChaseProgressPostsItsEndWhenTheDistanceIsRun) {
    startRun();
    run()->setStateFlagA(true);
    RankDomain* rank = DataCenter::getInstance()->getCurRankData();
    // Starting 10 short and adding 8 per update, the first update stays 2 short and the second
    // passes the mark, which is when BossChaseEnd is expected.
    map->bossDistance = rank->powerPhaseDistance - 10;
    map->frameDistance = 8;
    map->updateBossChase();
    EXPECT_TRUE(drainTypes(MessageQueue::mapLayerQueue()).empty());
    map->updateBossChase();
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()),
              std::vector<int>({MapLayerMsg_BossChaseEnd}));
}

TEST_F(RunStepTest, PhotographerStaysAwayFromOtherThemesAndTheBonusPhase) {
    startRun();
    // On the sea theme the photographer is hidden and parked at the remove band's left edge.
    // During the bonus phase on the city theme it is switched off and its distance is cleared.
    run()->setCurMapType(MapType_Sea);
    map->photographerOn = true;
    map->updatePhotographer();
    EXPECT_FALSE(map->photographer->isVisible());
    EXPECT_FLOAT_EQ(map->photographer->getPositionX(), map->camera.getRemoveLeft());
    run()->setCurMapType(MapType_City);
    map->isBonusPhase = true;
    map->updatePhotographer();
    EXPECT_FALSE(map->photographer->isVisible());
    EXPECT_FALSE(map->photographerOn);
    EXPECT_FLOAT_EQ(map->photographerDistance, 0);
}

TEST_F(RunStepTest, APushedBoardKnocksOverTheNextOne) {
    ItemManager* items = ItemManager::getInstance();
    ItemSprite* a = items->getItemFromPool(ItemType_HighObstacle, false);
    ItemSprite* b = items->getItemFromPool(ItemType_HighObstacle, false);
    ItemSprite* c = items->getItemFromPool(ItemType_HighObstacle, false);
    // The anchors are set before the width is read and the boards are placed.
    items->setItemAnchor(a);
    items->setItemAnchor(b);
    items->setItemAnchor(c);
    const float w = a->getContentSize().width;
    a->setPosition(KTPoint(1000, 60));
    // a is turned fully over at 90 degrees. b stands one board width plus 20 beyond it, within
    // reach, while c stands far away at 5000.
    a->setRotation(90);
    b->setPosition(KTPoint(1000 + w + 20, 55));
    c->setPosition(KTPoint(5000, 55));
    for (ItemSprite* board : {a, b, c}) {
        // updateFallingBoards only looks at map->boards, so each board has to be both in the world
        // and on that list.
        map->worldNode->addChild(board);
        map->boards.push_back(board);
    }
    map->updateFallingBoards();
    EXPECT_TRUE(b->getIsHit());
    EXPECT_NE(b->getActionByTag(kMapTagFallingBoard), nullptr);
    EXPECT_FALSE(c->getIsHit());
    // A board already hit neither pushes nor is pushed again.
    a->setIsHit(true);
    map->updateFallingBoards();
    EXPECT_FALSE(c->getIsHit());
}
