#pragma once

#include "kite/base/KTGeometry.h"

namespace kite {

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct KTAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

KTAffineTransform KTAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
KTAffineTransform KTAffineTransformMakeIdentity();

inline constexpr KTAffineTransform KTAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

KTPoint KTPointApplyAffineTransform(const KTPoint& point, const KTAffineTransform& t);
// The axis-aligned bounds of the transformed corners.
KTRect KTRectApplyAffineTransform(const KTRect& rect, const KTAffineTransform& t);

KTAffineTransform KTAffineTransformTranslate(const KTAffineTransform& t, float tx, float ty);
KTAffineTransform KTAffineTransformRotate(const KTAffineTransform& t, float angle);
// t1 followed by t2.
KTAffineTransform KTAffineTransformConcat(const KTAffineTransform& t1, const KTAffineTransform& t2);
// A singular transform gives infinite values.
KTAffineTransform KTAffineTransformInvert(const KTAffineTransform& t);

// Writes t as a column-major 4x4 GL matrix.
void KTAffineTransformToGL(const KTAffineTransform& t, float* m);

} // namespace kite
