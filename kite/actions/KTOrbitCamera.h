#pragma once

#include "kite/actions/KTActionCamera.h"

namespace kite {

// Moves the eye of the target's camera over a sphere, so the node is seen turning in depth.
// A NaN radius or angle is taken from the camera at start.
class KTOrbitCamera : public KTActionCamera {
public:
    static KTOrbitCamera* create(float t, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    // The camera's eye relative to its centre in spherical form; radius in default eye distances.
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;
    KTActionInterval* reverse() override;

protected:
    float m_radius = 0.0f;
    float m_deltaRadius = 0.0f;
    float m_angleZ = 0.0f;
    float m_deltaAngleZ = 0.0f;
    float m_angleX = 0.0f;
    float m_deltaAngleX = 0.0f;
    float m_radZ = 0.0f;
    float m_radDeltaZ = 0.0f;
    float m_radX = 0.0f;
    float m_radDeltaX = 0.0f;
};

} // namespace kite
