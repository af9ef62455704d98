/*
 * Saves the stencil state by querying GL and restores it through the stencil setters. Both calls
 * flush queued quads first, so those quads are drawn under the stencil settings they were queued
 * with.
 */
#include "kite/draw/KTStencilState.h"

#include "kite/shaders/KTRenderer.h"

namespace kite {

void KTStencilState::save() {
    // Quads queued so far were meant for the stencil state before this one.
    ktFlushQuads();
    enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &passDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passDepthPass);
}

void KTStencilState::restore() const {
    ktFlushQuads();
    glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
    glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(passDepthFail),
                static_cast<GLenum>(passDepthPass));
    glStencilMask(static_cast<GLuint>(writeMask));
    // The saved enabled flag is applied only when the test was off at save time.
    if (!enabled)
        glDisable(GL_STENCIL_TEST);
}

} // namespace kite
