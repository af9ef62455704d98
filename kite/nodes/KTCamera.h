#pragma once

#include "kite/base/KTObject.h"
#include "kite/math/mat4.h"

namespace kite {

// A node's camera: eye, centre and up, applied as a look-at matrix on top of
// the node's transform. Only the eye can be moved; the look-at matrix is
// rebuilt lazily after it changes.
class KTCamera : public KTObject {
public:
    KTCamera();
    ~KTCamera() override;

    // Back to the defaults: eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0).
    void restore();
    // Multiplies the current matrix by the look-at matrix.
    void locate();

    void setEye(float eyeX, float eyeY, float eyeZ);
    void getEye(float* eyeX, float* eyeY, float* eyeZ) const;
    void getCenter(float* centerX, float* centerY, float* centerZ) const;
    void getUp(float* upX, float* upY, float* upZ) const;

    bool isDirty() const { return m_dirty; }
    const mxMat4& getLookupMatrix() const { return m_lookupMatrix; }

    // The default eye distance.
    static float getZEye();

private:
    float m_eyeX = 0.f;
    float m_eyeY = 0.f;
    float m_eyeZ = 0.f;
    float m_centerX = 0.f;
    float m_centerY = 0.f;
    float m_centerZ = 0.f;
    float m_upX = 0.f;
    float m_upY = 0.f;
    float m_upZ = 0.f;
    bool m_dirty = false;
    mxMat4 m_lookupMatrix;
};

} // namespace kite
