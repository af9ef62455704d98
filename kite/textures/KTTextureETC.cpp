/*
 * Refuses every ETC file: initWithFile ignores the path and returns false.
 */
#include "kite/textures/KTTextureETC.h"

namespace kite {

bool KTTextureETC::initWithFile(const char*) {
    return false;
}

} // namespace kite
