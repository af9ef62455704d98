/*
 * Tests single sprites: the shared white texture for empty sprites, texture coordinates under
 * flips and rotation, where a trimmed frame sits, opacity premultiplication and blend choice,
 * renderer batching, upright drawing of rotated sheet frames, and switching texture through a
 * display frame. The fixture's halves() writes a 64 x 32 PNG, red on the left and green on the
 * right, and loads it through the texture cache. near() compares texture coordinates to within
 * 1e-6. The drawing tests visit nodes, flush if needed, and read back pixels, expecting black
 * where nothing was drawn.
 */
#include <gtest/gtest.h>

#include "SpritesTestSupport.h"

#include "kite/director/KTDirector.h"
#include "kite/nodes/KTNode.h"
#include "kite/platform/KTImage.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;
using spritestest::RGBA;
using spritestest::writePNG;

namespace {

// RGBA values are written into PNGs; ktColor4B values are compared with pixels read back from the
// screen.
const RGBA kRedPx{255, 0, 0, 255};
const RGBA kGreenPx{0, 255, 0, 255};
const RGBA kBluePx{0, 0, 255, 255};
const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kGreen{0, 255, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

class SpriteTest : public spritestest::SpritesGLTest {
protected:
    // 64 x 32: left half red, right half green (top row first).
    KTTexture2D* halves() {
        EXPECT_TRUE(writePNG(path("halves.png"), 64, 32,
                             [](int x, int) { return x < 32 ? kRedPx : kGreenPx; }));
        return KTTextureCache::sharedTextureCache()->addImage("halves.png");
    }
    // Both u and v must lie within 1e-6 of the expected values.
    static bool near(const ktTex2F& t, float u, float v) {
        return std::abs(t.u - u) < 1e-6f && std::abs(t.v - v) < 1e-6f;
    }
};

} // namespace

TEST_F(SpriteTest, EmptySpriteShowsTheSharedWhiteTexture) {
    KTSprite* a = KTSprite::create();
    ASSERT_NE(a, nullptr);
    // An empty sprite has zero content size, but it still draws with a 2-pixel-wide white texture
    // taken from the cache.
    EXPECT_TRUE(a->getContentSize().equals(KTSizeZero));
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(),
              KTTextureCache::sharedTextureCache()->textureForKey(kKTSpriteWhiteTextureKey));
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 2u);
    unsigned int textures = KTTextureCache::sharedTextureCache()->count();
    KTSprite* b = KTSprite::create();
    EXPECT_EQ(b->getTexture(), a->getTexture());
    // A second empty sprite reuses the white texture and does not add a cache entry.
    EXPECT_EQ(KTTextureCache::sharedTextureCache()->count(), textures);
    EXPECT_TRUE(a->getAnchorPoint().equals(KTPoint(0.5f, 0.5f)));

    // Each failed creation returns null.
    EXPECT_EQ(KTSprite::create("missing.png"), nullptr);
    EXPECT_EQ(KTSprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(KTSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, FlipsSwapTextureCoordinatesAndMirrorTheOffset) {
    KTTexture2D* tex = halves();
    ASSERT_NE(tex, nullptr);
    KTSprite* s = KTSprite::createWithTexture(tex, KTRect(16, 8, 32, 16));
    // The rect (16, 8, 32, 16) on the 64 x 32 page gives u from 16/64 = 0.25 to 48/64 = 0.75 and v
    // from 8/32 = 0.25 to 24/32 = 0.75. Since rows run top first, the bottom corners take the
    // larger v.
    const float l = 16 / 64.f, r = 48 / 64.f, t = 8 / 32.f, b = 24 / 32.f;
    EXPECT_TRUE(near(s->getQuad().bl.texCoords, l, b));
    EXPECT_TRUE(near(s->getQuad().tr.texCoords, r, t));
    s->setFlipX(true);
    EXPECT_TRUE(near(s->getQuad().bl.texCoords, r, b));
    EXPECT_TRUE(near(s->getQuad().tr.texCoords, l, t));
    // Setting the same flip again does not toggle it back.
    s->setFlipX(true); // unchanged
    EXPECT_TRUE(near(s->getQuad().bl.texCoords, r, b));
    // Flip Y swaps v, so the bottom-left corner now takes the top v.
    s->setFlipY(true);
    EXPECT_TRUE(near(s->getQuad().bl.texCoords, r, t));

    // Rotated: the rect's width runs along v; flip X swaps top and bottom instead.
    KTSprite* rot = KTSprite::create();
    rot->setTexture(tex);
    rot->setTextureRect(KTRect(0, 0, 16, 32), true, KTSize(16, 32));
    // The rotated 16 x 32 rect lies on the page as 32 wide by 16 high, so u spans 32/64 = 0.5 and
    // v spans 16/32 = 0.5.
    const float rl = 0, rr = 32 / 64.f, rt = 0, rb = 16 / 32.f;
    EXPECT_TRUE(near(rot->getQuad().bl.texCoords, rl, rt));
    EXPECT_TRUE(near(rot->getQuad().br.texCoords, rl, rb));
    EXPECT_TRUE(near(rot->getQuad().tl.texCoords, rr, rt));
    EXPECT_TRUE(near(rot->getQuad().tr.texCoords, rr, rb));
    // On a rotated rect, flip X swaps v between the bottom-left and bottom-right corners.
    rot->setFlipX(true);
    EXPECT_TRUE(near(rot->getQuad().bl.texCoords, rl, rb));
    EXPECT_TRUE(near(rot->getQuad().br.texCoords, rl, rt));

    // A trimmed frame: its offset sets where the quad sits in the untrimmed box; flips mirror it.
    KTSpriteFrame* frame = KTSpriteFrame::createWithTexture(tex, KTRect(0, 0, 60, 40), false,
                                                            KTPoint(5, -3), KTSize(100, 100));
    KTSprite* trimmed = KTSprite::createWithSpriteFrame(frame);
    EXPECT_TRUE(trimmed->getContentSize().equals(KTSize(100, 100)));
    // The quad sits at (original - rect) / 2 + offset: x = (100 - 60) / 2 + 5 = 25 and y = (100 -
    // 40) / 2 - 3 = 27. It ends at 25 + 60 = 85 and 27 + 40 = 67.
    EXPECT_TRUE(trimmed->getOffsetPosition().equals(KTPoint(25, 27)));
    EXPECT_FLOAT_EQ(trimmed->getQuad().bl.vertices.x, 25);
    EXPECT_FLOAT_EQ(trimmed->getQuad().bl.vertices.y, 27);
    EXPECT_FLOAT_EQ(trimmed->getQuad().tr.vertices.x, 85);
    EXPECT_FLOAT_EQ(trimmed->getQuad().tr.vertices.y, 67);
    trimmed->setFlipX(true);
    // Flip X negates the x offset: 20 - 5 = 15, while y stays at 27.
    EXPECT_TRUE(trimmed->getOffsetPosition().equals(KTPoint(15, 27)));
    EXPECT_TRUE(trimmed->isFrameDisplayed(frame));
    // The frame read back keeps the unflipped offset (5, -3).
    KTSpriteFrame* shown = trimmed->displayFrame();
    EXPECT_TRUE(shown->getRect().equals(KTRect(0, 0, 60, 40)));
    EXPECT_TRUE(shown->getOffset().equals(KTPoint(5, -3)));
    EXPECT_TRUE(shown->getOriginalSize().equals(KTSize(100, 100)));
}

TEST_F(SpriteTest, OpacityPremultipliesOnlyWhenAsked) {
    KTSprite* s = KTSprite::createWithTexture(halves());
    ASSERT_TRUE(s->isOpacityModifyRGB()); // the PNG decoder premultiplies
    // Premultiplied textures blend with a source factor of one.
    EXPECT_EQ(s->getBlendFunc().src, kKTBlendOne);
    // With premultiplication, opacity 128 scales the white vertex colour too, so r, g and a all
    // become 128.
    s->setOpacity(128);
    ktColor4B c = s->getQuad().tl.colors;
    EXPECT_EQ(c.r, 128);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.a, 128);
    // Without premultiplication, the colour stays 255 and only alpha carries the 128.
    s->setOpacityModifyRGB(false);
    c = s->getQuad().br.colors;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.a, 128);
    // The new colour goes into the vertices unscaled, since premultiplication is now off.
    s->setColor(ktColor3B{10, 20, 30});
    c = s->getQuad().bl.colors;
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.b, 30);

    // A texture without premultiplied alpha blends by source alpha.
    KTTexture2D* plain = new KTTexture2D();
    unsigned char px[4] = {255, 255, 255, 255};
    plain->initWithData(px, kKTTexture2DPixelFormat_RGBA8888, 1, 1, KTSize(1, 1));
    ASSERT_FALSE(plain->hasPremultipliedAlpha());
    KTSprite* p = KTSprite::createWithTexture(plain);
    plain->release();
    EXPECT_EQ(p->getBlendFunc().src, kKTBlendSrcAlpha);
    EXPECT_EQ(p->getBlendFunc().dst, kKTBlendOneMinusSrcAlpha);
    EXPECT_FALSE(p->isOpacityModifyRGB());
}

TEST_F(SpriteTest, SelfRenderedSpritesDrawTheirRectangleAndShareADraw) {
    KTTexture2D* tex = halves();
    KTNode* root = KTNode::create();
    KTSprite* whole = KTSprite::createWithTexture(tex);
    whole->setPosition(KTPoint(100, 100)); // centre: covers (68..132, 84..116)
    KTSprite* flipped = KTSprite::createWithTexture(tex);
    flipped->setPosition(KTPoint(300, 100));
    flipped->setFlipX(true);
    KTSprite* greenOnly = KTSprite::createWithTexture(tex, KTRect(32, 0, 32, 32));
    greenOnly->setAnchorPoint(KTPointZero);
    greenOnly->setPosition(KTPoint(500, 200));
    greenOnly->setScale(2.0f);
    root->addChild(whole);
    root->addChild(flipped);
    root->addChild(greenOnly);

    // Resets the draw counter so only this visit's draws are counted.
    g_uNumberOfDraws = 0;
    root->visit();
    // One quad each, queued in the renderer; the three share one texture, so one draw.
    const bool batching = kite::KTRenderer::getInstance()->isBatching();
    // With batching, the three quads wait in the renderer and one flush draws them all; without
    // it, each sprite draws on its own.
    EXPECT_EQ(kite::KTRenderer::getInstance()->getPendingQuads(), batching ? 3u : 0u);
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, batching ? 1u : 3u);
    // The whole sprite spans x 68 to 132, red left of 100 and green right of it; x 134 lies
    // outside it.
    EXPECT_TRUE(colorNear(readPixel(72, 100), kRed));
    EXPECT_TRUE(colorNear(readPixel(128, 100), kGreen));
    EXPECT_TRUE(colorNear(readPixel(134, 100), kBlack));
    // The flipped sprite at x 300 shows green on its left and red on its right.
    EXPECT_TRUE(colorNear(readPixel(272, 100), kGreen));
    EXPECT_TRUE(colorNear(readPixel(328, 100), kRed));
    // With anchor zero and scale 2, the 32 x 32 green rect covers 500 to 564 by 200 to 264, so
    // (566, 266) lies outside it.
    EXPECT_TRUE(colorNear(readPixel(502, 202), kGreen));
    EXPECT_TRUE(colorNear(readPixel(562, 262), kGreen));
    EXPECT_TRUE(colorNear(readPixel(566, 266), kBlack));
}

TEST_F(SpriteTest, RotatedFrameOfASheetShowsUpright) {
    // Sheet 32 x 64: a 32 x 16 image stored turned by 90 degrees at (0, 0) as 16 x 32, whose
    // left half (blue) became the top of the stored strip, and its right half (red) the bottom.
    ASSERT_TRUE(writePNG(path("rot.png"), 32, 64, [](int x, int y) {
        // Only the stored 16 x 32 strip is opaque; the rest of the sheet is transparent.
        if (x < 16 && y < 32)
            return y < 16 ? kBluePx : kRedPx;
        return RGBA{0, 0, 0, 0};
    }));
    spritestest::writeText(
        path("rot.plist"),
        spritestest::plist("<key>frames</key><dict><key>turned.png</key><dict>"
                           "<key>frame</key><string>{{0,0},{32,16}}</string>"
                           "<key>offset</key><string>{0,0}</string>"
                           "<key>rotated</key><true/>"
                           "<key>sourceSize</key><string>{32,16}</string></dict></dict>"
                           "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                           "</dict>"));
    KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("rot.plist");
    KTSprite* s = KTSprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    // The content size is the upright 32 x 16, not the stored 16 x 32.
    EXPECT_TRUE(s->getContentSize().equals(KTSize(32, 16)));
    s->setAnchorPoint(KTPointZero);
    s->setPosition(KTPoint(40, 40));
    s->visit();
    // Drawn from (40, 40), the sprite covers x 40 to 72 and y 40 to 56: blue on the left, red on
    // the right, and nothing at y 58.
    EXPECT_TRUE(colorNear(readPixel(44, 48), kBlue));
    EXPECT_TRUE(colorNear(readPixel(68, 48), kRed));
    EXPECT_TRUE(colorNear(readPixel(44, 58), kBlack));
}

TEST_F(SpriteTest, DisplayFrameOfAnotherTextureSwitchesTheTexture) {
    KTTexture2D* tex = halves();
    ASSERT_TRUE(writePNG(path("blue.png"), 8, 8, [](int, int) { return kBluePx; }));
    KTTexture2D* blue = KTTextureCache::sharedTextureCache()->addImage("blue.png");
    KTSprite* s = KTSprite::createWithTexture(tex);
    // A frame on another texture switches the sprite's texture and sets its content size from the
    // frame.
    s->setDisplayFrame(KTSpriteFrame::createWithTexture(blue, KTRect(0, 0, 8, 8)));
    EXPECT_EQ(s->getTexture(), blue);
    EXPECT_TRUE(s->getContentSize().equals(KTSize(8, 8)));
    s->setPosition(KTPoint(20, 20));
    s->visit();
    // Centred at (20, 20), the 8 x 8 sprite covers 16 to 24 on both axes.
    EXPECT_TRUE(colorNear(readPixel(20, 20), kBlue));
}
