#pragma once

#include "kite/nodes/KTLayer.h"

namespace kite {
class KTSprite;
} // namespace kite

// The gift-package panel of the ready screen: two packages, each sold through the store; the
// goods of a paid package are handed over once the store reports the payment, with the popup
// listing them. The back button shrinks the panel away and brings the ready screen's view back.
class PackageLayer : public kite::KTLayer {
public:
    // The store products that sell the two packages.
    static constexpr int kBigPackageProduct = 8;
    static constexpr int kSmallPackageProduct = 7;

    static PackageLayer* create();

    bool init() override;

    void onBuyClicked(kite::KTObject* sender);
    void onBackClicked(kite::KTObject* sender);
    void close();
    // Hands over a package the store reported paid.
    void checkPurchase(float dt);

    kite::KTSprite* getBoard() const { return board; }

private:
    kite::KTSprite* board = nullptr;
};
