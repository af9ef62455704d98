#pragma once

// Text rendering on Linux: FreeType, with fonts found through fontconfig. The functions are the
// platform contract's (kite/platform/KTPlatform.h).
#include "kite/platform/KTPlatform.h"
