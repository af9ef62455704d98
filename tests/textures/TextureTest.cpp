/*
 * Tests the 2D texture class. The pixel converters and format tables run with no GL context. The
 * fixture tests run in a live GL context: they build textures from raw data, decoded images and
 * text, draw them over the window and read pixels back. Several tests change the static default
 * alpha pixel format, which the fixture's teardown resets after each test.
 */
#include "kitetest/LogCapture.h"
#include "TexturesTestSupport.h"

#include <cstring>

#include "kite/director/KTDirector.h"
#include "kite/labels/KTFontDefinition.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTTypes.h"

using namespace kite;
using texturestest::drawFullWindow;
using texturestest::TextureGLTest;

namespace {

// Reads two output bytes in native byte order, so the expected values assume the converter stores
// each 16-bit pixel as a native uint16_t.
uint16_t packed(const unsigned char* bytes) {
    uint16_t value;
    memcpy(&value, bytes, 2);
    return value;
}

} // namespace

TEST(TextureFormats, ConversionsPackTheDocumentedBits) {
    // Two RGBA pixels that differ only in alpha (255, then 127), so each format's alpha bits show
    // up in the second result.
    const unsigned char pixel[] = {255, 128, 64, 255, 255, 128, 64, 127};
    struct Case {
        KTTexture2DPixelFormat format;
        uint16_t first, second;
    } cases[] = {
        {kKTTexture2DPixelFormat_RGB565, 0xFC08, 0xFC08},
        {kKTTexture2DPixelFormat_RGBA4444, 0xF84F, 0xF847},
        {kKTTexture2DPixelFormat_RGB5A1, 0xFC11, 0xFC10},
    };
    // Worked values for (255, 128, 64). RGB565 is 31<<11 | 32<<5 | 8 = 0xFC08. RGBA4444 keeps the
    // top nibbles F, 8, 4, F = 0xF84F, and alpha 127 becomes 7. RGB5A1 puts green 16 at bit 6 and
    // blue 8 at bit 1, and alpha 127 clears the low bit: 0xFC11, then 0xFC10.
    for (const Case& c : cases) {
        unsigned char* out = KTTexture2D::convertPixels(pixel, 2, true, c.format);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(packed(out), c.first) << c.format;
        EXPECT_EQ(packed(out + 2), c.second) << c.format;
        // Converted buffers come from new[] and belong to the caller.
        delete[] out;
    }
    unsigned char* a8 = KTTexture2D::convertPixels(pixel, 2, true, kKTTexture2DPixelFormat_A8);
    EXPECT_EQ(a8[0], 255);
    EXPECT_EQ(a8[1], 127);
    delete[] a8;
    // RGB888 from four-byte input drops alpha and keeps the three colour bytes of each pixel.
    unsigned char* rgb = KTTexture2D::convertPixels(pixel, 2, true, kKTTexture2DPixelFormat_RGB888);
    EXPECT_EQ(std::vector<int>(rgb, rgb + 6), (std::vector<int>{255, 128, 64, 255, 128, 64}));
    delete[] rgb;
    // Three-byte pixels for an image without alpha.
    const unsigned char rgbPixels[] = {255, 128, 64, 0, 0, 255};
    // With hasAlpha false the source is read three bytes per pixel, so the second pixel (0, 0,
    // 255) packs to blue only: 0x001F.
    unsigned char* from3 =
        KTTexture2D::convertPixels(rgbPixels, 2, false, kKTTexture2DPixelFormat_RGB565);
    EXPECT_EQ(packed(from3), 0xFC08);
    EXPECT_EQ(packed(from3 + 2), 0x001F);
    delete[] from3;
    // Uploaded as they are.
    EXPECT_EQ(KTTexture2D::convertPixels(pixel, 2, true, kKTTexture2DPixelFormat_RGBA8888),
              nullptr);
    // When the source layout already matches the format, the converter returns null instead of a
    // copy, and the source is uploaded as it is.
    EXPECT_EQ(KTTexture2D::convertPixels(rgbPixels, 2, false, kKTTexture2DPixelFormat_RGB888),
              nullptr);
}

TEST(TextureFormats, RowAlignmentAndFormatTable) {
    struct Case {
        KTTexture2DPixelFormat format;
        unsigned width;
        int alignment;
    } cases[] = {
        {kKTTexture2DPixelFormat_RGBA8888, 3, 4}, {kKTTexture2DPixelFormat_A8, 3, 1},
        {kKTTexture2DPixelFormat_RGBA8888, 2, 8}, {kKTTexture2DPixelFormat_RGB888, 3, 1},
        {kKTTexture2DPixelFormat_RGB888, 8, 8},   {kKTTexture2DPixelFormat_RGB565, 1, 2},
        {kKTTexture2DPixelFormat_AI88, 2, 4},     {kKTTexture2DPixelFormat_I8, 6, 2},
    };
    // The expected alignment is the largest of 8, 4, 2 and 1 that divides the row's byte count.
    // RGBA8888 at width 3 is 12 bytes, giving 4. RGB888 at width 8 is 24 bytes, giving 8. I8 at
    // width 6 is 6 bytes, giving 2.
    for (const Case& c : cases)
        EXPECT_EQ(KTTexture2D::unpackAlignmentFor(c.format, c.width), c.alignment)
            << c.format << " " << c.width;
    // The table gives 32 for RGB888, while alignment counts RGB888 rows at three bytes per pixel
    // (width 3 gives 1). A format value outside the table gives all bits set.
    EXPECT_EQ(KTTexture2D::bitsPerPixelForFormat(kKTTexture2DPixelFormat_RGB888), 32u);
    EXPECT_EQ(KTTexture2D::bitsPerPixelForFormat(kKTTexture2DPixelFormat_PVRTC2), 2u);
    EXPECT_EQ(KTTexture2D::bitsPerPixelForFormat(KTTexture2DPixelFormat(42)), 0xFFFFFFFFu);
}

TEST_F(TextureGLTest, DataTextureKnowsItsSizeAndFreesItsName) {
    KTTexture2D* texture = new KTTexture2D();
    // Null data creates the texture storage with no pixels; the content size equals the pixel size
    // here, so both max texture coordinates are 1.
    ASSERT_TRUE(
        texture->initWithData(nullptr, kKTTexture2DPixelFormat_RGBA8888, 100, 60, KTSize(100, 60)));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_STREQ(texture->stringForFormat(), "RGBA8888");
    EXPECT_EQ(texture->getShaderProgram(),
              KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTexture));

    // Content size is in points, so scale 2 halves it (100 to 50, 60 to 30) while the pixel size
    // stays. The director is shared, so the scale goes back to 1.
    KTDirector::sharedDirector()->setContentScaleFactor(2);
    EXPECT_EQ(texture->getContentSize().width, 50);
    EXPECT_EQ(texture->getContentSize().height, 30);
    KTDirector::sharedDirector()->setContentScaleFactor(1);
    EXPECT_EQ(texture->getContentSizeInPixels().width, 100);

    KTTexture2D* partial = new KTTexture2D();
    partial->initWithData(nullptr, kKTTexture2DPixelFormat_A8, 128, 64, KTSize(100, 16));
    // Only the content part of a larger texture is addressed: maxS = 100 / 128 and maxT = 16 / 64
    // = 0.25.
    EXPECT_FLOAT_EQ(partial->getMaxS(), 100.0f / 128);
    EXPECT_FLOAT_EQ(partial->getMaxT(), 0.25f);
    partial->release();

    GLuint name = texture->getName();
    texture->release();
    // The last release deletes the GL texture name.
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGLTest, ImagesUploadInTheDefaultFormatAndDrawTheirColours) {
    setOrtho();
    // 2 x 1: opaque orange, then opaque blue.
    std::vector<unsigned char> rgba = {255, 128, 64, 255, 0, 0, 255, 255};
    KTImage* image = rawImage(2, 1, rgba);
    struct Case {
        KTTexture2DPixelFormat format;
        ktColor4B left;
        int tolerance;
    } cases[] = {
        {kKTTexture2DPixelFormat_RGBA8888, {255, 128, 64, 255}, 1},
        {kKTTexture2DPixelFormat_RGB888, {255, 128, 64, 255}, 1},
        {kKTTexture2DPixelFormat_RGB565, {255, 130, 66, 255}, 3},
        {kKTTexture2DPixelFormat_RGBA4444, {255, 136, 68, 255}, 3},
        {kKTTexture2DPixelFormat_RGB5A1, {255, 132, 66, 255}, 3},
    };
    // Expected left colours are what each format rebuilds from 128 and 64. RGB565 keeps green 32
    // of 63 and blue 8 of 31, read back as about 130 and 66. RGBA4444 keeps 8 and 4 of 15, about
    // 136 and 68. RGB5A1 keeps 16 and 8 of 31, about 132 and 66.
    for (const Case& c : cases) {
        // The default alpha pixel format decides how an image with alpha is uploaded; teardown
        // puts it back to the default.
        KTTexture2D::setDefaultAlphaPixelFormat(c.format);
        KTTexture2D* texture = new KTTexture2D();
        ASSERT_TRUE(texture->initWithImage(image));
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        kitetest::clearColor(0, 0, 0, 1);
        drawFullWindow(texture);
        // The quad stretches the two texels across the window, so x 100 samples the orange texel
        // and x 700 the blue one.
        EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(100, 240), c.left, c.tolerance))
            << c.format;
        EXPECT_TRUE(
            kitetest::colorNear(kitetest::readPixel(700, 240), ktColor4B{0, 0, 255, 255}, 3))
            << c.format;
        texture->release();
    }

    // A8 keeps only the alpha.
    KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_A8);
    KTTexture2D* alpha = new KTTexture2D();
    ASSERT_TRUE(alpha->initWithImage(image));
    // A8 keeps one byte per pixel, so the texture reports 8 bits.
    EXPECT_EQ(alpha->bitsPerPixelForFormat(), 8u);
    alpha->release();
    image->release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {
// Claims a size without the pixels behind it: the size test must come first.
class ClaimedSizeImage : public KTImage {
public:
    // Only the size getters are overridden, so any read of pixel data would find nothing behind
    // the claimed size.
    ClaimedSizeImage(unsigned short w, unsigned short h) : m_w(w), m_h(h) {}
    unsigned short getWidth() override { return m_w; }
    unsigned short getHeight() override { return m_h; }
    unsigned short m_w, m_h;
};
} // namespace

TEST_F(TextureGLTest, ImagesAboveTheMaximumSizeAndNullImagesAreRefused) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    ASSERT_GT(max, 0);
    // Keeps max + 1 inside unsigned short, so the claimed size cannot wrap to a small valid one.
    ASSERT_LT(max, 65535);
    for (auto [w, h] : std::vector<std::pair<int, int>>{{max + 1, 1}, {1, max + 1}}) {
        ClaimedSizeImage* image =
            new ClaimedSizeImage(static_cast<unsigned short>(w), static_cast<unsigned short>(h));
        KTTexture2D* texture = new KTTexture2D();
        kitetest::captureLog();
        // The size check must refuse the image before any pixel data is read; the refusal is
        // logged and no GL name is created.
        EXPECT_FALSE(texture->initWithImage(image));
        EXPECT_NE(kitetest::capturedLog().find("Kite: image of"), std::string::npos);
        EXPECT_EQ(texture->getName(), 0u);
        texture->release();
        image->release();
    }
    KTTexture2D* texture = new KTTexture2D();
    EXPECT_FALSE(texture->initWithImage(nullptr));
    // Neither file exists, so both loaders fail.
    EXPECT_FALSE(texture->initWithPVRFile("a.pvr"));
    EXPECT_FALSE(texture->initWithETCFile("a.pkm"));
    texture->release();
}

TEST_F(TextureGLTest, PremultipliedFlagFollowsTheImageAndTextMakesATexture) {
    std::vector<unsigned char> rgba = {128, 0, 0, 128};
    KTImage* image = rawImage(1, 1, rgba);
    // The flag is set on the image directly, and the texture copies it whatever the upload format.
    image->m_preMulti = true;
    KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA4444);
    KTTexture2D* texture = new KTTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixelFormat(), kKTTexture2DPixelFormat_RGBA4444);
    texture->release();
    image->release();
    KTTexture2D::setDefaultAlphaPixelFormat(kKTTexture2DPixelFormat_RGBA8888);

    _ktFontDefinition def;
    def.m_fontName = "Arial";
    def.m_fontSize = 24;
    def.m_alignment = 0;
    def.m_dimensions = KTSize(120, 40);
    def.m_vertAlignment = 1;
    KTTexture2D* text = new KTTexture2D();
    // The text texture takes its pixel size from m_dimensions (120 x 40) and marks its alpha as
    // premultiplied.
    ASSERT_TRUE(text->initWithString("Sky Run", &def));
    EXPECT_EQ(text->getPixelsWide(), 120u);
    EXPECT_EQ(text->getPixelsHigh(), 40u);
    EXPECT_TRUE(text->hasPremultipliedAlpha());
    text->release();

    // A vertical alignment of 3 is refused where 1 was accepted, and the refused texture gets no
    // GL name.
    def.m_vertAlignment = 3;
    KTTexture2D* refused = new KTTexture2D();
    EXPECT_FALSE(refused->initWithString("Sky Run", &def));
    EXPECT_EQ(refused->getName(), 0u);
    refused->release();
}
