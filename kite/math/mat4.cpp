/*
 * Works on 4 x 4 float matrices stored column by column, with element (r, c) at mat[c * 4 + r].
 * Each function writes its result into pOut and returns pOut, or returns null without writing when
 * its input has no result. Multiply uses four-lane vector arithmetic, and inverse uses
 * Gauss-Jordan elimination. The projection and look-at builders follow GL conventions, with the
 * camera looking down negative z.
 */
#include "kite/math/mat4.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "kite/math/utility.h"

namespace kite {

namespace {

// Four float lanes (SSE on x86-64, NEON on ARM). Multiplies and adds stay separate
// operations, so the result equals the plain column-major product.
typedef float Lane4 __attribute__((vector_size(16)));

inline Lane4 loadColumn(const float* p) {
    Lane4 v;
    // Copying avoids requiring the vector type's 16-byte alignment from the float array.
    std::memcpy(&v, p, sizeof(v));
    return v;
}

} // namespace

mxMat4* mxMat4Identity(mxMat4* pOut) {
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    // Elements 0, 5, 10 and 15 are the diagonal.
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

mxMat4* mxMat4Assign(mxMat4* pOut, const mxMat4* pIn) {
    assert(pOut != pIn && "You have tried to self-assign!!");
    // Without asserts, a self-assign simply does nothing.
    if (pOut == pIn)
        return pOut;
    std::memcpy(pOut->mat, pIn->mat, sizeof(pOut->mat));
    return pOut;
}

mxMat4* mxMat4Multiply(mxMat4* pOut, const mxMat4* pM1, const mxMat4* pM2) {
    const float* a = pM1->mat;
    const float* b = pM2->mat;
    const Lane4 c0 = loadColumn(a);
    const Lane4 c1 = loadColumn(a + 4);
    const Lane4 c2 = loadColumn(a + 8);
    const Lane4 c3 = loadColumn(a + 12);

    float result[16];
    // Column j of the result is the columns of pM1 weighted by column j of pM2. With pM2 the
    // identity, each column of pM1 comes back unchanged.
    for (int j = 0; j < 4; ++j) {
        const float* bj = b + j * 4;
        Lane4 column = c0 * bj[0];
        column = column + c1 * bj[1];
        column = column + c2 * bj[2];
        column = column + c3 * bj[3];
        std::memcpy(result + j * 4, &column, sizeof(column));
    }
    // Results go to a temporary first, so pOut may be pM1 or pM2, as the matrix stack uses it.
    std::memcpy(pOut->mat, result, sizeof(result));
    return pOut;
}

mxMat4* mxMat4Inverse(mxMat4* pOut, const mxMat4* pM) {
    // Gauss-Jordan elimination with full pivoting; a[r][c] is row r, column c.
    float a[4][4];
    // Copied into row form so the elimination works on a[r][c].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = pM->mat[c * 4 + r];

    int pivots[4] = {0, 0, 0, 0};
    int rowOf[4];
    int colOf[4];

    for (int pass = 0; pass < 4; ++pass) {
        float big = 0.0f;
        int irow = 0;
        int icol = 0;
        // Searches every unpivoted row and column for the element of largest magnitude; because of
        // >=, a tie picks the later element.
        for (int j = 0; j < 4; ++j) {
            if (pivots[j] == 1)
                continue;
            for (int k = 0; k < 4; ++k) {
                if (pivots[k] != 0)
                    continue;
                const float magnitude = std::fabs(a[j][k]);
                if (magnitude >= big) {
                    big = magnitude;
                    irow = j;
                    icol = k;
                }
            }
        }
        ++pivots[icol];

        // The row swap puts the pivot on the diagonal at column icol.
        if (irow != icol) {
            for (int l = 0; l < 4; ++l)
                std::swap(a[irow][l], a[icol][l]);
        }
        rowOf[pass] = irow;
        colOf[pass] = icol;

        // A zero pivot means a singular matrix, and pOut has not been written yet.
        if (a[icol][icol] == 0.0f)
            return nullptr;

        const float inverse = 1.0f / a[icol][icol];
        // Elimination is done in place: the pivot's slot is set to 1 and then scaled, leaving 1 /
        // pivot there as the inverse's entry, so no separate identity matrix is kept.
        a[icol][icol] = 1.0f;
        for (int l = 0; l < 4; ++l)
            a[icol][l] *= inverse;

        for (int ll = 0; ll < 4; ++ll) {
            if (ll == icol)
                continue;
            const float d = a[ll][icol];
            // Same trick for the other rows: the eliminated slot ends as minus d times 1 / pivot.
            a[ll][icol] = 0.0f;
            for (int l = 0; l < 4; ++l)
                a[ll][l] -= a[icol][l] * d;
        }
    }

    // The row swaps are undone in reverse order, as column swaps of the inverse.
    for (int pass = 3; pass >= 0; --pass) {
        if (rowOf[pass] == colOf[pass])
            continue;
        for (int k = 0; k < 4; ++k)
            std::swap(a[k][rowOf[pass]], a[k][colOf[pass]]);
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pOut->mat[c * 4 + r] = a[r][c];
    return pOut;
}

mxMat4* mxMat4Translation(mxMat4* pOut, float x, float y, float z) {
    mxMat4Identity(pOut);
    // The offsets go in the fourth column.
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

mxMat4* mxMat4PerspectiveProjection(mxMat4* pOut, float fovY, float aspect, float zNear,
                                    float zFar) {
    // Takes half the vertical angle, in radians. For example, a fovY of 90 gives 45 degrees and a
    // cotangent of 1, and with an aspect of 2 mat[0] becomes 0.5.
    const float r = mxDegreesToRadians(fovY / 2.0f);
    const float deltaZ = zFar - zNear;
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    // Returns null before writing anything.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f)
        return nullptr;

    const float cot = static_cast<float>(std::cos(static_cast<double>(r)) / s);
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = cot / aspect;
    pOut->mat[5] = cot;
    pOut->mat[10] = -(zFar + zNear) / deltaZ;
    // Element (3, 2) is -1, so w takes -z for the perspective divide.
    pOut->mat[11] = -1.0f;
    pOut->mat[14] = -2.0f * zNear * zFar / deltaZ;
    return pOut;
}

mxMat4* mxMat4OrthographicProjection(mxMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal) {
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    // Maps left..right onto -1..1. For example, with left 0 and right 480 the scale is 2 / 480 and
    // mat[12] is -1.
    pOut->mat[0] = 2.0f / (right - left);
    pOut->mat[5] = 2.0f / (top - bottom);
    pOut->mat[10] = -2.0f / (farVal - nearVal);
    pOut->mat[12] = -((right + left) / (right - left));
    pOut->mat[13] = -((top + bottom) / (top - bottom));
    pOut->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    pOut->mat[15] = 1.0f;
    return pOut;
}

mxMat4* mxMat4LookAt(mxMat4* pOut, const mxVec3* pEye, const mxVec3* pCenter, const mxVec3* pUp) {
    mxVec3 f, up, s, u;
    mxVec3Subtract(&f, pCenter, pEye);
    // f points from the eye to the centre; s is the side vector, and u is the up vector made
    // square to both.
    mxVec3Normalize(&f, &f);
    mxVec3Normalize(&up, pUp);
    mxVec3Cross(&s, &f, &up);
    mxVec3Normalize(&s, &s);
    mxVec3Cross(&u, &s, &f);

    mxMat4Identity(pOut);
    // s, u and -f fill rows 0, 1 and 2 of the rotation.
    pOut->mat[0] = s.x;
    pOut->mat[4] = s.y;
    pOut->mat[8] = s.z;
    pOut->mat[1] = u.x;
    pOut->mat[5] = u.y;
    pOut->mat[9] = u.z;
    pOut->mat[2] = -f.x;
    pOut->mat[6] = -f.y;
    pOut->mat[10] = -f.z;

    mxMat4 translate;
    mxMat4Translation(&translate, -pEye->x, -pEye->y, -pEye->z);
    // The translation acts first, moving the eye to the origin before the rotation applies.
    mxMat4Multiply(pOut, pOut, &translate);
    return pOut;
}

} // namespace kite
