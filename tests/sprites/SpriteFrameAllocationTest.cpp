/*
 * Checks that steady frames of a busy scene make no heap allocations once it has warmed up, and
 * that a sprite given a textureless frame keeps the shared white texture without allocating. The
 * scene's busy layer moves, recolours, re-frames and reorders batched sprites, moves a loose
 * sprite and rewrites an atlas label, with the stats display on. It builds its nodes once in
 * build() and changes them in update(), which scheduleUpdate hooks into each director frame. The
 * tests drive frames by calling mainLoop under a fixed step clock and count heap allocations with
 * allocationsDuring.
 */
#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include <cstdio>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTStatsGlyphs.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTImage.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

#include "kitetest/AllocationCounter.h"
#include "kitetest/FixedStepClock.h"

using kitetest::fixedStepClock;

using namespace kite;

namespace {

// Moves, recolours, re-frames and reorders batched sprites, moves loose ones and rewrites a label
// every frame.
class Busy : public KTLayer {
public:
    // build runs before autorelease, so the layer is complete before it is handed to the caller;
    // the test then keeps it by adding it to the scene.
    static Busy* make() {
        Busy* b = new Busy();
        b->build();
        b->autorelease();
        return b;
    }
    void update(float) override {
        // Counts update calls; the first test checks this count to prove that update really ran
        // while allocations were being counted.
        ++frame;
        for (int i = 0; i < 50; ++i) {
            KTSprite* s = batched[i];
            // Positions stay inside 800 x 480; for example, frame 10 and i 1 give x = (30 + 17) %
            // 800 = 47 and y = (10 + 29) % 480 = 39.
            s->setPosition(
                KTPoint(float((frame * 3 + i * 17) % 800), float((frame + i * 29) % 480)));
            s->setRotation(float(frame + i));
            // Opacity runs from 100 to 249, so the cast to unsigned char never wraps.
            s->setOpacity(static_cast<unsigned char>(100 + (frame + i) % 150));
            // Cycles the sprite through the four retained frames; frame 10 and i 1 pick frames[3].
            s->setDisplayFrame(frames[(frame + i) % 4]);
        }
        // Reorders one sprite per frame through its own parent: the batch node, or the previous
        // sprite for every tenth one. Since frame is positive, frame % 5 - 2 gives z orders from
        // -2 to 2.
        batched[frame % 50]->getParent()->reorderChild(batched[frame % 50], frame % 5 - 2);
        loose->setPosition(KTPoint(float(frame % 700), 300));
        loose->setFlipX(frame % 2 == 0);
        // The fixed 16-byte buffer holds at most five digits plus the terminator, so no string is
        // built on the heap each frame.
        snprintf(text, sizeof text, "%d", frame % 100000);
        label->setString(text);
    }

    // Balances the retain taken on each frame in build.
    ~Busy() override {
        for (KTSpriteFrame* f : frames)
            f->release();
    }

    int frame = 0;

private:
    // The sheet texture is cached under "alloc_sheet", the key the label atlas below is created
    // from.
    void build() {
        init();
        KTImage* image = new KTImage();
        ktStatsGlyphImage(image);
        KTTexture2D* sheet = KTTextureCache::sharedTextureCache()->addUIImage(image, "alloc_sheet");
        image->release();
        for (int i = 0; i < 4; ++i) {
            // Each frame is a 12 x 32 cell starting at x = (i + 2) * 12: 24 for i 0 and 60 for i
            // 3.
            frames[i] =
                KTSpriteFrame::createWithTexture(sheet, KTRect(float((i + 2) * 12), 0, 12, 32));
            // Retained so the frames stay alive while the layer uses them; the destructor releases
            // them.
            frames[i]->retain();
        }
        // The capacity of 64 is above the 50 sprites added below.
        KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(sheet, 64);
        addChild(batch);
        for (int i = 0; i < 50; ++i) {
            batched[i] = KTSprite::createWithSpriteFrame(frames[i % 4]);
            // Sprites 9, 19, 29, 39 and 49 become children of the sprite before them, so 45 sit
            // directly in the batch and 5 are nested one level down.
            if (i % 10 == 9)
                batched[i - 1]->addChild(batched[i]);
            else
                batch->addChild(batched[i], i % 3);
        }
        loose = KTSprite::createWithSpriteFrame(frames[0]);
        addChild(loose);
        // Uses 12 x 32 glyphs from the sheet cached above, with '.' as the first mapped character.
        label = KTLabelAtlas::create("0", "alloc_sheet", 12, 32, '.');
        label->setPosition(KTPoint(400, 400));
        addChild(label);
        KTMenu* menu =
            KTMenu::create(KTMenuItemSprite::create(KTSprite::createWithSpriteFrame(frames[1]),
                                                    KTSprite::createWithSpriteFrame(frames[2])),
                           nullptr);
        addChild(menu);
        scheduleUpdate();
    }

    KTSpriteFrame* frames[4] = {};
    KTSprite* batched[50] = {};
    KTSprite* loose = nullptr;
    KTLabelAtlas* label = nullptr;
    char text[16] = {};
};

} // namespace

TEST(SpriteFrameAllocationTest, SteadyFramesOfSpritesLabelsAndStatsAllocateNothing) {
    ASSERT_TRUE(kitetest::ensureGL()) << kitetest::GLTestContext::instance().error();
    // A fixed step clock gives every mainLoop the same time delta, so frame counts do not depend
    // on wall time.
    KTDirector::setClock(fixedStepClock);
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kKTDirectorProjection2D);
    // Stats are on so that their labels are updated inside the measured frames as well.
    director->setDisplayStats(true);

    KTScene* scene = KTScene::create();
    Busy* busy = Busy::make();
    scene->addChild(busy);
    director->runWithScene(scene);

    for (int i = 0; i < 30; ++i) // warm-up: scene switch, shaders, atlas uploads
        director->mainLoop();

    // allocationsDuring counts the heap allocations made inside the lambda; 100 steady frames must
    // make none.
    EXPECT_EQ(kitetest::allocationsDuring([&] {
                  for (int i = 0; i < 100; ++i)
                      director->mainLoop();
              }),
              0);
    // 30 warm-up frames plus 100 measured frames must have reached update.
    EXPECT_GT(busy->frame, 100);

    // One more mainLoop after end lets the director act on it; the clock reset and pool purge keep
    // this state out of later tests.
    director->end();
    director->mainLoop();
    KTDirector::setClock(nullptr);
    KTPoolManager::purgePoolManager();
}

TEST(SpriteFrameAllocationTest, TexturelessFramesKeepTheWhiteTextureWithoutLookingItUpAgain) {
    ASSERT_TRUE(kitetest::ensureGL()) << kitetest::GLTestContext::instance().error();
    // A frame with no texture, only an 8 x 8 rect.
    KTSpriteFrame* frame = KTSpriteFrame::createWithTexture(nullptr, KTRect(0, 0, 8, 8));
    KTSprite* sprite = KTSprite::create();
    // A sprite made without a texture starts with the shared white texture, which is kept here for
    // comparison.
    KTTexture2D* white = sprite->getTexture();
    ASSERT_NE(white, nullptr);
    // The first call happens outside the measurement, so any one-time work is not counted.
    sprite->setDisplayFrame(frame);

    EXPECT_EQ(kitetest::allocationsDuring([&] {
                  for (int i = 0; i < 100; ++i)
                      sprite->setDisplayFrame(frame);
              }),
              0);
    EXPECT_EQ(sprite->getTexture(), white);
    // The rect still comes from the frame even though the frame has no texture.
    EXPECT_EQ(sprite->getTextureRect().size.width, 8.0f);

    // A real texture in between, then null again: back to the white one.
    KTImage* image = new KTImage();
    ktStatsGlyphImage(image);
    KTTexture2D* glyphs = KTTextureCache::sharedTextureCache()->addUIImage(image, "alloc_glyphs");
    image->release();
    // Switches to a real texture first, so the next textureless frame must restore the white
    // texture rather than keep the current one.
    sprite->setTexture(glyphs);
    EXPECT_EQ(sprite->getTexture(), glyphs);
    sprite->setDisplayFrame(frame);
    EXPECT_EQ(sprite->getTexture(), white);
    KTPoolManager::purgePoolManager();
}
