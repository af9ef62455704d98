#pragma once

#include "kite/base/KTMacros.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTMenuItemLabel;
class KTObject;
namespace extension {
class KTScale9Sprite;
} // namespace extension
} // namespace kite

// The activities board: activity 0 opens the gift-box lottery over it, activity 1 is shown
// only. The board and its back button fly out while the lottery is open.
class ActiveLayer : public kite::KTLayer {
public:
    KT_CREATE_FUNC(ActiveLayer)

    bool init() override;
    void onActivityClicked(kite::KTObject* sender);
    void openActivity(int activity);
    // Brings the board and the back button back; once per opening of activity 0.
    void showBoard();
    void onBackClicked(kite::KTObject* sender);

    kite::extension::KTScale9Sprite* getBoard() const { return board; }
    kite::KTMenuItemLabel* getBackItem() const { return backItem; }

private:
    kite::extension::KTScale9Sprite* board = nullptr;
    kite::KTMenuItemLabel* backItem = nullptr;
    bool m_leaving = false;
};
