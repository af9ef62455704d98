/*
 * Checks the affine transform helpers against hand-worked values: mapping points and rects,
 * building transforms by translate, rotate and concat, inverting, and export to a 4x4 GL matrix.
 * The tests share no state, and expectNear compares two transforms coefficient by coefficient.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/base/KTAffineTransform.h"

using namespace kite;

namespace {

void expectNear(const KTAffineTransform& t, const KTAffineTransform& e, float tol = 1e-5f) {
    EXPECT_NEAR(t.a, e.a, tol);
    EXPECT_NEAR(t.b, e.b, tol);
    EXPECT_NEAR(t.c, e.c, tol);
    EXPECT_NEAR(t.d, e.d, tol);
    EXPECT_NEAR(t.tx, e.tx, tol);
    EXPECT_NEAR(t.ty, e.ty, tol);
}

// The quarter turn is rounded to float, so rotations built from it are only near exact and rotated
// results are compared within 1e-5.
const float kQuarter = static_cast<float>(M_PI / 2);

TEST(AffineTransform, IdentityAndApply) {
    expectNear(KTAffineTransformMakeIdentity(), KTAffineTransformIdentity, 0);
    const KTAffineTransform t = KTAffineTransformMake(2, 0, 0, 3, 10, 20);
    // With a=2, d=3, tx=10, ty=20, the point (1, 1) maps to (2*1+10, 3*1+20) = (12, 23).
    EXPECT_TRUE(KTPointApplyAffineTransform(KTPoint(1, 1), t).equals(KTPoint(12, 23)));
    EXPECT_TRUE(KTPointApplyAffineTransform(KTPoint(4, 5), KTAffineTransformIdentity)
                    .equals(KTPoint(4, 5)));
}

TEST(AffineTransform, RectBoundsUnderRotation) {
    const KTAffineTransform rot = KTAffineTransformRotate(KTAffineTransformIdentity, kQuarter);
    const KTRect r = KTRectApplyAffineTransform(KTRect(1, 2, 4, 2), rot);
    // (x, y) -> (-y, x): corners span x in [-4, -2], y in [1, 5].
    EXPECT_NEAR(r.origin.x, -4, 1e-5);
    EXPECT_NEAR(r.origin.y, 1, 1e-5);
    EXPECT_NEAR(r.size.width, 2, 1e-5);
    EXPECT_NEAR(r.size.height, 4, 1e-5);
}

TEST(AffineTransform, TranslateRotateConcatAgree) {
    const KTAffineTransform base = KTAffineTransformMake(2, 0.5f, -0.25f, 1.5f, 3, -4);

    // Translate then rotate applies the rotation first in the local frame.
    const KTAffineTransform moved = KTAffineTransformTranslate(base, 5, 6);
    expectNear(moved, KTAffineTransformConcat(KTAffineTransformMake(1, 0, 0, 1, 5, 6), base));

    const KTAffineTransform turned = KTAffineTransformRotate(base, 0.3f);
    const float s = sinf(0.3f), c = cosf(0.3f);
    expectNear(turned, KTAffineTransformConcat(KTAffineTransformMake(c, s, -s, c, 0, 0), base));

    // Concat is "first t1, then t2".
    const KTAffineTransform t1 = KTAffineTransformMake(1, 0, 0, 1, 10, 0);
    const KTAffineTransform t2 = KTAffineTransformRotate(KTAffineTransformIdentity, kQuarter);
    // (1, 0) is first moved to (11, 0), then the quarter turn sends it to (0, 11).
    const KTPoint p = KTPointApplyAffineTransform(KTPoint(1, 0), KTAffineTransformConcat(t1, t2));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 11, 1e-5);
}

TEST(AffineTransform, InvertUndoes) {
    const KTAffineTransform t = KTAffineTransformMake(2, 0.5f, -0.25f, 1.5f, 3, -4);
    expectNear(KTAffineTransformConcat(t, KTAffineTransformInvert(t)), KTAffineTransformIdentity);

    // The determinant is 1*4 - 2*2 = 0, and the test expects an infinite a rather than an error.
    const KTAffineTransform singular =
        KTAffineTransformInvert(KTAffineTransformMake(1, 2, 2, 4, 0, 0));
    EXPECT_TRUE(std::isinf(singular.a));
}

TEST(AffineTransform, ToGLColumnMajor) {
    float m[16];
    for (float& v : m)
        v = -1;
    // m is prefilled with -1 so any slot the call leaves unwritten shows up as a mismatch.
    KTAffineTransformToGL(KTAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    // a and b fill the first column, c and d the second, the z column is identity, and tx, ty sit
    // at indices 12 and 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
}

} // namespace
