/*
 * Keeps one lazily created, process-wide dispatcher that holds a single delegate. For each sample
 * it rewrites the x and y axes to suit the interface orientation before passing the sample on.
 */
#include "kite/input/AccelerometerDispatcher.h"

#include "kite/input/KTAccelerometerDelegate.h"

namespace kite {

namespace {
AccelerometerDispatcher* s_sharedDispatcher = nullptr;
} // namespace

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    if (!s_sharedDispatcher)
        s_sharedDispatcher = new AccelerometerDispatcher();
    return s_sharedDispatcher;
}

void AccelerometerDispatcher::purgeSharedAccelerometerDispather() {
    delete s_sharedDispatcher;
    s_sharedDispatcher = nullptr;
}

void AccelerometerDispatcher::addDelegate(KTAccelerometerDelegate* delegate) {
    // Replaces any earlier delegate. Passing null stops delivery.
    m_delegate = delegate;
}

void AccelerometerDispatcher::didAccelerate(double x, double y, double z, double timestamp) {
    // With no delegate the sample is dropped and the stored values stay as they were.
    if (!m_delegate)
        return;
    m_acceleration.x = x;
    m_acceleration.y = y;
    m_acceleration.z = z;
    m_acceleration.timestamp = timestamp;

    // Portrait and any unknown value leave the axes alone. Under landscape right, x 0.2 and y 0.5
    // become x -0.5 and y 0.2.
    switch (m_orientation) {
        case kKTOrientationPortraitUpsideDown:
            m_acceleration.x = -y;
            m_acceleration.y = -x;
            break;
        case kKTOrientationLandscapeRight:
            m_acceleration.x = -y;
            m_acceleration.y = x;
            break;
        case kKTOrientationLandscapeLeft:
            m_acceleration.x = y;
            m_acceleration.y = -x;
            break;
        default:
            break;
    }
    // The delegate gets a pointer to a member that the next sample overwrites.
    m_delegate->didAccelerate(&m_acceleration);
}

} // namespace kite
