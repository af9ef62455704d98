#ifndef KITE_PLATFORM_KTDEVICE_H
#define KITE_PLATFORM_KTDEVICE_H

namespace kite {

class KTDevice {
public:
    // Dots per inch of the screen, computed once.
    static int getDPI();
};

} // namespace kite

#endif
