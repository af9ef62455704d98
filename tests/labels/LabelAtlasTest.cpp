/*
 * Checks KTLabelAtlas, which turns each byte of its string into one quad cut from a grid of equal
 * cells in a single texture. The map is a generated 80 x 16 strip of ten grey cells. The tests
 * follow the texture coordinates and vertex positions of each quad, how the texture atlas grows
 * and is reused as the string changes, and rejection of a missing map or zero-width cell. They
 * also cover colour and opacity going into a single draw and cell sizes under a content scale. The
 * last test checks the image that ktStatsGlyphImage fills.
 */
#include <gtest/gtest.h>

#include "sprites/SpritesTestSupport.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTStatsGlyphs.h"
#include "kite/platform/KTImage.h"
#include "kite/textures/KTTextureAtlas.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;
using spritestest::RGBA;
using spritestest::writePNG;

namespace {

// Ten 8 x 16 cells in one row, cell i filled with grey level 20 i + 50 ("0" to "9").
class LabelAtlasTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        SpritesGLTest::SetUp();
        // x / 8 is the cell index, so cell 0 is grey 50 and cell 9 is 50 + 180 = 230.
        ASSERT_TRUE(writePNG(path("digits.png"), 80, 16, [](int x, int) {
            unsigned char v = static_cast<unsigned char>(50 + 20 * (x / 8));
            return RGBA{v, v, v, 255};
        }));
    }
    // Texture coordinates are floats made by division, so they are compared within a small
    // tolerance.
    static bool near(const ktTex2F& t, float u, float v) {
        return std::abs(t.u - u) < 1e-6f && std::abs(t.v - v) < 1e-6f;
    }
};

} // namespace

TEST_F(LabelAtlasTest, EachByteTakesItsCell) {
    KTLabelAtlas* label = KTLabelAtlas::create("12", "digits.png", 8, 16, '0');
    ASSERT_NE(label, nullptr);
    // 80 / 8 gives 10 cells per row and 16 / 16 gives one row.
    EXPECT_EQ(label->getItemsPerRow(), 10u);
    EXPECT_EQ(label->getItemsPerColumn(), 1u);
    EXPECT_STREQ(label->getString(), "12");
    // Two bytes of 8-pixel cells make 16 wide, and the height is one cell.
    EXPECT_TRUE(label->getContentSize().equals(KTSize(16, 16)));
    EXPECT_EQ(label->getQuadsToDraw(), 2u);
    const ktV3F_C4B_T2F_Quad* q = label->getTextureAtlas()->getQuads();
    // '1' minus the start '0' is cell 1, whose u runs from 8 / 80 to 16 / 80 and whose v runs from
    // 0 at the top to 1 at the bottom.
    EXPECT_TRUE(near(q[0].tl.texCoords, 8 / 80.f, 0));
    EXPECT_TRUE(near(q[0].br.texCoords, 16 / 80.f, 1));
    EXPECT_TRUE(near(q[1].bl.texCoords, 16 / 80.f, 1));
    EXPECT_FLOAT_EQ(q[0].bl.vertices.x, 0);
    // Quads sit side by side, one cell width apart, starting at x 0.
    EXPECT_FLOAT_EQ(q[1].bl.vertices.x, 8);
    EXPECT_FLOAT_EQ(q[1].tr.vertices.x, 16);
    EXPECT_FLOAT_EQ(q[1].tr.vertices.y, 16);

    // Longer texts grow the atlas; shorter ones keep its quads and draw fewer.
    label->setString("98765");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5u);
    label->setString("3");
    // The atlas keeps its five quads, and only the number drawn drops to one.
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
    EXPECT_TRUE(label->getContentSize().equals(KTSize(8, 16)));
    label->setString("");
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    // An empty string still keeps the cell height.
    EXPECT_TRUE(label->getContentSize().equals(KTSize(0, 16)));
    label->setString(nullptr);
    // A null string is stored as empty.
    EXPECT_STREQ(label->getString(), "");

    // A byte below the start character wraps to 256 + the difference: past the map, unchecked.
    label->setString("/");
    EXPECT_TRUE(near(label->getTextureAtlas()->getQuads()[0].tl.texCoords, 8 * (255 % 10) / 80.f,
                     16 * (255 / 10) / 16.f));

    KTLabelAtlas* empty = KTLabelAtlas::create("", "digits.png", 8, 16, '0');
    ASSERT_NE(empty, nullptr);
    // Creating with an empty string allocates no quads.
    EXPECT_EQ(empty->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_TRUE(empty->getContentSize().equals(KTSize(0, 16)));
}

TEST_F(LabelAtlasTest, BadMapsOrCellsGiveNoLabel) {
    EXPECT_EQ(KTLabelAtlas::create("1", "missing.png", 8, 16, '0'), nullptr);
    EXPECT_EQ(KTLabelAtlas::create("1", "digits.png", 0, 16, '0'), nullptr);
    // Cells wider than the map: no grid, but no crash either.
    KTLabelAtlas* wide = KTLabelAtlas::create("11", "digits.png", 100, 16, '0');
    ASSERT_NE(wide, nullptr);
    // 80 / 100 rounds down to zero cells per row.
    EXPECT_EQ(wide->getItemsPerRow(), 0u);
    wide->visit();
}

TEST_F(LabelAtlasTest, ColourGoesThroughOneUniform) {
    KTLabelAtlas* label = KTLabelAtlas::create("09", "digits.png", 8, 16, '0');
    ASSERT_TRUE(label->isOpacityModifyRGB()); // decoded PNGs are premultiplied
    // Premultiplied textures blend with source factor one.
    EXPECT_EQ(label->getBlendFunc().src, kKTBlendOne);
    label->setOpacity(128);
    // With opacity modifying RGB, opacity 128 scales the displayed colour to 128 while the set
    // colour stays white.
    EXPECT_TRUE(ktc3BEqual(label->getDisplayedColor(), ktColor3B{128, 128, 128}));
    EXPECT_TRUE(ktc3BEqual(label->getColor(), ktWHITE));
    label->setOpacity(255);

    label->setAnchorPoint(KTPointZero);
    label->setPosition(KTPoint(100, 100));
    label->setScale(2.0f);
    // Resetting the counter makes it cover only this label's draw.
    g_uNumberOfDraws = 0;
    label->visit();
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    // At scale 2 from (100, 100), each cell is 16 pixels wide. x 104 lies in '0' (grey 50), x 120
    // lies in '9' (grey 230), and x 134, past the 32-pixel width, shows the black background.
    EXPECT_TRUE(colorNear(readPixel(104, 110), ktColor4B{50, 50, 50, 255}));
    EXPECT_TRUE(colorNear(readPixel(120, 110), ktColor4B{230, 230, 230, 255}));
    EXPECT_TRUE(colorNear(readPixel(134, 110), ktColor4B{0, 0, 0, 255}));

    kitetest::clearColor(0, 0, 0, 1);
    label->setColor(ktColor3B{255, 0, 0});
    label->visit();
    // The red tint multiplies cell 9's grey 230 into (230, 0, 0).
    EXPECT_TRUE(colorNear(readPixel(120, 110), ktColor4B{230, 0, 0, 255}));

    // A texture without premultiplied alpha switches to source-alpha blending for good.
    KTTexture2D* plain = new KTTexture2D();
    unsigned char px[4] = {255, 255, 255, 255};
    // A one-pixel white texture made from raw data. Setting it changes the blend to source alpha
    // and turns off opacity-modify-RGB.
    plain->initWithData(px, kKTTexture2DPixelFormat_RGBA8888, 1, 1, KTSize(1, 1));
    label->setTexture(plain);
    EXPECT_EQ(label->getBlendFunc().src, kKTBlendSrcAlpha);
    EXPECT_FALSE(label->isOpacityModifyRGB());
    label->setTexture(KTTextureCache::sharedTextureCache()->addImage("digits.png"));
    // Switching back to the premultiplied PNG does not restore blend factor one.
    EXPECT_EQ(label->getBlendFunc().src, kKTBlendSrcAlpha);
    plain->release();
}

TEST_F(LabelAtlasTest, IgnoringTheContentScaleMeasuresInTexturePixels) {
    director->setContentScaleFactor(2.0f);
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage("digits.png");
    KTLabelAtlas* scaled = new KTLabelAtlas();
    ASSERT_TRUE(scaled->initWithString("1", texture, 4, 8, '0'));
    // At content scale 2 the 80-pixel texture is 40 points wide, so 4-point cells still give 10
    // per row and the same texture coordinates as before.
    EXPECT_EQ(scaled->getItemsPerRow(), 10u); // 40 points wide
    EXPECT_TRUE(near(scaled->getTextureAtlas()->getQuads()[0].tl.texCoords, 8 / 80.f, 0));

    KTLabelAtlas* raw = new KTLabelAtlas();
    // The flag is set before init, so the 8 x 16 cell size is read in texture pixels.
    raw->setIgnoreContentScaleFactor(true);
    ASSERT_TRUE(raw->initWithString("1", texture, 8, 16, '0'));
    EXPECT_EQ(raw->getItemsPerRow(), 10u);
    EXPECT_TRUE(near(raw->getTextureAtlas()->getQuads()[0].tr.texCoords, 16 / 80.f, 0));
    scaled->release();
    raw->release();
    // Restores the scale for the tests that follow.
    director->setContentScaleFactor(1.0f);
}

// ktStatsGlyphImage fills a 256 x 32 RGBA strip whose first 144 columns hold twelve glyphs, each
// 12 pixels wide.
TEST(StatsGlyphsTest, StripHoldsTwelveWhiteGlyphs) {
    KTImage* image = new KTImage();
    ASSERT_TRUE(ktStatsGlyphImage(image));
    EXPECT_EQ(image->getWidth(), 256);
    EXPECT_EQ(image->getHeight(), 32);
    // Alpha is byte 3 of each 4-byte pixel, in rows 256 pixels wide.
    auto alpha = [image](int x, int y) { return image->getData()[(y * 256 + x) * 4 + 3]; };
    auto inked = [&](int glyph) {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 12; ++x)
                n += alpha(glyph * 12 + x, y) ? 1 : 0;
        return n;
    };
    for (int g = 0; g < 12; ++g)
        EXPECT_GT(inked(g), 0) << "glyph " << g;
    EXPECT_LT(inked(0), inked(10)); // "." is smaller than "8"
    EXPECT_GT(inked(10), inked(3)); // "8" has more segments than "1"
    // Columns from 12 × 12 = 144 onward, sampled along row 16, stay transparent.
    for (int x = 144; x < 256; ++x)
        EXPECT_EQ(alpha(x, 16), 0);
    // Byte 0 is the red channel of pixel (6, 28), which lies inside glyph 0.
    EXPECT_EQ(image->getData()[(28 * 256 + 6) * 4], 255); // the full stop is white
    image->release();
}
