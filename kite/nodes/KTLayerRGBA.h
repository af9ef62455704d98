#pragma once

#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTRGBACascade.h"

namespace kite {

// A layer with colour and opacity that can cascade into its children.
class KTLayerRGBA : public KTRGBACascade<KTLayer> {
public:
    KTLayerRGBA();
    ~KTLayerRGBA() override;

    static KTLayerRGBA* create();
    bool init() override;
};

} // namespace kite
