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
    return FLT_EPSILON;
}

void KTCamera::restore() {
    m_fEyeX = m_fEyeY = 0.f;
    m_fEyeZ = getZEye();
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.f;
    m_fUpX = 0.f;
    m_fUpY = 1.f;
    m_fUpZ = 0.f;
    mxMat4Identity(&m_lookupMatrix);
    m_bDirty = false;
}

void KTCamera::locate() {
    if (m_bDirty) {
        mxVec3 eye, center, up;
        mxVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        mxVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        mxVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        mxMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    mxGLMultMatrix(&m_lookupMatrix);
}

void KTCamera::setEye(float eyeX, float eyeY, float eyeZ) {
    m_fEyeX = eyeX;
    m_fEyeY = eyeY;
    m_fEyeZ = eyeZ;
    m_bDirty = true;
}

void KTCamera::getEye(float* eyeX, float* eyeY, float* eyeZ) const {
    *eyeX = m_fEyeX;
    *eyeY = m_fEyeY;
    *eyeZ = m_fEyeZ;
}

void KTCamera::getCenter(float* centerX, float* centerY, float* centerZ) const {
    *centerX = m_fCenterX;
    *centerY = m_fCenterY;
    *centerZ = m_fCenterZ;
}

void KTCamera::getUp(float* upX, float* upY, float* upZ) const {
    *upX = m_fUpX;
    *upY = m_fUpY;
    *upZ = m_fUpZ;
}

} // namespace kite
