#pragma once

namespace kite {

class KTAccelerometerDelegate;

// Engine-side front of the accelerometer; owned by the director.
class KTAccelerometer {
public:
    KTAccelerometer();
    ~KTAccelerometer();

    void setDelegate(KTAccelerometerDelegate* delegate);
    void setAccelerometerInterval(float interval);
};

} // namespace kite
