/*
 * Records one finger's positions in view coordinates and converts them to GL coordinates through
 * the shared director on each read. setTouchInfo is called for each update and shifts the current
 * point into the previous one.
 */
#include "kite/input/KTTouch.h"

#include "kite/director/KTDirector.h"

namespace kite {

KTTouch::KTTouch() = default;
KTTouch::~KTTouch() = default;

void KTTouch::setTouchInfo(int id, float x, float y) {
    m_id = id;
    // Shifting before overwriting makes the previous point the last reported one. On the first
    // call it is the default point.
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    // Only the first update sets the start point.
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

KTPoint KTTouch::getLocationInView() const {
    return m_point;
}

KTPoint KTTouch::getPreviousLocationInView() const {
    return m_prevPoint;
}

KTPoint KTTouch::getStartLocationInView() const {
    return m_startPoint;
}

KTPoint KTTouch::getLocation() const {
    return KTDirector::sharedDirector()->convertToGL(m_point);
}

KTPoint KTTouch::getPreviousLocation() const {
    return KTDirector::sharedDirector()->convertToGL(m_prevPoint);
}

KTPoint KTTouch::getStartLocation() const {
    return KTDirector::sharedDirector()->convertToGL(m_startPoint);
}

// Taken in GL coordinates: a location of (13,18) and a previous location of (10,20) give (3,-2).
KTPoint KTTouch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

} // namespace kite
