/*
 * Checks the hero's run physics and animation on a built map by driving MajorRole directly. Each
 * test sets states, sends touches with touchDown and touchUp, and advances time with step at fixed
 * frame lengths. It then reads back the position, speeds, gravity, state and the armature's
 * current movement. runOnRoad puts the hero in the run state at x 1000 on the ground line, so the
 * physics cases start from a known place. Loops that wait for a state are capped in frames, so a
 * stuck hero fails the check instead of hanging.
 */
#include "RunTestSupport.h"

#include "Classes/data/RankDomain.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"

using runtest::drainTypes;
using runtest::RunWorldTest;
using namespace kite;

namespace {

class HeroTest : public RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        buildMap();
    }
    // The hero running on the road at a speed.
    void runOnRoad(float speed = 5) {
        hero()->setState(kHeroRun);
        hero()->setPosition(KTPoint(1000, MajorRole::kGroundLine));
        hero()->setSpeed(speed);
    }
    // Name of the animation the hero's armature is playing, which each state is expected to
    // choose.
    std::string movement() { return hero()->getAnimation()->getCurrentMovementID(); }
    RankDomain* rank() { return DataCenter::getInstance()->getCurRankData(); }
};

} // namespace

TEST_F(HeroTest, DropInLandsRunsToAQuarterOfTheWidthAndPostsReadyOnce) {
    MajorRole* h = hero();
    EXPECT_EQ(movement(), "jumpDown01");
    int frames = 0;
    // Steps at 1/60 s until the drop-in ends; the 600-frame cap (ten seconds) turns a hero that
    // never lands into a failure instead of an endless loop.
    while (h->getState() == kHeroDropIn && frames < 600) {
        h->step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(h->getState(), kHeroReady);
    EXPECT_EQ(movement(), "ready01");
    // Landing must take under two seconds of frames.
    EXPECT_LT(frames, 120);
    // After landing the hero goes on to its ready spot; readyDone is waited for with the same kind
    // of capped loop.
    for (int i = 0; i < 600 && !h->readyDone; ++i)
        h->step(1.0f / 60);
    EXPECT_TRUE(h->readyDone);
    EXPECT_FLOAT_EQ(h->getPositionX(), 200);
    EXPECT_FLOAT_EQ(h->getPositionY(), MajorRole::kGroundLine);
    EXPECT_FALSE(h->getIsMoving());
    EXPECT_EQ(movement(), "ready03");
    // Ten more frames show that the ready message is posted once, not again on every frame after
    // readyDone.
    for (int i = 0; i < 10; ++i)
        h->step(1.0f / 60);
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()), std::vector<int>({MapLayerMsg_HeroReady}));
    // Touches do nothing while the hero waits.
    h->touchDown(nullptr, true);
    EXPECT_EQ(h->getState(), kHeroReady);
}

TEST_F(HeroTest, StartRunningTakesTheLevelsStartSpeed) {
    hero()->startRunning();
    EXPECT_EQ(hero()->getState(), kHeroRun);
    // The start speed comes from the current level's data, not from a constant.
    EXPECT_FLOAT_EQ(hero()->getSpeed(), rank()->heroStartSpeed);
    EXPECT_TRUE(DataCenter::getInstance()->getCurRankDomain()->getIsRunning());
    EXPECT_EQ(movement(), "run01");
}

TEST_F(HeroTest, JumpRisesWithHeldGravityAndFallsBackToTheRoad) {
    runOnRoad();
    MajorRole* h = hero();
    h->touchDown(nullptr, true);
    EXPECT_EQ(h->getState(), kHeroJump);
    EXPECT_EQ(movement(), "tiaoqitiao");
    EXPECT_TRUE(h->touchHeld);
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 15);
    EXPECT_FLOAT_EQ(h->getGravity(), 0.4f);
    // One step at dt 1/60: up by the speed, then the speed drops by the gravity.
    h->step(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getPositionY(), MajorRole::kGroundLine + 15);
    // 15 − 0.4 = 14.6: while the touch is held the jump uses the lighter gravity 0.4.
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 14.6f);
    // A second touch in the air does not jump again; releasing restores the gravity.
    h->touchDown(nullptr, true);
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 14.6f);
    h->touchUp(nullptr, true);
    EXPECT_FLOAT_EQ(h->getGravity(), 1.0f);
    h->step(1.0f / 60);
    // 14.6 − 1.0 = 13.6 now that the release has restored gravity 1.
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 13.6f);
    int frames = 0;
    // Landing returns the hero to run, resets the vertical speed to the jump's 15 and clears
    // touchHeld for the next jump.
    while (h->getState() != kHeroRun && frames < 600) {
        h->step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(h->getState(), kHeroRun);
    EXPECT_FLOAT_EQ(h->getPositionY(), MajorRole::kGroundLine);
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 15);
    EXPECT_FALSE(h->touchHeld);
}

TEST_F(HeroTest, HeldTouchGlidesAtTheGlideSpeedWithTheOutfitOn) {
    runOnRoad();
    MajorRole* h = hero();
    h->setState(kHeroFall);
    h->setPositionY(300);
    h->setVerticalSpeed(5);
    h->touchHeld = true;
    // Falling at speed 5 with the touch held, the hero drops by 5 to 295 and the speed is left at
    // 2.5, so the next frame drops only 2.5, to 292.5.
    h->step(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getPositionY(), 295);
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 2.5f);
    h->step(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getPositionY(), 292.5f);
    // Without the outfit the fall keeps its gravity.
    h->setIsFormOn(false);
    // Without the outfit the hero drops 2.5 to 290, then the speed grows by gravity 1 to 3.5
    // instead of being held.
    h->step(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getPositionY(), 290);
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 3.5f);
}

TEST_F(HeroTest, TouchNearTheGroundWhileFallingJumpsAgain) {
    struct Case {
        float above;
        int state;
        float gravity;
    };
    // 5 units above the ground line is close enough to jump again; 6 is not, so the hero keeps
    // falling, though the held touch sets gravity 0.4 either way.
    for (const Case& c : {Case{5, kHeroJump, 0.4f}, Case{6, kHeroFall, 0.4f}}) {
        runOnRoad();
        MajorRole* h = hero();
        h->setState(kHeroFall);
        h->setPositionY(MajorRole::kGroundLine + c.above);
        h->touchDown(nullptr, true);
        EXPECT_EQ(h->getState(), c.state) << c.above;
        EXPECT_FLOAT_EQ(h->getGravity(), c.gravity) << c.above;
        // Released so that the next case starts without touchHeld set.
        h->touchUp(nullptr, true);
    }
}

TEST_F(HeroTest, AccelerationFollowsTheSpeedTiers) {
    const float a = rank()->heroAcceleration;
    struct Case {
        float speed;
        float gain;
    };
    // Gain over one 1/60 s frame by speed: the full acceleration at 9, 30% at 12, 10% at 15 and
    // none at the level's maximum speed.
    for (const Case& c : {Case{9, a}, Case{12, a * 0.3f}, Case{15, a * 0.1f},
                          Case{static_cast<float>(rank()->heroMaxSpeed), 0}}) {
        runOnRoad(c.speed);
        hero()->step(1.0f / 60);
        EXPECT_NEAR(hero()->getSpeed(), c.speed + c.gain, 1e-5) << c.speed;
    }
    // The run moves speed x 60 x dt a frame; at 1/30 s twice the speed.
    runOnRoad(6);
    hero()->step(1.0f / 30);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 1012);
    // The map records the same 12 as this frame's distance.
    EXPECT_FLOAT_EQ(map->frameDistance, 12);
}

TEST_F(HeroTest, GroundRuleFallsByTheSpeedItself) {
    runOnRoad();
    MajorRole* h = hero();
    h->setState(kHeroHurt);
    h->setPositionY(200);
    h->setVerticalSpeed(4);
    // A dt of 1/30 makes the frame factor f equal 2.
    h->step(1.0f / 30);
    // Gravity 1 x f 2 is added, then the hero moves down by the speed, not speed x f.
    EXPECT_FLOAT_EQ(h->getVerticalSpeed(), 6);
    EXPECT_FLOAT_EQ(h->getPositionY(), 194);
}

TEST_F(HeroTest, StatesPlayTheirMovements) {
    MajorRole* h = hero();
    struct Case {
        int state;
        bool form;
        bool driving;
        const char* movement;
    };
    const Case cases[] = {
        {kHeroRun, true, false, "run01"},
        {kHeroRun, false, false, "run02"},
        {kHeroJump, false, false, "jumpUp02"},
        {kHeroWin, true, false, "win"},
        {kHeroRunAttack, true, false, "run_attack1"},
        {kHeroRunAttack, false, true, "run_drive_attack2"},
        {kHeroFly, true, false, "fei"},
        {kHeroFly, false, false, "fei2"},
        {kHeroDriveRun, true, false, "drive1_run01"},
        {kHeroDriveJump, false, false, "drive1_jump02"},
        {kHeroDriveHit, true, false, "drive_hitStick01"},
        {kHeroAttack, true, false, "attack2"},
        {kHeroHurt, false, false, "hurt02"},
    };
    for (const Case& c : cases) {
        h->setState(kHeroRun);
        h->setIsFormOn(c.form);
        h->setIsDriving(c.driving);
        // Each case first returns to run, so the target state is always entered from run with the
        // outfit and driving flags already set.
        h->setState(c.state);
        EXPECT_EQ(movement(), c.movement) << c.state;
    }
    h->setIsFormOn(true);
    h->setHasOwnVehicle(true);
    // With the hero's own vehicle and the map in crowd mode, the drive-run state picks a separate
    // movement.
    map->isCrowdMode = true;
    h->setState(kHeroDriveRun);
    EXPECT_EQ(movement(), "drive_run01_3");
}

TEST_F(HeroTest, HurtTwiceKeepsThePreviousStateAndCompletionReturnsToIt) {
    MajorRole* h = hero();
    h->setState(kHeroFall);
    // The second hurt must not overwrite the saved previous state with hurt itself.
    h->setState(kHeroHurt);
    h->setState(kHeroHurt);
    EXPECT_EQ(h->getPreviousState(), kHeroFall);
    // The completion event of the hurt movement sends the hero back to the saved state.
    h->onMovementEvent(h, kite::extension::COMPLETE, "hurt01");
    EXPECT_EQ(h->getState(), kHeroFall);
}

TEST_F(HeroTest, FlyRisesWhileTouchedAndSinksWhenReleased) {
    MajorRole* h = hero();
    h->setState(kHeroFly);
    h->setPositionY(100);
    // A touch in fly mode sets flyRising; one step lifts the hero by the fly speed of 4 (from 100
    // to 104) and raises that speed to 4.1.
    h->touchDown(nullptr, true);
    EXPECT_TRUE(h->flyRising);
    h->step(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getPositionY(), 104);
    EXPECT_FLOAT_EQ(h->flySpeed, 4.1f);
    h->touchUp(nullptr, true);
    // Releasing sets the fly speed back to 4.
    EXPECT_FLOAT_EQ(h->flySpeed, 4.0f);
    h->setPositionY(22);
    // Released and near the bottom, one step takes the hero from 22 to 20.
    h->step(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getPositionY(), 20);
}
