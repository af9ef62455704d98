/*
 * Forwards shop requests to whichever screen DataCenter currently holds, and does nothing when
 * that screen is absent. install registers one function-static instance that lives for the whole
 * program.
 */
#include "Classes/menus/ShopPopupScreens.h"

#include "Classes/data/DataCenter.h"
#include "Classes/menus/ShopLayer.h"
#include "Classes/menus/UpdateLayer.h"

void ShopPopupScreens::install() {
    static ShopPopupScreens instance;
    ShopScreens::set(&instance);
}

void ShopPopupScreens::equipClothes(int goodsId) {
    if (UpdateLayer* panel = DataCenter::getInstance()->getUpdateLayer()) {
        panel->equipClothes(goodsId);
    }
}

void ShopPopupScreens::hideFreeGetBadge() {
    if (ShopLayer* shop = DataCenter::getInstance()->getShopLayer()) {
        shop->hideFreeGetMark();
    }
}
