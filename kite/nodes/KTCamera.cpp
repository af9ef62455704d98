/*
 * Gives a node a look-at camera. restore puts the eye, centre and up vectors back to their
 * defaults with an identity matrix. setEye moves the eye and marks the matrix stale. locate
 * rebuilds the look-at matrix only when it is stale, then multiplies it onto the current GL
 * matrix.
 */
#include "kite/nodes/KTCamera.h"

#include "kite/math/GL/matrix.h"
#include "kite/math/vec3.h"

#include <cfloat>

namespace kite {

KTCamera::KTCamera() {
    restore();
}

KTCamera::~KTCamera() = default;

float KTCamera::getZEye() {
    // A tiny positive z keeps the default eye apart from the centre at the origin, so the
    // eye-to-centre direction has nonzero length.
    return FLT_EPSILON;
}

void KTCamera::restore() {
    m_eyeX = m_eyeY = 0.f;
    m_eyeZ = getZEye();
    m_centerX = m_centerY = m_centerZ = 0.f;
    m_upX = 0.f;
    m_upY = 1.f;
    m_upZ = 0.f;
    mxMat4Identity(&m_lookupMatrix);
    // With the flag cleared, locate applies the identity matrix until setEye is first called,
    // instead of a look-at built from the defaults.
    m_dirty = false;
}

void KTCamera::locate() {
    if (m_dirty) {
        mxVec3 eye, center, up;
        mxVec3Fill(&eye, m_eyeX, m_eyeY, m_eyeZ);
        mxVec3Fill(&center, m_centerX, m_centerY, m_centerZ);
        mxVec3Fill(&up, m_upX, m_upY, m_upZ);
        mxMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_dirty = false;
    }
    mxGLMultMatrix(&m_lookupMatrix);
}

void KTCamera::setEye(float eyeX, float eyeY, float eyeZ) {
    m_eyeX = eyeX;
    m_eyeY = eyeY;
    m_eyeZ = eyeZ;
    m_dirty = true;
}

void KTCamera::getEye(float* eyeX, float* eyeY, float* eyeZ) const {
    *eyeX = m_eyeX;
    *eyeY = m_eyeY;
    *eyeZ = m_eyeZ;
}

void KTCamera::getCenter(float* centerX, float* centerY, float* centerZ) const {
    *centerX = m_centerX;
    *centerY = m_centerY;
    *centerZ = m_centerZ;
}

void KTCamera::getUp(float* upX, float* upY, float* upZ) const {
    *upX = m_upX;
    *upY = m_upY;
    *upZ = m_upZ;
}

} // namespace kite
