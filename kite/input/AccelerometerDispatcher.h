#pragma once

#include "kite/input/KTAcceleration.h"

namespace kite {

class KTAccelerometerDelegate;

// Interface orientations, as the status bar reports them.
enum KTInterfaceOrientation {
    kKTOrientationPortrait = 1,
    kKTOrientationPortraitUpsideDown = 2,
    kKTOrientationLandscapeRight = 3,
    kKTOrientationLandscapeLeft = 4,
};

// Receives device samples, turns them to match the interface orientation and hands them to
// the one engine delegate. A desktop has no accelerometer: samples only arrive when some
// source (a test, a tool) feeds them through didAccelerate.
class AccelerometerDispatcher {
public:
    static AccelerometerDispatcher* sharedAccelerometerDispather();
    static void purgeSharedAccelerometerDispather();

    void addDelegate(KTAccelerometerDelegate* delegate);
    KTAccelerometerDelegate* delegate() const { return m_delegate; }
    void setAccelerometerInterval(float interval) { m_interval = interval; }
    double accelerometerInterval() const { return m_interval; }
    // True while samples are wanted (a delegate is set).
    bool isSampling() const { return m_delegate != nullptr; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    int orientation() const { return m_orientation; }

    // One device sample.
    void didAccelerate(double x, double y, double z, double timestamp);

private:
    AccelerometerDispatcher() = default;

    KTAccelerometerDelegate* m_delegate = nullptr; // not owned
    KTAcceleration m_acceleration;                 // reused for every sample
    double m_interval = 0.1;
    int m_orientation = kKTOrientationLandscapeRight;
};

} // namespace kite
