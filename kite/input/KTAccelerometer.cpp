/*
 * Forwards the delegate and the interval to the shared dispatcher, creating the dispatcher on
 * first use, and keeps no state of its own.
 */
#include "kite/input/KTAccelerometer.h"

#include "kite/input/AccelerometerDispatcher.h"

namespace kite {

KTAccelerometer::KTAccelerometer() = default;
KTAccelerometer::~KTAccelerometer() = default;

void KTAccelerometer::setDelegate(KTAccelerometerDelegate* delegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

void KTAccelerometer::setAccelerometerInterval(float interval) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

} // namespace kite
