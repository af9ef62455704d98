#pragma once

#include "kite/base/KTObject.h"
#include "kite/platform/KTGL.h"

namespace kite {

// ETC (.pkm) textures: no decoder on this platform, so every file is refused.
class KTTextureETC : public KTObject {
public:
    KTTextureETC() = default;
    bool initWithFile(const char* path);
    GLuint getName() const { return m_name; }
    unsigned int getWidth() const { return m_width; }
    unsigned int getHeight() const { return m_height; }

private:
    GLuint m_name = 0;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
};

} // namespace kite
