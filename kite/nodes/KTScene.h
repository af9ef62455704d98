#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {

// Root node of a screen; the director runs one scene at a time.
class KTScene : public KTNode {
public:
    KTScene();
    ~KTScene() override;

    static KTScene* create();
    bool init() override;

    // Transitions answer true; the director hands the exit and entry of scenes over to them.
    virtual bool isTransitionScene() const { return false; }
};

} // namespace kite
