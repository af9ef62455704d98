#pragma once

#include "kite/base/KTObject.h"
#include "kite/platform/KTGL.h"

namespace kite {

// ETC (.pkm) textures: no decoder on this platform, so every file is refused.
class KTTextureETC : public KTObject {
public:
    KTTextureETC() = default;
    bool initWithFile(const char* path);
    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};

} // namespace kite
