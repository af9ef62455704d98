/*
 * Tests how the map layer answers messages on its own queue and a few direct calls: the end of a
 * run and the distance record, the flash-sale offer count, the boss chase, clearing and pruning
 * items, the ready sequence, the start and shake messages, and the end of the bonus phase. The
 * fixture installs a RecordingHud, builds the map, empties the map queue, and starts the hero
 * running at x 400 on the ground line. A posted message takes effect only when
 * map->handleMessages() runs. Anything timed needs runFor before it can be checked. TearDown
 * removes the HUD and resets the scene hooks, so an override made in one test does not carry into
 * the next.
 */
#include "RunTestSupport.h"

#include "Classes/data/UserDomain.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/RunHud.h"

using runtest::drainTypes;
using runtest::RunWorldTest;
using namespace kite;

namespace {

// Queues one message for the map layer. In the RunOver tests param1 sets the record marker's x:
// 640 gives a marker at (640, 600).
void post(int type, float param1 = 0) {
    Message* message = Message::create();
    message->setType(type);
    message->setFloatParam1(param1);
    MessageQueue::mapLayerQueue()->push(message);
}

// Records what the map asks of the heads-up display.
class RecordingHud : public RunHud {
public:
    void setBossChaseValue(int value) override { bossValue = value; }
    void setBossChaseProgress(float percent) override { progress = percent; }
    void setPhaseFlag(bool value) override { phaseFlags.push_back(value); }
    // Counts each flash and then forwards to the base flash, so the base behaviour still happens.
    void flash(KTObject* target, SEL_CallFunc callback) override {
        ++flashes;
        RunHud::flash(target, callback);
    }
    // -1 means never called. That keeps it apart from the 0 the boss chase sets.
    int bossValue = -1;
    float progress = -1;
    // Holds every setPhaseFlag call in order, so a test can check both how many calls there were
    // and their values.
    std::vector<bool> phaseFlags;
    int flashes = 0;
};

class MapMessagesTest : public RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        // The recording HUD is installed before the map is built.
        RunHud::set(&hud);
        buildMap();
        // Only the map's actions and messages matter here: frames need not draw it.
        map->setVisible(false);
        // Empties whatever building the map queued, so each test starts from an empty map queue,
        // which the start test relies on.
        drainTypes(MessageQueue::mapLayerQueue());
        hero()->setPosition(KTPoint(400, MajorRole::kGroundLine));
        hero()->startRunning();
    }
    void TearDown() override {
        RunHud::set(nullptr);
        // Resets the hooks, because the ready-sequence test replaces createTopLayer.
        RunSceneHooks::get() = RunSceneHooks();
        RunWorldTest::TearDown();
    }
    CurRankDomain* run() { return DataCenter::getInstance()->getCurRankDomain(); }
    UserDomain& user() { return DataCenter::getInstance()->getUserDomain(); }
    RecordingHud hud;
};

} // namespace

// The run equals the best distance (500 against 500) and does not beat it. So nothing is saved and
// no marker appears, relive is offered at once, and the no-record count rises to 1.
TEST_F(MapMessagesTest, ARunEndingAtTheBestDistanceIsNoRecord) {
    user().setDistance(500);
    run()->setDistance(500);
    post(MapLayerMsg_RunOver, 400);
    map->handleMessages();
    EXPECT_EQ(user().getDistance(), 500);
    EXPECT_EQ(savedRow(DB_DISTANCE), "");
    EXPECT_EQ(map->getMainBgNode()->getChildByTag(kMapTagRecordMarker), nullptr);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()),
              std::vector<int>({TopLayerMsg_OfferRelive}));
    EXPECT_EQ(savedRow(DB_NO_RECORD_RUN_COUNT), "1");
}

// The no-record count goes 1, 2, and then the third run offers the flash sale instead of relive
// and resets the count to 0. The fourth run starts again at 1.
TEST_F(MapMessagesTest, EveryThirdFinishedRunOffersTheFlashSale) {
    const std::vector<std::pair<int, std::string>> expected = {
        {TopLayerMsg_OfferRelive, "1"},
        {TopLayerMsg_OfferRelive, "2"},
        {TopLayerMsg_OfferFlashSale, "0"},
        {TopLayerMsg_OfferRelive, "1"},
    };
    for (const auto& [type, row] : expected) {
        map->finishRun();
        EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()), std::vector<int>({type}));
        EXPECT_EQ(savedRow(DB_NO_RECORD_RUN_COUNT), row);
    }
}

// With no best distance set, 1234 is a record. It is stored, and a marker appears at the posted x,
// 640, at height 600.
TEST_F(MapMessagesTest, ANewRecordIsSavedMarkedAndThenFinishesTheRun) {
    run()->setDistance(1234);
    post(MapLayerMsg_RunOver, 640);
    map->handleMessages();
    EXPECT_EQ(user().getDistance(), 1234);
    EXPECT_EQ(savedRow(DB_DISTANCE), "1234");
    KTNode* marker = map->getMainBgNode()->getChildByTag(kMapTagRecordMarker);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), KTPoint(640, 600));
    // On the record path nothing is offered until the marker has finished.
    EXPECT_TRUE(drainTypes(MessageQueue::topLayerQueue()).empty());
    runFor(1.0f);
    // After one second the marker has come down to y 55.
    EXPECT_FLOAT_EQ(marker->getPositionY(), 55);
    // After three more seconds the run finishes with the usual relive offer.
    runFor(3.0f);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()),
              std::vector<int>({TopLayerMsg_OfferRelive}));
}

// Starting the chase sets flag A, sends boss value 0 to the HUD, flashes once, makes the hero fly
// at y 240 and stops the camera following x. The theme is Sky 1.5 s later.
TEST_F(MapMessagesTest, BossChaseSwitchesToTheSkyThemeAndBack) {
    EXPECT_EQ(run()->getCurMapType(), MapType_City);
    post(MapLayerMsg_BossChaseStart);
    map->handleMessages();
    EXPECT_TRUE(run()->getStateFlagA());
    EXPECT_EQ(hud.bossValue, 0);
    EXPECT_EQ(hero()->getState(), kHeroFly);
    EXPECT_EQ(hud.flashes, 1);
    EXPECT_FALSE(map->camera.followX);
    EXPECT_FLOAT_EQ(hero()->getPositionY(), 240);
    runFor(1.5f);
    EXPECT_EQ(run()->getCurMapType(), MapType_Sky);
    EXPECT_EQ(run()->getPrevMapType(), MapType_City);

    // Ending the chase clears flag A, sets the state value to 1, sends one false phase flag, drops
    // the hero and turns y following on. City returns 1.5 s later.
    post(MapLayerMsg_BossChaseEnd);
    map->handleMessages();
    EXPECT_FALSE(run()->getStateFlagA());
    EXPECT_EQ(run()->getStateValue(), 1);
    EXPECT_EQ(hud.phaseFlags, std::vector<bool>({false}));
    EXPECT_EQ(hero()->getState(), kHeroFall);
    EXPECT_TRUE(map->camera.followY);
    runFor(1.5f);
    EXPECT_EQ(run()->getCurMapType(), MapType_City);
}

// While carried, the start message does nothing: no flag, no flash, and the hero keeps running.
TEST_F(MapMessagesTest, BossChaseIsIgnoredWhileCarried) {
    map->isCarried = true;
    post(MapLayerMsg_BossChaseStart);
    map->handleMessages();
    EXPECT_FALSE(run()->getStateFlagA());
    EXPECT_EQ(hud.flashes, 0);
    EXPECT_EQ(hero()->getState(), kHeroRun);
}

TEST_F(MapMessagesTest, ClearMapGivesItemsBackAndFreesTheOnePerMapKinds) {
    ItemManager* items = ItemManager::getInstance();
    ItemSprite* magnet = items->getItemFromPool(ItemType_Magnet, true);
    items->setItemOnMap(magnet, false);
    ItemSprite* pig = items->getItemFromPool(ItemType_BombPig, true);
    map->getMainBgNode()->addChild(magnet);
    map->getMainBgNode()->addChild(pig);
    map->coins.push_back(magnet);
    map->specialItems.push_back(pig);
    // The pool size is read after both items were taken out, so the +2 below counts only what
    // clearMap gives back.
    const size_t pooled = items->poolSize();
    // clearMap empties both lists, detaches the items, returns both to the pool and leaves no
    // magnet marked as on the map.
    map->clearMap();
    EXPECT_TRUE(map->coins.empty());
    EXPECT_TRUE(map->specialItems.empty());
    EXPECT_EQ(magnet->getParent(), nullptr);
    EXPECT_EQ(items->poolSize(), pooled + 2);
    EXPECT_EQ(items->getItemOnMap(ItemType_Magnet), nullptr);
}

TEST_F(MapMessagesTest, SpecialItemsBehindTheViewGoBackToThePool) {
    ItemManager* items = ItemManager::getInstance();
    ItemSprite* pig = items->getItemFromPool(ItemType_BombPig, true);
    // One unit left of the removal edge is enough for removeOldItems to pool the item.
    pig->setPosition(KTPoint(map->camera.getRemoveLeft() - 1, 55));
    map->getMainBgNode()->addChild(pig);
    map->specialItems.push_back(pig);
    const size_t pooled = items->poolSize();
    map->removeOldItems();
    EXPECT_TRUE(map->specialItems.empty());
    EXPECT_EQ(items->poolSize(), pooled + 1);
}

// With default hooks there is no top layer: HeroReady queues SuperManCruise after 2.5 s, and then,
// 1.6 s later, the map queues StartRunning itself.
TEST_F(MapMessagesTest, ReadySequenceStartsTheRunWithoutADisplay) {
    map->isStarted = false;
    post(MapLayerMsg_HeroReady);
    map->handleMessages();
    runFor(2.5f);
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()),
              std::vector<int>({MapLayerMsg_SuperManCruise}));
    runFor(1.6f);
    // No heads-up display in the scene: the map starts the run itself.
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()),
              std::vector<int>({MapLayerMsg_StartRunning}));

    // Once a createTopLayer hook is set, the sequence instead ends with ReadyGo on the top-layer
    // queue.
    RunSceneHooks::get().createTopLayer = []() -> KTNode* { return nullptr; };
    post(MapLayerMsg_HeroReady);
    map->handleMessages();
    runFor(4.0f);
    // Empties the map queue of the cruise and start messages, which this part does not check.
    drainTypes(MessageQueue::mapLayerQueue());
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()), std::vector<int>({TopLayerMsg_ReadyGo}));
}

// One pass handles all four messages, including the unknown type 999, and leaves the queue empty.
// The run starts and exactly one action is running on the world node.
TEST_F(MapMessagesTest, StartRunningAndTheShakesAct) {
    hero()->setState(kHeroReady);
    post(MapLayerMsg_StartRunning);
    post(MapLayerMsg_LandingShake);
    post(MapLayerMsg_AfterStart);
    post(999);
    map->handleMessages();
    EXPECT_TRUE(map->isStarted);
    EXPECT_EQ(hero()->getState(), kHeroRun);
    EXPECT_EQ(map->worldNode->numberOfRunningActions(), 1u);
    EXPECT_EQ(MessageQueue::mapLayerQueue()->size(), 0);
    // About three seconds on, an AfterStart message is queued again.
    runFor(3.1f);
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()),
              std::vector<int>({MapLayerMsg_AfterStart}));
}

// Ending the bonus clears the phase and state, sets the hero back from speed 30 to the saved 9,
// turns attack mode off and sends one false phase flag.
TEST_F(MapMessagesTest, BonusPhaseEndRestoresTheSavedSpeed) {
    map->isBonusPhase = true;
    map->setBonusState(5);
    hero()->savedSpeed = 9;
    hero()->setSpeed(30);
    hero()->setIsAttackMode(true);
    post(MapLayerMsg_BonusPhaseEnd);
    map->handleMessages();
    EXPECT_FALSE(map->isBonusPhase);
    EXPECT_EQ(map->getBonusState(), 0);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 9);
    EXPECT_FALSE(hero()->getIsAttackMode());
    EXPECT_EQ(hud.phaseFlags, std::vector<bool>({false}));
}
