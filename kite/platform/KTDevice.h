#pragma once

namespace kite {

class KTDevice {
public:
    // Dots per inch of the screen, computed once.
    static int getDPI();
};

} // namespace kite
