#include "kite/actions/KTOrbitCamera.h"

#include <cmath>

#include "kite/actions/KTReverseTime.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTCamera.h"
#include "kite/nodes/KTNode.h"

namespace kite {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kTiny = 1.1920929e-7f;
} // namespace

KTOrbitCamera* KTOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    KTOrbitCamera* action = new KTOrbitCamera();
    if (action->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                 deltaAngleX)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool KTOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!KTActionInterval::initWithDuration(t))
        return false;
    m_fRadius = radius;
    m_fDeltaRadius = deltaRadius;
    m_fAngleZ = angleZ;
    m_fDeltaAngleZ = deltaAngleZ;
    m_fAngleX = angleX;
    m_fDeltaAngleX = deltaAngleX;
    m_fRadDeltaZ = deltaAngleZ * kDegToRad;
    m_fRadDeltaX = deltaAngleX * kDegToRad;
    return true;
}

KTObject* KTOrbitCamera::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTOrbitCamera* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTOrbitCamera*>(zone->m_pCopyObject);
    } else {
        copy = new KTOrbitCamera();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ,
                           m_fAngleX, m_fDeltaAngleX);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTOrbitCamera::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    float r = 0, zenith = 0, azimuth = 0;
    sphericalRadius(&r, &zenith, &azimuth);
    if (std::isnan(m_fRadius))
        m_fRadius = r;
    if (std::isnan(m_fAngleZ))
        m_fAngleZ = zenith * kRadToDeg;
    if (std::isnan(m_fAngleX))
        m_fAngleX = azimuth * kRadToDeg;
    m_fRadZ = m_fAngleZ * kDegToRad;
    m_fRadX = m_fAngleX * kDegToRad;
}

void KTOrbitCamera::update(float dt) {
    const float r = (m_fRadius + m_fDeltaRadius * dt) * KTCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * dt;
    const float xa = m_fRadX + m_fRadDeltaX * dt;
    const float i = std::sin(za) * std::cos(xa) * r + m_fCenterXOrig;
    const float j = std::sin(za) * std::sin(xa) * r + m_fCenterYOrig;
    const float k = std::cos(za) * r + m_fCenterZOrig;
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
