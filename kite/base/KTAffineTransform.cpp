/*
 * Builds, combines and applies 2D affine transforms, each a 2x2 linear part plus a translation.
 * The editing functions return new values and leave their input unchanged: Translate and Rotate
 * put the new step before the existing transform, Concat chains two, and Invert undoes one. The
 * rest push points and rectangles through a transform or spread it into a 4x4 GL matrix.
 */
#include "kite/base/KTAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace kite {

KTAffineTransform KTAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return KTAffineTransform{a, b, c, d, tx, ty};
}

KTAffineTransform KTAffineTransformMakeIdentity() {
    return KTAffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

KTPoint KTPointApplyAffineTransform(const KTPoint& point, const KTAffineTransform& t) {
    // Products are summed in double and rounded to float once at the end.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return KTPoint(static_cast<float>(x), static_cast<float>(y));
}

KTRect KTRectApplyAffineTransform(const KTRect& rect, const KTAffineTransform& t) {
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();

    // All four corners are needed, because under rotation or shear any of them can end up as an
    // extreme.
    const KTPoint topLeft = KTPointApplyAffineTransform(KTPoint(left, top), t);
    const KTPoint topRight = KTPointApplyAffineTransform(KTPoint(right, top), t);
    const KTPoint bottomLeft = KTPointApplyAffineTransform(KTPoint(left, bottom), t);
    const KTPoint bottomRight = KTPointApplyAffineTransform(KTPoint(right, bottom), t);

    const float minX = std::min({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
    const float maxX = std::max({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
    const float minY = std::min({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
    const float maxY = std::max({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
    return KTRect(minX, minY, maxX - minX, maxY - minY);
}

KTAffineTransform KTAffineTransformTranslate(const KTAffineTransform& t, float tx, float ty) {
    // The offset goes through t's linear part first, so it moves in t's own space: with a = 2,
    // translating by 3 adds 6 to tx.
    return KTAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty,
                                 t.ty + t.b * tx + t.d * ty);
}

KTAffineTransform KTAffineTransformRotate(const KTAffineTransform& t, float angle) {
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    // The angle is in radians, as std::sin takes it; the translation is kept as it was.
    return KTAffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s,
                                 t.d * c - t.b * s, t.tx, t.ty);
}

KTAffineTransform KTAffineTransformConcat(const KTAffineTransform& t1,
                                          const KTAffineTransform& t2) {
    return KTAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                                 t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                                 t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                                 t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

KTAffineTransform KTAffineTransformInvert(const KTAffineTransform& t) {
    // With a = d = 2 and tx = 4, k = 0.25, giving a = 0.5 and tx = -2, which undoes x' = 2x + 4.
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return KTAffineTransformMake(k * t.d, -k * t.b, -k * t.c, k * t.a,
                                 k * (t.c * t.ty - t.d * t.tx), k * (t.b * t.tx - t.a * t.ty));
}

void KTAffineTransformToGL(const KTAffineTransform& t, float* m) {
    // m must hold 16 floats. z passes through unchanged, and the translation sits in the fourth
    // column at indices 12 and 13.
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[10] = 1.0f;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1.0f;
}

} // namespace kite
