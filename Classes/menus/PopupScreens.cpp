/*
 * Implements ShopScreens with TipLayer popups. Text tips and award lists go on the ready screen,
 * found in the running scene, while the purchase wait box and the not-for-sale tip go on the node
 * the caller passes. install registers one function-local instance as the shop's screens.
 */
#include "Classes/menus/PopupScreens.h"

#include "Classes/data/DataCenter.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "kite/base/KTLog.h"

using namespace kite;

namespace {

// Notices go on the ready screen, above its views.
constexpr int kNoticeZOrder = 100;
// Above the notices' z of 100, so a wait box covers any tip on the same parent.
constexpr int kWaitZOrder = 999;

// Fails when no ready layer is registered or it is not in the running scene. Text tips pass 1 as
// the popup's third argument; other kinds pass -1.
bool showOnReadyScreen(int kind, const std::string& key) {
    KTNode* ready = popup::screenNode(DataCenter::getInstance()->getReadyLayer());
    if (!ready) {
        return false;
    }
    TipLayer* tip = TipLayer::create(kind, true, kind == TipKind_Message ? 1 : -1, key);
    if (!tip) {
        return false;
    }
    ready->addChild(tip, kNoticeZOrder);
    return true;
}

} // namespace

void PopupScreens::install() {
    // A function-local static, so repeated install calls re-register the same object, which lives
    // until the program exits.
    static PopupScreens instance;
    ShopScreens::set(&instance);
}

bool PopupScreens::showTextTip(const std::string& key) {
    return showOnReadyScreen(TipKind_Message, key);
}

bool PopupScreens::showAwardList(int kind) {
    if (kind != TipKind_AwardListBig && kind != TipKind_AwardListSmall) {
        return false;
    }
    return showOnReadyScreen(kind, "");
}

void PopupScreens::showPurchaseWait(KTNode* parent) {
    if (!parent) {
        KTLog("purchase wait box without a screen to show on");
        return;
    }
    if (TipLayer* wait = TipLayer::create(TipKind_PurchaseWait, true, -1, "")) {
        parent->addChild(wait, kWaitZOrder);
    }
}

void PopupScreens::showNotForSale(KTNode* parent) {
    if (!parent) {
        // Without a parent, the tip falls back to the ready screen.
        showTextTip("tip_string_notforsale");
        return;
    }
    if (TipLayer* tip = TipLayer::create(TipKind_Message, true, 1, "tip_string_notforsale")) {
        parent->addChild(tip, kNoticeZOrder);
    }
}
