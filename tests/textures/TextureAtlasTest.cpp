/*
 * Tests the texture atlas: a fixed-capacity array of textured quads with a matching index table,
 * drawn as triangles. The first test stays on the CPU side: writing, inserting and removing quads,
 * changing capacity, and the move between 16-bit and 32-bit indices. The drawing tests place quads
 * over a 4x1 texture of four colours, sampled at texel centres. They draw through the
 * position-texture-colour shader with source colour copied, then read window pixels to see which
 * quads reached the GPU buffer and when.
 */
#include "kitetest/LogCapture.h"
#include "TexturesTestSupport.h"

#include <cstring>

#include "kite/director/KTDirector.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/textures/KTTextureAtlas.h"

using namespace kite;
using texturestest::TextureGLTest;

namespace {

// A quad covering (x, y)-(x + size, y + size) in window pixels, sampling the
// texture at (u, v) over its whole area, tinted white.
ktV3F_C4B_T2F_Quad quadAt(float x, float y, float size, float u, float v) {
    ktV3F_C4B_T2F_Quad q;
    memset(&q, 0, sizeof(q));
    ktColor4B white = {255, 255, 255, 255};
    // All four corners share one texture coordinate, so the whole quad shows a single texel's
    // colour; the top corners sit at y + size.
    q.tl = {{x, y + size, 0}, white, {u, v}};
    q.bl = {{x, y, 0}, white, {u, v}};
    q.tr = {{x + size, y + size, 0}, white, {u, v}};
    q.br = {{x + size, y, 0}, white, {u, v}};
    return q;
}

bool isZero(const ktV3F_C4B_T2F_Quad& q) {
    // Compares raw bytes with a value-initialised quad, so slots that were never written must read
    // as all zero bytes.
    static const ktV3F_C4B_T2F_Quad zero = {};
    return memcmp(&q, &zero, sizeof(q)) == 0;
}

// Quads are told apart by their bottom-left x, which each test sets to a different value.
float tag(const ktV3F_C4B_T2F_Quad& q) {
    return q.bl.vertices.x;
}

class AtlasTest : public TextureGLTest {
protected:
    void SetUp() override {
        TextureGLTest::SetUp();
        // 4 x 1 texture: red, green, blue, white; sampled at texel centres.
        std::vector<unsigned char> rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 255};
        KTImage* image = rawImage(4, 1, rgba);
        m_texture = new KTTexture2D();
        ASSERT_TRUE(m_texture->initWithImage(image));
        m_texture->setAliasTexParameters();
        image->release();
    }
    void TearDown() override {
        m_texture->release();
        TextureGLTest::TearDown();
    }

    void prepareDraw() {
        setOrtho();
        kitetest::clearColor(0, 0, 0, 1);
        // Binds the shader and sets its built-in uniforms after setOrtho; GL_ONE, GL_ZERO copies
        // the source colour, so pixels match texels with tolerance 0.
        KTGLProgram* program =
            KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
        ktGLBlendFunc(GL_ONE, GL_ZERO);
    }

    // The centre of texel i in a 4-wide texture: texel(1) = 1.5 / 4 = 0.375.
    static float texel(int i) { return (i + 0.5f) / 4.0f; }

    KTTexture2D* m_texture = nullptr;
};

} // namespace

TEST_F(AtlasTest, StoresShiftsAndResizesQuads) {
    KTTextureAtlas* atlas = KTTextureAtlas::createWithTexture(m_texture, 3);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    // Six indices per quad form two triangles over its four vertices, and each quad adds 4: quad 1
    // uses 4,5,6 and 7,6,5.
    EXPECT_EQ(std::vector<GLushort>(atlas->getIndices(), atlas->getIndices() + 18),
              (std::vector<GLushort>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9}));

    ktV3F_C4B_T2F_Quad q2 = quadAt(2, 0, 1, 0, 0);
    // Writing at index 2 of an empty atlas raises the total to 3, and the skipped quads 0 and 1
    // read as zero.
    atlas->updateQuad(&q2, 2);
    EXPECT_EQ(atlas->getTotalQuads(), 3u);
    ktV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    EXPECT_TRUE(isZero(quads[0]));
    EXPECT_TRUE(isZero(quads[1]));

    atlas->removeAllQuads();
    ktV3F_C4B_T2F_Quad a = quadAt(10, 0, 1, 0, 0), b = quadAt(11, 0, 1, 0, 0),
                       c = quadAt(12, 0, 1, 0, 0);
    atlas->updateQuad(&a, 0);
    atlas->updateQuad(&b, 1);
    // Inserting at 0 moves 10 and 11 up one slot, giving 12, 10, 11.
    atlas->insertQuad(&c, 0);
    EXPECT_EQ(atlas->getTotalQuads(), 3u);
    EXPECT_EQ(tag(quads[0]), 12);
    EXPECT_EQ(tag(quads[1]), 10);
    EXPECT_EQ(tag(quads[2]), 11);
    atlas->removeQuadAtIndex(0);
    EXPECT_EQ(tag(quads[0]), 10);
    EXPECT_EQ(tag(quads[1]), 11);
    atlas->removeQuadAtIndex(1); // the last: nothing moves
    EXPECT_EQ(atlas->getTotalQuads(), 1u);
    EXPECT_EQ(tag(quads[0]), 10);
    // Raises only the count, here from 1 to 3, which is the full capacity.
    atlas->increaseTotalQuadsWith(2);
    EXPECT_EQ(atlas->getTotalQuads(), 3u);

    // Shrinking below the total cuts the total to 2. Growing to 6 keeps quad 0 and fills the new
    // slots with zeros; after resizing, the quads are read again through getQuads.
    ASSERT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(atlas->getTotalQuads(), 2u);
    ASSERT_TRUE(atlas->resizeCapacity(6));
    EXPECT_EQ(atlas->getCapacity(), 6u);
    EXPECT_TRUE(isZero(atlas->getQuads()[5]));
    // The last index of quad 5 is 5 * 4 + 1 = 21, so the index table was rebuilt for the new
    // capacity.
    EXPECT_EQ(atlas->getIndices()[5 * 6 + 5], 21);
    EXPECT_EQ(tag(atlas->getQuads()[0]), 10);

    // Capacities the indices cannot address are refused, with a log line.
    const unsigned int most = KTTextureAtlas::maxCapacity();
    kitetest::captureLog();
    // A refused resize leaves the capacity and the texture as they were.
    EXPECT_FALSE(atlas->resizeCapacity(most + 1));
    EXPECT_EQ(KTTextureAtlas::createWithTexture(m_texture, most + 1), nullptr);
    EXPECT_NE(kitetest::capturedLog().find("texture atlas capacity"), std::string::npos);
    EXPECT_EQ(atlas->getCapacity(), 6u);
    EXPECT_EQ(atlas->getTexture(), m_texture);

    // Past 16384 quads the indices widen to 32 bits where the GL offers them (Mesa does), and
    // narrow again below.
    if (most > KTTextureAtlas::kMaxCapacity) {
        ASSERT_TRUE(atlas->resizeCapacity(KTTextureAtlas::kMaxCapacity + 1));
        EXPECT_TRUE(atlas->usesWideIndices());
        EXPECT_EQ(atlas->getIndices(), nullptr);
        // Quad 16384's last index is 16384 * 4 + 1 = 65537, which 16 bits cannot hold.
        EXPECT_EQ(atlas->getWideIndices()[16384 * 6 + 5], 16384u * 4 + 1);
        EXPECT_EQ(tag(atlas->getQuads()[0]), 10);
        ASSERT_TRUE(atlas->resizeCapacity(6));
        EXPECT_FALSE(atlas->usesWideIndices());
        EXPECT_EQ(atlas->getIndices()[5 * 6 + 5], 21);
    }
}

TEST_F(AtlasTest, DrawsEveryQuadInOneCallAndGrows) {
    prepareDraw();
    KTTextureAtlas* atlas = KTTextureAtlas::createWithTexture(m_texture, 2);
    ASSERT_NE(atlas, nullptr);
    const ktColor4B expected[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

    // Nothing to draw: no draw call, the pending upload stays pending.
    unsigned int draws = g_uNumberOfDraws;
    atlas->drawQuads();
    EXPECT_EQ(g_uNumberOfDraws, draws);
    EXPECT_TRUE(atlas->isDirty());

    for (int i = 0; i < 2; ++i) {
        // Quad i starts at x = 40 + 100i, is 60 pixels wide and shows texel i, so its centre at x
        // = 70 + 100i reads that texel's colour.
        ktV3F_C4B_T2F_Quad q = quadAt(40.0f + 100 * i, 40, 60, texel(i), 0.5f);
        atlas->insertQuad(&q, i);
    }
    atlas->drawQuads();
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    // The draw uploads the pending quads and clears the dirty flag.
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(70, 70), expected[0], 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(170, 70), expected[1], 0));

    // Growing re-specifies the whole buffer; all quads still go in one draw.
    ASSERT_TRUE(atlas->resizeCapacity(40));
    for (int i = 2; i < 40; ++i) {
        ktV3F_C4B_T2F_Quad q =
            quadAt(40.0f + 100 * (i % 7), 40.0f + 70 * (i / 7), 60, texel(i % 4), 0.5f);
        atlas->insertQuad(&q, i);
    }
    kitetest::clearColor(0, 0, 0, 1);
    draws = g_uNumberOfDraws;
    atlas->drawQuads();
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    for (int i = 0; i < 40; ++i) {
        int x = 70 + 100 * (i % 7), y = 70 + 70 * (i / 7);
        ASSERT_TRUE(kitetest::colorNear(kitetest::readPixel(x, y), expected[i % 4], 0))
            << "quad " << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AtlasTest, PartialDrawOfADirtyAtlasKeepsTheRestUploaded) {
    prepareDraw();
    KTTextureAtlas* atlas = KTTextureAtlas::createWithTexture(m_texture, 3);
    for (int i = 0; i < 3; ++i) {
        ktV3F_C4B_T2F_Quad q = quadAt(40.0f + 100 * i, 40, 60, texel(i), 0.5f);
        atlas->updateQuad(&q, i);
    }
    // Draws one quad starting at 0, but it must upload all three quads, as the next draw without
    // changes shows.
    atlas->drawNumberOfQuads(1, 0);
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(70, 70), ktColor4B{255, 0, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(170, 70), ktColor4B{0, 0, 0, 255}, 0));

    // No change since: no upload, yet all three quads are in the buffer.
    kitetest::clearColor(0, 0, 0, 1);
    atlas->drawQuads();
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(170, 70), ktColor4B{0, 255, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(270, 70), ktColor4B{0, 0, 255, 255}, 0));

    // A later start draws from there on; direct writes through getQuads upload on the next draw.
    kitetest::clearColor(0, 0, 0, 1);
    // Quad 2 now shows texel 3, white; drawing two quads from index 1 leaves quad 0 undrawn at x =
    // 70.
    atlas->getQuads()[2] = quadAt(240, 40, 60, texel(3), 0.5f);
    atlas->drawNumberOfQuads(2, 1);
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(70, 70), ktColor4B{0, 0, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(170, 70), ktColor4B{0, 255, 0, 255}, 0));
    EXPECT_TRUE(
        kitetest::colorNear(kitetest::readPixel(270, 70), ktColor4B{255, 255, 255, 255}, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
