/*
 * Tests how KTAnimation builds its frames and duration, where duration is delay per unit times
 * total delay units. It also checks that frames are deep-copied, that the animation cache keeps
 * one animation per name, and that a sprite shows a frame taken from a cached animation. Frames
 * are texture-less sprite frames whose rect x tells them apart.
 */
#include <gtest/gtest.h>

#include "SpritesTestSupport.h"

#include "kite/base/KTArray.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/sprites/KTAnimationFrame.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"

using namespace kite;

namespace {

class AnimationTest : public spritestest::SpritesGLTest {
protected:
    KTSpriteFrame* frame(float x) {
        // No texture is needed here; the rect's x origin identifies the frame in the checks.
        return KTSpriteFrame::createWithTexture(nullptr, KTRect(x, 0, 4, 4));
    }
};

} // namespace

TEST_F(AnimationTest, SpriteFramesLastOneUnitEach) {
    KTArray* frames = KTArray::create();
    for (int i = 0; i < 8; ++i)
        frames->addObject(frame(float(i)));
    // Each sprite frame gets one delay unit, so 8 frames × 0.1 gives 0.8 seconds, with one loop by
    // default.
    KTAnimation* a = KTAnimation::createWithSpriteFrames(frames, 0.1f);
    EXPECT_EQ(a->getFrames()->count(), 8u);
    EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 8.0f);
    EXPECT_EQ(a->getLoops(), 1u);
    EXPECT_NEAR(a->getDuration(), 0.8f, 1e-6);
    EXPECT_FALSE(a->getRestoreInitialFrame());
    auto* first = static_cast<KTAnimationFrame*>(a->getFrames()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(first->getDelayUnits(), 1.0f);
    EXPECT_EQ(first->getSpriteFrame(), frames->objectAtIndex(0));

    // A null array gives an empty animation of duration 0 rather than failing.
    KTAnimation* empty = KTAnimation::createWithSpriteFrames(nullptr, 0.1f);
    EXPECT_EQ(empty->getFrames()->count(), 0u);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f);

    KTAnimation* built = KTAnimation::create();
    built->setDelayPerUnit(0.5f);
    built->addSpriteFrame(frame(0));
    built->addSpriteFrame(frame(1));
    // Two frames of one unit each × 0.5 per unit gives 1.0 second.
    EXPECT_FLOAT_EQ(built->getDuration(), 1.0f);
    // A file that cannot be loaded is refused and adds no frame, so the count stays 2.
    EXPECT_FALSE(built->addSpriteFrameWithFileName("no-such-image.png"));
    EXPECT_EQ(built->getFrames()->count(), 2u);
}

TEST_F(AnimationTest, AnimationFramesAreCopiedWithTheirDelays) {
    KTArray* source = KTArray::create();
    for (int i = 1; i <= 3; ++i) {
        KTAnimationFrame* f = new KTAnimationFrame();
        f->initWithSpriteFrame(frame(float(i)), float(i), nullptr);
        source->addObject(f);
        // The array keeps its own reference, so the test's reference is dropped here.
        f->release();
    }
    // The delays 1, 2 and 3 total 6 units, and 6 × 0.25 gives 1.5 seconds.
    KTAnimation* a = KTAnimation::create(source, 0.25f, 4);
    EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 6.0f);
    EXPECT_FLOAT_EQ(a->getDuration(), 1.5f);
    EXPECT_EQ(a->getLoops(), 4u);

    auto* original = static_cast<KTAnimationFrame*>(source->objectAtIndex(1));
    auto* mine = static_cast<KTAnimationFrame*>(a->getFrames()->objectAtIndex(1));
    EXPECT_NE(original, mine);
    EXPECT_NE(original->getSpriteFrame(), mine->getSpriteFrame());
    // The animation holds copies of each frame and of its sprite frame. Changing the source
    // afterwards leaves the copy at delay 2 and rect x 2.
    original->setDelayUnits(10);
    original->setSpriteFrame(frame(99));
    EXPECT_FLOAT_EQ(mine->getDelayUnits(), 2.0f);
    EXPECT_FLOAT_EQ(mine->getSpriteFrame()->getRect().origin.x, 2.0f);

    a->setRestoreInitialFrame(true);
    // copy() returns an object the caller owns with a retain count of 1, and its frames are copies
    // again.
    auto* copy = static_cast<KTAnimation*>(a->copy());
    EXPECT_EQ(copy->getLoops(), 4u);
    EXPECT_TRUE(copy->getRestoreInitialFrame());
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 6.0f);
    EXPECT_NE(copy->getFrames()->objectAtIndex(0), a->getFrames()->objectAtIndex(0));
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();

    // A frame without a sprite frame copies as one without.
    KTAnimationFrame* bare = new KTAnimationFrame();
    auto* bareCopy = static_cast<KTAnimationFrame*>(bare->copy());
    EXPECT_EQ(bareCopy->getSpriteFrame(), nullptr);
    bareCopy->release();
    bare->release();
}

TEST_F(AnimationTest, CacheKeepsTheLastAnimationOfAName) {
    KTAnimationCache* cache = KTAnimationCache::sharedAnimationCache();
    KTAnimation* first = KTAnimation::create();
    // The cache retains what it stores. Storing a second animation under the same name releases
    // the first back to its earlier count.
    unsigned int before = first->retainCount();
    cache->addAnimation(first, "run");
    EXPECT_EQ(first->retainCount(), before + 1);
    KTAnimation* second = KTAnimation::create();
    cache->addAnimation(second, "run");
    EXPECT_EQ(cache->animationByName("run"), second);
    EXPECT_EQ(first->retainCount(), before);
    EXPECT_EQ(cache->animationByName("walk"), nullptr);
}

TEST_F(AnimationTest, SpriteShowsAFrameOfACachedAnimation) {
    KTArray* frames = KTArray::create();
    frames->addObject(frame(0));
    frames->addObject(frame(8));
    KTAnimationCache::sharedAnimationCache()->addAnimation(
        KTAnimation::createWithSpriteFrames(frames, 0.1f), "blink");
    KTSprite* sprite = KTSprite::create();
    // Index 1 picks the second frame, whose rect starts at x = 8.
    sprite->setDisplayFrameWithAnimationName("blink", 1);
    EXPECT_TRUE(sprite->getTextureRect().equals(KTRect(8, 0, 4, 4)));
    // Unknown names and indices leave the sprite as it was.
    sprite->setDisplayFrameWithAnimationName("blink", 2);
    sprite->setDisplayFrameWithAnimationName("nothing", 0);
    EXPECT_TRUE(sprite->getTextureRect().equals(KTRect(8, 0, 4, 4)));
}
