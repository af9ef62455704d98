/*
 * Builds triangle-strip outlines for stroked polylines and tests where two lines meet. It uses
 * that test to reorder vertex pairs that would twist the strip.
 */
#include "kite/base/KTVertex.h"

#include <cmath>

namespace kite {

namespace {

constexpr float kSharpAngle = 1.2217305f; // 70 degrees
constexpr float kFlatAngle = 2.9670596f;  // 170 degrees

KTPoint perpendicular(const KTPoint& v) {
    return KTPoint(-v.y, v.x);
}

} // namespace

void ktVertexLineToPolygon(const KTPoint* points, float stroke, ktVertex2F* vertices,
                           unsigned int offset, unsigned int count) {
    // Points are indexed from 0 up to offset + count, so the neighbours of the first new point may
    // lie before offset.
    const unsigned int n = offset + count;
    if (n <= 1)
        return;

    const float half = stroke * 0.5f;
    const unsigned int last = n - 1;

    for (unsigned int i = offset; i < n; ++i) {
        const KTPoint p = points[i];
        KTPoint v;
        // Only reached when offset is 0; n is at least 2 here, so points[1] exists.
        if (i == 0) {
            v = perpendicular(ktpNormalize(p - points[1]));
        } else if (i == last) {
            v = perpendicular(ktpNormalize(points[i - 1] - p));
        } else {
            const KTPoint u2 = ktpNormalize(points[i + 1] - p);
            const KTPoint u0 = ktpNormalize(points[i - 1] - p);
            // Keep acosf in its domain: unit vectors may dot to just over 1.
            const float angle = acosf(clampf(u2.x * u0.x + u2.y * u0.y, -1.0f, 1.0f));
            // Below 70 degrees the offset lies perpendicular to the bisector of the two neighbour
            // directions. Below 170 degrees it lies along that bisector. At 170 degrees or more u2
            // + u0 is near zero, so the chord between the neighbours is used instead. For
            // (0,0),(1,0),(2,0) at i = 1, the chord direction is (1,0), v is (0,1), and a stroke
            // of 2 gives (1,1) and (1,-1).
            if (angle < kSharpAngle) {
                v = perpendicular(ktpNormalize((u2 + u0) * 0.5f));
            } else if (angle < kFlatAngle) {
                v = ktpNormalize((u2 + u0) * 0.5f);
            } else {
                v = perpendicular(ktpNormalize(points[i + 1] - points[i - 1]));
            }
        }
        v = v * half;
        vertices[2 * i] = {p.x + v.x, p.y + v.y};
        vertices[2 * i + 1] = {p.x - v.x, p.y - v.y};
    }

    // Swap the next pair where the strip's edges would cross.
    for (unsigned int i = offset == 0 ? 0 : offset - 1; i + 1 < n; ++i) {
        const ktVertex2F p1 = vertices[2 * i];
        const ktVertex2F p2 = vertices[2 * i + 1];
        const ktVertex2F p3 = vertices[2 * i + 2];
        const ktVertex2F p4 = vertices[2 * i + 3];
        float t = 0.0f;
        const bool crosses =
            ktVertexLineIntersect(p1.x, p1.y, p4.x, p4.y, p2.x, p2.y, p3.x, p3.y, &t);
        // For a quad p1,p2,p3,p4 the diagonals p1-p4 and p2-p3 meet inside p1-p4. Parallel
        // diagonals or a meeting point outside that segment mean the second pair is reversed.
        if (!crosses || t < 0.0f || t > 1.0f) {
            vertices[2 * i + 2] = p4;
            vertices[2 * i + 3] = p3;
        }
    }
}

bool ktVertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx,
                           float Dy, float* t) {
    // A zero-length line has no direction to rotate onto.
    if ((Ax == Bx && Ay == By) || (Cx == Dx && Cy == Dy))
        return false;

    // Move A to the origin.
    Bx -= Ax;
    By -= Ay;
    Cx -= Ax;
    Cy -= Ay;
    Dx -= Ax;
    Dy -= Ay;

    // Rotate so that B lies on the positive x axis.
    const float distAB = sqrtf(Bx * Bx + By * By);
    const float cs = Bx / distAB;
    const float sn = By / distAB;
    float newX = Cx * cs + Cy * sn;
    Cy = Cy * cs - Cx * sn;
    Cx = newX;
    newX = Dx * cs + Dy * sn;
    Dy = Dy * cs - Dx * sn;
    Dx = newX;

    // Here CD is parallel to AB.
    if (Cy == Dy)
        return false;

    *t = (Dx + (Cx - Dx) * Dy / (Dy - Cy)) / distAB;
    return true;
}

} // namespace kite
