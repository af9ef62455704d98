#pragma once

// What the drawing benches share: their command-line numbers and a hidden headless window
// handed to the director with a 2D projection.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kite/director/KTDirector.h"
#include "kite/platform/linux/KTEGLView.h"

namespace bench {

inline int argValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// False (with a line naming the bench) when no GL view can be made.
inline bool startHeadlessDirector(const char* benchName, int width, int height) {
    kite::KTEGLView::useOffscreenDriver();
    kite::KTEGLViewOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    kite::KTEGLView* view = kite::KTEGLView::createWithOptions(options);
    if (!view) {
        std::fprintf(stderr, "%s: no GL view\n", benchName);
        return false;
    }
    kite::KTDirector* director = kite::KTDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(kite::kKTDirectorProjection2D);
    return true;
}

} // namespace bench
