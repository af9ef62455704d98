#pragma once

#include "Classes/toolkit/DialogLayer.h"

namespace kite {
class KTNode;
class KTSprite;
namespace extension {
class KTScale9Sprite;
} // namespace extension
} // namespace kite

// A tutorial tip: one numbered picture on a panel with a tapping finger, closed by a touch,
// which moves the tutorial on. Tip 5 sweeps across the screen instead and closes itself.
class TeachTipLayer : public DialogLayer {
public:
    static TeachTipLayer* create(int tipNumber);
    // A free-standing panel of tips 8, 10 and 11 for the caller to place.
    static kite::KTNode* createTipPanel(int tipNumber, bool withFinger);
    // The finger alternating its two pictures every 0.3 s for ever.
    static kite::KTSprite* createFinger();

    TeachTipLayer();
    ~TeachTipLayer() override;
    bool init() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;

    // Removes the dialog and tells the tutorial to go on.
    void close();

    int getTipType() const { return tipType; }
    kite::extension::KTScale9Sprite* getPanel() const { return panel; }

private:
    kite::extension::KTScale9Sprite* panel = nullptr;
    kite::KTSprite* tipSprite = nullptr;
    kite::KTSprite* finger = nullptr;
    int tipType = 0;
    kite::KTNode* root = nullptr;
};
