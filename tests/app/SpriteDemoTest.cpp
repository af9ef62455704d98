/*
 * Replaces the director's clock with a fixed step so that each main loop advances the sprite demo
 * by the same time. The tests then check two things. The walkers move and change frames while
 * staying in one batch node. A click on the menu button is counted, starts actions on the walkers,
 * and does not reach the sky behind. SetUp installs the clock before the fixture builds the scene,
 * and TearDown clears it only after the fixture has finished.
 */
#include <gtest/gtest.h>

#include "app/DemoSceneTest.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "proj.linux/KiteDemoLayer.h"
#include "proj.linux/SpriteDemoNode.h"

using namespace kite;

namespace {

// Starts at 500 s. Each read adds 16667 µs, about one frame at 60 per second. After 60 reads
// tv_usec is 1000020, which carries to 501 s and 20 µs.
ktTimeval g_now{500, 0};
void fixedStep(ktTimeval* t) {
    g_now.tv_usec += 16667;
    // A single step added to a value below 1000000 stays below 2000000, so one division carries
    // every overflow.
    g_now.tv_sec += g_now.tv_usec / 1000000;
    g_now.tv_usec %= 1000000;
    *t = g_now;
}

class SpriteDemoTest : public apptest::DemoSceneTest<SpriteDemoNode> {
protected:
    void SetUp() override {
        // Set first, so everything the fixture's SetUp builds already runs on the fixed clock.
        KTDirector::setClock(fixedStep);
        DemoSceneTest::SetUp();
    }
    void TearDown() override {
        DemoSceneTest::TearDown();
        // Cleared only after the fixture's own TearDown, which still runs on the fixed step.
        KTDirector::setClock(nullptr);
    }
};

} // namespace

TEST_F(SpriteDemoTest, WalkersPaceAndAnimateInOneBatch) {
    ASSERT_NE(demo, nullptr);
    // The batch and the menu exist only when the generated bundle is present; without them the
    // tests skip instead of failing.
    if (!demo->getBatch())
        GTEST_SKIP() << "no generated bundle";
    KTArray* walkers = demo->getBatch()->getChildren();
    ASSERT_EQ(walkers->count(), static_cast<unsigned int>(SpriteDemoNode::kWalkerCount));
    auto* walker = static_cast<KTSprite*>(walkers->objectAtIndex(0));
    KTPoint start = walker->getPosition();
    KTRect frame = walker->getTextureRect();
    // Twenty loops, about a third of a second of fixed steps, are enough for both a move and a
    // frame change.
    for (int i = 0; i < 20; ++i)
        KTDirector::sharedDirector()->mainLoop();
    EXPECT_FALSE(walker->getPosition().equals(start));
    EXPECT_FALSE(walker->getTextureRect().equals(frame));
    EXPECT_EQ(walker->getBatchNode(), demo->getBatch());
}

TEST_F(SpriteDemoTest, ButtonCountsClicksAndMakesTheWalkersJump) {
    ASSERT_NE(demo, nullptr);
    if (!demo->getMenu())
        GTEST_SKIP() << "no generated bundle";
    const ktColor3B sky = layer->getSky()->getStartColor();
    click(demo->getButtonCentre());
    EXPECT_EQ(demo->getClicks(), 1);
    // The menu swallows the touch: the sky behind it keeps its colours.
    EXPECT_TRUE(ktc3BEqual(layer->getSky()->getStartColor(), sky));
    auto* walker = static_cast<KTSprite*>(demo->getBatch()->getChildren()->objectAtIndex(0));
    // The click is expected to leave exactly three actions running on the first walker.
    EXPECT_EQ(walker->numberOfRunningActions(), 3u);
    // A click away from the button must not add to the count.
    click(KTPoint(400, 460));
    EXPECT_EQ(demo->getClicks(), 1);
}
