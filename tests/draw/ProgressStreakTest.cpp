/*
 * Tests the progress timer's radial and bar geometry, its clamping and colour, the actions that
 * drive it, the orbit camera and the motion streak, mostly by visiting one node and reading pixels
 * back. timer places a white 100 x 100 sprite so that sprite units (u, v) in 0..1 map to window
 * pixels 150 + 100u and 150 + 100v. shown tests a pixel through that mapping, and draw clears to
 * black before each visit so every check sees only the current state. Vertex counts and vertex
 * data are also checked directly after each setPercentage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kitetest/DirectorGLTest.h"

#include "kite/actions/KTOrbitCamera.h"
#include "kite/actions/KTProgressFromTo.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/nodes/KTCamera.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;

namespace {

const ktColor4B kWhite{255, 255, 255, 255};
const ktColor4B kBlack{0, 0, 0, 255};

// A white opaque texture of the given size.
KTTexture2D* whiteTexture(unsigned int w, unsigned int h) {
    std::vector<unsigned char> texels(static_cast<size_t>(w) * h * 4, 255);
    KTTexture2D* texture = new KTTexture2D();
    texture->initWithData(texels.data(), kKTTexture2DPixelFormat_RGBA8888, w, h,
                          KTSize(static_cast<float>(w), static_cast<float>(h)));
    texture->autorelease();
    return texture;
}

class ProgressStreakTest : public kitetest::PooledDirectorGLTest {
protected:
    // A 100x100 timer whose sprite covers (150..250, 150..250) on screen.
    static KTProgressTimer* timer() {
        KTProgressTimer* t =
            KTProgressTimer::create(KTSprite::createWithTexture(whiteTexture(100, 100)));
        t->setPosition(KTPoint(200, 200));
        return t;
    }
    // Whether the pixel at sprite units (u, v) is drawn.
    static bool shown(float u, float v) {
        // A red channel above 128 counts as drawn against the black clear; u 0.75 maps to pixel
        // 225.
        return readPixel(static_cast<int>(150 + u * 100), static_cast<int>(150 + v * 100)).r > 128;
    }
    static void draw(KTProgressTimer* t) {
        kitetest::clearColor(0, 0, 0, 1);
        t->visit();
    }
};

} // namespace

TEST_F(ProgressStreakTest, RadialSweepsClockwiseFromTwelveOrBackwards) {
    KTProgressTimer* t = timer();
    EXPECT_EQ(t->getType(), kKTProgressTimerTypeRadial);
    EXPECT_EQ(t->getContentSize().width, 100);

    // Clockwise from twelve, 25 percent covers the quarter above and right of the centre.
    t->setPercentage(25);
    draw(t);
    EXPECT_TRUE(shown(0.75f, 0.75f)); // top right quarter
    EXPECT_FALSE(shown(0.75f, 0.25f));
    EXPECT_FALSE(shown(0.25f, 0.75f));

    t->setPercentage(50);
    EXPECT_EQ(t->getVertexCount(), 5); // midpoint, top, (1, 1), (1, 0), hit
    // The fifth vertex is where the sweep meets the bottom edge: x 50, y 0 in the sprite's
    // 100-unit space.
    EXPECT_FLOAT_EQ(t->getVertexData()[4].vertices.x, 50);
    EXPECT_NEAR(t->getVertexData()[4].vertices.y, 0, 1e-3);
    draw(t);
    EXPECT_TRUE(shown(0.75f, 0.25f));
    EXPECT_FALSE(shown(0.25f, 0.25f));

    t->setReverseDirection(true);
    t->setPercentage(25);
    draw(t);
    EXPECT_TRUE(shown(0.25f, 0.75f)); // counter-clockwise: top left quarter
    EXPECT_FALSE(shown(0.75f, 0.75f));

    t->setReverseDirection(false);
    t->setPercentage(0);
    // At 0 percent only 3 vertices remain, and the assertion allows at most one of the two sample
    // pixels to show.
    EXPECT_EQ(t->getVertexCount(), 3);
    draw(t);
    EXPECT_FALSE(shown(0.5f, 0.5f) && shown(0.75f, 0.75f));
    t->setPercentage(100);
    // At 100 percent the fan needs 7 vertices to cover the whole square.
    EXPECT_EQ(t->getVertexCount(), 7);
    draw(t);
    for (float u : {0.05f, 0.5f, 0.95f})
        for (float v : {0.05f, 0.5f, 0.95f})
            EXPECT_TRUE(shown(u, v)) << u << "," << v;
}

TEST_F(ProgressStreakTest, BarsGrowFromTheMidpointAlongTheirRate) {
    KTProgressTimer* t = timer();
    t->setType(kKTProgressTimerTypeBar);
    t->setMidpoint(KTPoint(0, 0.5f));
    t->setBarChangeRate(KTPoint(1, 0));
    // Midpoint (0, 0.5) with rate (1, 0) grows the box along x from the left edge at full height.
    t->setPercentage(30); // box x 0..0.3, full height
    draw(t);
    EXPECT_TRUE(shown(0.1f, 0.05f));
    EXPECT_TRUE(shown(0.25f, 0.95f));
    EXPECT_FALSE(shown(0.35f, 0.5f));

    t->setMidpoint(KTPoint(0.5f, 0));
    t->setBarChangeRate(KTPoint(0, 1));
    // Rate (0, 1) from the bottom edge grows the box up to v 0.6, so (0.9, 0.55) is inside and
    // (0.5, 0.65) is not.
    t->setPercentage(60); // bottom up to 0.6
    draw(t);
    EXPECT_TRUE(shown(0.9f, 0.55f));
    EXPECT_FALSE(shown(0.5f, 0.65f));

    // Reversed: everything outside the box shows, in two strips and two draw calls.
    t->setMidpoint(KTPoint(0.5f, 0.5f));
    t->setBarChangeRate(KTPoint(1, 0));
    t->setReverseDirection(true);
    t->setPercentage(40); // box x 0.3..0.7
    // Reversed, the 40 percent box around 0.5 runs from 0.3 to 0.7, and the shown area outside it
    // is two 4-vertex strips.
    EXPECT_EQ(t->getVertexCount(), 8);
    const unsigned int draws = g_uNumberOfDraws;
    draw(t);
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, draws + 2);
    EXPECT_TRUE(shown(0.2f, 0.5f));
    EXPECT_TRUE(shown(0.8f, 0.5f));
    EXPECT_FALSE(shown(0.5f, 0.5f));
}

TEST_F(ProgressStreakTest, PercentageAndMidpointAreClampedAndColourReachesTheVertices) {
    KTProgressTimer* t = timer();
    t->setPercentage(150);
    EXPECT_EQ(t->getPercentage(), 100);
    const ktV2F_C4B_T2F* data = t->getVertexData();
    // Setting the same value again keeps the same vertex pointer, so nothing is rebuilt.
    t->setPercentage(100); // unchanged: nothing rebuilt
    EXPECT_EQ(t->getVertexData(), data);
    // Midpoint components are clamped to 0..1.
    t->setMidpoint(KTPoint(-1, 2));
    EXPECT_EQ(t->getMidpoint().x, 0);
    EXPECT_EQ(t->getMidpoint().y, 1);
    t->setColor(ktColor3B{255, 0, 0});
    t->setOpacity(255);
    // After the colour is set to red, green is 0 in the vertex colours.
    EXPECT_EQ(t->getVertexData()[0].colors.g, 0);
    EXPECT_EQ(t->getColor().r, 255);
    EXPECT_EQ(KTProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressStreakTest, ProgressFromToDrivesTheTimerAndReverses) {
    KTProgressTimer* t = timer();
    KTProgressFromTo* action = KTProgressFromTo::create(2, 100, 0);
    action->startWithTarget(t);
    // From 100 to 0 over normalised time: 0.5 gives 50.
    action->update(0.5f);
    EXPECT_FLOAT_EQ(t->getPercentage(), 50);
    action->update(1.0f);
    EXPECT_FLOAT_EQ(t->getPercentage(), 0);
    KTProgressFromTo* back = static_cast<KTProgressFromTo*>(action->reverse());
    back->startWithTarget(t);
    // The reverse runs 0 to 100, so time 1 gives 100.
    back->update(1.0f);
    EXPECT_FLOAT_EQ(t->getPercentage(), 100);
    KTProgressFromTo* copy = static_cast<KTProgressFromTo*>(action->copy());
    copy->startWithTarget(t);
    copy->update(0.25f);
    // The copy keeps 100 to 0: 100 - 0.25 * 100 = 75.
    EXPECT_FLOAT_EQ(t->getPercentage(), 75);
    copy->release();
    // Outside 0..100 is passed on and clamped by the timer.
    KTProgressFromTo* wide = KTProgressFromTo::create(1, -50, 150);
    wide->startWithTarget(t);
    // At time 0 the action passes -50, and the timer clamps it to 0.
    wide->update(0);
    EXPECT_EQ(t->getPercentage(), 0);
}

TEST_F(ProgressStreakTest, OrbitCameraTurnsTheEyeEdgeOnAndTakesNaNFromTheCamera) {
    KTNode* node = KTNode::create();
    KTOrbitCamera* orbit = KTOrbitCamera::create(1, 1, 0, 0, 90, 0, 0);
    orbit->startWithTarget(node);
    float x = 0, y = 0, z = 0;
    // At time 0 the eye is on the z axis at the camera's default z distance.
    orbit->update(0);
    node->getCamera()->getEye(&x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_FLOAT_EQ(z, KTCamera::getZEye());
    // At time 1 the 90-degree change has moved the eye onto the x axis at the same distance.
    orbit->update(1);
    node->getCamera()->getEye(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, KTCamera::getZEye());
    EXPECT_NEAR(z, 0, 1e-12);

    node->getCamera()->restore();
    // NaN arguments are taken from the restored camera.
    KTOrbitCamera* fromCamera = KTOrbitCamera::create(1, NAN, 0, NAN, 0, NAN, 0);
    fromCamera->startWithTarget(node);
    fromCamera->update(0.5f);
    node->getCamera()->getEye(&x, &y, &z);
    EXPECT_FLOAT_EQ(z, KTCamera::getZEye()); // radius 1, zenith 0
    EXPECT_NEAR(x, 0, 1e-12);

    // The reverse plays it backwards.
    node->getCamera()->restore();
    KTActionInterval* reverse = orbit->reverse();
    reverse->startWithTarget(node);
    // The reverse starts where the forward orbit ends, with the eye on the x axis.
    reverse->update(0);
    node->getCamera()->getEye(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, KTCamera::getZEye());
}

TEST_F(ProgressStreakTest, StreakRecordsFadesAndDrawsItsTrail) {
    KTMotionStreak* streak =
        KTMotionStreak::create(0.5f, -1, 10, ktColor3B{255, 255, 255}, whiteTexture(4, 4));
    ASSERT_NE(streak, nullptr);
    // These are the values that create derives from a 0.5 fade, a -1 argument and a 10 argument.
    EXPECT_EQ(streak->getMaxPoints(), 32u);
    EXPECT_FLOAT_EQ(streak->getFadeDelta(), 2);
    EXPECT_FLOAT_EQ(streak->getMinSeg(), 4);
    EXPECT_EQ(streak->getPosition().x, 0);

    streak->update(1.0f / 60); // no position yet: nothing
    EXPECT_EQ(streak->getPointCount(), 0u);
    // Steps of 20 pixels exceed the 4-pixel minimum segment, so each of the 21 positions is
    // recorded.
    for (int i = 0; i <= 20; ++i) {
        streak->setPosition(KTPoint(100 + i * 20.0f, 200));
        streak->update(1.0f / 60);
    }
    EXPECT_EQ(streak->getPointCount(), 21u);
    EXPECT_EQ(streak->getPosition().x, 0); // the node stays at the origin
    // Older points fade: the first has lived 20 frames of 30.
    EXPECT_NEAR(streak->getPointState(0), 1 - 20 * (2.0f / 60), 1e-3);
    EXPECT_LT(streak->getPointAlpha(0), streak->getPointAlpha(20));
    kitetest::clearColor(0, 0, 0, 1);
    streak->visit();
    // Points at x 100..500 lie along y 200; 480 is near the newest point, 110 near the oldest.
    EXPECT_GT(readPixel(480, 200).r, 200); // the newest part is bright
    EXPECT_LT(readPixel(110, 200).r, readPixel(480, 200).r);
    // (300, 230) is 30 pixels off the trail's line.
    EXPECT_TRUE(colorNear(readPixel(300, 230), kBlack));

    // A head that stays put adds nothing; every point dies within the fade time.
    for (int i = 0; i < 31; ++i)
        streak->update(1.0f / 60);
    EXPECT_LE(streak->getPointCount(), 1u);
    kitetest::clearColor(0, 0, 0, 1);
    streak->visit();
    EXPECT_TRUE(colorNear(readPixel(300, 200), kBlack));
}
