/*
 * Draws clipping nodes, draw nodes and the ktDraw primitives straight into the test window and
 * reads pixels back. Each clipping case wraps a full-window red layer, so red marks the area that
 * passes the stencil and the black clear colour marks what is clipped away. expectStateRestored
 * checks after a visit that stencil testing is off, depth writes are on, the stencil func is
 * GL_ALWAYS with a full 8-bit write mask, and blending is on. Cases cover inverted, missing and
 * hidden stencils, nesting up to eight levels, alpha-threshold stencils, draw-node vertex counts
 * and growth, and outlines from the primitives.
 */
#include <gtest/gtest.h>

#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/draw/KTDrawNode.h"
#include "kite/draw/KTDrawingPrimitives.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

const ktColor4B kRed{255, 0, 0, 255};
const ktColor4B kBlack{0, 0, 0, 255};

class ClippingDrawNodeTest : public kitetest::PooledDirectorGLTest {
protected:
    // A filled square of a draw node, from (x, y), side s.
    static KTDrawNode* square(float x, float y, float s, const ktColor4F& color = {1, 1, 1, 1}) {
        KTDrawNode* node = KTDrawNode::create();
        const KTPoint pts[4] = {KTPoint(x, y), KTPoint(x + s, y), KTPoint(x + s, y + s),
                                KTPoint(x, y + s)};
        node->drawPolygon(pts, 4, color, 0, ktColor4F{0, 0, 0, 0});
        return node;
    }
    // A clipping node over a full-window red layer.
    static KTClippingNode* clippedRed(KTNode* stencil) {
        // The stencil may be null; the next test relies on that.
        KTClippingNode* clip = KTClippingNode::create(stencil);
        clip->addChild(KTLayerColor::create(kRed));
        return clip;
    }
    static void expectStateRestored() {
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_TRUE(depthMask);
        GLint func = 0, writeMask = 0;
        glGetIntegerv(GL_STENCIL_FUNC, &func);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
        EXPECT_EQ(func, GL_ALWAYS);
        // Only the low 8 bits are compared because the stencil buffer must have at least 8 bits,
        // as the first test asserts.
        EXPECT_EQ(writeMask & 0xff, 0xff);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }
};

} // namespace

TEST_F(ClippingDrawNodeTest, NormalAndInvertedClippingAndStateAfterwards) {
    // At least 8 stencil bits are needed for the eight-level nesting case below.
    ASSERT_GE(KTClippingNode::create()->getStencilBits(), 8);
    KTClippingNode* clip = clippedRed(square(100, 100, 100));
    clip->visit();
    EXPECT_TRUE(colorNear(readPixel(150, 150), kRed));
    // (90, 150) lies left of the square's x range 100..200.
    EXPECT_TRUE(colorNear(readPixel(90, 150), kBlack));
    EXPECT_TRUE(colorNear(readPixel(250, 250), kBlack));
    expectStateRestored();

    // The window is cleared between passes so pixels from the normal pass do not hide the inverted
    // result.
    kitetest::clearColor(0, 0, 0, 1);
    clip->setInverted(true);
    clip->visit();
    EXPECT_TRUE(colorNear(readPixel(150, 150), kBlack));
    EXPECT_TRUE(colorNear(readPixel(90, 150), kRed));
    // Inverted clipping shows the red layer everywhere outside the square, even far from it.
    EXPECT_TRUE(colorNear(readPixel(700, 400), kRed));
    expectStateRestored();
}

TEST_F(ClippingDrawNodeTest, MissingOrHiddenStencilDrawsAllWhenInvertedAndNothingOtherwise) {
    // With no stencil, a normal clip shows nothing and an inverted one shows everything.
    KTClippingNode* clip = clippedRed(nullptr);
    clip->visit();
    EXPECT_TRUE(colorNear(readPixel(400, 240), kBlack));
    clip->setInverted(true);
    clip->visit();
    EXPECT_TRUE(colorNear(readPixel(400, 240), kRed));

    kitetest::clearColor(0, 0, 0, 1);
    KTNode* hidden = square(0, 0, 50);
    // A hidden stencil acts like a missing one: with a normal clip, nothing is drawn.
    hidden->setVisible(false);
    KTClippingNode* normal = clippedRed(hidden);
    normal->visit();
    EXPECT_TRUE(colorNear(readPixel(10, 10), kBlack));
}

TEST_F(ClippingDrawNodeTest, NestedClippingIntersectsAndTheNinthLevelIsUnclipped) {
    // Two levels: only the overlap of both squares shows.
    KTClippingNode* outer = KTClippingNode::create(square(100, 100, 200));
    KTClippingNode* inner = clippedRed(square(200, 200, 200));
    outer->addChild(inner);
    outer->visit();
    // The squares span 100..300 and 200..400, so only 200..300 on both axes is red. (150, 150) is
    // only in the outer square, and (350, 350) only in the inner one.
    EXPECT_TRUE(colorNear(readPixel(250, 250), kRed));
    EXPECT_TRUE(colorNear(readPixel(150, 150), kBlack));
    EXPECT_TRUE(colorNear(readPixel(350, 350), kBlack));
    expectStateRestored();

    // Eight levels use every bit and still clip; a ninth draws unclipped with the warning.
    kitetest::clearColor(0, 0, 0, 1);
    KTClippingNode* top = KTClippingNode::create(square(0, 0, 400));
    KTNode* parent = top;
    for (int level = 1; level < 8; ++level) {
        // Square sides are 400, 380, ... 260 for levels 0..7, eight clipping nodes in all with the
        // innermost at 260.
        KTClippingNode* c = KTClippingNode::create(square(0, 0, 400 - level * 20.0f));
        parent->addChild(c);
        parent = c;
    }
    KTLayerColor* eighth = KTLayerColor::create(kRed);
    parent->addChild(eighth);
    top->visit();
    EXPECT_TRUE(colorNear(readPixel(100, 100), kRed));
    EXPECT_TRUE(colorNear(readPixel(270, 100), kBlack)); // outside the 8th square (260)
    // Eight levels fit in 8 bits, so no nesting warning is set.
    EXPECT_STREQ(KTClippingNode::getNestingWarning(), "");

    parent->removeChild(eighth, true);
    // This clipping node becomes the ninth level, with its own red layer clipped to a 10-pixel
    // square.
    KTClippingNode* ninth = clippedRed(square(0, 0, 10));
    parent->addChild(ninth);
    kitetest::clearColor(0, 0, 0, 1);
    top->visit();
    // Red at (100, 100), outside the ninth's 10-pixel square, means the ninth level did not clip.
    // The outer eight still do, as (270, 100) shows.
    EXPECT_TRUE(colorNear(readPixel(100, 100), kRed)); // the ninth did not clip to its 10 px
    EXPECT_TRUE(colorNear(readPixel(270, 100), kBlack));
    EXPECT_NE(std::string(KTClippingNode::getNestingWarning()).find("more than 8 stencils"),
              std::string::npos);
    expectStateRestored();
}

TEST_F(ClippingDrawNodeTest, AlphaThresholdClipsOnlyToOpaqueTexels) {
    // A 2x1 texture: left texel opaque, right texel transparent, stretched to 200x100.
    const unsigned char texels[8] = {255, 255, 255, 255, 0, 0, 0, 0};
    KTTexture2D* texture = new KTTexture2D();
    texture->initWithData(texels, kKTTexture2DPixelFormat_RGBA8888, 2, 1, KTSize(2, 1));
    // Alias parameters give nearest sampling, so the two texels stay sharply split at 100 pixels
    // and no blended alpha lies between them.
    texture->setAliasTexParameters();
    texture->autorelease();

    // At 0.5 only the opaque texel passes; at 1.0 the whole quad is used as the stencil.
    for (float threshold : {0.5f, 1.0f}) {
        kitetest::clearColor(0, 0, 0, 1);
        KTSprite* stencil = KTSprite::createWithTexture(texture);
        stencil->setAnchorPoint(KTPoint(0, 0));
        stencil->setScaleX(100);
        // With anchor (0, 0), the 2 x 1 texture scaled by 100 covers x 0..200 and y 0..100. The
        // left texel covers x 0..100 and the right one x 100..200.
        stencil->setScaleY(100);
        KTClippingNode* clip = clippedRed(stencil);
        clip->setAlphaThreshold(threshold);
        clip->visit();
        EXPECT_TRUE(colorNear(readPixel(50, 50), kRed)) << threshold;
        // The transparent half clips only when the whole quad does (threshold 1).
        EXPECT_TRUE(colorNear(readPixel(150, 50), threshold < 1 ? kBlack : kRed)) << threshold;
        // (250, 50) is outside the sprite at either threshold.
        EXPECT_TRUE(colorNear(readPixel(250, 50), kBlack)) << threshold;
    }
}

TEST_F(ClippingDrawNodeTest, DrawNodeFillsPolygonsAndBorders) {
    KTDrawNode* node = KTDrawNode::create();
    ASSERT_NE(node, nullptr);
    // A new draw node starts with room for 512 vertices.
    EXPECT_EQ(node->getCapacity(), 512u);
    const KTPoint sq[4] = {KTPoint(10, 10), KTPoint(110, 10), KTPoint(110, 110), KTPoint(10, 110)};
    // A border of width 1 and alpha 0 is no outline: fill-coloured fringe, 30 vertices.
    node->drawPolygon(sq, 4, ktColor4F{0, 1, 0, 1}, 1, ktColor4F{1, 0, 0, 0});
    EXPECT_EQ(node->getVertexCount(), 30u);
    const KTPoint tri[3] = {KTPoint(300, 100), KTPoint(400, 100), KTPoint(350, 200)};
    // A width-4 red border on a blue triangle adds 21 vertices to the 30 from the square.
    node->drawPolygon(tri, 3, ktColor4F{0, 0, 1, 1}, 4, ktColor4F{1, 0, 0, 1});
    EXPECT_EQ(node->getVertexCount(), 30u + 21u);
    const unsigned int draws = g_uNumberOfDraws;
    node->visit();
    // Queued draw-node vertices are flushed before counting, so both polygons must have gone out
    // in one draw.
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    EXPECT_TRUE(colorNear(readPixel(60, 60), ktColor4B{0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(readPixel(5, 60), kBlack));
    EXPECT_TRUE(colorNear(readPixel(350, 140), ktColor4B{0, 0, 255, 255}));
    // y 101 is one pixel inside the triangle's bottom edge at y 100, within the 4-pixel border, so
    // red outweighs blue there.
    ktColor4B edge = readPixel(350, 101); // on the border, inside the edge
    EXPECT_GT(edge.r, 100);
    EXPECT_LT(edge.b, 100);

    node->clear();
    EXPECT_EQ(node->getVertexCount(), 0u);
    kitetest::clearColor(0, 0, 0, 1);
    node->visit();
    EXPECT_TRUE(colorNear(readPixel(60, 60), kBlack));
    // clear empties the vertices but keeps the buffer at 512.
    EXPECT_EQ(node->getCapacity(), 512u);
}

TEST_F(ClippingDrawNodeTest, DrawNodeGrowsItsBuffer) {
    KTDrawNode* node = KTDrawNode::create();
    KTPoint many[100];
    for (int i = 0; i < 100; ++i)
        many[i] =
            KTPoint(400 + 100 * std::cos(i * 0.0628318f), 240 + 100 * std::sin(i * 0.0628318f));
    node->drawPolygon(many, 100, ktColor4F{1, 1, 0, 1}, 0, ktColor4F{0, 0, 0, 0});
    // 894 vertices exceed the default 512, so the buffer must have grown to hold them.
    EXPECT_EQ(node->getVertexCount(), 894u);
    EXPECT_GE(node->getCapacity(), 894u);
    node->visit();
    EXPECT_TRUE(colorNear(readPixel(400, 240), ktColor4B{255, 255, 0, 255}));
}

TEST_F(ClippingDrawNodeTest, PrimitivesDrawRectsPolygonsAndLines) {
    ktDrawSolidRect(KTPoint(10, 10), KTPoint(60, 40), ktColor4F{1, 0, 0, 1});
    EXPECT_TRUE(colorNear(readPixel(30, 20), kRed));
    EXPECT_TRUE(colorNear(readPixel(70, 20), kBlack));

    // A closed outline runs back along the diagonal; an open one does not.
    const KTPoint path[3] = {KTPoint(100.5f, 100.5f), KTPoint(300.5f, 100.5f),
                             KTPoint(300.5f, 300.5f)};
    ktDrawPoly(path, 3, false);
    EXPECT_EQ(readPixel(200, 100).r, 255);
    // (200, 200) lies only on the closing diagonal from (300.5, 300.5) back to (100.5, 100.5), so
    // an open path leaves it dark.
    EXPECT_EQ(readPixel(200, 200).r, 0);
    ktDrawPoly(path, 3, true);
    ktColor4B diag = readPixel(200, 200);
    ktColor4B near = readPixel(201, 201);
    // Any of three neighbouring pixels on the diagonal is accepted, since rasterising it can shift
    // the lit pixel by one.
    EXPECT_TRUE(diag.r == 255 || near.r == 255 || readPixel(199, 199).r == 255);

    // After the purge the shader is taken again on first use.
    ktDrawFree();
    ktDrawSolidRect(KTPoint(500, 10), KTPoint(520, 30), ktColor4F{0, 1, 0, 1});
    EXPECT_TRUE(colorNear(readPixel(510, 20), ktColor4B{0, 255, 0, 255}));
}
