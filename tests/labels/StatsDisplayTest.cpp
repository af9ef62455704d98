/*
 * Runs the director on a fake clock for forty frames at about 60 per second with statistics on,
 * then reads back window pixels to find the three lines of stats text in the corner. It also
 * checks that those lines vanish once statistics are turned off. fakeClock, advance and g_now
 * share one time value that the director reads through setClock, so each mainLoop call sees
 * exactly the time the test set.
 */
#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"

using namespace kite;
using kitetest::readPixels;

namespace {

// The time handed to the director; the test starts it at 1000 s.
ktTimeval g_now;
void fakeClock(ktTimeval* now) {
    *now = g_now;
}
void advance(long usec) {
    g_now.tv_usec += usec;
    // Carries whole seconds out of the microsecond field, e.g. 990000 + 16667 us becomes 1 s and
    // 6667 us.
    g_now.tv_sec += g_now.tv_usec / 1000000;
    g_now.tv_usec %= 1000000;
}

// Counts the lit pixels in a window area.
int lit(int x, int y, int w, int h) {
    int n = 0;
    // Counts only near-white pixels, so the dark blue layer (0, 0, 80) never adds to the count.
    for (const ktColor4B& c : readPixels(x, y, w, h))
        n += (c.r > 128 && c.g > 128 && c.b > 128) ? 1 : 0;
    return n;
}

} // namespace

TEST(StatsDisplayTest, DrawsThreeLinesOfGlyphsInTheCorner) {
    ASSERT_TRUE(kitetest::ensureGL());
    g_now = ktTimeval{1000, 0};
    KTDirector::setClock(fakeClock);
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kKTDirectorProjection2D);
    director->setDisplayStats(true);
    KTScene* scene = KTScene::create();
    scene->addChild(KTLayerColor::create(ktColor4B{0, 0, 80, 255}));
    director->runWithScene(scene);

    // Forty steps of 16667 us give a steady 60 frames per second for the measured rate to settle
    // on.
    for (int i = 0; i < 40; ++i) {
        advance(16667);
        director->mainLoop();
    }
    // Scale 480 / 320 = 1.5: glyphs 18 x 48, lines at 0, 25.5 and 51 points.
    EXPECT_GT(lit(0, 0, 80, 25), 20);    // frame rate "60.0"
    EXPECT_GT(lit(0, 26, 100, 24), 20);  // seconds per frame
    EXPECT_GT(lit(0, 52, 80, 40), 20);   // draw calls
    EXPECT_EQ(lit(200, 0, 200, 100), 0); // nothing beyond the labels
    EXPECT_NEAR(director->getFrameRate(), 60.0f, 0.5f);
    EXPECT_EQ(g_uNumberOfDraws, 0u);

    // Without statistics the corner shows the scene only.
    director->setDisplayStats(false);
    advance(16667);
    director->mainLoop();
    EXPECT_EQ(lit(0, 0, 100, 100), 0);

    director->end();
    director->mainLoop();
    // Restores the real clock so that later tests do not read g_now.
    KTDirector::setClock(nullptr);
    KTPoolManager::purgePoolManager();
}
