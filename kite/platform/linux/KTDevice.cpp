#include "kite/platform/KTDevice.h"

#include <SDL.h>

namespace kite {

int KTDevice::getDPI() {
    static int dpi = -1;
    if (dpi == -1) {
        // The display's own figure when SDL knows it; a desktop monitor's
        // usual density otherwise (and on the offscreen driver).
        float diagonal = 0.f;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0 &&
            diagonal > 0.f)
            dpi = static_cast<int>(diagonal);
        else
            dpi = 160;
    }
    return dpi;
}

} // namespace kite
