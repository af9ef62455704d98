#pragma once

#include <string>

// What the data layer asks of the screens, the run and the platform bridge. The default does
// nothing, so the data layer builds, runs and is tested alone; the screens install their own.
class UiHooks {
public:
    virtual ~UiHooks() = default;

    // The hooks in force; never null.
    static UiHooks* get();
    // Installs hooks (not owned); null goes back to the empty default.
    static void set(UiHooks* hooks);

    // Native command of the platform bridge. The default answers the version queries with the
    // build's own values and logs toasts.
    virtual std::string callNative(const std::string& command, const std::string& argument);
    // Device language code (1 is Chinese).
    virtual int currentLanguage() { return 0; }

    // The run: stop and restart the map, the sky layer and the heads-up display's game panel.
    virtual void pauseRun() {}
    virtual void resumeRun() {}
    virtual void recoverHeroSpeed() {}

    // The tutorial's answers that gate messages to the heads-up display.
    virtual int teachState() { return 0; }
    virtual bool isTeachFlagSet() { return false; }

    // Refreshes of the open screens that show the wallet.
    virtual void refreshGoldCount() {}
    virtual void refreshTicketCount() {}
    virtual void refreshClothesList() {}
    virtual void refreshPropList() {}
    virtual void refreshPromoteItems() {}
    // The no-coin popup, on the coin and ticket shop when it is open, else on the ready screen.
    virtual void showNoCoinTip(bool onCoinTicketShop) {}

    // Adds a sprite sheet's frames to the engine's frame cache (the default does just that).
    virtual void addSpriteFrames(const std::string& plistPath);
};
