// The flying hero's phases, the sky duel's course and the flying enemy's bouts.
#include "RunTestSupport.h"
#include "layout/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "Classes/data/EconomyHooks.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/run/FlyNpc.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/run/SuperMan.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/input/KTTouch.h"
#include "kite/support/KTUserDefault.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "Classes/toolkit/GameTools.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "Classes/data/UserDomain.h"
#include "Classes/data/DataTypes.h"

using runtest::drainTypes;
using runtest::RunWorldTest;
using namespace kite;

namespace {

// The tutorial still running, so that only the "isStart" setting lets the flying hero come.
class TutorialRunning : public RunTutorial {
public:
    int getTeachOver() override { return 0; }
};

class SkyDuelTest : public RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 0);
        buildMap();
        drainTypes(MessageQueue::mapLayerQueue());
        hero()->setPosition(KTPoint(200, MajorRole::kGroundLine));
        hero()->startRunning();
    }
    void TearDown() override {
        RunTutorial::set(nullptr);
        KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 0);
        sky = nullptr;
        RunWorldTest::TearDown();
    }

    SuperMan* superMan() { return static_cast<SuperMan*>(map->superMan); }
    CurRankDomain* run() { return DataCenter::getInstance()->getCurRankDomain(); }
    SkyWarDomain* skyWar() { return DataCenter::getInstance()->getSkyWarDomain(); }

    // Adds the duel's layer to the running scene; its step runs with the director.
    void addSky() {
        sky = SkyLayer::create();
        ASSERT_NE(sky, nullptr);
        map->getParent()->addChild(sky, kRunZOrderSky);
    }

    // The carried hero reaches the top: the map posts 12 and the count-down runs to its end.
    FlyNpc* startDuel(int duelNumber) {
        map->superManCount = duelNumber;
        map->isCarried = true;
        map->superManState = 1;
        map->updateCarry(MapLayer::kStep);
        EXPECT_EQ(map->superManState, 2);
        runFor(0.05f);
        return sky->flyNpc;
    }

    void finishIntro() {
        runFor(3.4f);
        EXPECT_EQ(map->getSkyState(), 3);
    }

    KTPoint enemyCentre() {
        const KTRect box = sky->flyNpc->boundingBox();
        return KTPoint(box.getMidX(), box.getMidY());
    }

    // Runs frames until the enemy is back in its fight state (or time runs out).
    void untilFighting(float limit = 3) {
        for (int i = 0; i < limit * 60 && sky->flyNpc->state != 1; ++i)
            frame();
    }

    SkyLayer* sky = nullptr;
};

} // namespace

TEST_F(SkyDuelTest, FlyingHeroEntersTeasesAndWaitsAhead) {
    SuperMan* man = superMan();
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->getParent(), map->getMainBgNode());
    EXPECT_EQ(man->getPhase(), 0);
    EXPECT_EQ(man->getPosition(), KTPoint(map->camera.getViewLeft() - 100, 300));
    // Without a speed it stays where it is and has not arrived.
    man->step(MapLayer::kStep);
    EXPECT_EQ(man->checkArrive(), 180);
    EXPECT_EQ(man->getPhase(), 0);

    const unsigned children = man->getChildrenCount();
    man->setCruiseSpeed();
    for (int i = 0; i < 600 && man->getPhase() == 0; ++i)
        man->step(MapLayer::kStep);
    ASSERT_EQ(man->getPhase(), 1);
    EXPECT_FLOAT_EQ(man->getSpeed(), 0);
    EXPECT_GE(man->getPositionX(), map->camera.getViewRight() - 180);
    EXPECT_EQ(man->getChildrenCount(), children + 1); // the tease bubble

    // Two smiles or the bubble's end send it ahead to wait, out of view.
    runFor(2.6f);
    EXPECT_EQ(man->getPhase(), 2);
    EXPECT_GT(man->getSpeed(), 0);
    for (int i = 0; i < 600; ++i)
        man->step(MapLayer::kStep);
    EXPECT_FALSE(man->isVisible());
    EXPECT_FLOAT_EQ(man->getPositionX(), map->camera.getViewRight() + 100);
    EXPECT_TRUE(man->risen);
    EXPECT_GE(man->getPositionY(), SuperMan::kClimbHeight);
}

TEST_F(SkyDuelTest, AfterTheLessonsTheMapCallsItBackAndItTeasesOnce) {
    TutorialRunning tutorial;
    RunTutorial::set(&tutorial);
    SuperMan* man = superMan();
    man->setPhase(2);
    const int interval = DataCenter::getInstance()->getCurRankData()->superManInterval;
    hero()->setSpeed(10);
    // While the lessons run, the map never calls it.
    map->superManTimer = static_cast<float>(interval) + 1;
    map->updateSuperManCall(MapLayer::kStep);
    EXPECT_EQ(man->getPhase(), 2);

    KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 99);
    map->updateSuperManCall(MapLayer::kStep);
    ASSERT_EQ(man->getPhase(), 3);
    EXPECT_FLOAT_EQ(map->superManTimer, 0);
    EXPECT_FLOAT_EQ(man->getSpeed(), 10 - 1.5f);
    EXPECT_FLOAT_EQ(man->getPositionY(), man->groundLine - 100);

    // It falls back into view, posts the tease once and matches the hero's speed.
    man->setPositionX(map->camera.getViewRight() - 190);
    drainTypes(MessageQueue::topLayerQueue());
    man->step(MapLayer::kStep);
    man->step(MapLayer::kStep);
    EXPECT_FLOAT_EQ(man->getSpeed(), 10);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()), std::vector<int>{TopLayerMsg_SuperManTip});

    // The bonus phase sends it away, and the same frame still runs the run-in test.
    man->setPhase(3);
    man->setPositionX(map->camera.getViewRight() - 300);
    map->isBonusPhase = true;
    man->step(MapLayer::kStep);
    EXPECT_EQ(man->getPhase(), 2);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()), std::vector<int>{TopLayerMsg_SuperManTip});
}

// Once the tutorial is over the swoop follows the run distance less 3000 a pick-up, with the
// lessons setting 99 (as every player past the basic lessons has it) or not; while the tutorial
// runs it never swoops by itself.
TEST_F(SkyDuelTest, SwoopFollowsTheRunDistanceOnceTheTutorialIsOver) {
    SuperMan* man = superMan();
    const int interval = skyWar()->getDuelInterval();
    struct Case {
        bool tutorialOver;
        int lessonsSetting;
        int pickUps;
        int distance;
        bool swoops;
    };
    const Case cases[] = {
        {true, 99, 0, interval + 10, true},
        {true, 0, 0, interval + 10, true},
        {true, 99, 0, interval - 10, false},
        {true, 99, 1, 2 * interval + 3000 + 10, true},
        {true, 99, 1, 2 * interval + 3000 - 10, false},
        {false, 99, 0, interval + 100000, false},
    };
    TutorialRunning tutorial;
    for (const Case& c : cases) {
        RunTutorial::set(c.tutorialOver ? nullptr : &tutorial);
        KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", c.lessonsSetting);
        man->setPhase(2);
        map->superManReady = true;
        map->superManCount = c.pickUps;
        map->milestoneDistance = map->getMilestoneDistance();
        run()->setDistance(c.distance);
        man->step(MapLayer::kStep);
        SCOPED_TRACE(testing::Message()
                     << "over " << c.tutorialOver << " isStart " << c.lessonsSetting << " pick-ups "
                     << c.pickUps << " distance " << c.distance);
        if (c.swoops) {
            EXPECT_EQ(man->getPhase(), 4);
            EXPECT_EQ(map->superManCount, c.pickUps + 1);
            EXPECT_FALSE(map->superManReady);
            EXPECT_TRUE(man->catching);
            EXPECT_FLOAT_EQ(man->getPositionY(), SuperMan::kGroundLine);
        } else {
            EXPECT_EQ(man->getPhase(), 2);
            EXPECT_EQ(map->superManCount, c.pickUps);
            EXPECT_TRUE(map->superManReady);
        }
    }
}

TEST_F(SkyDuelTest, SwoopAlongsideEscapesOrIsCaughtLiftsAndHovers) {
    SuperMan* man = superMan();
    hero()->setSpeed(10);
    // Ahead of the hero nothing is counted.
    man->setPhase(4);
    man->setPosition(KTPoint(hero()->getPositionX() + 400, 700));
    man->step(MapLayer::kStep);
    EXPECT_FLOAT_EQ(man->alongsideDistance, 0);
    EXPECT_FLOAT_EQ(man->getSpeed(), 9);
    // Level with the hero but out of reach, it escapes after 2400 units.
    man->setPositionX(hero()->getPositionX());
    for (int i = 0; i < 400 && man->getPhase() == 4; ++i) {
        man->step(MapLayer::kStep);
        hero()->setPositionX(hero()->getPositionX() + 10);
    }
    ASSERT_EQ(man->getPhase(), 6);
    EXPECT_GT(man->alongsideDistance, SuperMan::kAlongsideLimit);
    EXPECT_FALSE(man->catching);
    man->setPositionX(map->camera.getViewRight() - 300);
    man->step(MapLayer::kStep);
    EXPECT_EQ(man->getPhase(), 6);
    EXPECT_FLOAT_EQ(man->getSpeed(), 16);
    man->setPositionX(map->camera.getViewRight() - 100);
    man->step(MapLayer::kStep);
    EXPECT_EQ(man->getPhase(), 2);
    EXPECT_FLOAT_EQ(man->alongsideDistance, 0);

    // Touching the hero catches it: lift to 700, then hover between 600 and 700.
    man->setPhase(4);
    frame();
    const KTRect hit = hero()->getHitRect();
    man->setPosition(KTPoint(hit.getMidX(), hit.getMidY()));
    const KTRect placed = man->boundingBox();
    man->setPosition(man->getPosition() +
                     KTPoint(hit.getMidX() - placed.getMidX(), hit.getMidY() - placed.getMidY()));
    man->step(MapLayer::kStep);
    const KTRect box = man->boundingBox();
    ASSERT_EQ(man->getPhase(), 5) << hit.origin << hit.size.width << "x" << hit.size.height << " "
                                  << box.origin << box.size.width << "x" << box.size.height;
    EXPECT_FALSE(man->catching);
    EXPECT_FALSE(map->isCrowdMode);
    man->setPositionY(690);
    for (int i = 0; i < 10; ++i)
        man->step(MapLayer::kStep);
    ASSERT_EQ(man->getPhase(), 7);
    float low = 1000, high = 0;
    for (int i = 0; i < 400; ++i) {
        man->step(MapLayer::kStep);
        low = std::min(low, man->getPositionY());
        high = std::max(high, man->getPositionY());
    }
    EXPECT_NEAR(low, SuperMan::kHoverLow - 2, 2.01f);
    EXPECT_NEAR(high, SuperMan::kLiftHeight + 2, 2.01f);
    EXPECT_FLOAT_EQ(map->frameDistance, man->getSpeed());
}

TEST_F(SkyDuelTest, ScriptedDuelCountsDownTapsHeartsAwayAndIsWon) {
    addSky();
    FlyNpc* npc = startDuel(1);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->getParent(), sky->battleNode);
    EXPECT_EQ(npc->level, 0);
    EXPECT_EQ(npc->heartsMax, skyWar()->getEnemyBaseHp());
    EXPECT_EQ(hero()->getSkyCount(), skyWar()->getHeroDuelHp());
    EXPECT_EQ(sky->enemyHearts->getChildrenCount(), static_cast<unsigned>(npc->heartsMax));
    // Before the count-down ends taps reach nobody and the carry waits in state 2.
    runFor(2.0f);
    EXPECT_EQ(map->superManState, 2);
    EXPECT_FALSE(sky->isTouchOn);
    EXPECT_EQ(npc->getPosition(), KTPoint(580, 240));
    finishIntro();
    // Enough hit points that the enemy's shots cannot end this duel first.
    hero()->setSkyCount(1000);
    EXPECT_TRUE(sky->isTouchOn);
    EXPECT_EQ(npc->state, 1);
    EXPECT_NE(npc->tapHint, nullptr);

    // A real tap through the layer: it never claims the touch.
    KTTouch* touch = new KTTouch();
    const KTPoint ui = KTDirector::sharedDirector()->convertToUI(
        sky->battleNode->convertToWorldSpace(enemyCentre()));
    touch->setTouchInfo(0, ui.x, ui.y);
    EXPECT_FALSE(sky->ktTouchBegan(touch, nullptr));
    touch->release();
    EXPECT_EQ(npc->state, 3);
    EXPECT_FALSE(npc->tapHint->isVisible());
    drainTypes(MessageQueue::mapLayerQueue());
    frame();
    EXPECT_EQ(drainTypes(MessageQueue::mapLayerQueue()),
              std::vector<int>{MapLayerMsg_FlashScenery});
    // A cross mark on the heart just lost.
    EXPECT_EQ(sky->enemyHearts->getChildrenCount(), static_cast<unsigned>(npc->heartsMax + 1));

    while (npc->heartsLeft > 0) {
        untilFighting();
        ASSERT_EQ(npc->state, 1);
        npc->isShooting = false;
        EXPECT_TRUE(npc->onTouch(enemyCentre()));
    }
    drainTypes(MessageQueue::topLayerQueue());
    runFor(1.5f);
    EXPECT_FALSE(npc->isActive);
    EXPECT_TRUE(sky->isDuelOver);
    EXPECT_TRUE(map->skyFlag);
    // Only the win is told (the hero may post its own, such as coin showers).
    const std::vector<int> hudTypes = drainTypes(MessageQueue::topLayerQueue());
    EXPECT_EQ(std::count(hudTypes.begin(), hudTypes.end(), TopLayerMsg_SkyDuelWon), 1);
    EXPECT_EQ(std::count(hudTypes.begin(), hudTypes.end(), TopLayerMsg_SkyDuelLost), 0);
    const std::vector<int> mapTypes = drainTypes(MessageQueue::mapLayerQueue());
    EXPECT_EQ(std::count(mapTypes.begin(), mapTypes.end(), MapLayerMsg_LongFlashScenery), 1);
    // The bar leaves again and the hearts go; the map removes the enemy.
    runFor(3.0f);
    EXPECT_EQ(sky->enemyHearts->getChildrenCount(), 0u);
    sky->removeFlyNpc();
    EXPECT_EQ(sky->flyNpc, nullptr);
}

TEST_F(SkyDuelTest, BulletsTakeTheHerosPointsUntilTheDuelIsLost) {
    addSky();
    FlyNpc* npc = startDuel(1);
    ASSERT_NE(npc, nullptr);
    finishIntro();
    const int damage = skyWar()->getEnemyHitDamage();
    // A miss draws fire; the gun's frame event sends a bullet that lands 0.2 s later.
    EXPECT_FALSE(npc->onTouch(KTPoint(10, 10)));
    EXPECT_TRUE(npc->isAttackPlaying);
    int before = hero()->getSkyCount();
    bool shot = false;
    for (int i = 0; i < 120 && hero()->getSkyCount() == before; ++i) {
        frame();
        if (npc->isShooting) {
            shot = true;
            // Taps during a bullet's flight are ignored, hits and misses alike.
            EXPECT_FALSE(npc->onTouch(enemyCentre()));
            EXPECT_EQ(npc->state, 1);
        }
    }
    EXPECT_TRUE(shot);
    EXPECT_EQ(hero()->getSkyCount(), before - damage);
    EXPECT_FALSE(npc->isShooting);

    drainTypes(MessageQueue::topLayerQueue());
    hero()->setSkyCount(0);
    frame();
    frame();
    EXPECT_EQ(npc->state, 5);
    EXPECT_TRUE(sky->isDuelOver);
    EXPECT_FALSE(map->skyFlag);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()), std::vector<int>{TopLayerMsg_SkyDuelLost});
    EXPECT_FLOAT_EQ(sky->heroHpBar->getPercentage(), 0);
}

// However the carried hero's part ends after a duel (a death in the fall, a landing on a mount
// stomped on the way down, a relive), the carry ends with it: the flying hero waits again, the
// duel's enemy goes, nothing counts while the hero lies dead and the road's touches reach the
// relived hero. A dying hero is never caught by a swoop.
TEST_F(SkyDuelTest, TheCarryEndsHoweverTheCarriedHerosPartEnds) {
    enum class End { DeathInTheFall, LandingDriving, ReliveWithTheCarryOn };
    const std::pair<End, const char*> ends[] = {{End::DeathInTheFall, "death in the fall"},
                                                {End::LandingDriving, "landing driving"},
                                                {End::ReliveWithTheCarryOn, "relive"}};
    // The run counts its distance.
    run()->setRankFlag(true);
    for (const auto& [end, name] : ends) {
        SCOPED_TRACE(name);
        if (!sky)
            addSky();
        ASSERT_NE(startDuel(1), nullptr);
        // The heads-up display's fall back after the duel's banner.
        map->setSkyState(4);
        hero()->setPositionY(400);
        hero()->setVerticalSpeed(0);
        hero()->setState(kHeroFall);
        superMan()->setPhase(7);
        superMan()->setSpeed(10);
        steps(5);
        ASSERT_TRUE(map->isCarried);
        switch (end) {
            case End::DeathInTheFall: {
                hero()->setState(kHeroDie);
                const int distance = run()->getDistance();
                runFor(0.5f);
                steps(120);
                EXPECT_EQ(run()->getDistance(), distance) << "counted while the hero lay dead";
                ReliveControl::get()->reliveHero(0);
                break;
            }
            case End::LandingDriving:
                hero()->enterVehicle(0);
                ASSERT_EQ(hero()->getState(), kHeroDriveFall);
                for (int i = 0; i < 600 && hero()->getState() == kHeroDriveFall; ++i)
                    steps(1);
                EXPECT_EQ(hero()->getState(), kHeroDriveRun);
                EXPECT_TRUE(hero()->getIsInvincible());
                break;
            case End::ReliveWithTheCarryOn:
                hero()->setIsDead(true);
                ReliveControl::get()->reliveHero(0);
                break;
        }
        EXPECT_FALSE(map->isCarried);
        EXPECT_EQ(superMan()->getPhase(), 2);
        EXPECT_EQ(sky->flyNpc, nullptr) << "the duel's enemy stays after the carry";
        if (end != End::LandingDriving) {
            EXPECT_EQ(hero()->getState(), kHeroRun);
            for (int i = 0; i < 600 && hero()->getPositionY() > MajorRole::kGroundLine; ++i)
                steps(1);
            KTTouch* touch = new KTTouch();
            touch->setTouchInfo(0, 400, 240);
            map->ktTouchBegan(touch, nullptr);
            map->ktTouchEnded(touch, nullptr);
            touch->release();
            EXPECT_EQ(hero()->getState(), kHeroJump) << "the road's touch did not reach the hero";
        }
        hero()->leaveVehicle();
        hero()->setState(kHeroRun);
        hero()->setPositionY(MajorRole::kGroundLine);
    }

    // The swooping flying hero passes through a hero that is dying.
    SuperMan* man = superMan();
    man->setPhase(4);
    hero()->setState(kHeroDie);
    const KTRect hit = hero()->getHitRect();
    const KTRect placed = man->boundingBox();
    man->setPosition(man->getPosition() +
                     KTPoint(hit.getMidX() - placed.getMidX(), hit.getMidY() - placed.getMidY()));
    man->checkCatch();
    EXPECT_EQ(man->getPhase(), 4);
    EXPECT_FALSE(map->isCarried);
}

TEST_F(SkyDuelTest, EachLevelsHeartsArcsAndShotInterval) {
    struct Level {
        int level, hearts;
        float moveDuration, shotInterval;
        int nextMode;
    };
    // Table: 5 hearts + 3 a level up to 12; arcs 2.0 - 0.1 L^2, at least 1.0.
    const Level levels[] = {
        {0, 5, 2.0f, 1.0f, 0},  {1, 8, 1.9f, 0.9f, 1},  {2, 11, 1.6f, 0.8f, 1},
        {3, 12, 1.1f, 0.7f, 2}, {4, 12, 1.0f, 0.6f, 2}, {5, 12, 1.0f, 0.5f, 2},
        {6, 12, 1.0f, 0.3f, 2}, {9, 12, 1.0f, 0.3f, 2},
    };
    KTNode* field = KTNode::create();
    map->addChild(field);
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        map->superManCount = l.level + 1;
        FlyNpc* npc = FlyNpc::create();
        ASSERT_NE(npc, nullptr);
        field->addChild(npc);
        npc->startDuel();
        EXPECT_EQ(npc->level, l.level);
        EXPECT_EQ(npc->heartsMax, l.hearts);
        EXPECT_EQ(npc->heartsLeft, l.hearts);
        EXPECT_NEAR(npc->moveDuration, l.moveDuration, 1e-5f);
        EXPECT_NEAR(npc->shotInterval, l.shotInterval, 1e-5f);
        EXPECT_EQ(npc->state, 0);
        EXPECT_FLOAT_EQ(npc->getPositionX(), 880);
        // A bout ends: the next one flies in the level's mode.
        npc->changeState(4);
        npc->onFallen();
        EXPECT_EQ(npc->moveMode, l.nextMode);
        EXPECT_EQ(npc->state, 0);
        npc->removeFromParent();
    }
}

TEST_F(SkyDuelTest, ArcsStayOnTheirRowsAndAlternateInWideMode) {
    KTNode* field = KTNode::create();
    map->addChild(field);
    map->superManCount = 4;
    FlyNpc* npc = FlyNpc::create();
    ASSERT_NE(npc, nullptr);
    field->addChild(npc);
    npc->startDuel();
    // Out of the fight state, so that no attack restarts the arcs.
    npc->stopAllActions();
    npc->state = 5;
    npc->moveMode = 2;
    npc->setPosition(KTPoint(520, 300));
    // One more frame: an action takes its first step at no time.
    const int arcFrames = static_cast<int>(std::ceil(npc->moveDuration * 60)) + 1;
    bool upper = true;
    for (int arc = 0; arc < 6; ++arc) {
        SCOPED_TRACE(arc);
        npc->stopAllActions();
        npc->moveAround();
        for (int i = 0; i < arcFrames; ++i)
            frame();
        const float r = (480 - npc->getPositionY()) / 48;
        EXPECT_NEAR(r, std::round(r), 0.02f);
        if (upper) {
            EXPECT_GE(std::round(r), 5);
            EXPECT_LE(std::round(r), 9);
        } else {
            EXPECT_GE(std::round(r), 3);
            EXPECT_LE(std::round(r), 4);
        }
        EXPECT_NEAR(npc->getPositionX(), 520, 0.5f);
        npc->setPositionY(480 - std::round(r) * 48);
        upper = !upper;
    }
    // Mode 0 hovers where it is.
    npc->stopAllActions();
    npc->moveMode = 0;
    npc->moveAround();
    EXPECT_EQ(npc->numberOfRunningActions(), 0u);
}

TEST_F(SkyDuelTest, ThemeRowIsClampedAndPropsNeverLeaveTheEnemyWithoutAHeart) {
    KTNode* field = KTNode::create();
    map->addChild(field);
    const int themes[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {40, 2}};
    for (const auto& t : themes) {
        run()->setCurMapType(t[0]);
        FlyNpc* npc = FlyNpc::create();
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->themeRow, t[1]) << t[0];
        EXPECT_NE(std::string(npc->hurtMovement()).find("hurt"), std::string::npos);
    }
    // The hearts-removing prop at its top level beats the base: one heart stays.
    UserDomain& user = DataCenter::getInstance()->getUserDomain();
    user.changePropLevel(static_cast<PropType>(7), kPropMaxLevel, false);
    user.changePropLevel(static_cast<PropType>(6), 3, false);
    map->superManCount = 1;
    FlyNpc* npc = FlyNpc::create();
    field->addChild(npc);
    npc->startDuel();
    EXPECT_EQ(npc->heartsMax, 1);
    EXPECT_EQ(hero()->getSkyCount(),
              static_cast<int>(skyWar()->getHeroDuelHp() +
                               user.getPropEffectValue(static_cast<PropType>(6))));
}

TEST_F(SkyDuelTest, ZeroBaseHitPointsAndTheBoltPointsAtTheEnemy) {
    addSky();
    FlyNpc* npc = startDuel(1);
    ASSERT_NE(npc, nullptr);
    // A table without hit points shows an empty bar instead of dividing by zero.
    skyWar()->setHeroDuelHp(0);
    frame();
    EXPECT_FLOAT_EQ(sky->heroHpBar->getPercentage(), 0);
    skyWar()->setHeroDuelHp(10);
    hero()->setSkyCount(25);
    frame();
    EXPECT_FLOAT_EQ(sky->heroHpBar->getPercentage(), 100);

    // An enemy straight below the frame (and one left of it) still gets a bolt towards it.
    finishIntro();
    for (float x : {400.0f, 150.0f}) {
        SCOPED_TRACE(x);
        npc->stopAllActions();
        npc->setPosition(KTPoint(x, 200));
        npc->isShooting = false;
        npc->changeState(3);
        frame();
        KTSprite* bolt = nullptr;
        KTObject* child = nullptr;
        KTARRAY_FOREACH(sky->hudNode->getChildren(), child) {
            KTNode* node = static_cast<KTNode*>(child);
            if (node->getZOrder() == 2)
                bolt = static_cast<KTSprite*>(node);
        }
        ASSERT_NE(bolt, nullptr);
        const KTPoint s = sky->hudFrame->getPosition();
        const KTPoint t = sky->hudNode->convertToNodeSpace(
            sky->battleNode->convertToWorldSpace(npc->getPosition()));
        // The bolt hangs down from s; turned clockwise by its rotation it must point at t.
        const float a = KT_DEGREES_TO_RADIANS(bolt->getRotation());
        const KTPoint down(-std::sin(a), -std::cos(a));
        const KTPoint want = (t - s) * (1 / ktpDistance(t, s));
        EXPECT_NEAR(down.x, want.x, 1e-3f);
        EXPECT_NEAR(down.y, want.y, 1e-3f);
        bolt->removeFromParent();
        untilFighting();
    }
}

TEST_F(SkyDuelTest, MissingArmaturesAreLoggedNotDereferenced) {
    kite::extension::KTArmatureDataManager::purge();
    kite::KTFileUtilsLinux::setResourceRoot(root + "/nothing/");
    EXPECT_EQ(SuperMan::create(), nullptr);
    EXPECT_EQ(FlyNpc::create(), nullptr);
    // A duel without its enemy ends as won when the count-down is over.
    addSky();
    startDuel(1);
    EXPECT_EQ(sky->flyNpc, nullptr);
    drainTypes(MessageQueue::topLayerQueue());
    runFor(3.5f);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()), std::vector<int>{TopLayerMsg_SkyDuelWon});
    kite::KTFileUtilsLinux::setResourceRoot(runtest::bundleDir());
}

TEST_F(SkyDuelTest, PausingTheRunFreezesTheCountDown) {
    addSky();
    ASSERT_NE(startDuel(1), nullptr);
    DataCenter::getInstance()->pauseGame();
    runFor(4.0f);
    EXPECT_EQ(map->superManState, 2);
    EXPECT_FALSE(sky->isTouchOn);
    DataCenter::getInstance()->resumeGame();
    finishIntro();
    EXPECT_TRUE(sky->isTouchOn);
}

// The gauge's bonus flight sends a swooping flying hero away, so the gauge must outlast the swoop:
// even a player who took every coin and item the run lays, starting the swoop with an empty gauge
// and running at the stage's top speed, cannot fill it while catching up with the flying hero (one
// unit a frame, from where it waits past the view's right edge, until it is level with the hero).
TEST_F(SkyDuelTest, TheGaugeOutlastsASwoopEvenForAPlayerWhoTakesEveryCoin) {
    RankDomain* stage = DataCenter::getInstance()->getCurRankData();
    ASSERT_NE(stage, nullptr);
    // Every item laid over the first 3000 m of a run, where it lies and what the gauge takes for
    // it; none while the map's own phases run, when the gauge takes nothing.
    KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 99);
    KTScheduler* scheduler = director->getScheduler();
    std::vector<std::pair<float, int>> laid;
    std::vector<KTNode*> seen;
    std::vector<KTNode*> now;
    for (int i = 0; i < 60000 && hero() && hero()->getPositionX() < 3000 * 40; ++i) {
        // Invincible, as after a power item, so nothing ends the run.
        if (!hero()->getIsInvincible())
            hero()->setIsInvincible(true);
        if (i % 50 == 0)
            hero()->touchDown(nullptr, map->touchFlag);
        else if (i % 50 == 15)
            hero()->touchUp(nullptr, map->touchFlag);
        map->updateMap(MapLayer::kStep);
        scheduler->update(MapLayer::kStep);
        drainTypes(MessageQueue::topLayerQueue());
        const bool counted =
            !map->isBonusPhase && !run()->getStateFlagA() && !run()->getStateFlagB();
        now.clear();
        for (KTNode* node : map->coins) {
            now.push_back(node);
            if (counted && std::find(seen.begin(), seen.end(), node) == seen.end())
                laid.emplace_back(node->getPositionX(),
                                  static_cast<ItemSprite*>(node)->domain.getCoinRankValue());
        }
        seen.swap(now);
    }
    ASSERT_NE(hero(), nullptr);
    ASSERT_GE(hero()->getPositionX(), 3000 * 40)
        << hero()->getIsDead() << " " << hero()->getState() << " " << hero()->getSpeed()
        << " moving " << hero()->getIsMoving() << " started " << map->isStarted;
    ASSERT_GT(laid.size(), 100u);

    // The swoop starts where the flying hero waits, past the view's right edge, and comes back one
    // unit a frame until it is level with the hero, where a jump meets it.
    SuperMan* man = superMan();
    man->setPosition(KTPoint(map->camera.getViewRight() + 100, SuperMan::kGroundLine));
    const float approachFrames = man->getPositionX() - hero()->getPositionX();
    ASSERT_GT(approachFrames, 300);
    // The road the hero covers meanwhile.
    const float stretch = approachFrames * stage->heroMaxSpeed;

    std::sort(laid.begin(), laid.end());
    int densest = 0;
    int window = 0;
    size_t first = 0;
    for (const auto& [x, points] : laid) {
        window += points;
        while (laid[first].first < x - stretch)
            window -= laid[first++].second;
        densest = std::max(densest, window);
    }
    EXPECT_GT(stage->powerGaugeBase, densest)
        << "a swoop's approach takes " << approachFrames / 60 << " s, " << stretch
        << " units at top speed; the densest stretch of that length lays " << densest << " points";
    // Each filled gauge asks for more, never less.
    EXPECT_GE(stage->powerGaugeStep, 0);
}

namespace {

// Puts GameTools' integer draws where a test wants them, for as long as it lives.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::function<int(int, int)> pick) : m_pick(std::move(pick)) {
        GameTools::getInstance()->setIntDraw(&ScriptedDraws::draw, this);
    }
    ~ScriptedDraws() { GameTools::getInstance()->setIntDraw(nullptr, nullptr); }

private:
    static int draw(int a, int b, void* self) {
        return static_cast<ScriptedDraws*>(self)->m_pick(a, b);
    }
    std::function<int(int, int)> m_pick;
};

float area(const KTRect& r) {
    return r.size.width * r.size.height;
}

// A node's content rectangle in another node's space.
KTRect boxIn(KTNode* node, KTNode* space) {
    const KTSize size = node->getContentSize();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (KTPoint corner : {KTPoint(0, 0), KTPoint(size.width, 0), KTPoint(0, size.height),
                           KTPoint(size.width, size.height)}) {
        const KTPoint p = space->convertToNodeSpace(node->convertToWorldSpace(corner));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return KTRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

// Wherever the enemy can be in a duel (each entry height and move target the draws can give, at
// their bounds, the way in, every arc between them, in each movement mode and every pose of its
// fight), its figure shows whole in the window and clear of the duel's bar, in 4:3, 16:9 and 2:1
// windows. The bar's own pictures stay inside its frame.
TEST_F(SkyDuelTest, TheEnemyShowsWholeAndClearOfTheBarWhereverItCanBe) {
    addSky();
    FlyNpc* npc = startDuel(4); // level 3: the most hearts
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->heartsMax, 12);
    finishIntro();
    hero()->setSkyCount(1 << 20);

    // The bar's frame in its node's 800 x 480 space, whose top is the window's top.
    const KTRect barFrame = sky->hudFrame->boundingBox();
    {
        // A hit puts the first cross mark on the last heart: the far end of the second row.
        const KTPoint ui = KTDirector::sharedDirector()->convertToUI(
            sky->battleNode->convertToWorldSpace(enemyCentre()));
        for (int i = 0; i < 120 && npc->state != 3; ++i) {
            KTTouch* touch = new KTTouch();
            touch->setTouchInfo(0, ui.x, ui.y);
            sky->ktTouchBegan(touch, nullptr);
            touch->release();
            frame();
        }
        ASSERT_EQ(npc->state, 3);
        runFor(0.6f);
        KTNode* trough = sky->heroHpBar->getParent();
        std::vector<KTNode*> held = {trough};
        KTObject* child = nullptr;
        KTARRAY_FOREACH(trough->getChildren(), child) {
            held.push_back(static_cast<KTNode*>(child));
        }
        KTARRAY_FOREACH(sky->enemyHearts->getChildren(), child) {
            held.push_back(static_cast<KTNode*>(child));
        }
        EXPECT_EQ(sky->enemyHearts->getChildrenCount(), 13u);
        for (KTNode* node : held) {
            const KTRect box = boxIn(node, sky->hudNode);
            EXPECT_TRUE(layoutcheck::contains(barFrame, box, 0.01f))
                << box.getMinX() << "," << box.getMinY() << " " << box.getMaxX() << ","
                << box.getMaxY();
        }
        for (const char* side : {"JZE_left_", "JZE_right_"}) {
            for (int i = 1; i <= 3; ++i) {
                const std::string name = side + std::string("00") + std::to_string(i) + ".png";
                KTSpriteFrame* shown =
                    KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
                ASSERT_NE(shown, nullptr) << name;
                sky->versusSprite->setDisplayFrame(shown);
                EXPECT_TRUE(
                    layoutcheck::contains(barFrame, boxIn(sky->versusSprite, sky->hudNode), 0.01f))
                    << name;
            }
        }
    }

    // From here only the enemy runs, with its draws put at their bounds.
    map->pauseSchedulerAndActions();
    sky->pauseSchedulerAndActions();
    npc->stopAllActions();
    // Short arcs: the same curves, fewer frames.
    npc->moveDuration = 0.25f;
    struct Seen {
        KTPoint at;
        bool flyingIn;
    };
    std::vector<Seen> seen;
    KTScheduler* scheduler = director->getScheduler();
    // Each entry draw at its low or high end (the height it flies in at, its entry's x and
    // height); every row a move target can take in turn, each arc bent to either side as far as
    // it goes.
    for (int mode = 0; mode <= 2; ++mode) {
        for (int ends = 0; ends < 8; ++ends) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " ends " << ends);
            int entryDraw = 0, arcDraw = 0, row = 0;
            ScriptedDraws draws([&](int a, int b) {
                if (b - a >= 200 && a < 0) // an arc's bend
                    return (arcDraw++ % 2) ? b : a;
                if (b <= 9) // a row
                    return a + (row++ % (b - a + 1));
                return ((ends >> (entryDraw++ % 3)) & 1) ? b : a;
            });
            npc->moveMode = mode;
            npc->isFirstBout = false;
            npc->changeState(0);
            const int arcs = mode == 0 ? 1 : 16;
            for (int i = 0; i < 15 + arcs * 17; ++i) {
                if (npc->state != 0 && npc->state != 1)
                    break;
                seen.push_back({npc->getPosition(), npc->state == 0});
                scheduler->update(1.0f / 60);
            }
            EXPECT_EQ(npc->state, 1);
            npc->stopAllActions();
        }
    }

    // Every pose of its fight at each of those places, turned to the hero as its fight step
    // turns it; the bar in place and each window's edges, in the battle field's space.
    struct Window {
        float width, height;
    };
    const Window windows[] = {{1024, 768}, {1136, 640}, {1280, 640}};
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        return std::tie(a.at.x, a.at.y, a.flyingIn) < std::tie(b.at.x, b.at.y, b.flyingIn);
    });
    seen.erase(std::unique(seen.begin(), seen.end(),
                           [](const Seen& a, const Seen& b) {
                               return std::round(a.at.x) == std::round(b.at.x) &&
                                      std::round(a.at.y) == std::round(b.at.y) &&
                                      a.flyingIn == b.flyingIn;
                           }),
               seen.end());
    int checked = 0, failed = 0;
    float worstTop = -1e9f, worstBottom = 1e9f, worstShare = 1;
    kite::extension::KTArmatureAnimation* animation = npc->getAnimation();
    for (const char* movement : {npc->flyMovement(), npc->attackMovement(), npc->hurtMovement()}) {
        animation->play(movement, -1, -1, -1, 10000);
        const int frames = animation->getAnimationData()->getMovement(movement)->duration;
        for (int f = 0; f < frames; ++f) {
            animation->gotoAndPause(f);
            npc->update(0);
            for (const Seen& s : seen) {
                npc->setPosition(s.at);
                npc->faceHero();
                npc->faceHero();
                const KTRect box = npc->boundingBox();
                worstTop = std::max(worstTop, box.getMaxY());
                worstBottom = std::min(worstBottom, box.getMinY());
                for (const Window& w : windows) {
                    const float fit = std::min(w.width / 800, w.height / 480);
                    const float top = w.height / fit, right = w.width / fit;
                    // The bar hangs from the window's top, centred.
                    const KTRect bar(right / 2 - 400 + barFrame.getMinX(),
                                     top - (480 - barFrame.getMinY()), barFrame.size.width,
                                     barFrame.size.height);
                    const bool underBar = box.getMaxY() > bar.getMinY() &&
                                          box.getMaxX() > bar.getMinX() &&
                                          box.getMinX() < bar.getMaxX();
                    // Flying in, it comes from beyond the window's right edge on purpose.
                    const bool outside =
                        box.getMinY() < 0 || box.getMaxY() > top ||
                        (!s.flyingIn && (box.getMinX() < 0 || box.getMaxX() > right));
                    // The share of the figure a player sees there (its box in the window, less
                    // what the bar covers).
                    const KTRect view(0, 0, right, top);
                    const KTRect inView = layoutcheck::intersection(box, view);
                    const float seen = area(inView) - area(layoutcheck::intersection(inView, bar));
                    worstShare = std::min(worstShare, seen / area(box));
                    ++checked;
                    if ((underBar || outside) && ++failed <= 5)
                        ADD_FAILURE()
                            << movement << " frame " << f << " at " << s.at.x << "," << s.at.y
                            << " in " << w.width << "x" << w.height << ": figure " << box.getMinX()
                            << "," << box.getMinY() << " to " << box.getMaxX() << ","
                            << box.getMaxY() << ", bar from y " << bar.getMinY();
                }
            }
        }
    }
    EXPECT_EQ(failed, 0) << "of " << checked << " checks; the figure reached from y " << worstBottom
                         << " to " << worstTop << " under a bar from " << barFrame.getMinY()
                         << "; at worst " << worstShare * 100 << "% of it showed";
    EXPECT_GT(seen.size(), 100u);
}
