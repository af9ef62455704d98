/*
 * Tests the geometry value types and free functions: parsing points, sizes and rects from braced
 * text, fuzzy equality, rect edges, containment and intersection, point arithmetic, angles,
 * clamping, the next power of two and line intersection. The parsing tests are table driven, with
 * each row holding the text and the value expected, and every malformed string is expected to give
 * the zero value. Only value types are used, so the tests need no setup and share no state.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "kite/base/KTGeometry.h"

using namespace kite;

namespace {

struct PointTextCase {
    const char* text;
    float x, y;
};

// The rows expect exactly one pair of braces with one comma inside, text around the braces ignored
// and each half read by atof, so a half with no number gives 0.
TEST(GeometryText, PointFromBracedPair) {
    const PointTextCase cases[] = {
        {"{3.5,-2}", 3.5f, -2.0f},
        {"{ 1 , 2 }", 1.0f, 2.0f},
        {"abc{4,5}xyz", 4.0f, 5.0f},
        {"{a,b}", 0.0f, 0.0f}, // well formed, atof reads no number
        {"{1e2,0.25}", 100.0f, 0.25f},
        // malformed
        {"{1,2,3}", 0, 0},
        {"{1,}", 0, 0},
        {"{,1}", 0, 0},
        {"1,2", 0, 0},
        {"{1,2", 0, 0},
        {"}1,2{", 0, 0},
        {"{}", 0, 0},
        {"{{1,2}}", 0, 0},
        {"{12}", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const KTPoint p = KTPointFromString(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
    // A null string is treated like malformed text and gives KTPointZero.
    EXPECT_TRUE(KTPointFromString(nullptr).equals(KTPointZero));
}

TEST(GeometryText, SizeFromBracedPair) {
    EXPECT_TRUE(KTSizeFromString("{32,48}").equals(KTSize(32, 48)));
    // A single number inside braces is not a pair, so the size is zero.
    EXPECT_TRUE(KTSizeFromString("{32}").equals(KTSizeZero));
    EXPECT_TRUE(KTSizeFromString(nullptr).equals(KTSizeZero));
}

struct RectTextCase {
    const char* text;
    KTRect expected;
};

// A rect needs two braced pairs inside an outer pair, separated by a comma; missing or extra
// braces, a missing comma, or a pair with the wrong number of values all give KTRectZero.
TEST(GeometryText, RectFromNestedPairs) {
    const RectTextCase cases[] = {
        {"{{1,2},{3,4}}", KTRect(1, 2, 3, 4)},
        {"{{0,0},{32,48}}", KTRect(0, 0, 32, 48)},
        {"x{{-1.5, 2},{ 3 ,4.25}}y", KTRect(-1.5f, 2, 3, 4.25f)},
        // malformed
        {"{{1,2},{3,4}", KTRectZero}, // only two closing braces
        {"{{1,2}{3,4}}", KTRectZero}, // no comma between the pairs
        {"{{1,2,3},{3,4}}", KTRectZero},
        {"{{1,2},{3}}", KTRectZero},
        {"{1,2},{3,4}}}", KTRectZero},
        {"}}}{", KTRectZero},
        {"", KTRectZero},
    };
    for (const auto& c : cases) {
        const KTRect r = KTRectFromString(c.text);
        EXPECT_TRUE(r.equals(c.expected)) << c.text << " -> " << r.origin.x << "," << r.origin.y
                                          << "," << r.size.width << "," << r.size.height;
    }
    EXPECT_TRUE(KTRectFromString(nullptr).equals(KTRectZero));
}

// Equality allows a difference below FLT_EPSILON, about 1.19e-7: a gap of 1e-8 passes, 1e-6 fails,
// and a gap of exactly FLT_EPSILON fails too, so the bound is strict.
TEST(Geometry, FuzzyEqualityUsesFltEpsilon) {
    EXPECT_TRUE(KTPoint(0, 0).equals(KTPoint(1e-8f, 0)));
    EXPECT_FALSE(KTPoint(0, 0).equals(KTPoint(1e-6f, 0)));
    EXPECT_FALSE(KTPoint(0, 0).equals(KTPoint(0, FLT_EPSILON)));
    EXPECT_TRUE(KTSize(5, 5).equals(KTSize(5, 5 + 1e-8f)));
    EXPECT_FALSE(KTSize(5, 5).equals(KTSize(5.001f, 5)));
    EXPECT_TRUE(KTRect(1, 2, 3, 4).equals(KTRect(1, 2, 3, 4)));
    EXPECT_FALSE(KTRect(1, 2, 3, 4).equals(KTRect(1, 2, 3, 4.001f)));
    EXPECT_FALSE(KTRect(1, 2, 3, 4).equals(KTRect(1.001f, 2, 3, 4)));
}

TEST(Geometry, RectEdgesAndContainment) {
    // Containment includes both edges, so (0, 0) and (10, 10) lie inside; NaN in either coordinate
    // fails every comparison and counts as outside.
    const KTRect r(0, 0, 10, 10);
    EXPECT_FLOAT_EQ(r.getMidX(), 5);
    EXPECT_FLOAT_EQ(r.getMaxY(), 10);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        KTPoint p;
        bool inside;
    } points[] = {
        {{10, 10}, true},      {{0, 0}, true},    {{5, 5}, true},    {{10.001f, 5}, false},
        {{5, -0.001f}, false}, {{nan, 5}, false}, {{5, nan}, false},
    };
    for (const auto& c : points) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }

    const struct {
        KTRect other;
        bool hits;
    } rects[] = {
        {KTRect(10, 10, 5, 5), true}, // shared corner
        {KTRect(10, 0, 5, 5), true},  // shared edge
        {KTRect(10.5f, 0, 5, 5), false}, {KTRect(-6, 0, 5, 5), false},
        {KTRect(0, 11, 5, 5), false},    {KTRect(2, 2, 1, 1), true}, // inside
        {KTRect(-5, -5, 20, 20), true},                              // around
    };
    // Touching at an edge or a corner counts as intersecting, and each pair is checked both ways
    // to show the test is symmetric.
    for (const auto& c : rects) {
        EXPECT_EQ(r.intersectsRect(c.other), c.hits) << c.other.origin.x << "," << c.other.origin.y;
        EXPECT_EQ(c.other.intersectsRect(r), c.hits);
    }
}

TEST(Geometry, PointArithmetic) {
    const KTPoint a(3, 4);
    EXPECT_FLOAT_EQ(a.getLength(), 5);
    EXPECT_FLOAT_EQ(a.getDistance(KTPoint(0, 0)), 5);
    EXPECT_TRUE((-a).equals(KTPoint(-3, -4)));
    EXPECT_TRUE((a * 2).equals(KTPoint(6, 8)));
    EXPECT_TRUE((a / 2).equals(KTPoint(1.5f, 2)));
    EXPECT_TRUE((a - KTPoint(1, 1) + KTPoint(0.5f, 0)).equals(KTPoint(2.5f, 3)));
    EXPECT_TRUE(KTPoint(KTSize(7, 8)).equals(KTPoint(7, 8)));
    EXPECT_TRUE(KTSize(KTPoint(7, 8)).equals(KTSize(7, 8)));
    EXPECT_TRUE(ktpFromSize(KTSize(7, 8)).equals(KTPoint(7, 8)));

    // Normalising the zero vector yields (1, 0) instead of dividing by zero, both through the
    // member and through ktpNormalize.
    EXPECT_TRUE(KTPoint(0, 0).normalize().equals(KTPoint(1, 0)));
    EXPECT_TRUE(ktpNormalize(KTPoint(0, 0)).equals(KTPoint(1, 0)));
    EXPECT_TRUE(ktpNormalize(KTPoint(0, -3)).equals(KTPoint(0, -1)));
    EXPECT_FLOAT_EQ(ktpLength(a), 5);
    EXPECT_FLOAT_EQ(ktpDistance(a, KTPoint(3, 0)), 4);

    // Quarter turn about a pivot.
    const KTPoint r = ktpRotateByAngle(KTPoint(2, 1), KTPoint(1, 1), static_cast<float>(M_PI / 2));
    EXPECT_NEAR(r.x, 1, 1e-6);
    EXPECT_NEAR(r.y, 2, 1e-6);

    EXPECT_FLOAT_EQ(ktpToAngle(KTPoint(0, 2)), static_cast<float>(M_PI / 2));
    // A quarter of the way from (0, 10) to (10, 20) is (0 + 0.25*10, 10 + 0.25*10) = (2.5, 12.5).
    EXPECT_TRUE(ktpLerp(KTPoint(0, 10), KTPoint(10, 20), 0.25f).equals(KTPoint(2.5f, 12.5f)));
}

TEST(Geometry, AngleBetweenVectors) {
    // (2, 3) normalised dots with itself to just over 1: the angle is 0, not NaN.
    EXPECT_EQ(ktpAngle(KTPoint(2, 3), KTPoint(2, 3)), 0.0f);
    // Parallel vectors of different length, such as (3, 7) and (6, 14), also give exactly 0.
    EXPECT_EQ(ktpAngle(KTPoint(3, 7), KTPoint(6, 14)), 0.0f);
    EXPECT_EQ(ktpAngle(KTPoint(0, 2), KTPoint(0, 5)), 0.0f);
    const KTPoint vectors[] = {{1, 1}, {2, 3}, {0.1f, 0.3f}, {-2, 5}, {1e-3f, 7}, {123.4f, -56.7f}};
    for (const auto& v : vectors) {
        EXPECT_LT(ktpAngle(v, v), 1e-3f) << v.x << "," << v.y;
        EXPECT_NEAR(ktpAngle(v, -v), M_PI, 1e-3) << v.x << "," << v.y;
    }
    EXPECT_NEAR(ktpAngle(KTPoint(1, 0), KTPoint(0, 5)), M_PI / 2, 1e-6);
}

TEST(Geometry, Clamp) {
    const struct {
        float v, b1, b2, expected;
    } cases[] = {
        {5, 10, 0, 5},   {10, 0, 10, 10}, {-1, 0, 10, 0},
        {11, 0, 10, 10}, {11, 10, 0, 10}, {0, 0, 10, 0},
    };
    // Bounds are accepted in either order: 5 against (10, 0) lies between 0 and 10 and is kept,
    // while 11 against (10, 0) clamps to 10.
    for (const auto& c : cases) {
        EXPECT_EQ(clampf(c.v, c.b1, c.b2), c.expected) << c.v << " in " << c.b1 << ".." << c.b2;
    }
    // Each axis is clamped on its own, so x of -5 rises to 0 and y of 50 falls to 10.
    EXPECT_TRUE(ktpClamp(KTPoint(-5, 50), KTPoint(0, 0), KTPoint(10, 10)).equals(KTPoint(0, 10)));
}

TEST(Geometry, NextPowerOfTwo) {
    // 0 maps to 0, exact powers of two map to themselves, and the top bit 0x80000000 stays as it
    // is.
    const uint32_t cases[][2] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048}, {0x80000000u, 0x80000000u}};
    for (const auto& c : cases)
        EXPECT_EQ(ktNextPOT(c[0]), c[1]) << c[0];
}

TEST(Geometry, LineIntersect) {
    float s = -7, t = -7;
    // s and t are positions along the first and second line, 0 at the start and 1 at the end; the
    // diagonals of the 2x2 square cross halfway along each.
    EXPECT_TRUE(ktpLineIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, &s, &t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // Crossing outside both segments still reports the line positions.
    EXPECT_TRUE(ktpLineIntersect({0, 0}, {1, 0}, {3, -1}, {3, 1}, &s, &t));
    EXPECT_FLOAT_EQ(s, 3);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // Coincident: true, values left undivided (both 0 here).
    EXPECT_TRUE(ktpLineIntersect({0, 0}, {2, 0}, {1, 0}, {3, 0}, &s, &t));
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(t, 0.0f);

    // Parallel and distinct.
    EXPECT_FALSE(ktpLineIntersect({0, 0}, {2, 0}, {0, 1}, {2, 1}, &s, &t));

    // Degenerate: false and untouched.
    s = t = -7;
    // A line whose two ends coincide has no direction, so the call returns false and leaves s and
    // t as they were.
    EXPECT_FALSE(ktpLineIntersect({1, 1}, {1, 1}, {0, 2}, {2, 0}, &s, &t));
    EXPECT_FALSE(ktpLineIntersect({0, 0}, {2, 2}, {3, 3}, {3, 3}, &s, &t));
    EXPECT_EQ(s, -7);
    EXPECT_EQ(t, -7);
}

} // namespace
