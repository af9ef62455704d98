/*
 * Checks the fade transition through a real director with a fixed clock: that it dims the outgoing
 * scene to a colour, swaps scenes half way, and uncovers the incoming one. The tests trace the
 * lifecycle log and the touch switch around the hand-over, time the colour against the frame
 * count, and cover starting with no running scene, replacing a transition mid-way, and pushing
 * instead of replacing.
 */
#include "transitions/TransitionTestSupport.h"

#include "kite/transitions/KTTransitionFade.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::LoggedScene;
using kitetest::readPixel;

namespace {

const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

class FadeTransitionTest : public kitetest::TransitionTest {};

} // namespace

TEST_F(FadeTransitionTest, FadeThroughBlackHandsOverWithLifecycleInOrder) {
    LoggedScene* a = scene("a", kRed);
    LoggedScene* b = scene("b", kBlue);
    director->runWithScene(a);
    frame();
    EXPECT_TRUE(colorNear(readPixel(400, 240), kRed));
    take();

    KTTransitionFade* fade = KTTransitionFade::create(0.8f, b);
    ASSERT_NE(fade, nullptr);
    // Created while a runs, so the transition takes a as its outgoing scene at creation time.
    EXPECT_EQ(fade->getOutScene(), a);
    director->replaceScene(fade);
    frame(); // the switch: the transition enters, the outgoing scene is not exited
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_EQ(take(), "start:a enter:b");
    EXPECT_FALSE(dispatching());

    // 0.4 s of action time in (the first tick only starts the clock): black, scenes swapped.
    for (int i = 0; i < 25; ++i)
        frame();
    // 25 frames, the first only starting the clock, are 24 ticks of 1/60 s, 0.4 s into 0.8 s: the
    // middle is black within a tolerance of 3, and the scenes have swapped visibility.
    EXPECT_TRUE(colorNear(readPixel(400, 240), kBlack, 3));
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());

    // Half way back: blue showing through.
    for (int i = 0; i < 12; ++i)
        frame();
    ktColor4B mid = readPixel(400, 240);
    // 12 more ticks make 0.6 s, half of the second half, so blue sits near the middle of its
    // range, between 90 and 170, with no red left.
    EXPECT_GT(mid.b, 90);
    EXPECT_LT(mid.b, 170);
    EXPECT_EQ(mid.r, 0);
    EXPECT_FALSE(dispatching());

    ASSERT_TRUE(runUntilRunning(b));
    // The hand-over log follows the same order as every other transition.
    EXPECT_EQ(take(), "exit:a finish:b cleanup:a");
    EXPECT_TRUE(dispatching());
    EXPECT_TRUE(colorNear(readPixel(400, 240), kBlue));
    frame();
    EXPECT_TRUE(colorNear(readPixel(400, 240), kBlue));
    EXPECT_EQ(take(), ""); // no second enter of b
}

TEST_F(FadeTransitionTest, FadeOfEightTenthsIsFullColourAtFourTenthsAndClearAtTheEnd) {
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    LoggedScene* b = scene("b", kBlue);
    // The third argument sets the fade colour, here white in place of the default black.
    director->replaceScene(KTTransitionFade::create(0.8f, b, ktColor3B{255, 255, 255}));
    frame();
    for (int i = 0; i < 25; ++i)
        frame();
    EXPECT_TRUE(colorNear(readPixel(10, 10), ktColor4B{255, 255, 255, 255}, 3));
    // Counts the frames from the peak of the fade until b is running, bounded at 100 so a stuck
    // transition still ends the loop.
    int framesToEnd = 0;
    while (director->getRunningScene() != b && framesToEnd < 100) {
        frame();
        ++framesToEnd;
    }
    // 0.4 s more of fading, then the hand-over a frame after the last action.
    EXPECT_GE(framesToEnd, 24);
    EXPECT_LE(framesToEnd, 27);
    EXPECT_TRUE(colorNear(readPixel(10, 10), kBlue));
}

TEST_F(FadeTransitionTest, TransitionWithoutRunningSceneUsesAnEmptyOutgoingScene) {
    LoggedScene* b = scene("b", kBlue);
    KTTransitionFade* fade = KTTransitionFade::create(0.2f, b);
    // The out scene is neither null nor b, so the transition stands up an empty scene of its own
    // to fade from.
    ASSERT_NE(fade->getOutScene(), nullptr);
    EXPECT_NE(fade->getOutScene(), b);
    director->runWithScene(fade);
    ASSERT_TRUE(runUntilRunning(b));
    EXPECT_TRUE(dispatching());
}

TEST_F(FadeTransitionTest, SecondTransitionStartedWhileOneRunsEndsInItsScene) {
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    LoggedScene* b = scene("b", kBlue);
    LoggedScene* c = scene("c", ktColor4B{0, 255, 0, 255});
    director->replaceScene(KTTransitionFade::create(0.4f, b));
    // Six frames put the first fade part way through before it is replaced.
    for (int i = 0; i < 6; ++i)
        frame();
    KTTransitionFade* second = KTTransitionFade::create(0.4f, c);
    director->replaceScene(second);
    ASSERT_TRUE(runUntilRunning(c));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(dispatching());
    EXPECT_TRUE(colorNear(readPixel(400, 240), ktColor4B{0, 255, 0, 255}));
    EXPECT_TRUE(c->isRunning());
    // Scene b was entered by the first fade and must have been exited when the second replaced it.
    EXPECT_FALSE(b->isRunning()); // the dropped scene was exited
}

TEST_F(FadeTransitionTest, PushedTransitionDoesNotCleanUpTheOutgoingScene) {
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    LoggedScene* b = scene("b", kBlue);
    // Pushing keeps the outgoing scene on the stack, so its exit is logged but its cleanup is not.
    director->pushScene(KTTransitionFade::create(0.1f, b));
    ASSERT_TRUE(runUntilRunning(b));
    std::string log = take();
    // The flag is copied before the transition's own replace sets it: pushScene had cleared it.
    EXPECT_NE(log.find("exit:a"), std::string::npos);
    EXPECT_EQ(log.find("cleanup:a"), std::string::npos);
}
