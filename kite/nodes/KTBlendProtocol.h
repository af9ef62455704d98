#pragma once

#include "kite/shaders/KTTypes.h"

namespace kite {

// Nodes whose drawing uses a blend function.
class KTBlendProtocol {
public:
    virtual ~KTBlendProtocol() = default;
    virtual void setBlendFunc(ktBlendFunc blendFunc) = 0;
    virtual ktBlendFunc getBlendFunc() = 0;
};

} // namespace kite
