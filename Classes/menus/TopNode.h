#pragma once

#include "Classes/data/WalletListener.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTArray;
class KTLabelAtlas;
class KTLabelTTF;
class KTMenu;
class KTMenuItemImage;
class KTMenuItemLabel;
class KTSprite;
namespace extension {
class KTScale9Sprite;
} // namespace extension
} // namespace kite

// The ready screen's status bar: hero badge, coin and ticket counters with their plus buttons,
// the activities button, the back button, the folding settings (sound, music, restore) and a
// scrolling notice. Building it grants the day's tickets. Its buttons post to the ready screen.
class TopNode : public kite::KTLayer, public WalletListener {
public:
    static constexpr int kForbidTag = 567;
    static constexpr int kTicketAddTag = 568;
    static constexpr int kGoldAddTag = 569;
    static constexpr int kRoleTag = 570;
    static constexpr int kActiveTag = 571;
    static constexpr int kBackTag = 573;
    static constexpr int kExclamationTag = 4655;

    TopNode();
    ~TopNode() override;

    static TopNode* create();
    bool init() override;

    void refreshGoldCount() override;
    void refreshTicketCount() override;
    void setNoticeText(const char* text);

    void checkDailyTicket();
    void grantDailyTicket();
    void refreshActiveMark();
    void createExclamationMark();

    void menuCallback(kite::KTObject* sender);
    void settingCallback(kite::KTObject* sender);
    void soundCallback(kite::KTObject* sender);
    void musicCallback(kite::KTObject* sender);
    void restoreCallback(kite::KTObject* sender);

    kite::KTArray* getTicketIcons() const { return ticketIcons; }
    kite::KTLabelTTF* getNoticeLabel() const { return noticeLabel; }
    kite::KTSprite* getTicketMark() const { return ticketMark; }
    kite::KTLabelAtlas* getGoldLabel() const { return goldLabel; }
    kite::extension::KTScale9Sprite* getGoldBg() const { return goldBg; }
    kite::KTLabelAtlas* getTicketLabel() const { return ticketLabel; }
    kite::KTMenuItemImage* getSoundItem() const { return soundItem; }
    kite::KTMenuItemImage* getMusicItem() const { return musicItem; }
    kite::KTMenuItemImage* getRestoreItem() const { return restoreItem; }
    kite::KTMenuItemImage* getSettingItem() const { return settingItem; }
    kite::KTMenuItemLabel* getGoldAddItem() const { return goldAddItem; }
    kite::KTMenuItemLabel* getTicketAddItem() const { return ticketAddItem; }
    kite::KTMenuItemLabel* getActiveItem() const { return activeItem; }
    kite::KTMenuItemImage* getBackItem() const { return backItem; }
    bool getIsSettingOpen() const { return isSettingOpen; }

private:
    // Puts the forbidden mark on a switch while it is off, takes it away while it is on.
    void markSwitch(kite::KTMenuItemImage* item, bool on);

    kite::KTArray* ticketIcons = nullptr;
    kite::KTLabelTTF* noticeLabel = nullptr;
    kite::KTSprite* ticketMark = nullptr;
    kite::KTLabelAtlas* goldLabel = nullptr;
    kite::extension::KTScale9Sprite* goldBg = nullptr;
    kite::KTSprite* goldIcon = nullptr;
    kite::KTMenuItemLabel* goldAddItem = nullptr;
    kite::KTLabelAtlas* ticketLabel = nullptr;
    kite::KTSprite* settingIcon = nullptr;
    kite::KTMenuItemImage* soundItem = nullptr;
    kite::KTMenuItemImage* musicItem = nullptr;
    kite::KTMenuItemImage* restoreItem = nullptr;
    kite::KTMenu* settingMenu = nullptr;
    bool isSettingOpen = false;
    float settingStep = 77;
    kite::KTMenuItemLabel* roleItem = nullptr;
    kite::KTSprite* ticketBg = nullptr;
    kite::KTMenuItemLabel* activeItem = nullptr;
    kite::KTMenuItemImage* settingItem = nullptr;
    kite::KTMenuItemLabel* ticketAddItem = nullptr;
    kite::KTMenuItemImage* backItem = nullptr;
};
