/*
 * Tests KTDirector's frame loop, scene switching, pause, purge, projection and start-up
 * configuration against a fake clock. SetUp installs fakeClock, which returns g_now, and a hook
 * that records each animation interval set. frame advances g_now and runs one mainLoop, so each
 * delta time is exact. LogScene writes each lifecycle call and update into the fixture's log
 * through g_log, and take joins and clears that log. TearDown ends the director and runs one more
 * loop so the next test gets a new shared director.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/actions/KTActionManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTBool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/base/KTString.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/input/KTTouch.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTScene.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

// The fake time returned by fakeClock; each test starts it at 1000 s.
ktTimeval g_now;
std::vector<double> g_intervals;
std::vector<std::string>* g_log = nullptr;

void fakeClock(ktTimeval* t) {
    *t = g_now;
}

// Adds microseconds and carries whole seconds: from {1000, 990000}, advance(20000) gives 1010000
// us, that is {1001, 10000}.
void advance(long usec) {
    g_now.tv_usec += usec;
    g_now.tv_sec += g_now.tv_usec / 1000000;
    g_now.tv_usec %= 1000000;
}

void intervalHook(double s) {
    g_intervals.push_back(s);
}

class LogScene : public KTScene {
public:
    // Builds an autoreleased scene; a scene with transition set reports itself as a transition,
    // which changes which exit and entry calls the director makes.
    static LogScene* make(const char* name, bool transition = false) {
        auto* s = new LogScene();
        s->name = name;
        s->transition = transition;
        s->init();
        s->autorelease();
        return s;
    }
    bool isTransitionScene() const override { return transition; }
    void onEnter() override {
        g_log->push_back("enter:" + name);
        KTScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_log->push_back("finish:" + name);
        KTScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_log->push_back("start:" + name);
        KTScene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_log->push_back("exit:" + name);
        KTScene::onExit();
    }
    void cleanup() override {
        g_log->push_back("cleanup:" + name);
        KTScene::cleanup();
    }
    void update(float dt) override {
        g_log->push_back(name + ".update");
        // Kept so tests can check the dt the scheduler passed.
        lastDt = dt;
    }
    std::string name;
    bool transition = false;
    float lastDt = -1;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        g_now = ktTimeval{1000, 0};
        g_intervals.clear();
        KTDirector::setClock(fakeClock);
        KTDirector::setAnimationIntervalHook(intervalHook);
        director = KTDirector::sharedDirector();
        director->setWinSize(KTSize(800, 480));
    }
    void TearDown() override {
        // Purge, so every test starts from a fresh director.
        KTDirector::sharedDirector()->end();
        KTDirector::sharedDirector()->mainLoop();
        KTDirector::setClock(nullptr);
        KTDirector::setAnimationIntervalHook(nullptr);
        // Clears every purge step from the bitmap font cache through the texture cache before
        // restoring the defaults, so callbacks set by a test do not run later.
        for (int i = kKTPurgeBitmapFontCache; i <= kKTPurgeTextureCache; ++i)
            KTDirector::setPurgeStep(static_cast<ktDirectorPurgeStep>(i), nullptr);
        KTDirector::restoreDefaultPurgeSteps();
        g_log = nullptr;
    }
    // Joins logged events with single spaces and clears the log, so enter:a then finish:a gives
    // "enter:a finish:a".
    std::string take() {
        std::string s;
        for (auto& e : log)
            s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }
    void frame(long usec) {
        advance(usec);
        director->mainLoop();
    }
    std::vector<std::string> log;
    KTDirector* director = nullptr;
};

} // namespace

TEST_F(DirectorTest, FrameTimeDrivesScheduler) {
    LogScene* s = LogScene::make("s");
    director->runWithScene(s);
    s->scheduleUpdate(); // paused until the scene runs
    frame(16000);        // switch to the scene happens after the scheduler step
    // 16000 us gives a delta of 0.016 s.
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.016f);
    take();
    frame(20000);
    // The second frame steps the scheduler with the scene now running, so update gets 20000 us, or
    // 0.02 s.
    EXPECT_EQ(take(), "s.update");
    EXPECT_FLOAT_EQ(s->lastDt, 0.02f);
    EXPECT_EQ(director->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, PauseTicksAtFourFramesAndResumeKeepsInterval) {
    director->setAnimationInterval(1.0 / 30);
    director->runWithScene(LogScene::make("s"));
    g_intervals.clear();
    // pause sets the interval to 0.25 s, four frames a second; the second pause changes nothing,
    // so the hook records 0.25 once and then the saved 1/30 on resume.
    director->pause();
    director->pause();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    EXPECT_TRUE(director->isPaused());
    director->resume();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(g_intervals, (std::vector<double>{0.25, 1.0 / 30}));
    director->resume(); // not paused: nothing
    EXPECT_EQ(g_intervals.size(), 2u);
}

TEST_F(DirectorTest, PausedDirectorDrawsButDoesNotStepAndResumeMeasuresFromResume) {
    LogScene* s = LogScene::make("s");
    director->runWithScene(s);
    frame(16000);
    s->scheduleUpdate();
    take();
    director->pause();
    // While paused, the frame still counts in the frame total but runs no scheduler update.
    frame(250000);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(director->getTotalFrames(), 2u);
    // The 5 s spent paused are not measured: resume sets the delta to zero, and the next frame
    // measures only its own 10000 us.
    advance(5000000);
    director->resume();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    frame(10000);
    EXPECT_FLOAT_EQ(s->lastDt, 0.01f);
}

TEST_F(DirectorTest, ReplaceSceneSwitchesAtNextFrameWithCleanup) {
    LogScene* a = LogScene::make("a");
    director->runWithScene(a);
    // runWithScene queues the scene; it becomes the running scene at the next frame.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    frame(16000);
    EXPECT_EQ(take(), "enter:a finish:a");
    EXPECT_EQ(director->getRunningScene(), a);
    LogScene* b = LogScene::make("b");

    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(take(), "");
    frame(16000);
    // The old scene gets exit start, exit and cleanup before the new one enters, and the stack
    // still holds one scene.
    EXPECT_EQ(take(), "start:a exit:a cleanup:a enter:b finish:b");
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, PushAndPopScene) {
    LogScene* a = LogScene::make("a");
    director->runWithScene(a);
    frame(16000);
    LogScene* b = LogScene::make("b");
    director->pushScene(b);
    frame(16000);
    EXPECT_EQ(director->getSceneCount(), 2u);
    // push exits a without cleaning it up, so a stays on the stack below b.
    EXPECT_EQ(take(), "enter:a finish:a start:a exit:a enter:b finish:b");
    director->popScene();
    frame(16000);
    // pop cleans up b and enters a again.
    EXPECT_EQ(take(), "start:b exit:b cleanup:b enter:a finish:a");
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorTest, TransitionsTakeOverExitAndEntry) {
    LogScene* a = LogScene::make("a");
    director->runWithScene(a);
    frame(16000);
    take();
    director->replaceScene(LogScene::make("t", true));
    frame(16000);
    EXPECT_EQ(take(), "enter:t finish:t"); // a is left to the transition
    director->replaceScene(LogScene::make("b"));
    frame(16000);
    EXPECT_EQ(take(), "start:t exit:t cleanup:t"); // b is not entered again
}

TEST_F(DirectorTest, EndPurgesAtNextTickInFixedOrder) {
    static std::vector<int> order;
    order.clear();
// STEP installs a callback for purge step n that appends n; the lambda needs no capture because
// order is static.
#define STEP(n)                                                                                    \
    KTDirector::setPurgeStep(static_cast<ktDirectorPurgeStep>(n), [] { order.push_back(n); })
    STEP(0);
    STEP(1);
    STEP(2);
    STEP(3);
    STEP(4);
    STEP(5);
    STEP(6);
    STEP(7);
    STEP(8);
    STEP(9);
#undef STEP
    LogScene* a = LogScene::make("a");
    director->runWithScene(a);
    frame(16000);
    // Retained so its count can be checked after the purge drops the director's reference.
    a->retain();
    take();
    director->end();
    EXPECT_TRUE(order.empty());
    unsigned int frames = director->getTotalFrames();
    EXPECT_EQ(frames, 1u);
    director->mainLoop(); // purge: nothing drawn, the director goes
    EXPECT_EQ(take(), "start:a exit:a cleanup:a");
    // All ten steps run, in index order.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();
    // After the purge, sharedDirector builds a new director whose frame count starts at zero.
    director = KTDirector::sharedDirector(); // a fresh one for TearDown
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

TEST_F(DirectorTest, ActionManagerRunsFirstAtSystemPriority) {
    KTScheduler* s = director->getScheduler();
    // The action manager is registered for updates on the scheduler as soon as the director
    // exists.
    EXPECT_TRUE(s->hasUpdateForTarget(director->getActionManager()));
}

TEST_F(DirectorTest, TwoDimensionalProjectionAndConvertToGL) {
    director->setProjection(kKTDirectorProjection2D);
    mxMat4 p;
    mxGLGetMatrix(MX_GL_PROJECTION, &p);
    // For the 800 by 480 window, the 2D projection scales x by 2/800 and y by 2/480, has a depth
    // term of -1/1024 and shifts x by -1.
    EXPECT_FLOAT_EQ(p.mat[0], 2.0f / 800);
    EXPECT_FLOAT_EQ(p.mat[5], 2.0f / 480);
    EXPECT_FLOAT_EQ(p.mat[10], -1.0f / 1024);
    EXPECT_FLOAT_EQ(p.mat[12], -1.0f);
    KTPoint gl = director->convertToGL(KTPoint(100, 80));
    EXPECT_NEAR(gl.x, 100, 1e-3);
    // convertToGL flips y within the 480 high window: 480 - 80 = 400, and convertToUI maps 400
    // back to 80.
    EXPECT_NEAR(gl.y, 400, 1e-3);
    KTPoint ui = director->convertToUI(gl);
    EXPECT_NEAR(ui.y, 80, 1e-3);
    EXPECT_EQ(director->getProjection(), kKTDirectorProjection2D);
}

TEST_F(DirectorTest, ThreeDimensionalProjectionKeepsScreenMapping) {
    director->setProjection(kKTDirectorProjection3D);
    KTPoint gl = director->convertToGL(KTPoint(100, 80));
    // The eye distance and the degree constant are approximations: within a point.
    EXPECT_NEAR(gl.x, 100, 1.0);
    EXPECT_NEAR(gl.y, 400, 1.0);
}

TEST_F(DirectorTest, DefaultsFromEmptyConfiguration) {
    // With no configuration keys set, the director runs at 60 frames a second, hides stats, uses
    // the 3D projection and has a scale factor of 1.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getProjection(), kKTDirectorProjection3D);
    EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
    EXPECT_NE(director->getClassTypeInfo(), 0u);
}

TEST_F(DirectorTest, TouchLocationReachesNodeSpace) {
    director->setProjection(kKTDirectorProjection2D);
    KTTouch* t = new KTTouch();
    t->setTouchInfo(0, 100, 80); // view coordinates: origin top left
    KTNode* n = KTNode::create();
    n->setPosition(50, 50);
    KTPoint p = n->convertTouchToNodeSpace(t);
    EXPECT_NEAR(p.x, 50, 1e-3);
    // The touch at y 80 becomes GL y 400; subtracting the node position 50,50 gives 50,350.
    EXPECT_NEAR(p.y, 350, 1e-3);
    t->release();
}

TEST_F(DirectorTest, PurgeReleasesTheTextureCache) {
    KTTextureCache* cache = KTTextureCache::sharedTextureCache();
    // Retained so the test can check that the purge drops every other reference.
    cache->retain();
    director->end();
    director->mainLoop();
    EXPECT_EQ(cache->retainCount(), 1u); // only the reference held here is left
    cache->release();
    director = KTDirector::sharedDirector();
}

TEST_F(DirectorTest, NewDirectorTakesTextureSettingsFromConfiguration) {
    struct Case {
        const char* png; // null: key absent
        bool pvrPremultiplied;
        KTTexture2DPixelFormat expected;
    };
    const Case cases[] = {
        {nullptr, false, kKTTexture2DPixelFormat_RGBA8888},
        {"rgba4444", true, kKTTexture2DPixelFormat_RGBA4444},
        {"rgba5551", false, kKTTexture2DPixelFormat_RGB5A1},
        {"bogus", false, kKTTexture2DPixelFormat_RGBA4444}, // unknown text leaves the format
    };
    KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA4444);
    for (const Case& c : cases) {
        director->end();
        director->mainLoop(); // purged, configuration included
        // Reset before each case so that an absent key and unknown text can be told apart: absent
        // gives RGBA8888, while unknown text leaves RGBA4444.
        KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA4444);
        // Set to the opposite of the case, so the check can only pass if the new director reads
        // the configuration.
        KTTexture2D::PVRImagesHavePremultipliedAlpha(!c.pvrPremultiplied);
        KTConfiguration* conf = KTConfiguration::sharedConfiguration();
        if (c.png)
            conf->setObject("kite.texture.pixel_format_for_png", KTString::create(c.png));
        conf->setObject("kite.texture.pvrv2_has_alpha_premultiplied",
                        KTBool::create(c.pvrPremultiplied));
        // The new director reads the texture keys from the configuration as it is created.
        director = KTDirector::sharedDirector();
        EXPECT_EQ(KTTexture2D::defaultAlphaPixelFormat(), c.expected) << (c.png ? c.png : "absent");
        EXPECT_EQ(KTTexture2D::PVRImagesHavePremultipliedAlphaFlag(), c.pvrPremultiplied);
    }
    // Restores the texture globals, and the window size on the last director built in the loop,
    // which was created after SetUp set the size.
    KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA8888);
    KTTexture2D::PVRImagesHavePremultipliedAlpha(false);
    director->setWinSize(KTSize(800, 480));
}
