/*
 * Implements the three-component vector routines declared in vec3.h, each writing through pOut and
 * returning it so calls can be chained. Cross, subtract and normalize build the result in a local
 * first, so pOut may be one of the inputs, while TransformCoord lifts the point to four components
 * and hands it to mxVec4Transform.
 */
#include "kite/math/vec3.h"

#include <cmath>

#include "kite/math/mat4.h"
#include "kite/math/utility.h"
#include "kite/math/vec4.h"

namespace kite {

mxVec3* mxVec3Fill(mxVec3* pOut, float x, float y, float z) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

// Assigning a vector to itself returns at once.
mxVec3* mxVec3Assign(mxVec3* pOut, const mxVec3* pIn) {
    if (pOut == pIn)
        return pOut;
    *pOut = *pIn;
    return pOut;
}

float mxVec3Length(const mxVec3* pIn) {
    return sqrtf(mxSQR(pIn->x) + mxSQR(pIn->y) + mxSQR(pIn->z));
}

mxVec3* mxVec3Normalize(mxVec3* pOut, const mxVec3* pIn) {
    const float l = 1.0f / mxVec3Length(pIn);
    const mxVec3 v{pIn->x * l, pIn->y * l, pIn->z * l};
    *pOut = v;
    return pOut;
}

// The local copy lets pOut alias pV1 or pV2; for example (1,0,0) x (0,1,0) gives (0·0−0·1,
// 0·0−1·0, 1·1−0·0) = (0,0,1).
mxVec3* mxVec3Cross(mxVec3* pOut, const mxVec3* pV1, const mxVec3* pV2) {
    const mxVec3 v{pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                   pV1->x * pV2->y - pV1->y * pV2->x};
    *pOut = v;
    return pOut;
}

mxVec3* mxVec3Subtract(mxVec3* pOut, const mxVec3* pV1, const mxVec3* pV2) {
    const mxVec3 v{pV1->x - pV2->x, pV1->y - pV2->y, pV1->z - pV2->z};
    *pOut = v;
    return pOut;
}

// With w set to 1 the matrix translation applies: a translation by (5,0,0) moves (1,2,3) to
// (6,2,3), with w staying 1.
mxVec3* mxVec3TransformCoord(mxVec3* pOut, const mxVec3* pV, const mxMat4* pM) {
    mxVec4 in{pV->x, pV->y, pV->z, 1.0f};
    mxVec4 out;
    mxVec4Transform(&out, &in, pM);
    pOut->x = out.x / out.w;
    pOut->y = out.y / out.w;
    pOut->z = out.z / out.w;
    return pOut;
}

} // namespace kite
