/*
 * Exercises the nine-slice sprite against PNG images that the fixture writes at run time. Each
 * image is a solid frame of a chosen width around a differently coloured middle, so every slice
 * boundary shows both in texture coordinates and in pixels. Each test builds a sprite from a file
 * path or a sprite frame, then checks the cap insets, the slices reached by tags 0 to 8, their
 * scales and positions after visit, and, where drawing matters, colours read back from the frame
 * buffer. SetUp must run before framedImage, because it creates the folder the images go into;
 * TearDown deletes that folder after the pooled director is torn down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "kitetest/DirectorGLTest.h"

#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/KTPlatform.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;
using kite::extension::KTScale9Sprite;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

// Expected read-back colours: the image frame, the image middle, and the cleared background that
// shows where nothing was drawn.
const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

class Scale9SpriteTest : public kitetest::PooledDirectorGLTest {
protected:
    void SetUp() override {
        PooledDirectorGLTest::SetUp();
        // The process id in the folder name keeps two test processes running at once from sharing
        // one folder.
        dir = std::filesystem::temp_directory_path() / ("kite_9s_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        PooledDirectorGLTest::TearDown();
        // Runs after the base tear-down; remove_all deletes every image the test wrote.
        std::filesystem::remove_all(dir);
    }
    // A w x h image with a red frame `border` pixels wide around a blue middle.
    std::string framedImage(const char* name, int w, int h, int border) {
        // Four bytes per pixel, RGBA; the size is computed in size_t, so the product is never
        // formed in int.
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A pixel belongs to the frame when it lies within border of any side; for 90 x 60
                // with border 5, columns 0..4 and 85..89 and rows 0..4 and 55..59 are red. A
                // border of 0 makes every pixel blue.
                const bool edge = x < border || y < border || x >= w - border || y >= h - border;
                unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = edge ? 255 : 0;
                p[1] = 0;
                p[2] = edge ? 0 : 255;
                p[3] = 255;
            }
        const std::string path = (dir / name).string();
        // The write is checked here, but the path is returned either way, so a failed write shows
        // as this failure followed by a failing create.
        EXPECT_TRUE(ktWritePNGFile(path, px.data(), w, h, false));
        return path;
    }
    std::filesystem::path dir;
};

} // namespace

// A zero rect asks for default insets, which cut the image in thirds: 90 / 3 = 30 across and 60 /
// 3 = 20 down, so the middle starts at (30, 20) and is 30 x 20.
TEST_F(Scale9SpriteTest, DefaultInsetsCutTheImageInThirds) {
    KTScale9Sprite* s = KTScale9Sprite::create(KTRectZero, framedImage("a.png", 90, 60, 5).c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize().width, 90);
    const KTRect& in = s->getCapInsetsInternal();
    EXPECT_FLOAT_EQ(in.origin.x, 30);
    EXPECT_FLOAT_EQ(in.origin.y, 20);
    EXPECT_FLOAT_EQ(in.size.width, 30);
    EXPECT_FLOAT_EQ(in.size.height, 20);
    // The right column of slices begins at 2 x 30 = 60 in texture coordinates, and the bottom row
    // at 2 x 20 = 40.
    EXPECT_FLOAT_EQ(s->getSlice(5)->getTextureRect().origin.x, 60); // top right
    EXPECT_FLOAT_EQ(s->getSlice(8)->getTextureRect().origin.y, 40); // bottom left
    // With no preferred size the sprite keeps its 90 x 60 original, so slice 0, the middle, is
    // drawn unscaled.
    s->visit();
    EXPECT_FLOAT_EQ(s->getSlice(0)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(s->getSlice(0)->getScaleY(), 1);
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileTheMiddleGrows) {
    KTScale9Sprite* s =
        KTScale9Sprite::create(KTRect(10, 10, 20, 20), framedImage("b.png", 40, 40, 10).c_str());
    ASSERT_NE(s, nullptr);
    s->setPreferredSize(KTSize(100, 50));
    s->setAnchorPoint(KTPoint(0, 0));
    s->setPosition(KTPoint(100, 100));
    // Draw calls are counted around a visit and a flush of pending quads; the nine slices add a
    // single draw.
    const unsigned int draws = g_uNumberOfDraws;
    s->visit();
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, draws + 1); // nine slices, one batch
    EXPECT_FLOAT_EQ(s->getSlice(0)->getScaleX(), 4);
    EXPECT_FLOAT_EQ(s->getSlice(0)->getScaleY(), 1.5f);
    // Slice 5, the top right corner, sits at 100 - 10 = 90 and 50 - 10 = 40 in the sprite's own
    // space.
    EXPECT_FLOAT_EQ(s->getSlice(5)->getPosition().x, 90);
    EXPECT_FLOAT_EQ(s->getSlice(5)->getPosition().y, 40);
    // The red frame stays 10 wide on every side; the blue middle fills the rest.
    EXPECT_TRUE(colorNear(readPixel(105, 105), kRed));
    EXPECT_TRUE(colorNear(readPixel(195, 145), kRed));
    EXPECT_TRUE(colorNear(readPixel(112, 125), kBlue));
    EXPECT_TRUE(colorNear(readPixel(182, 125), kBlue));
    EXPECT_TRUE(colorNear(readPixel(150, 135), kBlue));
    EXPECT_TRUE(colorNear(readPixel(150, 145), kRed));
    EXPECT_TRUE(colorNear(readPixel(205, 125), kBlack));

    // Resized at run time.
    s->setContentSize(KTSize(60, 60));
    // The clear keeps pixels of the 100 x 50 drawing from passing the new checks. At 60 x 60 the
    // sprite covers 100..160 with its top right corner at 150..160, so 165 is outside.
    kitetest::clearColor(0, 0, 0, 1);
    s->visit();
    EXPECT_TRUE(colorNear(readPixel(155, 155), kRed));
    EXPECT_TRUE(colorNear(readPixel(145, 145), kBlue));
    EXPECT_TRUE(colorNear(readPixel(165, 130), kBlack));
}

// An empty sprite has nothing to slice: its insets read back as zero at once, and the opacity of
// 100 is gone once a frame arrives.
TEST_F(Scale9SpriteTest, InsetSettersOpacityAndUserChildren) {
    KTScale9Sprite* empty = KTScale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setOpacity(100); // no image yet: dropped
    empty->setCapInsets(KTRect(1, 1, 1, 1));
    EXPECT_TRUE(empty->getCapInsets().equals(KTRectZero));
    KTTexture2D* texture =
        KTTextureCache::sharedTextureCache()->addImage(framedImage("c.png", 40, 40, 10).c_str());
    empty->setSpriteFrame(KTSpriteFrame::createWithTexture(texture, KTRect(0, 0, 40, 40)));
    EXPECT_EQ(empty->getSlice(0)->getOpacity(), 255);

    KTScale9Sprite* s =
        KTScale9Sprite::create(KTRectZero, framedImage("d.png", 40, 40, 10).c_str());
    s->setOpacity(128);
    s->addChild(KTNode::create(), 0, 77);
    // Setting one inset rebuilds the cap rect from the four side insets, with the unset ones
    // counting as zero. Left 5 on a 40 x 40 image gives x 5, width 40 - 5 = 35 and height 40.
    s->setInsetLeft(5);
    const KTRect insets = s->getCapInsets();
    EXPECT_FLOAT_EQ(insets.origin.x, 5);
    EXPECT_FLOAT_EQ(insets.origin.y, 0);
    EXPECT_FLOAT_EQ(insets.size.width, 35);
    EXPECT_FLOAT_EQ(insets.size.height, 40);
    EXPECT_EQ(s->getChildByTag(77), nullptr);     // user children go with a re-slice
    EXPECT_EQ(s->getSlice(0)->getOpacity(), 128); // kept across it
}

// Insets reaching past the 40 x 40 image are cut back to its edge: width 40 - 30 = 10 and height
// 40 - 25 = 15.
TEST_F(Scale9SpriteTest, OversizedInsetsAreClampedInsideTheImage) {
    KTScale9Sprite* s =
        KTScale9Sprite::create(KTRect(30, 25, 50, 50), framedImage("e.png", 40, 40, 10).c_str());
    ASSERT_NE(s, nullptr);
    const KTRect& in = s->getCapInsetsInternal();
    EXPECT_FLOAT_EQ(in.origin.x, 30);
    EXPECT_FLOAT_EQ(in.size.width, 10);
    EXPECT_FLOAT_EQ(in.size.height, 15);
    for (int tag = 0; tag < 9; ++tag) {
        EXPECT_GE(s->getSlice(tag)->getTextureRect().size.width, 0) << tag;
        EXPECT_GE(s->getSlice(tag)->getTextureRect().size.height, 0) << tag;
    }
    // This visit asserts nothing; it only checks that stretching clamped slices to 100 x 100 goes
    // through.
    s->setPreferredSize(KTSize(100, 100));
    s->visit();
}

TEST_F(Scale9SpriteTest, SheetFramesPlainAndRotated) {
    // A border of 0 makes the whole sheet blue, so the sheet part checks texture rectangles, not
    // pixels.
    KTTexture2D* sheet = KTTextureCache::sharedTextureCache()->addImage(
        framedImage("sheet.png", 256, 256, 0).c_str());
    // A rotated 40 x 60 frame at (100, 200) of the sheet: default insets (0, 0, 13.3, 20) cut the
    // top-left slice at (100 + 60 - 20, 200).
    KTSpriteFrame* rotated = KTSpriteFrame::createWithTexture(sheet, KTRect(100, 200, 40, 60), true,
                                                              KTPoint(0, 0), KTSize(40, 60));
    // The frame is registered by name so that initWithSpriteFrameName can find it; a name never
    // registered makes init return false.
    KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(rotated, "rotated.png");
    KTScale9Sprite* s = KTScale9Sprite::create();
    ASSERT_TRUE(s->initWithSpriteFrameName("rotated.png"));
    EXPECT_NEAR(s->getSlice(6)->getTextureRect().origin.x, 140, 1e-3);
    EXPECT_NEAR(s->getSlice(6)->getTextureRect().origin.y, 200, 1e-3);
    // The slice keeps the rotated flag of the frame it was cut from.
    EXPECT_TRUE(s->getSlice(6)->isTextureRectRotated());
    EXPECT_FALSE(KTScale9Sprite::create()->initWithSpriteFrameName("missing.png"));

    // A plain frame drawn from the sheet, inside a batch node of its own.
    KTTexture2D* framed =
        KTTextureCache::sharedTextureCache()->addImage(framedImage("f.png", 64, 64, 8).c_str());
    // Insets (8, 8, 48, 48) match the 8-pixel frame of the 64 x 64 image. Stretched to 200 x 100
    // from the origin, x 4 falls in the left frame, (196, 96) in the top right corner, and the
    // centre is blue.
    KTScale9Sprite* plain = KTScale9Sprite::create();
    ASSERT_TRUE(plain->initWithSpriteFrame(
        KTSpriteFrame::createWithTexture(framed, KTRect(0, 0, 64, 64)), KTRect(8, 8, 48, 48)));
    plain->setPreferredSize(KTSize(200, 100));
    plain->setAnchorPoint(KTPoint(0, 0));
    plain->visit();
    EXPECT_TRUE(colorNear(readPixel(4, 50), kRed));
    EXPECT_TRUE(colorNear(readPixel(100, 50), kBlue));
    EXPECT_TRUE(colorNear(readPixel(196, 96), kRed));
    // The batch node made for the sprite holds exactly the nine slices.
    EXPECT_EQ(plain->getBatchNode()->getChildrenCount(), 9u);
}
