/*
 * Owns one frame buffer for its lifetime. grab attaches a texture to it and checks that the frame
 * buffer is complete. beforeRender and afterRender then bracket drawing into that texture, saving
 * and restoring the previous frame buffer binding and clear colour.
 */
#include "kite/effects/KTGrabber.h"

#include "kite/base/KTLog.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

KTGrabber::KTGrabber() {
    glGenFramebuffers(1, &m_FBO);
}

KTGrabber::~KTGrabber() {
    if (m_FBO)
        glDeleteFramebuffers(1, &m_FBO);
}

bool KTGrabber::grab(KTTexture2D* texture) {
    ktFlushQuads();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(),
                           0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The previous binding is restored before returning either way, so the check leaves the
    // caller's binding as it was.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        KTLog("grid: frame buffer incomplete (0x%x)", status);
        return false;
    }
    return true;
}

void KTGrabber::beforeRender(KTTexture2D*) {
    // What is queued belongs to the frame buffer bound before.
    ktFlushQuads();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    // Clears to transparent so each grab starts empty.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void KTGrabber::afterRender(KTTexture2D*) {
    // Flushes so queued quads land in the texture before switching back.
    ktFlushQuads();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

} // namespace kite
