/*
 * Orbits a node's camera eye around the camera centre in spherical coordinates. The radius is
 * counted in default eye distances and the angles in degrees. startWithTarget fills any NaN
 * parameter from the camera's current eye. Each update then moves the radius and both angles
 * linearly with progress and writes the eye back. Reversal plays the same action backwards through
 * KTReverseTime.
 */
#include "kite/actions/KTOrbitCamera.h"

#include <cmath>

#include "kite/actions/KTReverseTime.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTCamera.h"
#include "kite/nodes/KTNode.h"

namespace kite {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
// A tiny positive value that replaces a zero length, so the divisions below stay finite.
constexpr float kTiny = 1.1920929e-7f;
} // namespace

KTOrbitCamera* KTOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    return ktCreateWith<KTOrbitCamera>([&](KTOrbitCamera* action) {
        return action->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                        deltaAngleX);
    });
}

bool KTOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!KTActionInterval::initWithDuration(t))
        return false;
    m_radius = radius;
    m_deltaRadius = deltaRadius;
    m_angleZ = angleZ;
    m_deltaAngleZ = deltaAngleZ;
    m_angleX = angleX;
    m_deltaAngleX = deltaAngleX;
    // Only the deltas are converted here. The start angles may still be NaN until startWithTarget
    // reads the camera.
    m_radDeltaZ = deltaAngleZ * kDegToRad;
    m_radDeltaX = deltaAngleX * kDegToRad;
    return true;
}

KTObject* KTOrbitCamera::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTOrbitCamera* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTOrbitCamera*>(zone->m_copyObject);
    } else {
        copy = new KTOrbitCamera();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX,
                           m_deltaAngleX);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTOrbitCamera::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    float r = 0, zenith = 0, azimuth = 0;
    sphericalRadius(&r, &zenith, &azimuth);
    // NaN marks "use the camera's current value". Such a value is replaced once, at the first
    // start, and a later restart keeps it.
    if (std::isnan(m_radius))
        m_radius = r;
    if (std::isnan(m_angleZ))
        m_angleZ = zenith * kRadToDeg;
    if (std::isnan(m_angleX))
        m_angleX = azimuth * kRadToDeg;
    m_radZ = m_angleZ * kDegToRad;
    m_radX = m_angleX * kDegToRad;
}

void KTOrbitCamera::update(float dt) {
    // Multiplying by the default eye distance turns the stored unit radius back into world
    // distance. For example, radius 1 with no delta keeps the eye at the default distance.
    const float r = (m_radius + m_deltaRadius * dt) * KTCamera::getZEye();
    const float za = m_radZ + m_radDeltaZ * dt;
    const float xa = m_radX + m_radDeltaX * dt;
    // Standard spherical-to-Cartesian conversion, offset by the centre recorded in the camera
    // action base. With za = 90° in radians and xa = 0, the eye lies at (r, 0, 0) from the centre.
    const float i = std::sin(za) * std::cos(xa) * r + m_centerXOrig;
    const float j = std::sin(za) * std::sin(xa) * r + m_centerYOrig;
    const float k = std::cos(za) * r + m_centerZOrig;
    m_target->getCamera()->setEye(i, j, k);
}

void KTOrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    float ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
    KTCamera* camera = m_target->getCamera();
    camera->getEye(&ex, &ey, &ez);
    camera->getCenter(&cx, &cy, &cz);
    const float x = ex - cx;
    const float y = ey - cy;
    const float z = ez - cz;
    // r is the full distance from centre to eye; s is its length projected onto the x–y plane,
    // which the azimuth is taken from.
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    if (s == 0.0f)
        s = kTiny;
    if (r == 0.0f)
        r = kTiny;
    *zenith = std::acos(z / r);
    *azimuth = x < 0 ? static_cast<float>(M_PI) - std::asin(y / s) : std::asin(y / s);
    *newRadius = r / KTCamera::getZEye();
}

KTActionInterval* KTOrbitCamera::reverse() {
    return KTReverseTime::create(this);
}

} // namespace kite
