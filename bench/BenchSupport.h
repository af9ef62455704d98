#pragma once

// Shared by the benches that draw: a hidden window on the offscreen driver (no vsync) made the
// director's 2D view, and integer options from the command line.

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kite/director/KTDirector.h"
#include "kite/platform/linux/KTEGLView.h"

namespace bench {

// False (with nothing set up) when no GL view can be made.
inline bool startHeadless(int width, int height) {
    kite::KTEGLView::useOffscreenDriver();
    kite::KTEGLViewOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    kite::KTEGLView* view = kite::KTEGLView::createWithOptions(options);
    if (!view)
        return false;
    kite::KTDirector* director = kite::KTDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(kite::kKTDirectorProjection2D);
    return true;
}

// The value after `name`, or the fallback.
inline int argValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// The process's CPU time in milliseconds, all threads (the software renderer's included).
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace bench
