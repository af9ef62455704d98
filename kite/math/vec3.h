#pragma once

namespace kite {

struct mxMat4;

struct mxVec3 {
    float x;
    float y;
    float z;
};

mxVec3* mxVec3Fill(mxVec3* pOut, float x, float y, float z);
mxVec3* mxVec3Assign(mxVec3* pOut, const mxVec3* pIn);
float mxVec3Length(const mxVec3* pIn);
// No zero-length check: the zero vector gives NaNs.
mxVec3* mxVec3Normalize(mxVec3* pOut, const mxVec3* pIn);
mxVec3* mxVec3Cross(mxVec3* pOut, const mxVec3* pV1, const mxVec3* pV2);
mxVec3* mxVec3Subtract(mxVec3* pOut, const mxVec3* pV1, const mxVec3* pV2);
// pV as (x, y, z, 1) times pM, divided by the resulting w.
mxVec3* mxVec3TransformCoord(mxVec3* pOut, const mxVec3* pV, const mxMat4* pM);

} // namespace kite
