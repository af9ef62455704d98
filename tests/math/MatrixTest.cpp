/*
 * Tests the 4x4 matrix and vector helpers: column-major multiplication with aliased outputs,
 * inversion with pivoting and singular input, perspective and orthographic projections, look-at
 * views and the vector functions. Expected matrices come from make, which takes 16 floats in
 * column-major order. Results that must be exact are compared bytewise, and the others element by
 * element within a tolerance. Calls that fail return null and are checked to leave their output
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kite/math/mat4.h"
#include "kite/math/utility.h"
#include "kite/math/vec3.h"
#include "kite/math/vec4.h"

using namespace kite;

namespace {

// Fills elements in order, so values are given column by column and indices 12 to 14 hold the
// translation.
mxMat4 make(std::initializer_list<float> values) {
    mxMat4 m;
    int i = 0;
    for (float v : values)
        m.mat[i++] = v;
    return m;
}

// A general invertible matrix with a zero on the diagonal, so pivoting matters.
const mxMat4 kGeneral = make({0, 2, -1, 0.5f, 3, 1, 0, 0, 1, 4, 2, 0, 7, -3, 5, 1});
// A second matrix, used as the right operand and as the transform for vectors.
const mxMat4 kOther = make({1.5f, -2, 0.25f, 0, 4, 3, -1, 0, 0.5f, 0, 2, 1, -6, 8, 9, 1});

// The failing index gives row (index mod 4) and column (index / 4).
void expectMatNear(const mxMat4& m, const mxMat4& e, float tol) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.mat[i], e.mat[i], tol) << "element " << i;
}

TEST(Mat4, MultiplyIsColumnMajorAndMayAlias) {
    mxMat4 reference;
    // Reference product done the plain way: element (r,c) sums row r of the left times column c of
    // the right.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum = sum + kGeneral.mat[k * 4 + r] * kOther.mat[c * 4 + k];
            reference.mat[c * 4 + r] = sum;
        }

    mxMat4 out;
    mxMat4Multiply(&out, &kGeneral, &kOther);
    EXPECT_EQ(0, std::memcmp(&out, &reference, sizeof out)); // equals the plain product exactly

    mxMat4 left = kGeneral;
    // An output that aliases the left input must still give the full product, so inputs cannot be
    // overwritten while they are still being read.
    mxMat4Multiply(&left, &left, &kOther);
    EXPECT_EQ(0, std::memcmp(&left, &reference, sizeof out));
    mxMat4 right = kOther;
    mxMat4Multiply(&right, &kGeneral, &right);
    EXPECT_EQ(0, std::memcmp(&right, &reference, sizeof out));

    // Translation composes: the point goes through the right-hand matrix first.
    mxMat4 t, s = make({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    mxMat4Translation(&t, 1, 2, 3);
    // t*s scales first, then translates: (1,1,1) becomes (2,2,2), then (3,4,5).
    mxMat4Multiply(&out, &t, &s);
    mxVec3 p{1, 1, 1}, q;
    mxVec3TransformCoord(&q, &p, &out);
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 4);
    EXPECT_FLOAT_EQ(q.z, 5);
}

TEST(Mat4, InverseOfOrthographicProjection) {
    mxMat4 ortho, inverse;
    // The scales are 2/480, 2/320 and -2/2048 with offsets -1, -1, 0, so the inverse has 240, 160,
    // -1024 and offsets 240, 160, 0.
    mxMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024);
    // Success returns the output pointer itself.
    ASSERT_EQ(mxMat4Inverse(&inverse, &ortho), &inverse);
    const mxMat4 expected = make({240, 0, 0, 0, 0, 160, 0, 0, 0, 0, -1024, 0, 240, 160, 0, 1});
    expectMatNear(inverse, expected, 1e-3f);
}

TEST(Mat4, InverseNeedingPivotsAndSingular) {
    mxMat4 inverse, product, identity;
    mxMat4Identity(&identity);
    // kGeneral has a zero at element 0, so inverting without row swaps would divide by zero there.
    ASSERT_NE(mxMat4Inverse(&inverse, &kGeneral), nullptr);
    mxMat4Multiply(&product, &kGeneral, &inverse);
    expectMatNear(product, identity, 1e-5f);

    // A permutation matrix: every diagonal element is zero.
    const mxMat4 swap = make({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0});
    ASSERT_NE(mxMat4Inverse(&inverse, &swap), nullptr);
    // This permutation is its own inverse, and zero tolerance demands the result exactly.
    expectMatNear(inverse, swap, 0);

    mxMat4 singular = kGeneral;
    for (int r = 0; r < 4; ++r)
        singular.mat[4 + r] = 2 * singular.mat[r]; // column 1 = 2 x column 0
    mxMat4 untouched = kOther;
    // Singular input returns null and must not leave a partial result in the output.
    EXPECT_EQ(mxMat4Inverse(&untouched, &singular), nullptr);
    EXPECT_EQ(0, std::memcmp(&untouched, &kOther, sizeof untouched));
}

TEST(Mat4, Projections) {
    // Seeded with kOther so the memcmp below catches any write by the rejected calls.
    mxMat4 out = kOther;
    EXPECT_EQ(mxMat4PerspectiveProjection(&out, 60, 1.5f, 10, 10), nullptr); // zNear == zFar
    EXPECT_EQ(mxMat4PerspectiveProjection(&out, 0, 1.5f, 1, 10), nullptr);   // no field of view
    EXPECT_EQ(mxMat4PerspectiveProjection(&out, 60, 0, 1, 10), nullptr);     // no aspect
    EXPECT_EQ(0, std::memcmp(&out, &kOther, sizeof out));

    // With fovy 90, aspect 2, near 1 and far 3: mat[10] = (3+1)/(1-3) = -2, mat[14] = 2*3*1/(1-3)
    // = -3, and mat[11] = -1.
    ASSERT_EQ(mxMat4PerspectiveProjection(&out, 90, 2, 1, 3), &out);
    const float cot = 1.0f / std::tan(mxDegreesToRadians(45));
    EXPECT_FLOAT_EQ(out.mat[0], cot / 2);
    EXPECT_FLOAT_EQ(out.mat[5], cot);
    EXPECT_FLOAT_EQ(out.mat[10], -2);
    EXPECT_FLOAT_EQ(out.mat[11], -1);
    EXPECT_FLOAT_EQ(out.mat[14], -3);
    // w takes -z through mat[11], so mat[15] must be exactly zero.
    EXPECT_EQ(out.mat[15], 0);
    EXPECT_EQ(out.mat[1], 0);

    mxMat4OrthographicProjection(&out, 0, 480, 0, 320, -1024, 1024);
    const mxMat4 expected =
        make({2.0f / 480, 0, 0, 0, 0, 2.0f / 320, 0, 0, 0, 0, -2.0f / 2048, 0, -1, -1, 0, 1});
    expectMatNear(out, expected, 1e-7f);
}

TEST(Mat4, LookAt) {
    mxMat4 view;
    const mxVec3 eye{1, 2, 5}, center{1, 2, 0}, up{0, 3, 0};
    // up need not be unit length; (0,3,0) still gives the identity rotation.
    mxMat4LookAt(&view, &eye, &center, &up);
    // Looking straight down -z: only the translation by -eye remains.
    const mxMat4 expected = make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -5, 1});
    expectMatNear(view, expected, 1e-6f);

    // Looking along +x from the origin: the centre lands on the -z axis.
    const mxVec3 eye2{0, 0, 0}, center2{4, 0, 0}, up2{0, 0, 1};
    mxMat4LookAt(&view, &eye2, &center2, &up2);
    mxVec3 q;
    // The centre, 4 units ahead, ends at z = -4 because the view looks down -z.
    mxVec3TransformCoord(&q, &center2, &view);
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 0, 1e-6);
    EXPECT_NEAR(q.z, -4, 1e-6);
    const mxVec3 above{0, 0, 1};
    mxVec3TransformCoord(&q, &above, &view);
    EXPECT_NEAR(q.y, 1, 1e-6); // up stays up
}

TEST(MathVectors, VectorFunctions) {
    EXPECT_FLOAT_EQ(mxDegreesToRadians(180), 3.1415400505f);
    EXPECT_FLOAT_EQ(mxSQR(-3), 9);

    mxVec3 a, b, c;
    mxVec3Fill(&a, 1, 0, 0);
    mxVec3Fill(&b, 0, 1, 0);
    // x cross y gives +z, which checks the handedness.
    mxVec3Cross(&c, &a, &b);
    EXPECT_EQ(c.z, 1);
    mxVec3Fill(&a, 3, 4, 12);
    // 9+16+144 = 169, so the length is exactly 13.
    EXPECT_FLOAT_EQ(mxVec3Length(&a), 13);
    mxVec3Normalize(&c, &a);
    EXPECT_FLOAT_EQ(c.z, 12.0f / 13);
    mxVec3Subtract(&c, &a, &b);
    EXPECT_EQ(c.y, 3);
    // Vector self-assignment is allowed, unlike for matrices, and keeps the value.
    mxVec3Assign(&a, &a);
    EXPECT_EQ(a.x, 3);

    // The perspective divide of TransformCoord.
    const mxMat4 halve = make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    // w becomes 2, so (3,4,12) divides to (1.5,2,6).
    mxVec3TransformCoord(&c, &a, &halve);
    EXPECT_FLOAT_EQ(c.x, 1.5f);
    EXPECT_FLOAT_EQ(c.z, 6);

    mxVec4 v, w;
    mxVec4Fill(&v, 1, 2, 3, 1);
    // Column-major: the result is 1*col0 + 2*col1 + 3*col2 + 1*col3 of kOther, so x = 1.5 + 2*4 +
    // 3*0.5 - 6.
    mxVec4Transform(&w, &v, &kOther);
    EXPECT_FLOAT_EQ(w.x, 1.5f + 8 + 1.5f - 6);
    EXPECT_FLOAT_EQ(w.w, 0 + 0 + 3 + 1);
}

#ifndef NDEBUG
TEST(Mat4DeathTest, SelfAssignAsserts) {
    mxMat4 m = kGeneral;
    // Matrix assignment asserts when the source and destination are the same.
    EXPECT_DEATH(mxMat4Assign(&m, &m), "You have tried to self-assign!!");
}
#endif

} // namespace
