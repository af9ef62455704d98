// The reward side of the wallet: every reward the player wins or buys passes through here.
#include "Classes/data/DataCenter.h"
#include "Classes/data/EconomyHooks.h"
#include "Classes/data/RunControl.h"
#include "Classes/data/SaveDatabase.h"
#include "kite/base/KTLog.h"

namespace {

// The gift-package codes read from sub when the reward type is 4. Any other sub grants nothing.
constexpr int kGiftPackageBig = 0;
constexpr int kGiftPackageSmall = 1;

void showBuySucceed(bool showTip) {
    if (showTip) {
        ShopScreens::get()->showTextTip("tip_string_buysucceed");
    }
}

} // namespace

// Dispatches on type: 0 coins, 1 clothes, 2 prop level, 3 tickets, 4 gift package, 5 relive.
// Unknown types do nothing. The results of the wallet calls are not checked, so the coin and
// ticket tips show whatever those calls return.
void DataCenter::grantReward(int type, int value, int sub, bool showTip) {
    UserDomain& user = userDomain;
    switch (type) {
        case 0:
            user.addGoldCount(value);
            showBuySucceed(showTip);
            break;
        case 1:
            // sub is cast straight to the clothes or prop type, and value is the change. Passing
            // true saves the change at once.
            user.changeClothesCount(static_cast<ClothType>(sub), value, true);
            break;
        case 2:
            user.changePropLevel(static_cast<PropType>(sub), value, true);
            break;
        case 3:
            user.addTicket(value);
            showBuySucceed(showTip);
            break;
        case 4:
            // Each package adds its promote items one at a time, then coins. The award list is
            // shown only when showTip is set.
            if (sub == kGiftPackageSmall) {
                user.addUserInfoPromoteItemAcqNum(12, 1, true);
                user.addUserInfoPromoteItemAcqNum(13, 1, true);
                user.addUserInfoPromoteItemAcqNum(14, 1, true);
                user.addGoldCount(3000);
                if (showTip) {
                    ShopScreens::get()->showAwardList(3);
                }
            } else if (sub == kGiftPackageBig) {
                user.addUserInfoPromoteItemAcqNum(12, 10, true);
                user.addUserInfoPromoteItemAcqNum(14, 10, true);
                user.addGoldCount(10000);
                user.changeClothesCount(static_cast<ClothType>(6), 1, true);
                if (showTip) {
                    ShopScreens::get()->showAwardList(2);
                }
            }
            break;
        case 5:
            // A sub other than 0 or 1 grants nothing, before any check on the run.
            if (sub != 0 && sub != 1) {
                break;
            }
            // The relive works on the run's hero: with no run on screen there is nothing to revive.
            if (!ReliveControl::get()->isRunOnScreen()) {
                kite::KTLog("relive granted with no run on screen: nothing done");
                break;
            }
            HudControl::get()->removeTutorialMask();
            // Only sub 0 marks the first relive as spent, and only while the flag is still 0. The
            // flag is written to the save row at once.
            if (sub == 0 && user.getIsCostFirstRelive() == 0) {
                user.setIsCostFirstRelive(1);
                SaveDatabase::getInstance()->write(DB_COST_FIRST_RELIVE,
                                                   toString(user.getIsCostFirstRelive()));
            }
            // The relive is passed sub unchanged, after the tutorial mask has been removed.
            ReliveControl::get()->reliveHero(sub);
            break;
        default:
            break;
    }
}
