#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {
class KTSprite;
} // namespace kite

// The short celebration of a lump of coins: a pulsing light, a plaque with the amount under a
// title and coin particles, popping up in the middle of the design area. It removes itself after
// its show time; whoever adds it keeps no pointer.
class ItemGetTipNode : public kite::KTNode {
public:
    // Kind 0: coins got.
    static ItemGetTipNode* create(int kind, int value);
    ItemGetTipNode(int kind, int value);
    ~ItemGetTipNode() override;

    void buildTip(int kind, int value);
    static void addCoinParticles(kite::KTNode* node);

    float getShowTime() const { return showTime; }
    int getTipValue() const { return tipValue; }
    int getTipKind() const { return tipKind; }
    kite::KTNode* getContentNode() const { return contentNode; }
    kite::KTSprite* getLightSprite() const { return lightSprite; }

private:
    float showTime = 0.0f;
    int tipValue = 0;
    int tipKind = 0;
    kite::KTNode* contentNode = nullptr;
    kite::KTSprite* lightSprite = nullptr;
    bool isPopIn = true;
    float contentScale = 1.0f;
};
