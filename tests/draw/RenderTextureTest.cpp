/*
 * Checks in a live GL context that a render texture draws nodes into an offscreen texture and
 * leaves the screen, viewport and clear colour as they were. It also checks that the texture's
 * flipped sprite shows that picture upright, that a saved PNG is upright, and that nested captures
 * restore the outer framebuffer. The capture() helper is shared by several tests. It clears the
 * texture to blue and draws a 50x50 red layer between begin() and end(). That call order is what
 * routes the layer's drawing into the texture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/draw/KTRenderTexture.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/platform/KTPlatform.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

// Reference colours for colorNear; black is what an untouched screen pixel reads back as in these
// tests.
const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlue{0, 0, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

class RenderTextureTest : public kitetest::PooledDirectorGLTest {
protected:
    // A 200x100 render texture holding a red square at its bottom left (0..50 x 0..50) on blue.
    KTRenderTexture* capture() {
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void; callers ASSERT on the returned pointer instead.
        KTRenderTexture* rt = KTRenderTexture::create(200, 100);
        EXPECT_NE(rt, nullptr);
        rt->clear(0, 0, 1, 1);
        KTLayerColor* red = KTLayerColor::create(kRed, 50, 50);
        rt->begin();
        red->visit();
        rt->end();
        return rt;
    }
};

} // namespace

TEST_F(RenderTextureTest, CapturesASubtreeAndShowsItUpright) {
    KTRenderTexture* rt = capture();
    ASSERT_NE(rt, nullptr);
    // The sprite is expected to be mirrored in y; this is what turns the captured picture the
    // right way up when the texture is drawn.
    EXPECT_EQ(rt->getSprite()->getScaleY(), -1);
    EXPECT_EQ(rt->getSprite()->getTexture()->getPixelsWide(), 200u); // NPOT on Mesa
    // The screen was not touched by the capture, and the viewport is the window's again.
    EXPECT_TRUE(colorNear(readPixel(10, 10), kBlack));
    // After end() the viewport must be back to the 800x480 window, not the 200x100 texture.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 480);

    // Shown with its bottom left at (300, 200): red at the bottom left, blue elsewhere.
    rt->setPosition(KTPoint(400, 250));
    // With the 200x100 sprite centred on (400, 250), it spans 300..500 by 200..300, so red covers
    // 300..350 by 200..250. (310, 210) is inside the red, (310, 290) and (490, 210) are blue, and
    // (290, 210) lies off the texture.
    rt->visit();
    EXPECT_TRUE(colorNear(readPixel(310, 210), kRed));
    EXPECT_TRUE(colorNear(readPixel(310, 290), kBlue));
    EXPECT_TRUE(colorNear(readPixel(490, 210), kBlue));
    EXPECT_TRUE(colorNear(readPixel(290, 210), kBlack));
}

TEST_F(RenderTextureTest, ClearRestoresTheClearColourAndOtherChildrenAreNotDrawn) {
    // The clear colour is set before clear(1, 0, 0, 1) so the test can confirm that clear() puts
    // the previous value back afterwards.
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    KTRenderTexture* rt = KTRenderTexture::create(64, 64);
    rt->clear(1, 0, 0, 1);
    GLfloat color[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);

    // A full-window green child: if visit() drew children of the render texture, (100, 100) would
    // turn green.
    rt->addChild(KTLayerColor::create(ktColor4B{0, 255, 0, 255}, 800, 480));
    rt->setPosition(KTPoint(32, 32));
    kitetest::clearColor(0, 0, 0, 1);
    rt->visit();
    // The 64x64 texture centred on (32, 32) covers 0..64, so (10, 10) shows its red clear and
    // (100, 100) is outside it.
    EXPECT_TRUE(colorNear(readPixel(10, 10), kRed));
    EXPECT_TRUE(colorNear(readPixel(100, 100), kBlack)); // the green child is not drawn
}

TEST_F(RenderTextureTest, SavesAnUprightPNGAndReportsFailedWrites) {
    KTRenderTexture* rt = capture();
    ASSERT_NE(rt, nullptr);
    // A per-process directory keeps concurrent test runs from sharing the file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kite_rt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(rt->saveToFile(path.c_str()));
    for (const auto& entry : std::filesystem::directory_iterator(dir)) // no temporary left
        EXPECT_EQ(entry.path().filename(), "shot.png");

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    KTDecodedImage image;
    ASSERT_TRUE(ktDecodeImageBySignature(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 200u);
    EXPECT_EQ(image.height, 100u);
    // The decoded image is 4 bytes per pixel with row 0 at the top. So at(10, 90) is 10 rows above
    // the bottom, inside the red square, and at(10, 10) is near the top, in the blue.
    auto at = [&](unsigned x, unsigned y) { // y from the top, as in the file
        const unsigned char* p = image.pixels + (y * image.width + x) * 4;
        return ktColor4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(colorNear(at(10, 90), kRed)); // bottom left in the picture
    EXPECT_TRUE(colorNear(at(10, 10), kBlue));
    // The decoded pixel buffer is freed here by the test with delete[].
    delete[] image.pixels;

    // A write that cannot happen reports false and leaves the earlier file whole.
    const auto before = std::filesystem::file_size(path);
    // A missing parent directory makes the write fail.
    EXPECT_FALSE(rt->saveToFile((dir / "missing" / "shot.png").string().c_str()));
    // Read and execute only: the existing file cannot be replaced, so a second save must fail and
    // the file size must stay as recorded.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) { // root writes anyway
        EXPECT_FALSE(rt->saveToFile(path.c_str()));
        EXPECT_EQ(std::filesystem::file_size(path), before);
    }
    // Write permission is restored first; without it remove_all could not delete the file.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTextureTest, NestedCapturesRestoreTheOuterTarget) {
    // Inner begins while outer is still active, so inner's end() must rebind outer's framebuffer
    // rather than the screen's.
    KTRenderTexture* outer = KTRenderTexture::create(100, 100);
    KTRenderTexture* inner = KTRenderTexture::create(100, 100);
    outer->clear(0, 0, 0, 0);
    outer->begin();
    inner->beginWithClear(1, 0, 0, 1);
    inner->end();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), outer->getFrameBuffer());
    KTLayerColor::create(kBlue, 20, 20)->visit(); // lands in the outer texture, not on screen
    outer->end();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Once the outer capture ends, framebuffer 0 (the window) is bound again.
    EXPECT_EQ(bound, 0);
    EXPECT_TRUE(colorNear(readPixel(10, 10), kBlack));
    outer->setPosition(KTPoint(50, 50));
    // Outer is 100x100 and centred on (50, 50), so it covers 0..100. The 20x20 blue layer shows at
    // (10, 10), and (150, 150) is off the texture.
    outer->visit();
    EXPECT_TRUE(colorNear(readPixel(10, 10), kBlue));
    EXPECT_TRUE(colorNear(readPixel(150, 150), kBlack));
}
