#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/base/ktVertex2F.h"

namespace kite {

// Turns the polyline points[offset .. offset+count) into a triangle strip of two
// vertices per point, stroke wide. vertices must hold 2 * (offset + count) entries.
void ktVertexLineToPolygon(const KTPoint* points, float stroke, ktVertex2F* vertices,
                           unsigned int offset, unsigned int count);

// Whether line P1-P2 meets line P3-P4; t is the position along P1-P2 (0 at P1, 1 at P2).
bool ktVertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx,
                           float Dy, float* t);

} // namespace kite
