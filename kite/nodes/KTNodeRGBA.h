#pragma once

#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBACascade.h"

namespace kite {

// A node with colour and opacity that can cascade into its children.
class KTNodeRGBA : public KTRGBACascade<KTNode> {
public:
    KTNodeRGBA();
    ~KTNodeRGBA() override;

    static KTNodeRGBA* create();
    bool init() override;
};

} // namespace kite
