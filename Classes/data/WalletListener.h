#pragma once

// A screen that shows part of the wallet. It listens from its construction to its destruction,
// so only open screens are refreshed and the data layer never asks which screen is open.
class WalletListener {
public:
    WalletListener();
    virtual ~WalletListener();
    WalletListener(const WalletListener&) = delete;
    WalletListener& operator=(const WalletListener&) = delete;

    virtual void refreshGoldCount() {}
    virtual void refreshTicketCount() {}
    virtual void refreshClothesList() {}
    virtual void refreshPropList() {}
    virtual void refreshPromoteItems() {}
    // Coins ran short: a screen that shows the no-coin popup does so and answers true. The latest
    // screen asked first, so the coin and ticket shop, opened over the ready screen, shows it.
    virtual bool showNoCoinTip() { return false; }

    // Every listener, the latest first; one added or removed meanwhile is respected.
    static void notifyAll(void (WalletListener::*refresh)());
    // Asks the listeners, the latest first, until one shows the no-coin popup.
    static void notifyCoinsShort();
};
