#pragma once

#include <vector>

#include "kite/base/KTMacros.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTMenuItemSprite;
class KTObject;
class KTSprite;
} // namespace kite

// The gift-box lottery: three boxes bought with coins for 1, 5 or 20 draws. Each draw is granted
// at once and posted to the lottery's queue, which the result popup drains after the opening.
class PackageLotteryLayer : public kite::KTLayer {
public:
    KT_CREATE_FUNC(PackageLotteryLayer)

    static constexpr int kBoxCount = 3;
    static constexpr int kPrizeCount = 8;
    static const int kBoxPrices[kBoxCount];
    static const int kBoxDraws[kBoxCount];
    // Chances in whole percents, prize by prize; they add up to 100.
    static const int kPrizeChances[kPrizeCount];
    static const int kPrizeAmounts[kPrizeCount - 1];

    ~PackageLotteryLayer() override;
    bool init() override;

    void onBuy(kite::KTObject* sender);
    void onBack(kite::KTObject* sender);
    // A prize 0-7 by the chances; 7 has none and is never drawn.
    int drawPrize();
    void drawOnce();
    void openBox(int box);
    void startBoxPulse();
    void showResult();

    int getOpenedBox() const { return openedBox; }
    kite::KTMenuItemSprite* getBuyItem(int box) const;
    const std::vector<kite::KTSprite*>& getBoxList() const { return boxList; }

private:
    kite::KTMenuItemSprite* buyItem1 = nullptr;
    kite::KTMenuItemSprite* buyItem2 = nullptr;
    kite::KTMenuItemSprite* buyItem3 = nullptr;
    kite::KTSprite* panel1 = nullptr;
    kite::KTSprite* panel2 = nullptr;
    kite::KTSprite* panel3 = nullptr;
    kite::KTSprite* box1 = nullptr;
    kite::KTSprite* box2 = nullptr;
    kite::KTSprite* box3 = nullptr;
    int openedBox = -1;
    std::vector<kite::KTSprite*> boxList;
    bool m_leaving = false;
};
