// A hero revived in the middle of the run's bonus phase (the milestone's, which the tutorial's last
// lesson also starts) runs on under a drawn sky: the phase hides the ordinary scenery, and what
// stands behind the road then is the special layer's backdrop, never the empty view.
#include "RunTestSupport.h"

#include <string>

#include "Classes/data/DataCenter.h"
#include "Classes/run/MapBgNode.h"
#include "kitetest/GLTestContext.h"

using runtest::RunWorldTest;
using namespace kite;

namespace {

// The tallest band of rows of the view that are black from edge to edge.
int tallestBlackBand() {
    std::vector<ktColor4B> px =
        kitetest::readPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
    int tallest = 0;
    int run = 0;
    for (int y = 0; y < kitetest::kGLTestHeight; ++y) {
        bool black = true;
        for (int x = 0; x < kitetest::kGLTestWidth && black; ++x) {
            const ktColor4B& c = px[static_cast<size_t>(y * kitetest::kGLTestWidth + x)];
            black = c.r < 8 && c.g < 8 && c.b < 8;
        }
        run = black ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

TEST_F(RunWorldTest, ARelivedHeroRunsOnUnderADrawnSky) {
    buildMap();
    map->schedule(schedule_selector(MapLayer::tick));
    hero()->startRunning();
    runFor(1.0f);
    EXPECT_LE(tallestBlackBand(), 8) << "running";

    map->enterMilestone();
    runFor(1.0f);
    ASSERT_TRUE(map->isBonusPhase);
    hero()->setState(kHeroDie);
    for (int i = 0; i < 300 && !map->endByDeath; ++i)
        frame();
    ASSERT_TRUE(map->endByDeath);

    // The relive offer's free first relive.
    DataCenter::getInstance()->grantReward(5, 1, 0, false);
    ASSERT_FALSE(hero()->getIsDead());
    for (int i = 0; i < 30; ++i) {
        runFor(0.2f);
        EXPECT_LE(tallestBlackBand(), 8)
            << "after " << (i + 1) * 0.2f << " s, bonus phase " << map->isBonusPhase;
    }
}

} // namespace
