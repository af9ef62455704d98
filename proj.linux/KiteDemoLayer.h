#pragma once

#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTLayerGradient.h"

namespace kite {
class KTScene;
} // namespace kite

// A small engine demo: a gradient sky and a row of coloured squares. A touch
// on a square picks it up (it grows and brightens) and drags it; a touch on
// the sky swaps the gradient's colours. Escape leaves the demo.
class KiteDemoLayer : public kite::KTLayer {
public:
    static KiteDemoLayer* create();
    static kite::KTScene* scene();

    bool init() override;

    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchMoved(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchEnded(kite::KTTouch* touch, kite::KTEvent* event) override;
    void ktTouchCancelled(kite::KTTouch* touch, kite::KTEvent* event) override;
    void keyBackClicked() override;

    static constexpr int kSquareCount = 4;
    kite::KTLayerGradient* getSky() const { return m_sky; }
    kite::KTLayerColor* getSquare(int i) const {
        return (i >= 0 && i < kSquareCount) ? m_squares[i] : nullptr;
    }
    kite::KTLayerColor* getHeldSquare() const { return m_held; }

private:
    void drop();

    kite::KTLayerGradient* m_sky = nullptr;
    kite::KTLayerColor* m_squares[kSquareCount] = {};
    kite::KTLayerColor* m_held = nullptr;
    kite::KTPoint m_grabOffset;
};
