#pragma once

#include "kite/nodes/KTBlendProtocol.h"

namespace kite {

class KTTexture2D;

// Nodes that draw from a texture with a blend function.
class KTTextureProtocol : public KTBlendProtocol {
public:
    virtual KTTexture2D* getTexture() = 0;
    virtual void setTexture(KTTexture2D* texture) = 0;
};

} // namespace kite
