#pragma once

#include "kite/nodes/KTLayer.h"

// The run scene's transparent layer between the sky layer and the heads-up display; the
// tutorial adds its tips here.
class GameInfoLayer : public kite::KTLayer {
public:
    static GameInfoLayer* create();
    GameInfoLayer();
    ~GameInfoLayer() override;
    bool init() override;

    kite::KTNode* getRootNode() const { return rootNode; }

private:
    kite::KTNode* rootNode = nullptr;
};
