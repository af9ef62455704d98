// A long seeded run with every feature on: items, the road's characters and their phases, the
// flying hero and the sky duel. It keeps going without a crash or a missing picture, and one seed
// gives the same run twice.
#include "RunTestSupport.h"

#include "Classes/data/DataCenter.h"
#include "Classes/run/SkyLayer.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/support/KTUserDefault.h"
#include "kitetest/LogCapture.h"

#include <string>

using runtest::drainTypes;
using namespace kite;

namespace {

struct RunResult {
    int distance = 0;
    int coins = 0;
    bool sawCharacters = false;
    bool sawFlyingHero = false;
    bool sawDuel = false;
    bool operator==(const RunResult& o) const = default;
};

class LongRunTest : public runtest::RunWorldTest {
protected:
    void TearDown() override {
        KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 0);
        RunWorldTest::TearDown();
    }

    // Plays n steps with the lessons done, jumping now and then and kept invincible so the run
    // lasts; the map and the duel's layer step as the scheduler drives them.
    RunResult play(int steps) {
        KTUserDefault::sharedUserDefault()->setIntegerForKey("isStart", 99);
        GameTools::getInstance()->seedRandom(11);
        buildMap();
        SkyLayer* sky = SkyLayer::create();
        EXPECT_NE(sky, nullptr);
        if (sky)
            map->getParent()->addChild(sky, kRunZOrderSky);
        hero()->startRunning();
        KTScheduler* scheduler = director->getScheduler();
        RunResult seen;
        for (int i = 0; i < steps && hero(); ++i) {
            if (i % 600 == 0)
                hero()->startInvincible(11);
            if (i % 50 == 0)
                hero()->touchDown(nullptr, map->touchFlag);
            else if (i % 50 == 15)
                hero()->touchUp(nullptr, map->touchFlag);
            // Every 2000 steps the hero is caught up, as by the flying hero, into a duel.
            if (i % 2000 == 1999 && !map->isCarried) {
                map->superManCount = i / 2000;
                map->isCarried = true;
                map->superManState = 1;
            }
            map->updateMap(MapLayer::kStep);
            scheduler->update(MapLayer::kStep);
            seen.sawCharacters = seen.sawCharacters || !map->groundNpcs.empty();
            seen.sawFlyingHero = seen.sawFlyingHero || map->superMan != nullptr;
            seen.sawDuel = seen.sawDuel || map->getSkyState() == 3;
            // Nobody reads the display's queue here.
            drainTypes(MessageQueue::topLayerQueue());
        }
        RunResult result = seen;
        result.distance = DataCenter::getInstance()->getCurRankDomain()->getDistance();
        result.coins = hero() ? hero()->getRunCoins() : -1;
        return result;
    }
};

} // namespace

TEST_F(LongRunTest, TenThousandStepsWithEveryFeatureRepeatWithTheSeed) {
    kitetest::captureLog();
    const RunResult first = play(10000);
    const std::string log = kitetest::capturedLog();
    EXPECT_GT(first.distance, 0);
    EXPECT_GT(first.coins, 0);
    EXPECT_TRUE(first.sawCharacters);
    EXPECT_TRUE(first.sawFlyingHero);
    EXPECT_TRUE(first.sawDuel);
    for (const char* needle : {"error.png", "not found", "is missing", "cannot open"})
        EXPECT_EQ(log.find(needle), std::string::npos) << needle << "\n" << log;

    // A fresh save and world, the same seed: the same run.
    TearDown();
    SetUp();
    const RunResult second = play(10000);
    EXPECT_EQ(second.distance, first.distance);
    EXPECT_EQ(second.coins, first.coins);
}
