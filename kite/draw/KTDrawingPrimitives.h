#pragma once

#include "kite/base/KTGeometry.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

// Immediate drawing with the uniform-colour shader, in the current model-view and projection.
// The shader is taken on first use and given back by ktDrawFree (the director's purge).
void ktDrawFree();
void ktDrawSolidRect(const KTPoint& origin, const KTPoint& destination, const ktColor4F& color);
void ktDrawSolidPoly(const KTPoint* points, unsigned int count, const ktColor4F& color);
// An outline in the draw colour (white): a loop back to the first point when closed.
void ktDrawPoly(const KTPoint* points, unsigned int count, bool closePolygon);

} // namespace kite
