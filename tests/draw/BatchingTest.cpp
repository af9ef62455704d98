/*
 * Draws scenes built from generated sprite sheets, draw nodes, clipping, a batch node and a render
 * texture filled mid-frame, then compares read-back pixels and renderer draw counts. Sheets are
 * kept in the texture cache by key, so repeated calls with one key share one texture. drawFrame
 * sets the renderer's batching flag, installs the scene and draws two frames before reading the
 * whole window. TearDown turns batching back on so a test that switched it off does not affect the
 * next one. The tests check that batching leaves pixels unchanged, merges one sheet into one draw,
 * keeps raw drawing in its place and survives stream-buffer wrap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kitetest/DirectorGLTest.h"

#include "kite/draw/KTClippingNode.h"
#include "kite/draw/KTDrawNode.h"
#include "kite/draw/KTRenderTexture.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTImage.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

// A 64 x 64 sheet of four 32 x 32 cells; each sheet has its own colours, and the last cell
// is half transparent so blending shows in the pixels.
KTTexture2D* sheet(const char* key, int seed) {
    // A second call with the same key returns the cached texture and ignores seed.
    if (KTTexture2D* cached = KTTextureCache::sharedTextureCache()->textureForKey(key))
        return cached;
    std::vector<unsigned char> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Cells are numbered row-major in 32-pixel blocks: pixel (40, 10) is cell 0 * 2 + 1 =
            // 1, and pixel (10, 40) is cell 2.
            const int cell = (y / 32) * 2 + x / 32;
            unsigned char* p = &px[(y * 64 + x) * 4];
            // Seed 1, cell 0 gives (90, 210, 50); seed 1, cell 1 gives (160, 250, 160). The tests
            // below expect these values on screen.
            p[0] = static_cast<unsigned char>((cell * 70 + seed * 90) % 256);
            p[1] = static_cast<unsigned char>((cell * 40 + seed * 150 + 60) % 256);
            p[2] = static_cast<unsigned char>((cell * 110 + seed * 30 + 20) % 256);
            // Only cell 3 is half transparent, so only that cell shows blending.
            p[3] = cell == 3 ? 128 : 255;
        }
    KTImage* image = new KTImage();
    image->initWithImageData(px.data(), static_cast<int>(px.size()), KTImage::kFmtRawData, 64, 64,
                             8);
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addUIImage(image, key);
    // The cache holds the texture after addUIImage, so the image is released here.
    image->release();
    return texture;
}

KTSprite* cellSprite(KTTexture2D* texture, int cell, float x, float y) {
    // The cell index selects a 32 x 32 source rect: cell 3 maps to (32, 32, 32, 32).
    KTSprite* s = KTSprite::createWithTexture(
        texture, KTRect(float((cell % 2) * 32), float((cell / 2) * 32), 32, 32));
    s->setPosition(KTPoint(x, y));
    return s;
}

KTDrawNode* square(float x, float y, float side) {
    KTDrawNode* node = KTDrawNode::create();
    const KTPoint pts[4] = {KTPoint(x, y), KTPoint(x + side, y), KTPoint(x + side, y + side),
                            KTPoint(x, y + side)};
    node->drawPolygon(pts, 4, ktColor4F{1, 1, 1, 1}, 0, ktColor4F{0, 0, 0, 0});
    return node;
}

// Renders its children into a texture while the frame is being drawn, then shows the texture.
class CaptureNode : public KTNode {
public:
    static CaptureNode* create(KTRenderTexture* target) {
        auto* node = new CaptureNode();
        node->init();
        node->m_target = target;
        // The node keeps its own reference to the target, which the destructor releases.
        target->retain();
        node->autorelease();
        return node;
    }
    ~CaptureNode() override {
        if (m_target)
            m_target->release();
    }
    // Children are drawn into the target between begin and end, and the target is then drawn in
    // the normal pass. The capture therefore happens inside the frame that is being batched.
    void visit() override {
        m_target->beginWithClear(0.2f, 0.1f, 0.3f, 1);
        KTNode::visit();
        m_target->end();
        m_target->visit();
    }

private:
    KTRenderTexture* m_target = nullptr;
};

class BatchingTest : public kitetest::PooledDirectorGLTest {
protected:
    void TearDown() override {
        // Batching is restored before the base teardown, whatever the test set.
        KTRenderer::getInstance()->setBatching(true);
        PooledDirectorGLTest::TearDown();
    }

    // Sprites of two sheets interleaved in z, rotated, scaled and faded; a clipping node and a
    // coloured layer between them; a batch node; a render texture filled mid-frame.
    KTScene* mixedScene() {
        KTTexture2D* a = sheet("batching_sheet_a", 1);
        KTTexture2D* b = sheet("batching_sheet_b", 2);
        KTScene* scene = KTScene::create();
        for (int i = 0; i < 12; ++i) {
            // Odd sprites use sheet b and even ones sheet a, with z equal to i. This interleaves
            // the two textures in draw order, so a batched run has to break at each switch.
            KTSprite* s = cellSprite(i % 2 ? b : a, i % 4, 60.0f + i * 22, 80.0f + (i % 3) * 14);
            s->setRotation(i * 17.0f);
            s->setScale(1.0f + (i % 3) * 0.4f);
            s->setOpacity(static_cast<GLubyte>(255 - i * 12));
            scene->addChild(s, i);
        }
        // The clipping node and the coloured layer sit between sprites in z, so batching has to
        // end before them and start again after them.
        KTClippingNode* clip = KTClippingNode::create(square(300, 200, 90));
        for (int i = 0; i < 6; ++i)
            clip->addChild(cellSprite(i % 2 ? a : b, i % 4, 290.0f + i * 20, 230.0f), i);
        scene->addChild(clip, 5);
        scene->addChild(KTLayerColor::create(ktColor4B{0, 90, 0, 120}, 120, 60), 6);
        scene->addChild(cellSprite(b, 1, 100, 60), 7);

        KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(a, 8);
        for (int i = 0; i < 5; ++i)
            batch->addChild(cellSprite(a, i % 4, 520.0f + i * 18, 300.0f), -i);
        scene->addChild(batch, 8);
        scene->addChild(cellSprite(b, 2, 560, 300), 9);

        KTRenderTexture* target = KTRenderTexture::create(128, 128);
        CaptureNode* capture = CaptureNode::create(target);
        capture->addChild(cellSprite(a, 0, 30, 30));
        capture->addChild(cellSprite(b, 3, 50, 40));
        target->setPosition(KTPoint(650, 140));
        scene->addChild(cellSprite(a, 2, 640, 120), 10);
        // The capture sits between two plain sprites at z 10 and 12, so its render-to-texture pass
        // runs between queued sprite draws.
        scene->addChild(capture, 11);
        scene->addChild(cellSprite(b, 0, 660, 160), 12);
        return scene;
    }

    std::vector<ktColor4B> drawFrame(KTScene* scene, bool batching) {
        KTRenderer::getInstance()->setBatching(batching);
        // runWithScene is used only when no scene is running; later calls replace the current
        // scene.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        frame();
        return kitetest::readPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
    }
};

} // namespace

TEST_F(BatchingTest, MixedSceneIsPixelIdenticalWithBatchingOnAndOff) {
    // hold keeps the scene alive across both drawFrame calls, which each install it.
    KTScene* scene = hold(mixedScene());
    const std::vector<ktColor4B> off = drawFrame(scene, false);
    // Read right after drawFrame, so it counts the last frame drawn with batching off.
    const unsigned int drawsOff = KTRenderer::getInstance()->getLastFrameDraws();
    const std::vector<ktColor4B> on = drawFrame(scene, true);
    const unsigned int drawsOn = KTRenderer::getInstance()->getLastFrameDraws();

    ASSERT_EQ(on.size(), off.size());
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < on.size(); ++i) {
        if (!ktc4BEqual(on[i], off[i]))
            ++differing;
        // A pixel counts as lit when any colour channel is non-zero; alpha is ignored.
        if (on[i].r || on[i].g || on[i].b)
            ++lit;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(lit, 20000u) << "the scene draws something to compare";
    // The render texture's capture landed in the texture and on screen, under the sprite above.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(705, 195), ktColor4B{51, 26, 77, 255}, 3));
    // Batching must save draw calls on the same scene that draws identical pixels.
    EXPECT_LT(drawsOn, drawsOff);
}

TEST_F(BatchingTest, SpritesOfOneSheetAreOneDraw) {
    KTTexture2D* a = sheet("batching_sheet_a", 1);
    KTScene* scene = KTScene::create();
    for (int i = 0; i < 200; ++i) {
        KTSprite* s = cellSprite(a, i % 4, 20.0f + (i % 20) * 38, 20.0f + (i / 20) * 44);
        s->setRotation(i * 3.0f);
        scene->addChild(s, i % 7);
    }
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(a, 10);
    for (int i = 0; i < 10; ++i)
        batch->addChild(cellSprite(a, i % 4, 40.0f + i * 70, 450.0f));
    scene->addChild(batch, 3);
    drawFrame(scene, true);
    // 200 free sprites over z 0..6 and the 10 batched ones at z 3 all use sheet a, and nothing
    // else is drawn, so the whole frame must be one draw.
    EXPECT_EQ(KTRenderer::getInstance()->getLastFrameDraws(), 1u);
    // Cell 0 of sheet a.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(40, 450), ktColor4B{90, 210, 50, 255}, 3));
}

TEST_F(BatchingTest, RawDrawingBetweenQueuedSpritesKeepsItsPlace) {
    // A sprite, a draw node over it, a sprite of the same sheet over that: the draw node must
    // not land on top of the second sprite however the two sprites are queued.
    KTTexture2D* a = sheet("batching_sheet_a", 1);
    KTScene* scene = KTScene::create();
    scene->addChild(cellSprite(a, 0, 100, 100), 0);
    scene->addChild(square(80, 80, 40), 1);
    scene->addChild(cellSprite(a, 1, 110, 110), 2);
    drawFrame(scene, true);
    // The white square covers this pixel on top of the first sprite.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(90, 90), ktColor4B{255, 255, 255, 255}));
    // Cell 1 of sheet a: (70 + 90, 40 + 150 + 60, 110 + 30 + 20).
    EXPECT_TRUE(
        kitetest::colorNear(kitetest::readPixel(115, 115), ktColor4B{160, 250, 160, 255}, 3));
    // The draw node splits the two same-sheet sprites, so the frame needs sprite, polygon and
    // sprite as three draws.
    EXPECT_EQ(KTRenderer::getInstance()->getLastFrameDraws(), 3u);
}

TEST_F(BatchingTest, StreamBufferIsOrphanedWhenItWraps) {
    // 1500 quads a frame: the stream buffer (4096 quads at least) wraps within a few frames, and
    // the frames drawn after the wrap are the same as the first.
    KTTexture2D* a = sheet("batching_sheet_a", 1);
    KTScene* scene = KTScene::create();
    for (int i = 0; i < 1500; ++i)
        scene->addChild(cellSprite(a, i % 4, 20.0f + (i % 30) * 31, 20.0f + (i / 30) * 12), i % 5);
    std::vector<ktColor4B> first = drawFrame(scene, true);
    KTRenderer* renderer = KTRenderer::getInstance();
    // drawFrame has already drawn two frames, so 3000 quads have gone through the stream buffer.
    // Four more frames bring this to 9000, which passes 4096 at least twice.
    const unsigned int before = renderer->getStreamOrphans();
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_GT(renderer->getStreamOrphans(), before);
    std::vector<ktColor4B> later =
        kitetest::readPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
    ASSERT_EQ(first.size(), later.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        if (!kitetest::colorNear(first[i], later[i], 0))
            ++differing;
    EXPECT_EQ(differing, 0u);
}
