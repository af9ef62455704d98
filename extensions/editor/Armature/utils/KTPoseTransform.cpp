/*
 * Converts between a pose given as a position, two skew angles and two scales and a 2D affine
 * matrix, and uses that pair to re-express a child pose relative to a parent. nodeToMatrix and
 * matrixToNode undo each other for poses with positive scales, and transformFromParent chains them
 * through the parent's inverted matrix. They all write the class's static scratch matrices and
 * points, so each call overwrites what an earlier call left there. nodeConcat and nodeSub work on
 * the six components one by one, without any matrix, and isSpriteContainPoint is a hit test on a
 * sprite's content rectangle.
 */
#include "extensions/editor/Armature/utils/KTPoseTransform.h"

#include <cmath>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "kite/sprites/KTSprite.h"

namespace kite::extension {

KTAffineTransform KTPoseTransform::helpMatrix1 = KTAffineTransformIdentity;
KTAffineTransform KTPoseTransform::helpMatrix2 = KTAffineTransformIdentity;
KTPoint KTPoseTransform::helpPoint1;
KTPoint KTPoseTransform::helpPoint2;

void KTPoseTransform::nodeToMatrix(const KTBaseData& node, KTAffineTransform& matrix) {
    // When the skews are equal and opposite, this branch gives the same four values as the general
    // one, because sin(skewY) = -sin(skewX) and cos(skewY) = cos(skewX); it only saves two trig
    // calls.
    if (node.skewX == -node.skewY) {
        double sine = std::sin(static_cast<double>(node.skewX));
        double cosine = std::cos(static_cast<double>(node.skewX));
        matrix.a = static_cast<float>(node.scaleX * cosine);
        matrix.b = static_cast<float>(node.scaleX * -sine);
        matrix.c = static_cast<float>(node.scaleY * sine);
        matrix.d = static_cast<float>(node.scaleY * cosine);
    } else {
        matrix.a = static_cast<float>(node.scaleX * std::cos(static_cast<double>(node.skewY)));
        matrix.b = static_cast<float>(node.scaleX * std::sin(static_cast<double>(node.skewY)));
        matrix.c = static_cast<float>(node.scaleY * std::sin(static_cast<double>(node.skewX)));
        matrix.d = static_cast<float>(node.scaleY * std::cos(static_cast<double>(node.skewX)));
    }
    matrix.tx = node.x;
    matrix.ty = node.y;
}

void KTPoseTransform::matrixToNode(const KTAffineTransform& matrix, KTBaseData& node) {
    // The images of the unit axes, without the translation.
    helpPoint1 = KTPoint(matrix.c, matrix.d);
    helpPoint2 = KTPoint(matrix.a, matrix.b);
    // atan2(d, c) of (sy·sin(skewX), sy·cos(skewX)) is π/2 - skewX, so this recovers skewX. For
    // example, scales 2 and 3 with no skew give a=2, b=0, c=0, d=3, and atan2(3, 0) = π/2 reads
    // back as a skew of about 0.
    node.skewX = -(std::atan2(helpPoint1.y, helpPoint1.x) - 1.5707964f);
    node.skewY = std::atan2(helpPoint2.y, helpPoint2.x);
    // Scales come back as vector lengths, so they are never negative. A scaleX of -1 with no skew
    // reads back as scale 1 and skewY π.
    node.scaleX = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
    node.scaleY = std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d);
    node.x = matrix.tx;
    node.y = matrix.ty;
}

void KTPoseTransform::transformFromParent(KTBaseData& node, const KTBaseData& parent) {
    nodeToMatrix(node, helpMatrix1);
    nodeToMatrix(parent, helpMatrix2);
    helpMatrix2 = KTAffineTransformInvert(helpMatrix2);
    // The node's matrix is followed by the inverse of the parent's, which removes the parent's
    // part from a pose given in the parent's space.
    helpMatrix1 = KTAffineTransformConcat(helpMatrix1, helpMatrix2);
    matrixToNode(helpMatrix1, node);
}

void KTPoseTransform::nodeConcat(KTBaseData& target, const KTBaseData& source) {
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    // Scales are added, not multiplied, so the source acts as a delta where 0 means unchanged.
    // Subtracting the same source with nodeSub restores the target, up to float rounding.
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void KTPoseTransform::nodeSub(KTBaseData& target, const KTBaseData& source) {
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

bool isSpriteContainPoint(KTSprite* sprite, const KTPoint& point, KTPoint& outPoint) {
    // sprite must not be null. outPoint is written whether or not the point is inside.
    outPoint = sprite->convertToNodeSpace(point);
    const KTSize& s = sprite->getContentSize();
    return outPoint.x >= 0 && outPoint.y >= 0 && outPoint.x <= s.width && outPoint.y <= s.height;
}

} // namespace kite::extension
