/*
 * Builds a layer with colour and opacity; once the base layer init succeeds, colour and opacity
 * are reset and cascading to children starts switched off.
 */
#include "kite/nodes/KTLayerRGBA.h"

#include "kite/base/KTCreator.h"

namespace kite {

KTLayerRGBA::KTLayerRGBA() = default;
KTLayerRGBA::~KTLayerRGBA() = default;

KTLayerRGBA* KTLayerRGBA::create() {
    return ktCreate<KTLayerRGBA>();
}

bool KTLayerRGBA::init() {
    if (!KTLayer::init())
        return false;
    resetColorAndOpacity();
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

} // namespace kite
