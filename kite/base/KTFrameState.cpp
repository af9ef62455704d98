/*
 * Defines the shared frame state and the draw counter, which starts at zero.
 */
#include "kite/base/KTFrameState.h"

namespace kite {

KTFrameState g_frameState;
unsigned int g_uNumberOfDraws = 0;

} // namespace kite
