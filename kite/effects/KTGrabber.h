#pragma once

#include "kite/base/KTObject.h"
#include "kite/platform/KTGL.h"

namespace kite {

class KTTexture2D;

// Redirects rendering into a texture through a frame buffer object.
class KTGrabber : public KTObject {
public:
    KTGrabber();
    ~KTGrabber() override;

    // Attaches the texture; false when the frame buffer is not complete with it.
    bool grab(KTTexture2D* texture);
    void beforeRender(KTTexture2D* texture);
    void afterRender(KTTexture2D* texture);

protected:
    GLuint m_FBO = 0;
    GLint m_oldFBO = 0;
    GLfloat m_oldClearColor[4] = {};
};

} // namespace kite
