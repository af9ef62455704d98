// The Linux layer: frame timer, clock, language, the SDL GL view's input and
// screenshots, and the application loop with its lifecycle.
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/input/EGLTouchDelegate.h"
#include "kite/input/KTKeypadDelegate.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/input/KTTouch.h"
#include "kite/base/KTSet.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTDevice.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTTime.h"
#include "kite/platform/linux/KTApplication.h"
#include "kite/platform/linux/KTDirectorCaller.h"
#include "kite/platform/linux/KTEGLView.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kite;

namespace {

// Tears down the shared state a test may leave: end() followed by one mainLoop() lets the director
// finish ending, the view is deleted only if that did not already take it down, then the
// frame-timer singleton and the autorelease pools go, so the next test starts with none of them.
void purgeDirector() {
    if (KTDirector::hasSharedDirector()) {
        KTDirector::sharedDirector()->end();
        KTDirector::sharedDirector()->mainLoop();
    }
    if (KTEGLView::hasSharedOpenGLView())
        delete KTEGLView::sharedOpenGLView();
    KTDirectorCaller::destroy();
    KTPoolManager::purgePoolManager();
}

KTEGLView* makeView(int w = 640, int h = 360) {
    // The final 0 keeps an SDL_VIDEODRIVER already set in the environment; otherwise the offscreen
    // driver lets the window open without a display, and with vsync off buffer swaps do not wait
    // for a refresh.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KTEGLViewOptions options;
    options.width = w;
    options.height = h;
    options.hidden = true;
    options.vsync = false;
    // Returns null when a view already exists, as the context test checks.
    return KTEGLView::createWithOptions(options);
}

std::string tempPath(const char* name) {
    // The process id keeps the files of test runs in parallel processes apart.
    return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "-" + name;
}

// Reads a PNG; empty on failure.
std::vector<unsigned char> readPNG(const std::string& path, unsigned& w, unsigned& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Asking for RGBA makes every pixel four bytes whatever the file holds, which the callers'
    // (y*w+x)*4 indexing relies on; w and h stay unchanged on failure.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    w = image.width;
    h = image.height;
    return pixels;
}

TEST(FrameTimerTest, IntervalIsWholeRefreshesOfSixtyHertz) {
    KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
    const struct {
        double seconds;
        int interval;
    } cases[] = {{1.0 / 60, 1}, {1.0 / 30, 2}, {1.0 / 40, 1}, {0.25, 15}, {1.0 / 120, 0}};
    for (const auto& c : cases) {
        caller->setAnimationInterval(c.seconds);
        EXPECT_EQ(caller->getInterval(), c.interval) << c.seconds;
    }
    EXPECT_DOUBLE_EQ(caller->getFrameSeconds(), 1.0 / 60); // below one refresh ticks every refresh
    KTDirectorCaller::destroy();
}

TEST(FrameTimerTest, TicksOncePerPeriodAndNeverBursts) {
    KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
    // Before any interval is set nothing is due, even at time 0.
    EXPECT_FALSE(caller->tickDue(0)); // not started
    caller->setAnimationInterval(0.25);
    EXPECT_TRUE(caller->tickDue(10.0)); // first tick at once
    EXPECT_FALSE(caller->tickDue(10.1));
    // The next tick is due one period after 10.0, at 10.25, so 0.15 s remain at 10.1.
    EXPECT_NEAR(caller->secondsUntilNextTick(10.1), 0.15, 1e-9);
    EXPECT_TRUE(caller->tickDue(10.25));
    // A stall of several periods gives one tick, then the rhythm again.
    EXPECT_TRUE(caller->tickDue(12.0));
    EXPECT_FALSE(caller->tickDue(12.1));
    // The rhythm restarts from the late tick at 12.0 instead of catching up 10.5, 10.75 and so on,
    // so 12.25 is the next due time.
    EXPECT_TRUE(caller->tickDue(12.25));
    KTDirectorCaller::destroy();
}

TEST(ClockTest, SteppedClockMovesOnlyWhenAdvanced) {
    // In stepped mode the clock ignores real time: the 2 ms sleep leaves the reading unchanged,
    // and only advance() moves it, here by exactly 1/60.
    KTTime::setStepped(true);
    timeval a{}, b{};
    KTTime::getTimeOfDay(&a, nullptr);
    usleep(2000);
    KTTime::getTimeOfDay(&b, nullptr);
    EXPECT_DOUBLE_EQ(KTTime::timersubKT(&a, &b), 0.0);
    KTTime::advance(1.0 / 60);
    KTTime::getTimeOfDay(&b, nullptr);
    EXPECT_NEAR(KTTime::timersubKT(&a, &b), 1.0 / 60, 1e-6);
    KTTime::setStepped(false);
    // Back in real-time mode, so later tests are unaffected; the call must still return 0 with
    // both pointers null.
    EXPECT_EQ(KTTime::getTimeOfDay(nullptr, nullptr), 0);
}

// Regional, encoding and '@' suffixes must not change the result, letter case must not matter, a
// ':' list counts only its first entry, and unlisted languages, "C", empty and null all fall back
// to English.
TEST(LanguageTest, LanguageCodeOfALocale) {
    const struct {
        const char* locale;
        ktLanguageType language;
    } cases[] = {
        {"zh_CN.UTF-8", kLanguageChinese}, {"zh-Hans", kLanguageChinese},
        {"pt-BR", kLanguagePortuguese},    {"de_DE@euro", kLanguageGerman},
        {"ja", kLanguageJapanese},         {"sv_SE.UTF-8", kLanguageEnglish},
        {"C", kLanguageEnglish},           {"", kLanguageEnglish},
        {nullptr, kLanguageEnglish},       {"ar:en", kLanguageArabic},
        {"EN_us", kLanguageEnglish},       {"ko_KR", kLanguageKorean},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KTApplication::languageFromLocale(c.locale), c.language)
            << (c.locale ? c.locale : "null");
}

// Records each delegate call as one letter, b, m, e or c for began, moved, ended and cancelled,
// and the view location of every touch in the set, in the set's iteration order.
class RecordingTouches : public EGLTouchDelegate {
public:
    void touchesBegan(KTSet* t, KTEvent*) override { add('b', t); }
    void touchesMoved(KTSet* t, KTEvent*) override { add('m', t); }
    void touchesEnded(KTSet* t, KTEvent*) override { add('e', t); }
    void touchesCancelled(KTSet* t, KTEvent*) override { add('c', t); }
    std::string phases;
    std::vector<KTPoint> points;

private:
    void add(char phase, KTSet* touches) {
        phases += phase;
        for (KTSetIterator it = touches->begin(); it != touches->end(); ++it)
            points.push_back(static_cast<KTTouch*>(*it)->getLocationInView());
    }
};

class GLViewTest : public ::testing::Test {
protected:
    void TearDown() override { purgeDirector(); }
};

TEST_F(GLViewTest, WindowGivesAGLES2ContextOfItsSize) {
    KTEGLView* view = makeView(640, 360);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(KTEGLView::sharedOpenGLView(), view);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getWidth(), 640);
    EXPECT_EQ(view->getHeight(), 360);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 640);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 360);
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_TRUE(ktGLHasVertexArrayObjects());
    EXPECT_EQ(makeView(), nullptr); // only one view
}

// A left-button press, drag and release become began, moved and ended, each at the window pixel
// given.
TEST_F(GLViewTest, MouseAndFingersBecomeTouchesInPixelsFromTheTopLeft) {
    KTEGLView* view = makeView(640, 360);
    ASSERT_NE(view, nullptr);
    RecordingTouches touches;
    view->setTouchDelegate(&touches);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    view->handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 120;
    e.motion.y = 60;
    view->handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 130;
    e.button.y = 70;
    view->handleEvent(e);
    // Motion without a pressed button and other buttons are not touches.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    view->handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    view->handleEvent(e);
    // Only the left button's press, its drag and its release were delivered, one touch each; the
    // bare motion and the right button produced nothing.
    EXPECT_EQ(touches.phases, "bme");
    ASSERT_EQ(touches.points.size(), 3u);
    EXPECT_TRUE(touches.points[0].equals(KTPoint(100, 50)));
    EXPECT_TRUE(touches.points[2].equals(KTPoint(130, 70)));

    // Two fingers, positions normalised by SDL.
    touches.phases.clear();
    touches.points.clear();
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 0;
    // SDL finger positions are fractions of the window, so 0.5 and 0.25 of 640x360 give (320, 90).
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    view->handleEvent(e);
    e.tfinger.fingerId = 1;
    e.tfinger.x = 0.1f;
    view->handleEvent(e);
    // The same event retyped as an up releases finger 1, then finger 0; afterwards no touch may
    // remain live.
    e.type = SDL_FINGERUP;
    view->handleEvent(e);
    e.tfinger.fingerId = 0;
    view->handleEvent(e);
    EXPECT_EQ(touches.phases, "bbee");
    EXPECT_TRUE(touches.points[0].equals(KTPoint(320, 90)));
    EXPECT_EQ(KTEGLViewProtocol::getLiveTouchCount(), 0);

    // A press interrupted by focus loss is cancelled.
    touches.phases.clear();
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    view->handleEvent(e);
    // Losing focus during a press cancels the touch rather than ending it.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    view->handleEvent(e);
    EXPECT_EQ(touches.phases, "bc");
    // The delegate is detached before the local recorder goes out of scope.
    view->setTouchDelegate(nullptr);
}

class BackKey : public KTKeypadDelegate {
public:
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

// Escape and an unknown key carrying the AC_BACK scancode each count as one back press; a held
// key's repeat and other keys count as none.
TEST_F(GLViewTest, EscapeIsTheBackKey) {
    KTEGLView* view = makeView();
    ASSERT_NE(view, nullptr);
    // Outlives the keypad handler, which the pool frees after the test.
    static BackKey keys;
    keys.backs = 0;
    KTKeypadDispatcher* keypad = KTDirector::sharedDirector()->getKeypadDispatcher();
    // forceAddDelegate and forceRemoveDelegate are paired so the dispatcher holds no pointer to
    // keys after the test.
    keypad->forceAddDelegate(&keys);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    view->handleEvent(e);
    e.key.repeat = 1; // held down: one back press only
    view->handleEvent(e);
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_a;
    view->handleEvent(e);
    e.key.keysym.sym = SDLK_UNKNOWN;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    view->handleEvent(e);
    EXPECT_EQ(keys.backs, 2);
    keypad->forceRemoveDelegate(&keys);
}

// GL's origin is the bottom left, so the 8 rows the scissor clears to red are the bottom of the
// frame; the PNG must hold them as its last rows, with blue on top.
TEST_F(GLViewTest, ScreenshotWritesTheFrameTopRowFirst) {
    KTEGLView* view = makeView(64, 32);
    ASSERT_NE(view, nullptr);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 8); // the bottom rows red
    glClearColor(1, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const std::string path = tempPath("frame.png");
    // The capture is taken at the buffer swap, and lastScreenshotWritten reports whether that
    // write succeeded.
    view->requestScreenshot(path);
    view->swapBuffers();
    EXPECT_TRUE(view->lastScreenshotWritten());

    unsigned w = 0, h = 0;
    std::vector<unsigned char> px = readPNG(path, w, h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 32u);
    auto at = [&](unsigned x, unsigned y) { return px.data() + (y * w + x) * 4; };
    EXPECT_EQ(at(5, 0)[2], 255);  // top: blue
    EXPECT_EQ(at(5, 31)[0], 255); // bottom: red
    EXPECT_EQ(at(5, 31)[3], 255); // alpha is opaque, as on screen
    std::remove(path.c_str());

    // A path inside a folder that does not exist makes the write fail and the flag false.
    view->requestScreenshot("/nonexistent-folder/frame.png");
    view->swapBuffers();
    EXPECT_FALSE(view->lastScreenshotWritten());
}

// Records the frame times the scheduler hands out.
class DeltaRecorder : public KTLayer {
public:
    static DeltaRecorder* create() {
        auto* layer = new DeltaRecorder();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        KTLayer::onEnter();
        // scheduleUpdate is called on entering the scene, so update receives the scheduler's delta
        // for each frame the scene is stepped.
        scheduleUpdate();
    }
    void update(float dt) override { deltas.push_back(dt); }
    // One list shared by every instance and every test; TestApp clears it at each launch before
    // adding a recorder.
    static inline std::vector<float> deltas;
};

// An application whose launch shows one red colour layer and records what happens.
class TestApp : public KTApplication {
public:
    // pauseAtLaunch pauses at once, while the focus-loss and quit requests are pushed onto SDL's
    // queue and only take effect when the loop polls events; the returned launch flag decides
    // whether any frame runs.
    bool applicationDidFinishLaunching() override {
        KTDirector* director = KTDirector::sharedDirector();
        director->setOpenGLView(KTEGLView::sharedOpenGLView());
        director->setProjection(kKTDirectorProjection2D);
        director->setAnimationInterval(1.0 / 60);
        KTScene* scene = KTScene::create();
        scene->addChild(KTLayerColor::create(ktColor4B{255, 0, 0, 255}));
        DeltaRecorder::deltas.clear();
        scene->addChild(DeltaRecorder::create());
        director->runWithScene(scene);
        if (pauseAtLaunch)
            director->pause();
        if (focusLostAtLaunch) {
            SDL_Event away{};
            away.type = SDL_WINDOWEVENT;
            away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&away);
        }
        if (quitAtLaunch) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return launch;
    }
    // The log lets tests check that each lifecycle hook fires exactly once per transition.
    void applicationDidEnterBackground() override {
        log += "background ";
        KTDirector::sharedDirector()->pause();
    }
    void applicationWillEnterForeground() override {
        log += "foreground ";
        KTDirector::sharedDirector()->resume();
    }
    bool launch = true;
    bool quitAtLaunch = false;
    bool pauseAtLaunch = false;
    bool focusLostAtLaunch = false;
    std::string log;
};

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override { purgeDirector(); }
};

// Three frames with a fixed step and a screenshot of the last one: the centre pixel (160, 100)
// must be red from the colour layer.
TEST_F(ApplicationTest, HeadlessRunDrawsTheFramesAndWritesTheLast) {
    ASSERT_NE(makeView(320, 200), nullptr);
    TestApp app;
    KTRunOptions options;
    options.frames = 3;
    options.fixedStep = true;
    options.screenshot = tempPath("app.png");
    app.setRunOptions(options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 3u);
    // The director ended with the loop, and its purge took the view down.
    EXPECT_FALSE(KTDirector::hasSharedDirector());
    EXPECT_FALSE(KTEGLView::hasSharedOpenGLView());
    // The fixed step must not leave the stepped clock on after run returns.
    EXPECT_FALSE(KTTime::isStepped());

    unsigned w = 0, h = 0;
    std::vector<unsigned char> px = readPNG(options.screenshot, w, h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 200u);
    EXPECT_EQ(px[(100 * w + 160) * 4 + 0], 255);
    EXPECT_EQ(px[(100 * w + 160) * 4 + 1], 0);
    std::remove(options.screenshot.c_str());

    // A fixed step: every frame after the first is exactly one interval long.
    ASSERT_GE(DeltaRecorder::deltas.size(), 2u);
    // The first delta is skipped; each later one must equal the 1/60 interval.
    for (size_t i = 1; i < DeltaRecorder::deltas.size(); ++i)
        EXPECT_NEAR(DeltaRecorder::deltas[i], 1.0 / 60, 1e-5);
}

TEST_F(ApplicationTest, APausedDirectorTicksFourTimesASecondAndStepsNothing) {
    ASSERT_NE(makeView(), nullptr);
    TestApp app;
    app.pauseAtLaunch = true;
    KTRunOptions options;
    options.frames = 3; // the first at once, then two quarter seconds
    app.setRunOptions(options);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(app.getFramesRun(), 3u);
    // Two quarter-second waits make 0.5 s; 0.45 leaves slack for timer rounding.
    EXPECT_GE(seconds, 0.45);
    EXPECT_LT(seconds, 10.0); // generous: a loaded machine stretches frames
    // While paused the scene is never stepped, so the recorder got no update.
    EXPECT_TRUE(DeltaRecorder::deltas.empty());
}

TEST_F(ApplicationTest, RealTimeFramesFollowTheSixtyHertzTimer) {
    ASSERT_NE(makeView(), nullptr);
    TestApp app;
    KTRunOptions options;
    options.frames = 7;
    app.setRunOptions(options);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Seven frames, the first at once, make six waits of 1/60 s, 0.1 s in all, less 0.01 of slack.
    EXPECT_GE(seconds, 6.0 / 60 - 0.01);
    EXPECT_LT(seconds, 10.0); // generous: a loaded machine stretches frames
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheLoopCleanly) {
    ASSERT_NE(makeView(), nullptr);
    TestApp app;
    app.quitAtLaunch = true;
    EXPECT_EQ(app.run(), 0); // no frame limit: only the close request ends it
    // The quit pushed during launch is handled before any frame runs.
    EXPECT_EQ(app.getFramesRun(), 0u);
    EXPECT_FALSE(KTDirector::hasSharedDirector());
    EXPECT_FALSE(KTEGLView::hasSharedOpenGLView());
}

TEST_F(ApplicationTest, FailedLaunchRunsNoFrames) {
    ASSERT_NE(makeView(), nullptr);
    TestApp app;
    // Launch returns false, so run returns 0 without running frames and still purges the director.
    app.launch = false;
    KTRunOptions options;
    options.frames = 5;
    app.setRunOptions(options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 0u);
    EXPECT_FALSE(KTDirector::hasSharedDirector());
}

// No view is made; events go straight to app.handleEvent and act on the shared director.
TEST_F(ApplicationTest, WindowEventsAreTheLifecycle) {
    TestApp app;
    KTDirector* director = KTDirector::sharedDirector();
    director->setAnimationInterval(1.0 / 60);
    auto window = [&](Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        app.handleEvent(e);
    };
    // Another window taking the keyboard changes nothing: no pause, the full frame rate.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(app.isActive());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(app.log, "");

    struct Case {
        Uint8 away, back;
    };
    // Minimizing or hiding sends the app to the background and pauses the director; only the
    // matching restore or show brings it back, and each transition is logged once.
    for (Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                   Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        app.log.clear();
        window(c.away);
        EXPECT_TRUE(director->isPaused());
        EXPECT_FALSE(app.isActive());
        window(SDL_WINDOWEVENT_FOCUS_GAINED); // focus alone does not bring it back
        window(c.away);                       // already away: nothing more
        EXPECT_TRUE(director->isPaused());
        EXPECT_EQ(app.log, "background ");
        window(c.back);
        EXPECT_FALSE(director->isPaused());
        EXPECT_TRUE(app.isActive());
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
        EXPECT_EQ(app.log, "background foreground ");
    }

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // Closing the window only marks the application as quitting here, since no loop is running to
    // end.
    app.handleEvent(close);
    EXPECT_TRUE(app.isQuitting());
}

TEST_F(ApplicationTest, LosingTheFocusKeepsTheLoopStepping) {
    ASSERT_NE(makeView(), nullptr);
    TestApp app;
    // The focus loss is pushed at launch, yet all six frames must run with full fixed steps, the
    // app must stay active, and no background or foreground may be logged.
    app.focusLostAtLaunch = true;
    KTRunOptions options;
    options.frames = 6;
    options.fixedStep = true;
    app.setRunOptions(options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 6u);
    EXPECT_TRUE(app.isActive());
    EXPECT_EQ(app.log, "");
    // Every frame after the first stepped the scene by a whole sixtieth.
    ASSERT_GE(DeltaRecorder::deltas.size(), 5u);
    for (size_t i = 1; i < DeltaRecorder::deltas.size(); ++i)
        EXPECT_NEAR(DeltaRecorder::deltas[i], 1.0 / 60, 1e-5);
}

} // namespace

namespace {

// getDPI must give a value from 50 to 1000, and the same value on a second call.
TEST(DeviceTest, DensityIsComputedOnceAndPlausible) {
    const int dpi = kite::KTDevice::getDPI();
    EXPECT_GE(dpi, 50);
    EXPECT_LE(dpi, 1000);
    EXPECT_EQ(kite::KTDevice::getDPI(), dpi);
}

} // namespace
