// GameTools, the custom actions, menu and labels, the particle pool and the dialog base, on a
// real director over the offscreen GL context.
#include <memory>
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "kitetest/TestFinger.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/DialogLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "data/DataTestSupport.h"
#include "sprites/SpritesTestSupport.h"
#include "kitetest/DirectorGLTest.h"

#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTSet.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/input/KTTouchHandler.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/support/KTUserDefault.h"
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

namespace {

// The data layer's fresh install, usable beside the GL fixture.
struct DataEnv : datatest::DataFixture {
    // The gtest base declares TestBody pure virtual, so an empty body lets DataEnv be a plain
    // member that is set up and torn down by hand. The using-declarations make the fixture's
    // protected members reachable from the GL tests.
    void TestBody() override {}
    using DataFixture::resources;
    using DataFixture::SetUp;
    using DataFixture::startUp;
    using DataFixture::TearDown;
    using DataFixture::writeResource;
};

// SetUp order: GL director, data layer, an autorelease pool, a held scene run by the director, one
// frame, then the test finger. TearDown releases the finger before popping the pool. It tears the
// director down before purging the user defaults and the data layer.
class ToolkitGLTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        data.SetUp();
        // Objects autoreleased while the test runs are released when TearDown pops this pool.
        KTPoolManager::sharedPoolManager()->push();
        scene = hold(KTScene::create());
        director->runWithScene(scene);
        frame();
        finger = std::make_unique<kitetest::TestFinger>();
    }
    void TearDown() override {
        finger.reset();
        KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        KTUserDefault::purgeSharedUserDefault();
        data.TearDown();
    }
    // Touch phases at GL coordinates (origin bottom left of the 800 x 480 view).
    void send(int phase, float x, float y) { finger->send(phase, x, y); }
    // Returns 9999 when the delegate has no handler, a value no test expects. This makes an
    // unregistered menu fail the priority checks instead of crashing.
    int priorityOf(KTTouchDelegate* delegate) {
        KTTouchHandler* h = director->getTouchDispatcher()->findHandler(delegate);
        return h ? h->getPriority() : 9999;
    }

    DataEnv data;
    KTScene* scene = nullptr;
    std::unique_ptr<kitetest::TestFinger> finger;
};

// A menu item that counts its activations.
class CountingItem : public KTMenuItem {
public:
    // A 50 x 50 item with no target, positioned where the touches in the tests land.
    static CountingItem* make(float x, float y) {
        auto* item = new CountingItem();
        item->initWithTarget(nullptr, nullptr);
        item->setContentSize(KTSize(50, 50));
        item->setPosition(KTPoint(x, y));
        item->autorelease();
        return item;
    }
    // Counting only while enabled lets the tests see when KTTouchDelay or a covering dialog keeps
    // an item from firing.
    void activate() override {
        if (isEnabled())
            ++activations;
    }
    int activations = 0;
};

// A layer that claims every touch it is offered.
class Claimer : public KTLayer {
public:
    // One-by-one touch mode at the given priority. Returning true from ktTouchBegan claims each
    // touch that reaches it, so began shows whether a layer above let the touch through.
    static Claimer* make(int priority) {
        auto* layer = new Claimer();
        layer->init();
        layer->setTouchMode(kKTTouchesOneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ktTouchBegan(KTTouch*, KTEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class TestDialog : public DialogLayer {
public:
    // The dimmed flag goes to the DialogLayer constructor, which the dialog tests show runs before
    // init and before the dialog is added to any parent.
    static TestDialog* make(bool dimmed) {
        auto* dialog = new TestDialog(dimmed);
        dialog->init();
        dialog->autorelease();
        return dialog;
    }
    using DialogLayer::isDimmed;

private:
    explicit TestDialog(bool dimmed) : DialogLayer(dimmed) {}
};

// Puts the menu at the origin, so each touch hits the item at the item's own position in scene
// coordinates.
XMenu* menuOf(KTMenuItem* item) {
    XMenu* menu = XMenu::create(item, nullptr);
    menu->setPosition(KTPointZero);
    return menu;
}

// Fit is the smaller of the two ratios to the 800 x 480 design, and fill the larger. For 1136 x
// 640: 640/480 = 1.333 and 1136/800 = 1.42, so fit is 1.333 and fill is 1.42.
TEST_F(ToolkitGLTest, ScaleFactorsForFitFillAndStretch) {
    struct Case {
        float w, h, fit, fill;
        bool taller;
    };
    // 1136 x 640 and 1920 x 1080 are wider than 5:3; 1024 x 768 is narrower.
    const Case cases[] = {{1136, 640, 640.0f / 480, 1136.0f / 800, false},
                          {1920, 1080, 1080.0f / 480, 1920.0f / 800, false},
                          {1024, 768, 1024.0f / 800, 768.0f / 480, true},
                          {800, 480, 1.0f, 1.0f, false}};
    // The tools' winSize follows the director's window size.
    GameTools* tools = GameTools::getInstance();
    EXPECT_EQ(tools->winSize.width, director->getWinSize().width);
    for (const Case& c : cases) {
        tools->adaptToWindow(KTSize(c.w, c.h));
        EXPECT_FLOAT_EQ(tools->fitScale, c.fit) << c.w;
        EXPECT_FLOAT_EQ(tools->fillScale, c.fill) << c.w;
        EXPECT_EQ(tools->isWinTaller, c.taller) << c.w;

        KTNode* node = KTNode::create();
        // Stretch sets each axis independently to the window's ratio on that axis.
        tools->setStretchScale(node);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.w / 800);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.h / 480);

        // Under scaled ancestors: fit keeps the node's own scale, fill shows exactly fillScale.
        KTNode* parent = KTNode::create();
        parent->setScale(2.0f, 0.5f);
        KTNode* child = KTNode::create();
        child->setScale(3.0f);
        parent->addChild(child);
        // Fit divides by the parent's scale and keeps the child's own 3. For 1136 x 640 the child
        // gets 1.333 × 3 / 2 = 2.0 on x and 1.333 × 3 / 0.5 = 8.0 on y.
        tools->setFitScale(child);
        EXPECT_FLOAT_EQ(2.0f * child->getScaleX(), c.fit * 3.0f);
        EXPECT_FLOAT_EQ(0.5f * child->getScaleY(), c.fit * 3.0f);
        // Fill drops the child's own scale. For 1136 x 640 the child gets 1.42 / 2 = 0.71 on x and
        // 1.42 / 0.5 = 2.84 on y.
        tools->setFillScale(child);
        EXPECT_FLOAT_EQ(2.0f * child->getScaleX(), c.fill);
        EXPECT_FLOAT_EQ(0.5f * child->getScaleY(), c.fill);
    }
    tools->setFitScale(nullptr); // does nothing
}

// Matches the exact dynamic type only, so a subclass does not count, and a null transition fails
// the check.
template <typename T>
bool is(KTTransitionScene* t) {
    return t && typeid(*t) == typeid(T);
}

// Several type numbers map to the same class in pairs. The test checks only the class, the
// in-scene and the 0.5 duration, not what else differs within a pair.
TEST_F(ToolkitGLTest, TransitionOfEachTypeNumber) {
    using Check = bool (*)(KTTransitionScene*);
    const Check expected[40] = {is<KTTransitionJumpZoom>,
                                is<KTTransitionProgressInOut>,
                                is<KTTransitionProgressOutIn>,
                                is<KTTransitionCrossFade>,
                                is<KTTransitionPageTurn>,
                                is<KTTransitionPageTurn>,
                                is<KTTransitionFadeTR>,
                                is<KTTransitionFadeBL>,
                                is<KTTransitionFadeUp>,
                                is<KTTransitionFadeDown>,
                                is<KTTransitionSplitRows>,
                                is<KTTransitionSplitCols>,
                                is<KTTransitionFade>,
                                is<KTTransitionFade>,
                                is<KTTransitionFlipX>,
                                is<KTTransitionFlipX>,
                                is<KTTransitionFlipY>,
                                is<KTTransitionFlipY>,
                                is<KTTransitionFlipAngular>,
                                is<KTTransitionFlipAngular>,
                                is<KTTransitionZoomFlipX>,
                                is<KTTransitionZoomFlipX>,
                                is<KTTransitionZoomFlipY>,
                                is<KTTransitionZoomFlipY>,
                                is<KTTransitionZoomFlipAngular>,
                                is<KTTransitionZoomFlipAngular>,
                                is<KTTransitionRotoZoom>,
                                is<KTTransitionProgressRadialCCW>,
                                is<KTTransitionProgressRadialCW>,
                                is<KTTransitionProgressHorizontal>,
                                is<KTTransitionProgressVertical>,
                                is<KTTransitionTurnOffTiles>,
                                is<KTTransitionMoveInL>,
                                is<KTTransitionMoveInR>,
                                is<KTTransitionMoveInT>,
                                is<KTTransitionMoveInB>,
                                is<KTTransitionSlideInL>,
                                is<KTTransitionSlideInR>,
                                is<KTTransitionSlideInT>,
                                is<KTTransitionSlideInB>};
    GameTools* tools = GameTools::getInstance();
    for (unsigned int type = 0; type < 40; ++type) {
        KTScene* in = KTScene::create();
        KTTransitionScene* t = tools->createTransition(type, 0.5f, in);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_TRUE(expected[type](t)) << type << " " << typeid(*t).name();
        EXPECT_EQ(t->getInScene(), in);
        EXPECT_FLOAT_EQ(t->getDuration(), 0.5f);
        // GL depth testing is switched on when a type 4 or 5 transition is created and off for
        // every other type. The state is read right after each creation.
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, type == 4 || type == 5) << type;
    }
    // Type numbers past the table return null, and depth testing is left off.
    EXPECT_EQ(tools->createTransition(40, 0.5f, KTScene::create()), nullptr);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

KTNode* makeLayer(int tag) {
    KTLayer* layer = KTLayer::create();
    layer->setTag(tag);
    return layer;
}

// The hooks are a shared singleton. The test fills them with layer makers and a save counter, then
// restores defaults at the end so later tests do not see them.
TEST_F(ToolkitGLTest, StartGameBuildsTheRunSceneAndCountsPlays) {
    data.startUp();
    RunSceneHooks& hooks = RunSceneHooks::get();
    // Static storage lets the captureless lambda below reach the counter.
    static int saves = 0;
    hooks.createMapLayer = [] { return makeLayer(1); };
    hooks.createSkyLayer = [] { return makeLayer(2); };
    // A null maker is skipped, so the run scene gets three children rather than four.
    hooks.createGameInfoLayer = nullptr; // a layer that does not exist yet is left out
    hooks.createTopLayer = [] { return makeLayer(4); };
    hooks.saveTaskAndAchieveProgress = [] { ++saves; };

    GameTools* tools = GameTools::getInstance();
    // A fresh install has a play count of 0.
    EXPECT_EQ(tools->loadPlayCount(), 0);
    tools->startGame(1);
    frame();
    // startGame replaces the running scene with a 0.5 second fade. Its in-scene holds the map, sky
    // and top layers at z 10, 15 and 25.
    auto* fade = dynamic_cast<KTTransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    KTScene* run = fade->getInScene();
    ASSERT_EQ(run->getChildrenCount(), 3u);
    EXPECT_EQ(run->getChildByTag(1)->getZOrder(), 10);
    EXPECT_EQ(run->getChildByTag(2)->getZOrder(), 15);
    EXPECT_EQ(run->getChildByTag(4)->getZOrder(), 25);
    // The run mode is startGame's argument, and the save hook runs once per start.
    EXPECT_EQ(DataCenter::getInstance()->getCurRankDomain()->getRunMode(), 1);
    EXPECT_EQ(saves, 1);

    // 40 frames of 0.05 s give 2 s, past the 0.5 s fade, before the second start.
    for (int i = 0; i < 40; ++i)
        frame(0.05f);
    tools->startGame(1);
    // After two starts the data center counts 2, while the stored playCount key holds 1.
    EXPECT_EQ(DataCenter::getInstance()->getPlayCount(), 2);
    EXPECT_EQ(KTUserDefault::sharedUserDefault()->getIntegerForKey("playCount", -5), 1);
    // A negative stored count is read back as 0.
    KTUserDefault::sharedUserDefault()->setIntegerForKey("playCount", -3);
    EXPECT_EQ(tools->loadPlayCount(), 0);
    hooks = RunSceneHooks();
}

TEST_F(ToolkitGLTest, SettlingCreditsTheHeroCoinsAndTheTaskReward) {
    data.startUp();
    RunSceneHooks& hooks = RunSceneHooks::get();
    static int heroCoins = 0;
    GameTools* tools = GameTools::getInstance();
    UserDomain& user = DataCenter::getInstance()->getUserDomain();
    int before = user.getGoldCount();
    // With no heroRunCoins hook there is no hero coin counter, so gold stays unchanged.
    tools->settleRunCoins(); // no hero: nothing credited
    EXPECT_EQ(user.getGoldCount(), before);

    heroCoins = 30;
    hooks.heroRunCoins = [] { return &heroCoins; };
    hooks.finishedTaskReward = [] { return 12; };
    // The task reward of 12 is added onto the hero's 30, giving 42, and the gold count rises by
    // the same 42.
    tools->settleRunCoins();
    EXPECT_EQ(heroCoins, 42);
    EXPECT_EQ(user.getGoldCount(), before + 42);
    hooks = RunSceneHooks();
}

TEST_F(ToolkitGLTest, RandomStringAndGeometryHelpers) {
    GameTools* tools = GameTools::getInstance();
    // Reseeding with 7 before and after randomInt(5, 5) shows that equal bounds return at once
    // without drawing from rand.
    std::srand(7);
    int first = std::rand();
    std::srand(7);
    EXPECT_EQ(tools->randomInt(5, 5), 5); // consumes no random number
    EXPECT_EQ(std::rand(), first);
    std::srand(11);
    // The bounds are given high first. Both helpers still keep their results inside [3, 9] and [1,
    // 2] over 200 draws with seed 11.
    for (int i = 0; i < 200; ++i) {
        int n = tools->randomInt(9, 3);
        EXPECT_TRUE(n >= 3 && n <= 9) << n;
        float f = tools->randomFloat(2.0f, 1.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f) << f;
    }

    struct Seg {
        KTPoint p1, p2, q1, q2;
        bool meets;
    };
    // A shared endpoint and a collinear overlap count as meeting. Parallel segments and collinear
    // segments with a gap do not.
    const Seg segs[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true}, // crossing
        {{0, 0}, {10, 0}, {10, 0}, {20, 5}, true},  // touching at an end
        {{0, 0}, {10, 0}, {5, 0}, {20, 0}, true},   // collinear overlap
        {{0, 0}, {10, 0}, {11, 0}, {20, 0}, false}, // collinear apart
        {{0, 0}, {10, 10}, {0, 1}, {9, 10}, false}, // parallel
    };
    for (const Seg& s : segs)
        EXPECT_EQ(tools->isSegmentsIntersect(s.p1, s.p2, s.q1, s.q2), s.meets);

    KTNode* node = KTNode::create();
    node->setContentSize(KTSize(100, 40));
    node->setAnchorPoint(KTPoint(0.5f, 0.5f));
    node->setScale(2.0f);
    node->setPosition(KTPoint(300, 200));
    // Origin is position minus anchor × size × scale: 300 − 0.5 × 100 × 2 = 200 and 200 − 0.5 × 40
    // × 2 = 160.
    KTPoint origin = tools->getNodeOrigin(node);
    EXPECT_FLOAT_EQ(origin.x, 200);
    EXPECT_FLOAT_EQ(origin.y, 160);
}

TEST_F(ToolkitGLTest, AnimationsAreCachedUnderTheirArgumentsWhateverThePrefixLength) {
    GameTools* tools = GameTools::getInstance();
    // No sprite frames with this prefix exist, yet an animation is still made and cached with zero
    // frames. The cache key is the prefix, the two numbers in two digits each, and the delay to
    // two decimals.
    KTAnimate* none = tools->createAnimate("hero_run_", 3, 1, 0.1f);
    ASSERT_NE(none, nullptr);
    KTAnimation* cached =
        KTAnimationCache::sharedAnimationCache()->animationByName("hero_run_03_01_0.10");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(none->getAnimation(), cached);
    // The animate runs the very animation stored in the cache under that key.
    EXPECT_EQ(cached->getFrames()->count(), 0u);

    // A name longer than a 128-character buffer is kept whole.
    std::string longPrefix(200, 'p');
    tools->createAnimate(longPrefix, 4, 0.05f);
    EXPECT_NE(KTAnimationCache::sharedAnimationCache()->animationByName(
                  (longPrefix + "01_04_0.05").c_str()),
              nullptr);
    // No entry exists under the key cut to 127 characters, so the full key was not truncated.
    EXPECT_EQ(KTAnimationCache::sharedAnimationCache()->animationByName(
                  (longPrefix + "01_04_0.05").substr(0, 127).c_str()),
              nullptr);
}

TEST_F(ToolkitGLTest, ShakeAndRollAtTheirSampleTimes) {
    KTNode* node = KTNode::create();
    scene->addChild(node);
    node->setPosition(KTPoint(10, 20));
    // The swing bound shrinks with elapsed time. At 0.5 of 1.0 s, x stays within 5 × 0.5 = 2.5 and
    // y within 3 × 0.5 = 1.5 of the start.
    KTFallOffShake* shake = KTFallOffShake::create(1.0f, 5.0f, 3.0f);
    shake->startWithTarget(node);
    shake->step(0.0f);
    shake->step(0.5f);
    EXPECT_LE(std::abs(node->getPosition().x - 10), 2.5f + 1e-4f);
    EXPECT_LE(std::abs(node->getPosition().y - 20), 1.5f + 1e-4f);
    // Elapsed time is now 1.1 s, past the duration, so the node sits exactly at its start.
    shake->step(0.6f); // past the end: no swing left
    EXPECT_EQ(node->getPosition().x, 10.0f);
    EXPECT_EQ(node->getPosition().y, 20.0f);
    node->setPosition(KTPoint(12, 18));
    // stop puts the node back at the start position it had when the action began, even after
    // someone else moved it.
    shake->stop();
    EXPECT_EQ(node->getPosition().x, 10.0f);

    node->setRotation(30);
    // The roll is measured from the starting 30°. Its amplitude falls as 10 × (1 − t): −7.5 at t =
    // 0.25, and +2.5 on the other side at t = 0.75.
    KTFallOffRoll* roll = KTFallOffRoll::create(1.0f, 1, 10.0f);
    roll->startWithTarget(node);
    roll->step(0.0f);
    roll->step(0.25f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30 - 7.5f);
    roll->step(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30 + 2.5f);
    roll->stop();
    EXPECT_FLOAT_EQ(node->getRotation(), 30);

    KTSetRotate* set = KTSetRotate::create(45);
    set->startWithTarget(node);
    set->step(0);
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
}

// The action holds its own reference to the child until the child is added. Releasing the action
// then leaves the parent as the only holder.
TEST_F(ToolkitGLTest, AddChildHoldsItsChildUntilItsStep) {
    KTPoolManager::sharedPoolManager()->push();
    KTNode* child = KTNode::create();
    child->setTag(7);
    child->setZOrder(3);
    KTAddChild* add = KTAddChild::create(child);
    add->retain();
    KTPoolManager::sharedPoolManager()->pop(); // the child's only other holder is gone
    EXPECT_EQ(child->retainCount(), 1u);
    KTNode* parent = KTNode::create();
    add->startWithTarget(parent);
    add->step(0);
    ASSERT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getZOrder(), 3);
    add->release();
    EXPECT_EQ(child->retainCount(), 1u); // the parent's
}

// While the delay runs the item is disabled, so a full press and release counts nothing. 25 frames
// of 0.05 s give 1.25 s, past the 1 s delay.
TEST_F(ToolkitGLTest, TouchDelayLocksTheItemUntilItStops) {
    CountingItem* item = CountingItem::make(100, 100);
    XMenu* menu = menuOf(item);
    scene->addChild(menu);
    item->runAction(KTTouchDelay::create(1.0f));
    frame();
    EXPECT_FALSE(item->isEnabled());
    send(0, 100, 100);
    send(2, 100, 100);
    EXPECT_EQ(item->activations, 0);
    for (int i = 0; i < 25; ++i)
        frame(0.05f);
    EXPECT_TRUE(item->isEnabled());

    // Stopping the delay early re-enables the item at once.
    item->runAction(KTTouchDelay::create(4.0f));
    frame();
    item->stopAllActions(); // stopped early: the item is usable again
    EXPECT_TRUE(item->isEnabled());
}

class LabelsTest : public ToolkitGLTest {
protected:
    // An 80 x 8 opaque white PNG gives ten 8-pixel glyphs starting at '0'. Only the image's size
    // matters to these tests.
    std::string atlas(const std::string& name) {
        std::string path = data.resources + name;
        std::vector<spritestest::RGBA> pixels(80 * 8, spritestest::RGBA{255, 255, 255, 255});
        EXPECT_TRUE(spritestest::writePNG(path, 80, 8, pixels));
        return path;
    }
};

TEST_F(LabelsTest, RollingNumberCountsAndReverses) {
    KTLabelAtlas* label = KTLabelAtlas::create("100", atlas("digits.png").c_str(), 8, 8, '0');
    ASSERT_NE(label, nullptr);
    // Rolls from 100 down to 0. Halfway, the label shows 50.
    KTRollNumberFromTo* roll = KTRollNumberFromTo::create(1.0f, 100, 0);
    roll->startWithTarget(label);
    roll->update(0.5f);
    EXPECT_STREQ(label->getString(), "50");
    roll->update(1.0f);
    EXPECT_STREQ(label->getString(), "0");
    // reverse counts from 0 back up to 100.
    auto* back = static_cast<KTRollNumberFromTo*>(roll->reverse());
    back->startWithTarget(label);
    back->update(1.0f);
    EXPECT_STREQ(label->getString(), "100");
    // The copy keeps the original's range: at 0.25 it shows 100 − 25 = 75. The test releases the
    // copy itself.
    auto* copy = static_cast<KTRollNumberFromTo*>(roll->copy());
    copy->startWithTarget(label);
    copy->update(0.25f);
    EXPECT_STREQ(label->getString(), "75");
    copy->release();
}

TEST_F(LabelsTest, FixedWidthNumberFillsWithZeros) {
    std::string zero = atlas("zero.png");
    std::string digits = atlas("num.png");
    // Without a zero image no label is made.
    EXPECT_EQ(XLabelAltas::create(6, nullptr, digits.c_str(), "0", 25, 32, '0'), nullptr);
    XLabelAltas* label = XLabelAltas::create(6, zero.c_str(), digits.c_str(), "123", 25, 32, '0');
    ASSERT_NE(label, nullptr);
    // Six digits of width 25 give a width of 150, and the digit label sits at x = 150.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150);
    // Unused places of the six show as zeros: "123" leaves three of them.
    EXPECT_STREQ(label->getZeroLabel()->getString(), "000");
    EXPECT_STREQ(label->getDigitLabel()->getString(), "123");
    EXPECT_FLOAT_EQ(label->getDigitLabel()->getPosition().x, 150);
    // A string longer than six places is shown whole, with no zeros.
    label->setString("1234567");
    EXPECT_STREQ(label->getZeroLabel()->getString(), "");
    EXPECT_STREQ(label->getDigitLabel()->getString(), "1234567");
}

TEST_F(ToolkitGLTest, ScrollingPanelPlacesAFittingTextAndRunsAWideOne) {
    KTLabelTTF* narrow = KTLabelTTF::create("Hi", "DejaVu Sans", 20);
    ASSERT_NE(narrow, nullptr);
    // The first call is expected to return null and the second to succeed. They are made with the
    // same label and width of 300 but different trailing arguments.
    EXPECT_EQ(XScrollTTF::create(narrow, 300, 1, 1, false), nullptr);
    XScrollTTF* panel = XScrollTTF::create(narrow, 300, 1, 0, true);
    ASSERT_NE(panel, nullptr);
    // A text that fits is centred at half the 300 width, has no running action, and the panel
    // takes no touches.
    EXPECT_FLOAT_EQ(narrow->getPosition().x, 150);
    EXPECT_FLOAT_EQ(narrow->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(narrow->numberOfRunningActions(), 0u);
    EXPECT_FALSE(panel->isTouchEnabled());

    KTLabelTTF* wide =
        KTLabelTTF::create("A long notice that runs across the strip", "DejaVu Sans", 20);
    XScrollTTF* marquee = XScrollTTF::create(wide, 60, 2, 0, false);
    ASSERT_NE(marquee, nullptr);
    scene->addChild(marquee);
    // A text wider than the 60-wide strip starts at x = 0. After startScroll and 0.6 s of frames
    // it has moved left.
    EXPECT_FLOAT_EQ(wide->getPosition().x, 0);
    marquee->startScroll();
    frame(0.1f);
    frame(0.5f);
    EXPECT_LT(wide->getPosition().x, 0);
    // resetScroll stops the scroll and returns the text to x = 0.
    marquee->resetScroll();
    EXPECT_EQ(wide->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(wide->getPosition().x, 0);
}

// The label is asked for width 100 inside a 300-wide room. The room's height decides whether the
// label keeps 100, widens to 300, or also drops its font below 20.
TEST_F(ToolkitGLTest, FittedLabelKeepsItsSizeWhileItFitsThenWidensThenShrinks) {
    struct Case {
        const char* what;
        const char* text;
        float roomHeight;
        float width, points; // what the label ends with
    };
    std::string twoLines, manyLines;
    for (int i = 0; i < 6; ++i)
        twoLines += "word ";
    for (int i = 0; i < 24; ++i)
        manyLines += "word ";
    const Case cases[] = {
        {"fits as given", "short", 60, 100, 20},
        {"fits once widened", twoLines.c_str(), 60, 300, 20},
        {"needs a smaller font", manyLines.c_str(), 60, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KTLabelTTF* label =
            createFittedLabel(c.text, "DejaVu Sans", 20, 100, KTSize(300, c.roomHeight));
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getDimensions().width, c.width);
        if (c.points > 0)
            EXPECT_FLOAT_EQ(label->getFontSize(), c.points);
        else
            EXPECT_LT(label->getFontSize(), 20);
        // Whatever the outcome, the label's content never grows taller than the room.
        EXPECT_LE(label->getContentSize().height, c.roomHeight);
    }
}

TEST_F(ToolkitGLTest, MenuDropsADraggedPressAndSharesTheTouch) {
    CountingItem* a = CountingItem::make(100, 100);
    CountingItem* b = CountingItem::make(118, 100);
    XMenu* menu = XMenu::create(a, b, nullptr);
    menu->setPosition(KTPointZero);
    Claimer* behind = Claimer::make(0);
    scene->addChild(behind);
    scene->addChild(menu);
    // A menu registers at priority -128, ahead of the claimer at 0.
    EXPECT_EQ(priorityOf(menu), -128);

    send(0, 95, 100);
    // A press dragged 26 points is dropped, and no item fires.
    send(1, 121, 100); // 26 points
    send(2, 121, 100);
    EXPECT_EQ(a->activations + b->activations, 0);
    // The claimer behind also received the press, so the menu shares the touch instead of
    // swallowing it.
    EXPECT_EQ(behind->began, 1); // the menu does not swallow

    send(0, 95, 100);
    // A 20-point drag that ends over item b still fires a, the item pressed first.
    send(1, 115, 100); // 20 points, over the other item
    send(2, 115, 100);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(b->activations, 0);
}

TEST_F(ToolkitGLTest, DialogsStackTheirPrioritiesAndRestoreThemOnce) {
    CountingItem* screenItem = CountingItem::make(400, 400);
    XMenu* screenMenu = menuOf(screenItem);
    scene->addChild(screenMenu);
    // With no dialog alive the counter reads -178. Creating a dialog lowers it by one, before the
    // dialog is added to a parent.
    EXPECT_EQ(DialogLayer::dialogTouchPriority(), -178);

    TestDialog* outer = TestDialog::make(true);
    EXPECT_EQ(DialogLayer::dialogTouchPriority(), -179);
    CountingItem* outerItem = CountingItem::make(100, 100);
    XMenu* outerMenu = menuOf(outerItem);
    outer->addChild(outerMenu);
    scene->addChild(outer);
    // A dimmed dialog has opacity 180 and an undimmed one 0.
    EXPECT_EQ(outer->getOpacity(), 180);
    EXPECT_EQ(priorityOf(outer), -179);
    EXPECT_EQ(priorityOf(outerMenu), -128);
    // About 0.18 s of frames moves the dialog's menu from -128 to -180, one below the dialog's own
    // -179.
    for (int i = 0; i < 3; ++i)
        frame(0.06f);
    EXPECT_EQ(priorityOf(outerMenu), -180);

    // The dialog swallows touches meant for the screen; its own buttons still work.
    send(0, 400, 400);
    send(2, 400, 400);
    EXPECT_EQ(screenItem->activations, 0);
    send(0, 100, 100);
    send(2, 100, 100);
    EXPECT_EQ(outerItem->activations, 1);

    // A nested dialog takes -180, and its menu is raised to -181, one below it.
    TestDialog* inner = TestDialog::make(false);
    CountingItem* innerItem = CountingItem::make(300, 300);
    XMenu* innerMenu = menuOf(innerItem);
    inner->addChild(innerMenu);
    outer->addChild(inner);
    EXPECT_EQ(inner->getOpacity(), 0);
    for (int i = 0; i < 3; ++i)
        frame(0.06f);
    EXPECT_EQ(priorityOf(inner), -180);
    EXPECT_EQ(priorityOf(innerMenu), -181);
    send(0, 300, 300);
    send(2, 300, 300);
    EXPECT_EQ(innerItem->activations, 1);

    // A menu added after the raise keeps -128 and is blocked by the dialog.
    CountingItem* lateItem = CountingItem::make(200, 200);
    XMenu* lateMenu = menuOf(lateItem);
    outer->addChild(lateMenu);
    EXPECT_EQ(priorityOf(lateMenu), -128);
    send(0, 200, 200);
    send(2, 200, 200);
    EXPECT_EQ(lateItem->activations, 0);

    // hold keeps the menu alive through the cleanup so its priority can be read afterwards.
    hold(outerMenu);
    outer->removeFromParentAndCleanup(true);
    // Removing the outer dialog with its nested one restores the counter to -178 and puts the
    // raised menu back to -128. The screen menu then works again.
    EXPECT_EQ(DialogLayer::dialogTouchPriority(), -178);
    EXPECT_EQ(outerMenu->getTouchPriority(), -128);
    send(0, 400, 400);
    send(2, 400, 400);
    EXPECT_EQ(screenItem->activations, 1);
    EXPECT_EQ(priorityOf(screenMenu), -128);
}

// A dialog with nothing to raise keeps retrying. A menu added after 0.55 s is still raised to -180
// within two more frames.
TEST_F(ToolkitGLTest, EmptyDialogKeepsTryingToRaise) {
    TestDialog* dialog = TestDialog::make(false);
    scene->addChild(dialog);
    for (int i = 0; i < 5; ++i)
        frame(0.11f);
    CountingItem* item = CountingItem::make(100, 100);
    XMenu* menu = menuOf(item);
    dialog->addChild(menu);
    frame(0.11f);
    frame(0.11f);
    EXPECT_EQ(priorityOf(menu), -180);
    dialog->removeFromParentAndCleanup(true);
}

// Plist keys for a tiny system: 5 particles, 0.1 s lifespan, 0.1 s duration. Such a system
// finishes within a few frames.
std::string particleBody() {
    auto key = [](const std::string& k, const std::string& v) {
        return "<key>" + k + "</key><string>" + v + "</string>";
    };
    return key("maxParticles", "5") + key("particleLifespan", "0.1") +
           key("startParticleSize", "4") + key("finishParticleSize", "-1") +
           key("startColorRed", "1") + key("startColorGreen", "1") + key("startColorBlue", "1") +
           key("startColorAlpha", "1") + key("finishColorRed", "1") + key("finishColorGreen", "1") +
           key("finishColorBlue", "1") + key("finishColorAlpha", "1") + key("duration", "0.1");
}

TEST_F(ToolkitGLTest, PoolReusesFinishedSystems) {
    data.writeResource("particles/yanhua.plist", spritestest::plist(particleBody()));
    data.writeResource("particles/eatcoin.plist", spritestest::plist(particleBody()));
    // Id 9 and fireworks return null and eat-coin returns a system, even though both plist files
    // were written.
    EXPECT_EQ(ParticleManager::getInstance()->createParticle(static_cast<PARTICLE_ID>(9)), nullptr);
    EXPECT_NE(ParticleManager::getInstance()->createParticle(PARTICLE_EAT_COIN), nullptr);
    EXPECT_EQ(ParticleManager::getInstance()->createParticle(PARTICLE_FIREWORKS), nullptr);

    XParitcleSystemPool* pool = XParitcleSystemPool::getInstance();
    EXPECT_EQ(pool->getParticleSystem(static_cast<ptGroupType>(5)), nullptr);
    EXPECT_EQ(pool->getParticleSystem(PT_GROUP_EAT_COIN2), nullptr); // its file is missing
    XParitcleSystem* first = pool->getParticleSystem(PT_GROUP_FIREWORK);
    XParitcleSystem* second = pool->getParticleSystem(PT_GROUP_FIREWORK);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // With nothing idle, each request builds a new system.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getGroupType(), PT_GROUP_FIREWORK);

    first->setAutoRemoveOnFinish(true);
    KTNode* parent = KTNode::create();
    scene->addChild(parent);
    parent->addChild(first);
    // At most 30 frames of 0.05 s, stopping as soon as the finished system has removed itself.
    for (int i = 0; i < 30 && first->getParent(); ++i)
        frame(0.05f);
    EXPECT_EQ(first->getParent(), nullptr);
    // Removal on finish puts the system back into the pool's idle list for its group.
    EXPECT_EQ(pool->idleCount(PT_GROUP_FIREWORK), 1u);

    // The next request hands back the idle system, active again, and empties the idle list. Once
    // re-added, the reused system plays and removes itself a second time.
    XParitcleSystem* again = pool->getParticleSystem(PT_GROUP_FIREWORK);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isActive());
    EXPECT_EQ(pool->idleCount(PT_GROUP_FIREWORK), 0u);
    parent->addChild(again);
    for (int i = 0; i < 30 && again->getParent(); ++i)
        frame(0.05f);
    EXPECT_EQ(again->getParent(), nullptr); // it burst and finished a second time
}

} // namespace
