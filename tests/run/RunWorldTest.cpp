/*
 * Exercises the run's map layer: how it builds its world, hero and camera, how it takes touches,
 * shakes, collisions and pointer clean-up, and how it answers the scene hooks, relive and pause.
 * Each test uses the RunWorldTest fixture, where buildMap() sets map and hero() returns the major
 * role. DataCenter, the message queues and ReliveControl are singletons shared across tests. Any
 * test that keeps a map alive ends it by replacing the scene and clearing map, or by calling
 * cleanup.
 */
#include "RunTestSupport.h"

#include "Classes/data/EconomyHooks.h"
#include "Classes/run/Role.h"
#include "kitetest/LogCapture.h"
#include "kite/input/KTTouch.h"

using runtest::RunWorldTest;
using namespace kite;

TEST_F(RunWorldTest, MapBuildsItsWorldFromTheGeneratedBundle) {
    buildMap();
    DataCenter* data = DataCenter::getInstance();
    EXPECT_EQ(data->getMapLayer(), map);
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(data->getMajorRole(), hero());
    EXPECT_EQ(hero()->getState(), kHeroDropIn);
    EXPECT_EQ(hero()->getPosition(), KTPoint(0, 500));
    EXPECT_EQ(hero()->getZOrder(), kMapZHero);
    ASSERT_NE(map->rootNode, nullptr);
    EXPECT_EQ(map->worldNode->getParent(), map->rootNode);
    EXPECT_NE(map->coinBatch, nullptr);
    EXPECT_EQ(map->coinBatch->getZOrder(), kMapZItems);
    EXPECT_EQ(map->camera.offset, KTPoint(200, 220));
    EXPECT_FLOAT_EQ(map->camera.currentX, 200);
    EXPECT_FLOAT_EQ(map->camera.stepX, 5.0f);
    EXPECT_FLOAT_EQ(map->camera.stepY, 1.0f);
    // The first shape is laid 400 units past the view's right edge, so it appears off screen.
    EXPECT_FLOAT_EQ(map->nextShapeX, map->camera.getViewRight() + 400);
    // A best distance of 0 lays no record board.
    EXPECT_TRUE(map->boards.empty());
    // The road layer holds the hero; the special layer starts hidden.
    ASSERT_NE(map->getMainBgNode(), nullptr);
    EXPECT_EQ(hero()->getParent(), map->getMainBgNode());
    ASSERT_NE(map->getBgNodeOfKind2(), nullptr);
    EXPECT_TRUE(map->getBgNodeOfKind2()->isHidden);
    EXPECT_EQ(DataCenter::getInstance()->getCurRankDomain()->getCurMapType(), MapType_City);
}

TEST_F(RunWorldTest, RecordBoardStandsAtTheBestDistanceAndTheRestOfItsShapeIsPooled) {
    // The best distance is set before buildMap because the map reads it while building and places
    // the record board there.
    DataCenter::getInstance()->getUserDomain().setDistance(3000);
    ItemShape* shape = ItemShapeManager::getInstance()->getItemShape(107);
    ASSERT_NE(shape, nullptr);
    // Slots are counted before the build. The board takes one slot's place and the other points -
    // 1 go to the item pool.
    const size_t points = shape->slots.size();
    buildMap();
    ASSERT_EQ(map->boards.size(), 1u);
    KTNode* board = map->getMainBgNode()->getChildByTag(kMapTagRecordBoard);
    ASSERT_EQ(board, map->boards.front());
    EXPECT_GE(board->getPositionX(), 3000);
    EXPECT_EQ(ItemManager::getInstance()->poolSize(), points - 1);
}

TEST_F(RunWorldTest, AHeroWithoutItsArmatureIsRefusedWithItsName) {
    // Purging the armature data before create makes the hero's armature missing, and the log must
    // name it.
    kite::extension::KTArmatureDataManager::purge();
    kitetest::captureLog();
    EXPECT_EQ(MajorRole::create(0), nullptr);
    EXPECT_NE(kitetest::capturedLog().find("MajorBoy"), std::string::npos);
}

TEST_F(RunWorldTest, ViewBandIsThreeHundredOutsideTheView) {
    CameraPosition camera;
    camera.heroPos = KTPoint(1000, 300);
    camera.offset = KTPoint(200, 220);
    camera.currentX = 250;
    // Worked numbers: x is 1000 - 250 = 750 and y is 300 - 220 = 80. The right edge is 750 + 800 =
    // 1550, and the remove band reaches 300 past each side, giving 450 and 1850.
    EXPECT_EQ(camera.getViewOrigin(), KTPoint(750, 80));
    EXPECT_FLOAT_EQ(camera.getViewLeft(), 750);
    EXPECT_FLOAT_EQ(camera.getViewRight(), 1550);
    EXPECT_FLOAT_EQ(camera.getRemoveLeft(), 450);
    EXPECT_FLOAT_EQ(camera.getRemoveRight(), 1850);
}

TEST_F(RunWorldTest, CameraEasesWithoutOvershooting) {
    buildMap();
    CameraPosition& camera = map->camera;
    camera.currentX = 200;
    camera.offset = KTPoint(450, 220);
    camera.stepX = 0.5f;
    camera.followY = false;
    int moves = 0;
    // At 0.5 a frame, going from 200 to 450 takes 250 / 0.5 = 500 frames. The cap of 1000 ends the
    // loop if the camera never gets there.
    while (camera.currentX < 450 && moves < 1000) {
        map->updateCamera(1.0f / 60);
        ++moves;
    }
    EXPECT_EQ(moves, 500);
    // One more frame at the target must leave currentX at 450, not past it.
    map->updateCamera(1.0f / 60);
    EXPECT_FLOAT_EQ(camera.currentX, 450);

    // A frame shorter than 0.9 of the interval moves nothing.
    camera.offset = KTPoint(200, 220);
    // Resetting the tick means this half-interval frame is measured alone, so no time left over
    // from earlier frames can lift it past 0.9 of the interval.
    map->cameraTick = 0;
    map->updateCamera(0.5f / 60);
    EXPECT_FLOAT_EQ(camera.currentX, 450);

    // Vertically the world eases towards the hero by stepY, never past the target.
    camera.followY = true;
    camera.stepY = 1.0f;
    // The hero's y is 2.5 above the 220 offset, so the world aims for -2.5. At stepY 1 it goes -1,
    // then -2, then stops at -2.5.
    camera.heroPos = KTPoint(0, 222.5f);
    map->worldNode->setPositionY(0);
    map->updateCamera(1.0f / 60);
    EXPECT_FLOAT_EQ(map->worldNode->getPositionY(), -1.0f);
    map->updateCamera(1.0f / 60);
    map->updateCamera(1.0f / 60);
    EXPECT_FLOAT_EQ(map->worldNode->getPositionY(), -2.5f);

    // The snap jumps currentX straight to offset.x (200) without easing.
    map->snapCamera();
    EXPECT_FLOAT_EQ(camera.currentX, 200);
}

TEST_F(RunWorldTest, TouchesAreAlwaysClaimedAndIgnoredWhileCarried) {
    buildMap();
    KTTouch touch;
    touch.setTouchInfo(0, 100, 100);
    // While carried, the touch is still claimed but the running hero must not jump.
    map->isCarried = true;
    hero()->setState(kHeroRun);
    hero()->setPositionY(MajorRole::kGroundLine);
    EXPECT_TRUE(map->ktTouchBegan(&touch, nullptr));
    EXPECT_EQ(hero()->getState(), kHeroRun);
    map->isCarried = false;
    EXPECT_TRUE(map->ktTouchBegan(&touch, nullptr));
    EXPECT_EQ(hero()->getState(), kHeroJump);
    // Ending the touch puts gravity back to its base value.
    map->ktTouchEnded(&touch, nullptr);
    EXPECT_FLOAT_EQ(hero()->getGravity(), hero()->getBaseGravity());
}

TEST_F(RunWorldTest, ShakeTakesTheCameraOffTheHeightAndGivesItBack) {
    buildMap();
    map->startShake();
    EXPECT_TRUE(map->isShaking);
    EXPECT_FALSE(map->camera.followY);
    // The first 0.03 s step leaves the world at 0. The second drops it somewhere between -10 and
    // -40.
    map->updateShake(0.03f);
    EXPECT_FLOAT_EQ(map->worldNode->getPositionY(), 0);
    map->updateShake(0.03f);
    EXPECT_LE(map->worldNode->getPositionY(), -10);
    EXPECT_GE(map->worldNode->getPositionY(), -40);
    map->stopShake();
    EXPECT_FALSE(map->isShaking);
    EXPECT_TRUE(map->camera.followY);
}

TEST_F(RunWorldTest, RoleCollisionAnswersByState) {
    buildMap();
    Role* role = hero();
    const KTRect a(0, 0, 10, 10);
    const KTRect apart(20, 20, 5, 5);
    const KTRect overlap(5, 5, 10, 10);
    struct Case {
        int state;
        int apart;
        int overlap;
    };
    // Each case is a state, the result for apart boxes and the result for overlapping boxes. Apart
    // boxes give 0 in every state; overlapping boxes give 2 in states 2 and 3 and 1 in states 4
    // and 14.
    for (const Case& c : {Case{2, 0, 2}, Case{4, 0, 1}, Case{14, 0, 1}, Case{3, 0, 2}}) {
        role->state = c.state;
        EXPECT_EQ(role->checkCollision(a, apart), c.apart) << c.state;
        EXPECT_EQ(role->checkCollision(a, overlap), c.overlap) << c.state;
    }
    // The hero's body carries a collider; a bone without one measures nothing.
    EXPECT_GT(role->getBoneRect("body").size.width, 0);
    EXPECT_EQ(role->getBoneRect("no-such-bone").size.width, 0);
    const KTRect hit = role->getHitRect();
    EXPECT_GT(hit.size.width, 0);
    const KTRect front = role->getFrontRect();
    // The front rectangle starts at the hit rectangle's right edge and is 80 wide.
    EXPECT_FLOAT_EQ(front.origin.x, hit.getMaxX());
    EXPECT_FLOAT_EQ(front.size.width, 80);
}

TEST_F(RunWorldTest, FreshRoleHasTheBaseDefaults) {
    // A Role built with no map must already hold these defaults.
    Role role;
    EXPECT_FLOAT_EQ(role.getScale(), 0.8f);
    EXPECT_EQ(role.state, 2);
    EXPECT_EQ(role.getIndex(), -1);
    EXPECT_EQ(role.getHp(), 0);
    EXPECT_FLOAT_EQ(role.getSpeed(), 0);
    EXPECT_FLOAT_EQ(role.getVerticalSpeed(), 0);
    EXPECT_FALSE(role.getIsDead());
}

TEST_F(RunWorldTest, PointersAreClearedOnlyForTheObjectGoing) {
    buildMap();
    DataCenter* data = DataCenter::getInstance();
    // hold keeps the second map alive. Creating it makes it DataCenter's map layer.
    MapLayer* other = hold(MapLayer::create());
    // The newer map registered itself; the older going away leaves it in place.
    EXPECT_EQ(data->getMapLayer(), other);
    // Two frames let the scene change finish and release the old map. map is set to nullptr so the
    // fixture does not touch the freed layer.
    director->replaceScene(KTScene::create());
    frame();
    frame();
    map = nullptr;
    EXPECT_EQ(data->getMapLayer(), other);
    // Never on stage: its scheduled step goes with its clean-up.
    other->cleanup();
}

TEST_F(RunWorldTest, RunSceneHookBuildsTheMapAndDropsLateMessages) {
    // The message is queued before the layer exists, so it counts as late and must be gone once
    // the layer is created.
    RunScene::install();
    Message* late = Message::create();
    late->setType(MapLayerMsg_BossChaseStart);
    MessageQueue::mapLayerQueue()->push(late);
    KTNode* layer = RunSceneHooks::get().createMapLayer();
    ASSERT_NE(layer, nullptr);
    hold(layer);
    EXPECT_EQ(MessageQueue::mapLayerQueue()->size(), 0);
    ASSERT_NE(RunSceneHooks::get().heroRunCoins(), nullptr);
    hero()->setRunCoins(12);
    EXPECT_EQ(*RunSceneHooks::get().heroRunCoins(), 12);
    // The hooks are reset to their defaults so later tests do not reach this layer through them.
    RunSceneHooks::get() = RunSceneHooks();
    layer->cleanup();
}

TEST_F(RunWorldTest, TheMapAnswersPauseAndReliveWhileItLives) {
    EXPECT_FALSE(ReliveControl::get()->isRunOnScreen());
    buildMap();
    EXPECT_TRUE(ReliveControl::get()->isRunOnScreen());
    hero()->setState(kHeroDie);
    hero()->setIsDead(true);
    hero()->setIsFormOn(false);
    map->endByDeath = true;
    // Reliving resets the hero's state, dead flag and form, and clears endByDeath.
    ReliveControl::get()->reliveHero(1);
    EXPECT_EQ(hero()->getState(), kHeroRun);
    EXPECT_FALSE(hero()->getIsDead());
    EXPECT_TRUE(hero()->getIsFormOn());
    EXPECT_FALSE(map->endByDeath);

    // A paused run's step and actions stand still until it resumes.
    map->schedule(schedule_selector(MapLayer::tick));
    hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
    DataCenter::getInstance()->pauseGame();
    runFor(0.2f);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 200);
    DataCenter::getInstance()->resumeGame();
    runFor(0.2f);
    EXPECT_GT(hero()->getPositionX(), 200);

    // Two frames after the scene change the old map is gone, and the relive control no longer sees
    // a run on screen.
    director->replaceScene(KTScene::create());
    frame();
    frame();
    map = nullptr;
    EXPECT_FALSE(ReliveControl::get()->isRunOnScreen());
}
