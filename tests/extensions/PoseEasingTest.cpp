// Poses to matrices and back, and the easing table at its ends and middle.
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTEasingCurves.h"
#include "extensions/editor/Armature/utils/KTPoseTransform.h"

using namespace kite::extension;

namespace {

// Angles in these tests are radians, so a quarter turn is kPi / 2.
constexpr float kPi = 3.14159265358979f;

// Each pose goes through nodeToMatrix and back through matrixToNode, and all six fields must come
// back within 1e-5. The rows cover the identity, equal and opposite skews, a negative position
// with a non-uniform scale, and skews of 1.5 radians.
TEST(PoseTransform, MatrixRoundTripAndParentSpace) {
    // Columns are x, y, skewX, skewY, scaleX, scaleY, in the order they are copied into the pose
    // below.
    const float poses[][6] = {{0, 0, 0, 0, 1, 1},
                              {5, -3, 0.3f, 0.3f, 2, 0.5f},
                              {1, 2, -0.4f, 0.4f, 1, 1},
                              {-7, 9, 1.2f, -0.2f, 0.25f, 3},
                              {0, 0, 1.5f, 1.5f, 1, 1}};
    for (const auto& p : poses) {
        KTBaseData in;
        in.x = p[0];
        in.y = p[1];
        in.skewX = p[2];
        in.skewY = p[3];
        in.scaleX = p[4];
        in.scaleY = p[5];
        kite::KTAffineTransform m;
        KTPoseTransform::nodeToMatrix(in, m);
        KTBaseData out;
        KTPoseTransform::matrixToNode(m, out);
        EXPECT_NEAR(out.x, in.x, 1e-5);
        EXPECT_NEAR(out.y, in.y, 1e-5);
        EXPECT_NEAR(out.skewX, in.skewX, 1e-5);
        EXPECT_NEAR(out.skewY, in.skewY, 1e-5);
        EXPECT_NEAR(out.scaleX, in.scaleX, 1e-5);
        EXPECT_NEAR(out.scaleY, in.scaleY, 1e-5);
    }

    // A parent at (10, 0) turned a quarter: the child at (10, 5) lies at (-5, 0) in its frame.
    KTBaseData parent;
    parent.x = 10;
    parent.skewX = kPi / 2;
    parent.skewY = -kPi / 2;
    KTBaseData child;
    child.x = 10;
    child.y = 5;
    // transformFromParent rewrites the child's own fields in place, so the checks read the child
    // after the call.
    KTPoseTransform::transformFromParent(child, parent);
    EXPECT_NEAR(child.x, -5, 1e-4);
    EXPECT_NEAR(child.y, 0, 1e-4);
}

// With the limit flag true, a skewX difference of 1.5π folds to -0.5π by one full turn. A skewY
// difference of exactly π is left as π. Neither pose has a colour transform, so the result has
// none and its alpha difference is 0.
TEST(PoseData, SubtractTakesTheShortTurnAndColour) {
    KTBaseData from, to, d;
    to.skewX = 1.5f * kPi;
    to.skewY = kPi;
    d.subtract(&from, &to, true);
    EXPECT_NEAR(d.skewX, -0.5f * kPi, 1e-5);
    EXPECT_NEAR(d.skewY, kPi, 1e-5);
    EXPECT_FALSE(d.hasColorTransform);
    EXPECT_EQ(d.a, 0);

    // With the limit off and tweenRotation 1, skewX goes from 1.5π to 3.5π, one more full turn,
    // and skewY goes from π to -π. Only the target carries colour, yet the result is flagged. The
    // expected alpha of -200 is 55 less a default alpha of 255, and equal default reds give 0.
    to.hasColorTransform = true;
    to.a = 55;
    to.tweenRotation = 1;
    d.subtract(&from, &to, false);
    EXPECT_TRUE(d.hasColorTransform);
    EXPECT_EQ(d.a, -200);
    EXPECT_EQ(d.r, 0);
    EXPECT_NEAR(d.skewX, 3.5f * kPi, 1e-4);
    EXPECT_NEAR(d.skewY, -kPi, 1e-4);
}

// copy gives no easing parameters when the source count is 0, even though the source holds an
// array. It also leaves frameIndex and eventName at their defaults, 0 and "".
TEST(PoseData, FrameCopyAndDisplayCopy) {
    KTFrameData a;
    float params[] = {1, 2};
    a.setEasingParams(params, 2);
    a.easingParamCount = 0;
    a.frameIndex = 4;
    a.eventName = "e";
    KTFrameData b;
    b.copy(&a);
    EXPECT_EQ(b.easingParams, nullptr);
    EXPECT_EQ(b.frameIndex, 0);
    EXPECT_EQ(b.eventName, "");
    // Set the count back to the two values given to setEasingParams.
    a.easingParamCount = 2;

    KTSpriteDisplayData sprite;
    sprite.skinData.x = 3;
    KTArmatureDisplayData armature;
    armature.displayName = "n";
    // Copying an armature display into a sprite display takes its name and displayType 1. The
    // sprite's own skinData is kept, so x stays 3.
    sprite.copy(&armature);
    EXPECT_EQ(sprite.displayName, "n");
    EXPECT_EQ(sprite.displayType, 1);
    EXPECT_FLOAT_EQ(sprite.skinData.x, 3);
}

// Every easing type is sampled at 0, 0.5 and 1, with the middle value written as the formula it
// should equal. Type 16 ends at 0.999 rather than 1. Type 18 misses both ends by half of 2^-10.
// The unknown type -2 behaves linearly.
TEST(EasingCurves, EveryCurveAtZeroHalfAndOne) {
    struct Case {
        int type;
        float at0, atHalf, at1;
    };
    // e is 2^-10, the gap type 18 leaves at each end.
    const float e = std::pow(2.0f, -10.0f);
    const Case cases[] = {
        {0, 0, 0.5f, 1},
        {1, 0, 1 - std::cos(0.5f * 1.5707964f), 1},
        {2, 0, std::sin(0.5f * 1.5707964f), 1},
        {3, 0, 0.5f, 1},
        {4, 0, 0.25f, 1},
        {5, 0, 0.75f, 1},
        {6, 0, 0.5f, 1},
        {7, 0, 0.125f, 1},
        {8, 0, 0.875f, 1},
        {9, 0, 0.5f, 1},
        {10, 0, 0.0625f, 1},
        {11, 0, 0.9375f, 1},
        {12, 0, 0.5f, 1},
        {13, 0, 0.03125f, 1},
        {14, 0, 0.96875f, 1},
        {15, 0, 0.5f, 1},
        {16, 0, std::pow(2.0f, -5.0f) - 0.001f, 0.999f},
        {17, 0, 1 - std::pow(2.0f, -5.0f), 1},
        {18, 0.5f * e, 0.5f, 1 - 0.5f * e},
        {19, 0, 1 - std::sqrt(0.75f), 1},
        {20, 0, std::sqrt(0.75f), 1},
        {21, 0, 0.5f, 1},
        {22, 0, -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 2 * kPi / 0.3f), 1},
        {23, 0, std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * kPi / 0.3f) + 1, 1},
        {24, 0, 0.5f * std::sin(-0.075f * 2 * kPi / 0.3f) + 1, 1},
        {25, 0, 0.25f * (2.70158f * 0.5f - 1.70158f), 1},
        {26, 0, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1, 1},
        {27, 0, 0.5f, 1},
        {28, 0, 1 - 7.5625f * std::pow(0.5f - 0.54545456f, 2.0f) - 0.75f, 1},
        {29, 0, 7.5625f * std::pow(0.5f - 0.54545456f, 2.0f) + 0.75f, 1},
        {30, 0, 0.5f, 1},
        {31, 0, 0.5f, 1},
        {-2, 0, 0.5f, 1},
    };
    for (const Case& c : cases) {
        // Calls pass no parameters. The case's type is streamed so a failure names the curve.
        EXPECT_NEAR(KTEasingCurves::tweenTo(0, c.type, nullptr, 0), c.at0, 1e-5) << c.type;
        EXPECT_NEAR(KTEasingCurves::tweenTo(0.5f, c.type, nullptr, 0), c.atHalf, 1e-5) << c.type;
        EXPECT_NEAR(KTEasingCurves::tweenTo(1, c.type, nullptr, 0), c.at1, 1e-5) << c.type;
    }
}

// Type -1 with no parameters returns t unchanged.
TEST(EasingCurves, CustomAndElasticParameters) {
    EXPECT_FLOAT_EQ(KTEasingCurves::tweenTo(0.3f, -1, nullptr, 0), 0.3f);
    // Eight values act as cubic Bezier control points. These give 3t² - 2t³, so t = 0.25 maps to
    // 0.1875 - 0.03125 = 0.15625, and t = 0.5 stays 0.5.
    const float bezier[8] = {0, 0, 0, 0, 0, 1, 0, 1};
    EXPECT_NEAR(KTEasingCurves::tweenTo(0.5f, -1, bezier, 8), 0.5f, 1e-6);
    EXPECT_NEAR(KTEasingCurves::tweenTo(0.25f, -1, bezier, 8), 3 * 0.0625f - 2 * 0.015625f, 1e-6);
    // Too few parameters for a curve: linear rather than a read past them.
    EXPECT_FLOAT_EQ(KTEasingCurves::tweenTo(0.3f, -1, bezier, 4), 0.3f);

    // One parameter for type 23 replaces the period 0.3 with 0.6. The phase shift follows at a
    // quarter of the period, 0.15 instead of 0.075.
    const float period[1] = {0.6f};
    EXPECT_NEAR(KTEasingCurves::tweenTo(0.5f, 23, period, 1),
                std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.15f) * 2 * kPi / 0.6f) + 1, 1e-5);
    // A zero parameter for type 24 gives a period of 0.45 and a shift of 0.1125. At t = 0.75 that
    // is the elastic-out formula, halved and lifted by 1.
    const float zero[1] = {0};
    EXPECT_NEAR(KTEasingCurves::tweenTo(0.75f, 24, zero, 1),
                std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.1125f) * 2 * kPi / 0.45f) * 0.5f + 1,
                1e-5);
}

} // namespace
