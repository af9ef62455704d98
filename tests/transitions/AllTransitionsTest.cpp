/*
 * Runs each scene transition the engine offers through a real director, frame by frame, and checks
 * the lifecycle calls, the touch switch and the final picture. A table of named makers builds
 * every transition for a given duration and incoming scene. The main test chains them all, each
 * one handing over from the scene the previous one left running, so a failure stops the chain at
 * the transition that broke it. Further tests pin the start positions of the sliding kinds, the
 * tile and page-turn grid sizes, the progress in-out pictures, and the immediate switch when no
 * offscreen target can be made.
 */
#include "transitions/TransitionTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "kite/effects/KTGridBase.h"
#include "kite/transitions/KTTransitionCrossFade.h"
#include "kite/transitions/KTTransitionFade.h"
#include "kite/transitions/KTTransitionFadeTR.h"
#include "kite/transitions/KTTransitionFlipX.h"
#include "kite/transitions/KTTransitionJumpZoom.h"
#include "kite/transitions/KTTransitionMoveInL.h"
#include "kite/transitions/KTTransitionPageTurn.h"
#include "kite/transitions/KTTransitionProgress.h"
#include "kite/transitions/KTTransitionRotoZoom.h"
#include "kite/transitions/KTTransitionSlideInL.h"
#include "kite/transitions/KTTransitionSplitCols.h"
#include "kite/transitions/KTTransitionTurnOffTiles.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::LoggedScene;
using kitetest::readPixel;

namespace {

// Incoming scenes alternate between these two colours, so each hand-over changes the colour read
// back.
const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};

using Maker = std::function<KTTransitionScene*(float, KTScene*)>;

// A named maker; the name feeds the trace and failure messages and chooses the depth-test setting.
struct Case {
    const char* name;
    Maker make;
};

// Flip kinds get a fixed orientation, and page turn appears twice, forward and backward, through
// its third argument.
std::vector<Case> allTransitions() {
    return {
        {"RotoZoom", [](float d, KTScene* s) { return KTTransitionRotoZoom::create(d, s); }},
        {"JumpZoom", [](float d, KTScene* s) { return KTTransitionJumpZoom::create(d, s); }},
        {"MoveInL", [](float d, KTScene* s) { return KTTransitionMoveInL::create(d, s); }},
        {"MoveInR", [](float d, KTScene* s) { return KTTransitionMoveInR::create(d, s); }},
        {"MoveInT", [](float d, KTScene* s) { return KTTransitionMoveInT::create(d, s); }},
        {"MoveInB", [](float d, KTScene* s) { return KTTransitionMoveInB::create(d, s); }},
        {"SlideInL", [](float d, KTScene* s) { return KTTransitionSlideInL::create(d, s); }},
        {"SlideInR", [](float d, KTScene* s) { return KTTransitionSlideInR::create(d, s); }},
        {"SlideInT", [](float d, KTScene* s) { return KTTransitionSlideInT::create(d, s); }},
        {"SlideInB", [](float d, KTScene* s) { return KTTransitionSlideInB::create(d, s); }},
        {"FlipX",
         [](float d, KTScene* s) { return KTTransitionFlipX::create(d, s, kOrientationLeftOver); }},
        {"FlipY",
         [](float d, KTScene* s) { return KTTransitionFlipY::create(d, s, kOrientationDownOver); }},
        {"FlipAngular",
         [](float d, KTScene* s) {
             return KTTransitionFlipAngular::create(d, s, kOrientationRightOver);
         }},
        {"ZoomFlipX",
         [](float d, KTScene* s) {
             return KTTransitionZoomFlipX::create(d, s, kOrientationRightOver);
         }},
        {"ZoomFlipY",
         [](float d, KTScene* s) {
             return KTTransitionZoomFlipY::create(d, s, kOrientationUpOver);
         }},
        {"ZoomFlipAngular",
         [](float d, KTScene* s) {
             return KTTransitionZoomFlipAngular::create(d, s, kOrientationLeftOver);
         }},
        {"Fade", [](float d, KTScene* s) { return KTTransitionFade::create(d, s); }},
        {"CrossFade", [](float d, KTScene* s) { return KTTransitionCrossFade::create(d, s); }},
        {"TurnOffTiles",
         [](float d, KTScene* s) { return KTTransitionTurnOffTiles::create(d, s); }},
        {"SplitCols", [](float d, KTScene* s) { return KTTransitionSplitCols::create(d, s); }},
        {"SplitRows", [](float d, KTScene* s) { return KTTransitionSplitRows::create(d, s); }},
        {"FadeTR", [](float d, KTScene* s) { return KTTransitionFadeTR::create(d, s); }},
        {"FadeBL", [](float d, KTScene* s) { return KTTransitionFadeBL::create(d, s); }},
        {"FadeUp", [](float d, KTScene* s) { return KTTransitionFadeUp::create(d, s); }},
        {"FadeDown", [](float d, KTScene* s) { return KTTransitionFadeDown::create(d, s); }},
        {"PageTurn", [](float d, KTScene* s) { return KTTransitionPageTurn::create(d, s, false); }},
        {"PageTurnBack",
         [](float d, KTScene* s) { return KTTransitionPageTurn::create(d, s, true); }},
        {"RadialCCW",
         [](float d, KTScene* s) { return KTTransitionProgressRadialCCW::create(d, s); }},
        {"RadialCW",
         [](float d, KTScene* s) { return KTTransitionProgressRadialCW::create(d, s); }},
        {"Horizontal",
         [](float d, KTScene* s) { return KTTransitionProgressHorizontal::create(d, s); }},
        {"Vertical",
         [](float d, KTScene* s) { return KTTransitionProgressVertical::create(d, s); }},
        {"InOut", [](float d, KTScene* s) { return KTTransitionProgressInOut::create(d, s); }},
        {"OutIn", [](float d, KTScene* s) { return KTTransitionProgressOutIn::create(d, s); }},
    };
}

class AllTransitionsTest : public kitetest::TransitionTest {};

} // namespace

TEST_F(AllTransitionsTest, EveryTransitionRunsToItsEndWithTheLifecycleInOrder) {
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    KTScene* current = a;
    // Alternates the colour and name of each new scene, so consecutive scenes differ in both.
    bool toBlue = true;
    for (const Case& c : allTransitions()) {
        SCOPED_TRACE(c.name);
        // rfind at position 0 only matches a prefix, so depth testing is on just for the two
        // page-turn cases and off for the rest.
        director->setDepthTest(std::string(c.name).rfind("PageTurn", 0) == 0);
        LoggedScene* next = scene(toBlue ? "b" : "a2", toBlue ? kBlue : kRed);
        // Throws away entries already logged, so the next check sees only the calls made by this
        // replace.
        take();
        KTTransitionScene* t = c.make(0.3f, next);
        ASSERT_NE(t, nullptr);
        director->replaceScene(t);
        frame();
        const std::string out = static_cast<LoggedScene*>(current)->name;
        const std::string in = next->name;
        // On the first frame the outgoing scene is told its exit transition starts and the
        // incoming scene enters; neither exits nor finishes yet.
        EXPECT_EQ(take(), "start:" + out + " enter:" + in);
        // Touch dispatch stays off from the first frame and is still off 8 frames later, while the
        // transition runs.
        EXPECT_FALSE(dispatching());
        for (int i = 0; i < 8; ++i)
            frame();
        EXPECT_FALSE(dispatching());
        // 60 frames is the bound for a 0.3 s transition; an assert stops the chain here, since
        // later cases depend on this one ending.
        ASSERT_TRUE(runUntilRunning(next, 60));
        // At the hand-over the old scene exits before the new one finishes entering, and the old
        // one is cleaned up last.
        EXPECT_EQ(take(), "exit:" + out + " finish:" + in + " cleanup:" + out);
        EXPECT_TRUE(dispatching());
        frame();
        // One more frame is drawn before reading, so the pixels come from the new scene alone; the
        // centre and a corner are both checked so a partly drawn edge also fails.
        EXPECT_TRUE(colorNear(readPixel(400, 240), toBlue ? kBlue : kRed)) << c.name;
        EXPECT_TRUE(colorNear(readPixel(5, 5), toBlue ? kBlue : kRed)) << c.name;
        // Nothing is left deformed or moved on the scene that now runs.
        EXPECT_TRUE(next->getGrid() == nullptr || !next->getGrid()->isActive());
        // Position and scale back at 0 and 1 show that the effect undid what it did to the
        // incoming scene.
        EXPECT_EQ(next->getPosition().x, 0);
        EXPECT_EQ(next->getScale(), 1);
        current = next;
        toBlue = !toBlue;
    }
    director->setDepthTest(false);
}

TEST_F(AllTransitionsTest, SlideInAndMoveInStartOutsideTheWindow) {
    director->setWinSize(KTSize(480, 320));
    director->runWithScene(scene("a", kRed));
    frame();
    LoggedScene* b = scene("b", kBlue);
    director->replaceScene(KTTransitionSlideInL::create(1, b));
    frame();
    // After one frame the incoming scene is still almost a full 480-wide window to the left, and
    // it is not drawn above the outgoing one.
    EXPECT_FLOAT_EQ(b->getPosition().x, -479.5f);
    EXPECT_FALSE(static_cast<KTTransitionScene*>(director->getRunningScene())->isInSceneOnTop());
    ASSERT_TRUE(runUntilRunning(b));
    // At the end of the slide it rests exactly at the origin.
    EXPECT_EQ(b->getPosition().x, 0);

    LoggedScene* c = scene("c", kRed);
    director->replaceScene(KTTransitionMoveInT::create(1, c));
    frame();
    // Moving in from the top starts at y 320, the window height, so it begins just above the
    // window.
    EXPECT_FLOAT_EQ(c->getPosition().y, 320);
    ASSERT_TRUE(runUntilRunning(c));
}

TEST_F(AllTransitionsTest, TileGridFollowsTheWindowShape) {
    director->setWinSize(KTSize(480, 320));
    // 480 by 320 gives an 18 by 12 grid, while 1024 by 768 gives a width of 16; the grid depends
    // on the window shape at the moment of the call.
    EXPECT_EQ(KTTransitionTurnOffTiles::tileGridSize().width, 18);
    EXPECT_EQ(KTTransitionTurnOffTiles::tileGridSize().height, 12);
    director->setWinSize(KTSize(1024, 768));
    EXPECT_EQ(KTTransitionTurnOffTiles::tileGridSize().width, 16);

    // The page turn bends a 16 x 12 mesh in landscape.
    director->setWinSize(KTSize(800, 480));
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    director->replaceScene(KTTransitionPageTurn::create(0.5f, scene("b", kBlue), false));
    frame();
    frame();
    // Two frames after the replace, the outgoing scene carries the page-turn grid.
    ASSERT_NE(a->getGrid(), nullptr);
    EXPECT_EQ(a->getGrid()->getGridSize().width, 16);
    EXPECT_EQ(a->getGrid()->getGridSize().height, 12);
}

TEST_F(AllTransitionsTest, InOutPicturesTheIncomingSceneOverTheVisibleOutgoingOne) {
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    LoggedScene* b = scene("b", kBlue);
    director->replaceScene(KTTransitionProgressInOut::create(1, b));
    frame();
    // At its start in-out keeps the outgoing scene visible underneath the growing picture.
    EXPECT_TRUE(a->isVisible());
    // The first frame only starts the clock, so 31 more frames of 1/60 s bring the 1 s transition
    // to about half way.
    for (int i = 0; i < 31; ++i)
        frame();
    // Half way: the middle shows the incoming picture, the edges the outgoing scene.
    EXPECT_TRUE(colorNear(readPixel(400, 240), kBlue));
    EXPECT_TRUE(colorNear(readPixel(10, 10), kRed));

    LoggedScene* c = scene("c", kRed);
    // Scene c is made before the wait, and b must be running before out-in starts from it.
    ASSERT_TRUE(runUntilRunning(b));
    director->replaceScene(KTTransitionProgressOutIn::create(1, c));
    frame();
    EXPECT_FALSE(b->isVisible()); // its picture stands in for it
    for (int i = 0; i < 31; ++i)
        frame();
    // Out-in is the reverse case: the centre still shows the outgoing blue picture and the edges
    // the incoming red scene.
    EXPECT_TRUE(colorNear(readPixel(400, 240), kBlue));
    EXPECT_TRUE(colorNear(readPixel(10, 10), kRed));
}

TEST_F(AllTransitionsTest, WithoutRenderTargetsTransitionsSwitchAtOnce) {
    LoggedScene* a = scene("a", kRed);
    director->runWithScene(a);
    frame();
    // No texture can be this wide: pictures and grids cannot be made.
    director->setWinSize(KTSize(100000, 480));
    // Each of these draws through a picture or a grid, so each must fall back to switching without
    // them.
    const std::vector<Maker> makers = {
        [](float d, KTScene* s) { return KTTransitionCrossFade::create(d, s); },
        [](float d, KTScene* s) { return KTTransitionProgressRadialCW::create(d, s); },
        [](float d, KTScene* s) { return KTTransitionTurnOffTiles::create(d, s); },
        [](float d, KTScene* s) { return KTTransitionSplitRows::create(d, s); },
        [](float d, KTScene* s) { return KTTransitionFadeUp::create(d, s); },
        [](float d, KTScene* s) { return KTTransitionPageTurn::create(d, s, false); },
    };
    int n = 0;
    for (const Maker& make : makers) {
        // Each incoming scene gets its own name, n0 to n5.
        LoggedScene* next = scene(("n" + std::to_string(n++)).c_str(), kBlue);
        // A 10 s duration that still ends within 3 frames shows the effect was skipped, not run.
        director->replaceScene(make(10, next));
        frame();
        EXPECT_FALSE(dispatching());
        // The streamed n names the case that failed, counting from 1.
        ASSERT_TRUE(runUntilRunning(next, 3)) << n;
        EXPECT_TRUE(dispatching());
    }
}
