// The carried hero's part ends every way it can, played from a fresh install: a death in the fall
// after a sky duel won or lost, the relive after it, and the pause dialog's way out during the
// lift, the duel and the fall. The run's distance stays what the hero ran, the road answers a tap
// after every relive, and every result's best holds the run, also after a restart.
#include "playthrough/PlayerBot.h"

#include "kite/base/KTArray.h"

using namespace kite;

namespace {

using playbot::kRoadTapX;
using playbot::kRoadTapY;
using playbot::kSecond;

// Roads on which the careless player dies early in the fall after a won duel, and on which a
// long run meets duels of both outcomes and dies in the fall after a lost one.
constexpr unsigned kFallDeathSeed = 44;
constexpr unsigned kLongRunSeed = 38;

// One death of the hero, as the watch saw it frame by frame.
struct Death {
    int distance = 0;         // the run's distance as the hero died
    bool inFall = false;      // in the fall after a sky duel, the carry still on
    bool afterWin = false;    // ... and that duel was won
    int grown = 0;            // the run's distance counted while the hero lay dead
    bool carriedDead = false; // the carry on while the hero lay dead
    bool relived = false;
    bool carriedAfter = false; // the carry on as the relived hero stood up
    int flyerAfter = -1;       // the flying hero's phase then
};

class CarryPlaythroughTest : public playbot::PlayerBot {
protected:
    void SetUp() override {
        PlayerBot::SetUp();
        afterFrame = [this] { watchFrame(); };
    }

    int runDistance() { return DataCenter::getInstance()->getCurRankDomain()->getDistance(); }
    static bool isDying(MajorRole* hero) {
        return hero->getState() == kHeroDie || hero->getIsDead();
    }

    // After every frame: deaths, relives, duels and what the run counted in between.
    void watchFrame() {
        MapLayer* m = map();
        MajorRole* hero = getRunHero();
        if (!m || !hero) {
            seen.map = nullptr;
            return;
        }
        const int distance = runDistance();
        const bool dying = isDying(hero);
        if (seen.map == m) {
            if (seen.dying && dying) {
                deaths.back().grown += distance - seen.distance;
                deaths.back().carriedDead = deaths.back().carriedDead || m->isCarried;
            } else if (!seen.dying && dying) {
                Death death;
                death.distance = distance;
                death.inFall = seen.carried;
                death.afterWin = seen.carried && m->skyFlag;
                deaths.push_back(death);
            } else if (seen.dying && !dying) {
                Death& death = deaths.back();
                death.relived = true;
                death.carriedAfter = m->isCarried;
                death.flyerAfter = m->getSuperManPhase();
            }
            if (m->isCarried && m->getSuperManState() == 4 && seen.skyState != 4)
                ++(m->skyFlag ? duelsWon : duelsLost);
        }
        seen = {m, distance, dying, m->isCarried, m->getSuperManState()};
    }

    // The careless player runs into what comes until its shirt and hearts are gone, so that the
    // next hit is its death, in the fall after a duel too; then it plays well. It buys every
    // relive it is offered.
    void playCarelessly() {
        MapLayer* m = map();
        MajorRole* hero = getRunHero();
        wantDeath = m && hero && !m->isCarried && !isDying(hero) &&
                    (hero->getIsFormOn() || hero->getHp() > 0);
    }

    // The touch a player makes once the relived hero runs: the hero jumps.
    void expectTheRoadAnswersATap(const char* when) {
        playing = false;
        if (touching)
            lift();
        MajorRole* hero = getRunHero();
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(until(
            [&] {
                return hero->getIsMoving() && hero->getPositionY() <= MajorRole::kGroundLine + 5 &&
                       (hero->getState() == kHeroRun || hero->getState() == kHeroDriveRun);
            },
            5 * kSecond))
            << when << ": the hero never ran on the road\n"
            << describeRun();
        touchDown(kRoadTapX, kRoadTapY);
        const int state = hero->getState();
        EXPECT_TRUE(state == kHeroJump || state == kHeroDriveJump)
            << when << ": a tap on the road left the hero in state " << state << "\n"
            << describeRun();
        tick();
        lift();
        tick();
    }

    // Every death so far: nothing counted while the hero lay dead, the carry gone with the
    // death, and a relived hero on its feet with the flying hero free to swoop again.
    void expectEveryDeathKeptTheRun() {
        for (size_t i = 0; i < deaths.size(); ++i) {
            const Death& d = deaths[i];
            const std::string which =
                "death " + std::to_string(i + 1) + " at " + std::to_string(d.distance) +
                (d.inFall ? (d.afterWin ? " (fall after a won duel)" : " (fall after a lost duel)")
                          : "");
            EXPECT_EQ(d.grown, 0) << which << ": the run counted distance while the hero lay dead";
            EXPECT_FALSE(d.carriedDead) << which << ": the carry stayed on";
            if (!d.relived)
                continue;
            EXPECT_FALSE(d.carriedAfter) << which << ": still carried after the relive";
            EXPECT_NE(d.flyerAfter, 5) << which;
            EXPECT_NE(d.flyerAfter, 7)
                << which << ": the flying hero still hovers after the relive";
        }
    }

    // The result: this run is the distance at the last death, the best at least that; the
    // best is still there after a restart.
    void expectTheResultHoldsTheRun() {
        GameResultLayer* result = playToResult(240);
        ASSERT_NE(result, nullptr) << describeRun();
        ASSERT_FALSE(deaths.empty());
        const int thisRun = runDistance();
        const int best = user().getDistance();
        EXPECT_EQ(thisRun, deaths.back().distance) << "the run went on counting after its end";
        EXPECT_GE(best, thisRun) << "the result's best is below this run";
        ticks(kSecond);
        shot("result", false);
        quitAndRelaunch();
        ASSERT_TRUE(until([&] { return running<MainMenuLayer>() != nullptr; }, 30 * kSecond));
        EXPECT_EQ(user().getDistance(), best) << "the best did not survive a restart";
    }

    struct Seen {
        MapLayer* map = nullptr;
        int distance = 0;
        bool dying = false;
        bool carried = false;
        int skyState = 0;
    } seen;
    std::vector<Death> deaths;
    int duelsWon = 0;
    int duelsLost = 0;
};

} // namespace

// The careless player dies in the fall after a won duel and buys the relive: nothing counted
// while it lay dead, the carry ended with the death, the relived hero jumps at a tap, and the
// result's best holds the run.
TEST_F(CarryPlaythroughTest, ADeathInTheFallAfterAWonDuelEndsTheCarry) {
    tipShots = false;
    GameTools::getInstance()->seedRandom(kFallDeathSeed);
    ASSERT_TRUE(playThroughTheTutorial());

    auto fallDeath = [&]() -> const Death* {
        for (const Death& d : deaths)
            if (d.inFall && d.afterWin)
                return &d;
        return nullptr;
    };
    play(
        [&] {
            playCarelessly();
            const Death* d = fallDeath();
            return d && d->relived;
        },
        1500 * kSecond);
    const Death* fall = fallDeath();
    ASSERT_NE(fall, nullptr) << "no death in the fall after a won duel, " << duelsWon
                             << " duels won\n"
                             << describeRun();
    ASSERT_TRUE(fall->relived) << describeRun();
    shot("relived-after-the-fall", true);
    expectTheRoadAnswersATap("after the relive");
    ticks(10);
    shot("jumps-after-the-relive", true);
    expectEveryDeathKeptTheRun();
    expectTheResultHoldsTheRun();
}

// A long run of the careless player: duels won and lost (the second of each pair left to the
// enemy), deaths on the road and in the fall after a lost duel, and bought relives. Every death
// keeps the run's distance, every relive stands the hero on a road that answers its taps, and the
// result holds the run.
TEST_F(CarryPlaythroughTest, ALongRunOfDuelsDeathsAndReliveKeepsTheRunTrue) {
    tipShots = false;
    GameTools::getInstance()->seedRandom(kLongRunSeed);
    ASSERT_TRUE(playThroughTheTutorial());

    int carries = 0;
    bool wasCarried = false;
    auto relives = [&] {
        return std::count_if(deaths.begin(), deaths.end(),
                             [](const Death& d) { return d.relived; });
    };
    auto diedInALostFall = [&] {
        return std::any_of(deaths.begin(), deaths.end(),
                           [](const Death& d) { return d.inFall && !d.afterWin && d.relived; });
    };
    play(
        [&] {
            playCarelessly();
            MapLayer* m = map();
            if (m && m->isCarried && !wasCarried)
                fightsDuel = ++carries % 2 == 1;
            wasCarried = m && m->isCarried;
            return duelsWon >= 2 && duelsLost >= 1 && relives() >= 6 && diedInALostFall();
        },
        1800 * kSecond);
    fightsDuel = true;
    EXPECT_GE(duelsWon, 2);
    EXPECT_GE(duelsLost, 1);
    EXPECT_GE(relives(), 6) << describeRun();
    EXPECT_TRUE(diedInALostFall()) << "no death in the fall after a lost duel";
    expectTheRoadAnswersATap("after the last relive");
    expectEveryDeathKeptTheRun();
    expectTheResultHoldsTheRun();
}

// The pause dialog's way back to the ready screen during the lift, the sky duel and the fall
// after it: each next run starts on the road with no carry, answers taps, counts its distance
// from nought and meets the flying hero again.
TEST_F(CarryPlaythroughTest, LeavingThroughThePauseInTheCarryStartsTheNextRunClean) {
    tipShots = false;
    ASSERT_TRUE(playThroughTheTutorial());

    struct Stage {
        const char* name;
        std::function<bool(MapLayer*)> reached;
    };
    const Stage stages[] = {
        {"lift", [](MapLayer* m) { return m->isCarried && m->getSuperManState() == 0; }},
        {"duel", [](MapLayer* m) { return m->isCarried && m->getSuperManState() == 3; }},
        {"fall",
         [](MapLayer* m) {
             MajorRole* hero = getRunHero();
             return m->isCarried && m->getSuperManState() == 4 && hero &&
                    hero->getState() == kHeroFall;
         }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        // Until the flying hero is caught and the stage comes; a death on the way is relived.
        ASSERT_TRUE(play([&] { return map() && stage.reached(map()); }, 600 * kSecond))
            << describeRun();
        shot(std::string("pause-in-the-") + stage.name, true);
        playing = false;
        if (touching)
            lift();
        TopLayer* top = DataCenter::getInstance()->getTopLayer();
        touchNode(top->getPauseItem());
        ticks(kSecond / 2);
        GameResultLayer* pause = findChild<GameResultLayer>(top);
        ASSERT_NE(pause, nullptr) << "the pause button opened no dialog";
        touchNode(pause->getReadyItem());
        ReadyLayer* ready = nullptr;
        ASSERT_TRUE(until([&] { return (ready = running<ReadyLayer>()) != nullptr; }, 5 * kSecond));
        ticks(kSecond);
        // The start swaps to the boost view, whose start begins the run.
        touchNode(ready->getStartItem());
        ticks(kSecond);
        ASSERT_TRUE(ready->getIsPromoteShown());
        touchNode(ready->getStartItem());
        ASSERT_TRUE(until([&] { return map() != nullptr && running<ReadyLayer>() == nullptr; },
                          5 * kSecond));
        ASSERT_TRUE(play([&] { return map()->isStarted; }, 10 * kSecond)) << describeRun();
        MapLayer* m = map();
        EXPECT_FALSE(m->isCarried);
        // The flying hero of the new run has overtaken the hero during the count-down.
        EXPECT_NE(m->getSuperManPhase(), 5);
        EXPECT_NE(m->getSuperManPhase(), 7) << "the flying hero still carries";
        EXPECT_LE(runDistance(), 40 * 20) << "the run did not count from nought";
        const int before = runDistance();
        expectTheRoadAnswersATap("the next run");
        ticks(kSecond);
        EXPECT_GT(runDistance(), before) << "the next run counts no distance";
        shot(std::string("next-run-after-the-") + stage.name, true);
    }
    // The last run meets the flying hero's swoop again.
    EXPECT_TRUE(play([&] { return map()->getSuperManPhase() == 4; }, 300 * kSecond))
        << describeRun();
    expectEveryDeathKeptTheRun();
}
