/*
 * Implements four-component vector filling and the column-major matrix–vector product used by
 * mxVec3TransformCoord.
 */
#include "kite/math/vec4.h"

#include "kite/math/mat4.h"

namespace kite {

mxVec4* mxVec4Fill(mxVec4* pOut, float x, float y, float z, float w) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    pOut->w = w;
    return pOut;
}

mxVec4* mxVec4Transform(mxVec4* pOut, const mxVec4* pV, const mxMat4* pM) {
    const float* m = pM->mat;
    // Copying *pV first lets pOut alias pV; each output component r is v dotted with row r, that
    // is m[r], m[4+r], m[8+r] and m[12+r].
    const mxVec4 v = *pV;
    pOut->x = v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12];
    pOut->y = v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13];
    pOut->z = v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14];
    pOut->w = v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15];
    return pOut;
}

} // namespace kite
