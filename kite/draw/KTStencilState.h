#pragma once

#include "kite/platform/KTGL.h"

namespace kite {

// The stencil state a clipping pass changes: read before the pass, put back after it, so nested
// clippers and the caller's own stencil use see what they had.
struct KTStencilState {
    GLboolean enabled = GL_FALSE;
    GLint writeMask = ~0, func = GL_ALWAYS, ref = 0, valueMask = ~0;
    GLint fail = GL_KEEP, passDepthFail = GL_KEEP, passDepthPass = GL_KEEP;

    void save();
    void restore() const;
};

} // namespace kite
