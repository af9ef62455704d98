#include <gtest/gtest.h>

#include <cmath>

#include "kite/base/KTVertex.h"

using namespace kite;

namespace {

TEST(VertexLine, Intersect) {
    float t = -7;
    EXPECT_TRUE(ktVertexLineIntersect(0, 0, 10, 0, 5, -5, 5, 5, &t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(ktVertexLineIntersect(2, 2, 2, 6, -1, 5, 3, 5, &t));
    EXPECT_FLOAT_EQ(t, 0.75f);
    EXPECT_FALSE(ktVertexLineIntersect(0, 0, 10, 0, 0, 1, 10, 1, &t)); // parallel
    EXPECT_FALSE(ktVertexLineIntersect(1, 1, 1, 1, 0, 1, 10, 1, &t));  // degenerate
}

TEST(VertexLine, SinglePointWritesNothing) {
    const KTPoint points[] = {{3, 4}};
    ktVertex2F vertices[2] = {{-7, -7}, {-7, -7}};
    ktVertexLineToPolygon(points, 2, vertices, 0, 1);
    EXPECT_EQ(vertices[0].x, -7);
    EXPECT_EQ(vertices[1].y, -7);
}

// A straight line gives a strip whose sides never swap over.
TEST(VertexLine, StraightStripAndIncrementalBuildAgree) {
    const KTPoint points[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    ktVertex2F full[8];
    ktVertexLineToPolygon(points, 2, full, 0, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(full[2 * i].x, points[i].x);
        EXPECT_FLOAT_EQ(full[2 * i + 1].x, points[i].x);
        EXPECT_FLOAT_EQ(full[2 * i].y, -1) << i;
        EXPECT_FLOAT_EQ(full[2 * i + 1].y, 1) << i;
    }

    // The way a motion streak grows its strip: two points, then one at a time.
    ktVertex2F grown[8];
    ktVertexLineToPolygon(points, 2, grown, 0, 2);
    ktVertexLineToPolygon(points, 2, grown, 2, 1);
    ktVertexLineToPolygon(points, 2, grown, 3, 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(grown[i].x, full[i].x) << i;
        EXPECT_FLOAT_EQ(grown[i].y, full[i].y) << i;
    }
}

TEST(VertexLine, CornersKeepTheStrokeWidth) {
    // A right angle (90 degrees) and a hairpin (below 70 degrees) in one line.
    const KTPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {11, 0}};
    ktVertex2F v[8];
    ktVertexLineToPolygon(points, 4, v, 0, 4);
    for (int i = 0; i < 4; ++i) {
        const float mx = (v[2 * i].x + v[2 * i + 1].x) / 2;
        const float my = (v[2 * i].y + v[2 * i + 1].y) / 2;
        EXPECT_NEAR(mx, points[i].x, 1e-5) << i;
        EXPECT_NEAR(my, points[i].y, 1e-5) << i;
        const float dx = v[2 * i].x - v[2 * i + 1].x, dy = v[2 * i].y - v[2 * i + 1].y;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 4, 1e-4) << i;
    }
    // The 90-degree corner offsets along the bisector, not across it.
    EXPECT_NEAR(std::fabs(v[2].x - 10), std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(std::fabs(v[2].y), std::sqrt(2.0f), 1e-4);
}

} // namespace
