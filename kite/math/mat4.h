#pragma once

#include "kite/math/vec3.h"

namespace kite {

// Column-major: mat[c * 4 + r] is row r, column c; translation in mat[12..14].
struct mxMat4 {
    float mat[16];
};

mxMat4* mxMat4Identity(mxMat4* pOut);
// Asserts pOut != pIn.
mxMat4* mxMat4Assign(mxMat4* pOut, const mxMat4* pIn);
// pOut = pM1 x pM2; pOut may alias either operand.
mxMat4* mxMat4Multiply(mxMat4* pOut, const mxMat4* pM1, const mxMat4* pM2);
// Null (pOut untouched) when pM is singular.
mxMat4* mxMat4Inverse(mxMat4* pOut, const mxMat4* pM);
mxMat4* mxMat4Translation(mxMat4* pOut, float x, float y, float z);
// Null (pOut untouched) for a zero depth range, field of view or aspect.
mxMat4* mxMat4PerspectiveProjection(mxMat4* pOut, float fovY, float aspect, float zNear,
                                    float zFar);
mxMat4* mxMat4OrthographicProjection(mxMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
mxMat4* mxMat4LookAt(mxMat4* pOut, const mxVec3* pEye, const mxVec3* pCenter, const mxVec3* pUp);

} // namespace kite
