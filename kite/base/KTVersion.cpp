/*
 * Returns a fixed version text for the engine.
 */
#include "kite/base/KTVersion.h"

namespace kite {

const char* kiteVersion() {
    return "2.2.3";
}

} // namespace kite
