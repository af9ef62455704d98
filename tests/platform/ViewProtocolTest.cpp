/*
 * Exercises the platform-independent part of KTEGLViewProtocol through PlainView, whose platform
 * hooks do nothing, on the GL test context. The fixture sends every touch to RecordingDelegate,
 * which logs each call's phase, touch ids and view points. The begin, move and finish helpers give
 * every id in one call the same position. The touch pool is static rather than per view, so
 * TearDown resets it and ends any shared director; this keeps slots and director state from
 * carrying into the next test.
 */
#include "kitetest/GLTestContext.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTSet.h"
#include "kite/director/KTDirector.h"
#include "kite/input/EGLTouchDelegate.h"
#include "kite/input/KTTouch.h"
#include "kite/platform/KTEGLViewProtocol.h"

#include <vector>

using namespace kite;

namespace {

// What the touch delegate saw: one entry per call, the slot ids and view points.
struct Call {
    // 'b', 'm', 'e' or 'c', for began, moved, ended and cancelled.
    char phase;
    std::vector<int> ids;
    std::vector<KTPoint> points;
};

class RecordingDelegate : public EGLTouchDelegate {
public:
    void touchesBegan(KTSet* touches, KTEvent*) override { record('b', touches); }
    void touchesMoved(KTSet* touches, KTEvent*) override { record('m', touches); }
    void touchesEnded(KTSet* touches, KTEvent*) override { record('e', touches); }
    void touchesCancelled(KTSet* touches, KTEvent*) override { record('c', touches); }
    std::vector<Call> calls;

private:
    // The ids recorded are those of the KTTouch objects. The tests expect these to be slot numbers
    // 0 to 4, not the platform ids passed in.
    void record(char phase, KTSet* touches) {
        Call call{phase, {}, {}};
        for (KTSetIterator it = touches->begin(); it != touches->end(); ++it) {
            auto* touch = static_cast<KTTouch*>(*it);
            call.ids.push_back(touch->getID());
            call.points.push_back(touch->getLocationInView());
        }
        calls.push_back(call);
    }
};

class PlainView : public KTEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class ViewProtocolTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        view.setTouchDelegate(&delegate);
    }
    void TearDown() override {
        KTEGLViewProtocol::resetTouchPool();
        // Guarded by hasSharedDirector, so sharedDirector is only called when a director is
        // reported to exist.
        if (KTDirector::hasSharedDirector()) {
            KTDirector::sharedDirector()->end();
            KTDirector::sharedDirector()->mainLoop();
        }
        KTPoolManager::purgePoolManager();
    }

    void begin(std::vector<int> ids, float x = 10, float y = 20) {
        std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
        view.handleTouchesBegin(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }
    void move(std::vector<int> ids, float x, float y) {
        std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
        view.handleTouchesMove(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }
    void finish(std::vector<int> ids, bool cancel = false) {
        std::vector<float> xs(ids.size(), 0.f), ys(ids.size(), 0.f);
        if (cancel)
            view.handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(),
                                     ys.data());
        else
            view.handleTouchesEnd(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }

    PlainView view;
    RecordingDelegate delegate;
};

// One expected outcome for a frame size, design size and policy: the scales, the viewport in frame
// pixels, and the resulting design size, visible size and visible origin in design points.
struct PolicyCase {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    KTRect viewport;
    KTSize design;
    KTSize visible;
    KTPoint visibleOrigin;
};

TEST_F(ViewProtocolTest, DesignResolutionPolicies) {
    // Show-all takes the smaller scale, min(1136 / 960, 640 / 640) = 1, and centres the 960-wide
    // viewport at (1136 - 960) / 2 = 88. No-border takes the larger, max(1024 / 960, 768 / 640) =
    // 1.2, so the viewport is 1152 wide at (1024 - 1152) / 2 = -64 and only 1024 / 1.2 = 853.3
    // design points show, starting at (960 - 853.3) / 2. Fixed height scales by 1 and widens the
    // design to 1136. Fixed width scales by 1136 / 800 = 1.42, and 451 rows fill 640.42 pixels,
    // centred at -0.21.
    const PolicyCase cases[] = {
        {1136, 640, 960, 640, kResolutionFixedHeight, 1, 1, KTRect(0, 0, 1136, 640),
         KTSize(1136, 640), KTSize(1136, 640), KTPoint(0, 0)},
        {1136, 640, 960, 640, kResolutionShowAll, 1, 1, KTRect(88, 0, 960, 640), KTSize(960, 640),
         KTSize(960, 640), KTPoint(0, 0)},
        {1024, 768, 960, 640, kResolutionNoBorder, 1.2f, 1.2f, KTRect(-64, 0, 1152, 768),
         KTSize(960, 640), KTSize(1024 / 1.2f, 640), KTPoint((960 - 1024 / 1.2f) / 2, 0)},
        {2048, 1536, 1024, 768, kResolutionExactFit, 2, 2, KTRect(0, 0, 2048, 1536),
         KTSize(1024, 768), KTSize(1024, 768), KTPoint(0, 0)},
        // 640 / 1.42 = 450.7, rounded up to 451 design points high.
        {1136, 640, 800, 480, kResolutionFixedWidth, 1.42f, 1.42f, KTRect(0, -0.21f, 1136, 640.42f),
         KTSize(800, 451), KTSize(800, 451), KTPoint(0, 0)},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << c.policy);
        // All cases run on the same view in turn, so the zero-size call below is checked against
        // the last one, fixed width.
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_NEAR(view.getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(view.getScaleY(), c.scaleY, 1e-4);
        EXPECT_NEAR(view.getViewPortRect().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().size.height, c.viewport.size.height, 1e-3);
        EXPECT_NEAR(view.getDesignResolutionSize().width, c.design.width, 1e-3);
        EXPECT_NEAR(view.getDesignResolutionSize().height, c.design.height, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.visibleOrigin.x, 1e-2);
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        // The director's window size follows the design resolution.
        EXPECT_NEAR(KTDirector::sharedDirector()->getWinSize().width, c.design.width, 1e-3);
    }
    // A zero side changes nothing.
    view.setDesignResolutionSize(0, 480, kResolutionShowAll);
    EXPECT_EQ(view.getResolutionPolicy(), kResolutionFixedWidth);
}

TEST_F(ViewProtocolTest, ViewportAndScissorInPoints) {
    view.setFrameSize(980, 640);
    view.setDesignResolutionSize(480, 320, kResolutionShowAll); // scale 2, viewport origin (10, 0)
    // Points go through the scale of 2 plus the viewport origin: x is 0 * 2 + 10 = 10, width 480 *
    // 2 = 960 and height 320 * 2 = 640.
    view.setViewPortInPoints(0, 0, 480, 320);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 10);
    EXPECT_EQ(vp[1], 0);
    EXPECT_EQ(vp[2], 960);
    EXPECT_EQ(vp[3], 640);

    glEnable(GL_SCISSOR_TEST);
    view.setScissorInPoints(10, 20, 30, 40);
    EXPECT_TRUE(view.isScissorEnabled());
    // Reading the scissor back in points returns the rectangle given, so the conversion to pixels
    // and back is exact here.
    const KTRect r = view.getScissorRect();
    EXPECT_FLOAT_EQ(r.origin.x, 10);
    EXPECT_FLOAT_EQ(r.origin.y, 20);
    EXPECT_FLOAT_EQ(r.size.width, 30);
    EXPECT_FLOAT_EQ(r.size.height, 40);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(view.isScissorEnabled());
    // Restores the GL viewport to the context's full size for the tests that share the context.
    glViewport(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
}

TEST_F(ViewProtocolTest, TouchPositionsBecomeDesignPoints) {
    view.setFrameSize(2048, 1536);
    view.setDesignResolutionSize(1024, 768, kResolutionExactFit);
    begin({7}, 100, 200);
    ASSERT_EQ(delegate.calls.size(), 1u);
    // Exact fit at scale 2 halves frame positions, so (100, 200) becomes (50, 100).
    EXPECT_TRUE(delegate.calls[0].points[0].equals(KTPoint(50, 100)));
    finish({7});
}

TEST_F(ViewProtocolTest, FiveSlotsAtMostAndTheSixthFingerIsNeverSeen) {
    // Six new fingers arrive in one call; only the first five get slots and are passed on.
    begin({101, 102, 103, 104, 105, 106});
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].ids.size(), 5u);
    EXPECT_EQ(KTEGLViewProtocol::getLiveTouchCount(), 5);

    move({106}, 1, 1); // unknown: skipped, nothing passed on
    EXPECT_EQ(delegate.calls.size(), 1u);
    finish({106}); // unknown: an empty set still goes out
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[1].phase, 'e');
    EXPECT_TRUE(delegate.calls[1].ids.empty());

    // A known identity beginning again is skipped.
    begin({101});
    EXPECT_EQ(delegate.calls.size(), 2u);

    // The third finger ends; the next new finger takes its slot (2), the lowest free.
    finish({103});
    // Slots went out in arrival order (101 to 0, 102 to 1, 103 to 2), so ending 103 reports slot
    // 2.
    ASSERT_EQ(delegate.calls.back().ids, std::vector<int>{2});
    EXPECT_EQ(KTEGLViewProtocol::getLiveTouchCount(), 4);
    begin({200});
    ASSERT_EQ(delegate.calls.back().ids, std::vector<int>{2});

    finish({101, 102, 104, 105, 200}, true);
    EXPECT_EQ(delegate.calls.back().phase, 'c');
    EXPECT_EQ(delegate.calls.back().ids.size(), 5u);
    EXPECT_EQ(KTEGLViewProtocol::getLiveTouchCount(), 0);
}

TEST_F(ViewProtocolTest, OneFingerKeepsItsTouchThroughItsPhases) {
    begin({42}, 10, 20);
    move({42}, 15, 25);
    move({42}, 18, 30);
    ASSERT_EQ(delegate.calls.size(), 3u);
    // The single finger keeps slot 0 through every phase, and each move replaces its location with
    // the newest point.
    EXPECT_EQ(delegate.calls[2].ids, std::vector<int>{0});
    EXPECT_TRUE(delegate.calls[2].points[0].equals(KTPoint(18, 30)));
    finish({42});
    EXPECT_EQ(delegate.calls.back().phase, 'e');
    EXPECT_EQ(delegate.calls.back().ids, std::vector<int>{0});
    EXPECT_EQ(KTEGLViewProtocol::getLiveTouchCount(), 0);
}

// Names of up to 50 characters are kept and longer ones are cut to 50; an empty or null name
// leaves the previous one in place.
TEST_F(ViewProtocolTest, ViewNameIsCutAndEmptyNamesIgnored) {
    view.setViewName("Sky Run");
    EXPECT_STREQ(view.getViewName(), "Sky Run");
    view.setViewName("");
    view.setViewName(nullptr);
    EXPECT_STREQ(view.getViewName(), "Sky Run");
    const std::string longName(80, 'n');
    view.setViewName(longName.c_str());
    EXPECT_EQ(std::string(view.getViewName()), std::string(50, 'n'));
}

TEST(TouchTest, FirstUpdateCapturesTheStartAndLeavesPreviousAtZero) {
    KTTouch* touch = new KTTouch();
    // The first update sets both the current point and the start point; the previous point stays
    // at the origin.
    touch->setTouchInfo(3, 10, 20);
    EXPECT_EQ(touch->getID(), 3);
    EXPECT_TRUE(touch->getLocationInView().equals(KTPoint(10, 20)));
    EXPECT_TRUE(touch->getStartLocationInView().equals(KTPoint(10, 20)));
    EXPECT_TRUE(touch->getPreviousLocationInView().equals(KTPoint(0, 0)));
    // A later update moves the old current point into previous and leaves the start untouched.
    touch->setTouchInfo(3, 30, 40);
    EXPECT_TRUE(touch->getStartLocationInView().equals(KTPoint(10, 20)));
    EXPECT_TRUE(touch->getPreviousLocationInView().equals(KTPoint(10, 20)));
    touch->release();
}

} // namespace
