#pragma once

#include "Classes/menus/PopupScreens.h"

// The popups, plus what the shop's goods ask of the open shop screens: bought clothes put on by
// the upgrade panel, the free coins' mark taken off the shop. The shop and the upgrade panel
// install it when they are made; it reaches them through DataCenter, so it needs no removal.
class ShopPopupScreens : public PopupScreens {
public:
    static void install();

    void equipClothes(int goodsId) override;
    void hideFreeGetBadge() override;
};
