#pragma once

#include <string>

#include "Classes/toolkit/Installable.h"

namespace kite {
class KTNode;
} // namespace kite

// What the wallet and the shop ask of the menu screens; the screens install theirs. Each answer
// is false when the screen it needs is not open, and then nothing is shown.
class ShopScreens : public Installable<ShopScreens> {
public:
    virtual ~ShopScreens() = default;

    // A text tip of a UI text key on the open ready screen.
    virtual bool showTextTip(const std::string& key) {
        (void)key;
        return false;
    }
    // The award list of a gift package (kind 2 for package 0, 3 for package 1) on the ready screen.
    virtual bool showAwardList(int kind) {
        (void)kind;
        return false;
    }
    // The purchase wait box on the screen that sold the goods.
    virtual void showPurchaseWait(kite::KTNode* parent) { (void)parent; }
    // The "not for sale" tip on the screen whose button asked for goods that cannot be sold.
    virtual void showNotForSale(kite::KTNode* parent) { (void)parent; }
    // The open upgrade screen puts on the clothes of a goods id.
    virtual void equipClothes(int goodsId) { (void)goodsId; }
    // The open shop hides the free-get badge of its first coin cell.
    virtual void hideFreeGetBadge() {}
};

// What the relive reward asks of the run; the run installs its own while it is on screen.
class ReliveControl : public Installable<ReliveControl> {
public:
    virtual ~ReliveControl() = default;

    virtual bool isRunOnScreen() { return false; }
    // Sub 0: the relive offer (drops the tutorial mask and the worn clothes, 8 s invincible);
    // sub 1: 20 s invincible. Revives the hero and blows up the best-record marker.
    virtual void reliveHero(int sub) { (void)sub; }
};
