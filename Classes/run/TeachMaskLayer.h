#pragma once

#include "Classes/toolkit/DialogLayer.h"

namespace kite {
class KTClippingNode;
class KTLayerColor;
class KTNode;
} // namespace kite

// The tutorial's mask: darkens the screen except for a hole over one element, lets touches
// through the hole only and records whether the hole was touched.
class TeachMaskLayer : public DialogLayer {
public:
    static constexpr int kTag = 1435;

    static TeachMaskLayer* create();

    TeachMaskLayer();
    ~TeachMaskLayer() override;
    bool init() override;
    void onEnter() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;

    virtual bool getIsHoleTouched() { return isHoleTouched; }
    virtual void setIsHoleTouched(bool touched) { isHoleTouched = touched; }

    // The hole goes over a point given in another node's space.
    void setHolePosition(kite::KTNode* node, const kite::KTPoint& point);
    // Scales the hole to cover a size.
    void setHoleSize(const kite::KTSize& size);
    kite::KTNode* getStencil();
    // The inverted clipping node the stencil cuts the hole in.
    kite::KTClippingNode* getClipper() const { return clipper; }

private:
    bool isHoleTouched = false;
    kite::KTClippingNode* clipper = nullptr;
    kite::KTLayerColor* shade = nullptr;
};
