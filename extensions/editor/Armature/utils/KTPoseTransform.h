#pragma once

#include "kite/base/KTAffineTransform.h"

namespace kite {
class KTSprite;
} // namespace kite

namespace kite::extension {

class KTBaseData;

// Conversions between a pose in components (position, skews, scales) and an affine matrix.
// Uses class-level scratch values: main thread only, not reentrant.
class KTPoseTransform {
public:
    static void nodeToMatrix(const KTBaseData& node, KTAffineTransform& matrix);
    static void matrixToNode(const KTAffineTransform& matrix, KTBaseData& node);
    // Re-expresses node, given in the parent's space, relative to parent.
    static void transformFromParent(KTBaseData& node, const KTBaseData& parent);
    static void nodeConcat(KTBaseData& target, const KTBaseData& source);
    static void nodeSub(KTBaseData& target, const KTBaseData& source);

    static KTAffineTransform helpMatrix1;
    static KTAffineTransform helpMatrix2;
    static KTPoint helpPoint1;
    static KTPoint helpPoint2;
};

// Converts a world point into the sprite's node space (written to outPoint) and tests it
// against the sprite's content rectangle, edges included.
bool isSpriteContainPoint(KTSprite* sprite, const KTPoint& point, KTPoint& outPoint);

} // namespace kite::extension
