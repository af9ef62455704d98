#pragma once

#include <string>

#include "Classes/data/EconomyHooks.h"

// The popups the data layer asks for: text tips and award lists on the ready screen, the wait
// box and the not-for-sale tip on the screen that sold the goods. Installed at start-up; a
// screen that also answers the shop's other questions derives from it and installs itself in its
// place.
class PopupScreens : public ShopScreens {
public:
    // Installs the shared instance (done once at start-up; tests call it again).
    static void install();

    bool showTextTip(const std::string& key) override;
    bool showAwardList(int kind) override;
    void showPurchaseWait(kite::KTNode* parent) override;
    void showNotForSale(kite::KTNode* parent) override;
};
