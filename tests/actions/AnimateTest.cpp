/*
 * Tests frame animation on a sprite. Each test builds an animation whose frames are rectangles ten
 * pixels apart on one small texture, then runs it through the action manager or calls it directly.
 * shown() reads the sprite's texture rectangle x to tell which frame is visible. The sprite starts
 * at x = 99, which no animation frame uses, so a restored initial frame can be seen. The checks
 * cover split times, loop restarts, restoring the initial frame, reverse and copy, running on a
 * plain node, steady-state allocation and negative progress.
 */
#include "kitetest/GLTestContext.h"

#include "ActionTestSupport.h"

#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTAnimationFrame.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"

using namespace actiontest;

namespace {

// Sprites need shader programs, so these run on the shared offscreen context.
class AnimateTest : public ActionFixture {
protected:
    void SetUp() override {
        // Stops the test before any node is made when no GL context is available, and reports the
        // context's error.
        ASSERT_TRUE(kitetest::ensureGL()) << kitetest::GLTestContext::instance().error();
        ActionFixture::SetUp();
        sprite = KTSprite::create();
        sprite->retain();
        // Animation frames sit at x = 0, 10, 20 and so on, so x = 99 marks the initial frame.
        sprite->setTextureRect(KTRect(99, 0, 4, 4));
        sprite->onEnter();
    }
    void TearDown() override {
        mgr->removeAllActions();
        sprite->onExit();
        sprite->release();
        ActionFixture::TearDown();
        // Shader programs and cached GL state are reset after the fixture's teardown, so the next
        // test starts with empty caches.
        KTShaderCache::purgeSharedShaderCache();
        ktGLInvalidateStateCache();
    }

    // Frame i shows the rectangle at x = 10 i of one small texture.
    KTAnimation* animation(std::initializer_list<float> units, float delayPerUnit,
                           unsigned int loops) {
        // One 64 x 4 white RGBA texture serves every frame of a test: 64 * 4 pixels at 4 bytes
        // each fill the buffer. It is autoreleased, so the pool pop in TearDown frees it.
        if (!texture) {
            std::vector<unsigned char> pixels(64 * 4 * 4, 255);
            texture = new KTTexture2D();
            texture->initWithData(pixels.data(), kKTTexture2DPixelFormat_RGBA8888, 64, 4,
                                  KTSize(64, 4));
            texture->autorelease();
        }
        KTArray* frames = KTArray::create();
        float x = 0.0f;
        for (float u : units) {
            KTAnimationFrame* f = new KTAnimationFrame();
            // u is the frame's delay in units, so the frame lasts u times delayPerUnit seconds.
            f->initWithSpriteFrame(KTSpriteFrame::createWithTexture(texture, KTRect(x, 0, 4, 4)), u,
                                   nullptr);
            frames->addObject(f);
            // The array holds its own reference, so the creator's reference is dropped.
            f->release();
            x += 10.0f;
        }
        return KTAnimation::create(frames, delayPerUnit, loops);
    }
    float shown() const { return sprite->getTextureRect().origin.x; }

    KTSprite* sprite = nullptr;
    KTTexture2D* texture = nullptr;
};

} // namespace

TEST_F(AnimateTest, SplitTimesFollowTheDelayUnits) {
    // Units 1 + 1 + 2 + 4 = 8 at 0.125 s give 1 s per loop and 2 s for two loops. The split times
    // are the running unit sums over the loop total: 0, 1/8, 2/8 and 4/8.
    KTAnimate* animate = KTAnimate::create(animation({1, 1, 2, 4}, 0.125f, 2));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 2.0f);
    const std::vector<float> expected = {0.0f, 0.125f, 0.25f, 0.5f};
    ASSERT_EQ(animate->getSplitTimes().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(animate->getSplitTimes()[i], expected[i]) << i;
}

TEST_F(AnimateTest, LoopsRestartTheFramesAndTheLastUpdateShowsTheRest) {
    KTAnimate* animate = KTAnimate::create(animation({1, 1, 2, 4}, 0.125f, 2));
    sprite->runAction(animate);
    frame(0.0f);
    EXPECT_FLOAT_EQ(shown(), 0.0f);
    // Elapsed 0.25 of 2 s is 0.125 of the action and 0.25 into the first loop. That passes the
    // splits 0.125 and 0.25 and lands on frame 2 at x = 20.
    frame(0.25f); // loop progress 0.25: frames 1 and 2 in one update
    EXPECT_FLOAT_EQ(shown(), 20.0f);
    // Elapsed 0.75 s is 0.375 of the action, or 0.75 into the first loop, past the split 0.5 of
    // frame 3.
    frame(0.5f); // 0.75
    EXPECT_FLOAT_EQ(shown(), 30.0f);
    frame(0.5f); // second loop at 0.25: from frame 0 again
    EXPECT_FLOAT_EQ(shown(), 20.0f);
    frame(0.75f); // the end: the frames not yet shown in this loop
    EXPECT_FLOAT_EQ(shown(), 30.0f);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    // Without the restore flag the last frame stays.
    EXPECT_FLOAT_EQ(shown(), 30.0f);
}

TEST_F(AnimateTest, RestoreFlagPutsTheInitialFrameBack) {
    KTAnimation* anim = animation({1, 1}, 0.1f, 1);
    anim->setRestoreInitialFrame(true);
    sprite->runAction(KTAnimate::create(anim));
    frame(0.0f);
    EXPECT_FLOAT_EQ(shown(), 0.0f);
    // The single loop lasts 2 units at 0.1 s = 0.2 s, so two 0.1 s frames end it, and the sprite
    // returns to x = 99.
    frames(2, 0.1f);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(shown(), 99.0f);

    // Also when a composite stops it before its end.
    KTSequence* seq =
        KTSequence::create(KTAnimate::create(anim), KTDelayTime::create(1.0f), nullptr);
    sprite->runAction(seq);
    frame(0.0f);
    // The animation fills the first 0.2 s of the 1.2 s sequence. After 0.1 s it is halfway
    // through, showing frame 1 at x = 10.
    frame(0.1f);
    EXPECT_FLOAT_EQ(shown(), 10.0f);
    seq->stop();
    EXPECT_FLOAT_EQ(shown(), 99.0f);
}

TEST_F(AnimateTest, ReverseAndCopy) {
    KTAnimation* anim = animation({1, 3}, 0.25f, 2);
    anim->setRestoreInitialFrame(true);
    KTAnimate* animate = KTAnimate::create(anim);

    // Expects the reverse to build a new animation with the frames in reverse order as new frame
    // objects, keeping delay, loops and the restore flag.
    auto* back = dynamic_cast<KTAnimate*>(animate->reverse());
    ASSERT_NE(back, nullptr);
    KTAnimation* r = back->getAnimation();
    EXPECT_NE(r, anim);
    EXPECT_FLOAT_EQ(r->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(r->getLoops(), 2u);
    EXPECT_TRUE(r->getRestoreInitialFrame());
    ASSERT_EQ(r->getFrames()->count(), 2u);
    auto* first = static_cast<KTAnimationFrame*>(r->getFrames()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(first->getDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(first->getSpriteFrame()->getRect().origin.x, 10.0f);
    EXPECT_NE(first, anim->getFrames()->objectAtIndex(1));
    // The reversed units are 3 then 1, so the second frame starts at 3/4 of the loop.
    EXPECT_FLOAT_EQ(back->getSplitTimes()[1], 0.75f);

    animate->setTag(5);
    // copy returns an owned object; autorelease hands it to the pool popped in TearDown.
    auto* copy = static_cast<KTAnimate*>(animate->copy()->autorelease());
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_NE(copy->getAnimation(), anim);
    EXPECT_FLOAT_EQ(copy->getDuration(), animate->getDuration());
    EXPECT_EQ(copy->getSplitTimes(), animate->getSplitTimes());
    EXPECT_EQ(KTAnimate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, RepeatedAnimationOnANonSpriteChangesNothing) {
    // node is a plain KTNode, not a sprite. Ten 0.05 s frames cover 2.5 loops of 0.2 s, and the
    // repeat must stay scheduled.
    node->runAction(KTRepeatForever::create(KTAnimate::create(animation({1, 1}, 0.1f, 1))));
    frames(10, 0.05f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, SteadyAnimationFramesAllocateNothing) {
    KTAnimate* animate = KTAnimate::create(animation({1, 2, 1, 1, 3}, 0.02f, 3));
    sprite->runAction(KTRepeatForever::create(animate));
    // The warm-up second covers the 0.48 s action (8 units at 0.02 s, 3 loops) more than twice, so
    // restarts have already happened. The pop then frees what the warm-up autoreleased before
    // counting starts.
    frames(60, 1.0f / 60.0f);
    KTPoolManager::sharedPoolManager()->pop();

    g_allocations = 0;
    // Only allocations made while g_counting is set are counted, so the 300 measured frames (5 s
    // at 60 Hz) must allocate nothing.
    g_counting = true;
    frames(300, 1.0f / 60.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, ProgressBelowZeroFromAnEaseCountsAsTheFirstLoop) {
    KTAnimate* animate = KTAnimate::create(animation({1, 1, 1, 1}, 0.25f, 20));
    animate->startWithTarget(sprite);
    animate->update(-0.1f); // a back ease dips below zero; 20 loops make it -2
    // 4 units at 0.25 s make 1 s loops and a 20 s action. 0.04 x 20 = 0.8 is past the split 0.75,
    // so frame 3 at x = 30 shows.
    animate->update(0.04f); // first loop at 0.8
    EXPECT_FLOAT_EQ(shown(), 30.0f);
    // 0.06 x 20 = 1.2 is 0.2 into the second loop, below its 0.25 split.
    animate->update(0.06f); // second loop at 0.2: from frame 0 again
    EXPECT_FLOAT_EQ(shown(), 0.0f);
}
