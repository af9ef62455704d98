/*
 * Runs the pre-run boost draw. A roll picks a prize from cumulative weight bands, prizes that need
 * an item the player lacks are redrawn, and the chosen prize is written into the current run
 * record.
 */
#include "Classes/data/PromoteLottery.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/toolkit/GameTools.h"

namespace {
PromoteLottery* g_instance = nullptr;
constexpr int kChargeBase = 12000;
} // namespace

const float PromoteLottery::kWeights[kPrizeCount] = {0.22f, 0.13f, 0.07f, 0.05f, 0.22f,
                                                     0.13f, 0.07f, 0.05f, 0.03f, 0.03f};
const float PromoteLottery::kChargeFractions[4] = {0.05f, 0.07f, 0.10f, 1.2f};
const float PromoteLottery::kCoinFractions[4] = {0.05f, 0.1f, 0.2f, 0.3f};

PromoteLottery* PromoteLottery::getInstance() {
    if (!g_instance) {
        g_instance = new PromoteLottery();
    }
    return g_instance;
}

void PromoteLottery::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Walks cumulative bands of 100 times each weight, truncating the running start to an int at each
// step. Nominally, rolls 0-21 give prize 0, 22-34 prize 1 and 35-41 prize 2. A roll past the last
// band gives -1.
int PromoteLottery::prizeOfRoll(int roll) {
    int sum = 0;
    for (int i = 0; i < kPrizeCount; ++i) {
        float band = 100.0f * kWeights[i];
        if (static_cast<float>(sum) <= static_cast<float>(roll) &&
            static_cast<float>(roll) < static_cast<float>(sum) + band) {
            return i;
        }
        sum = static_cast<int>(static_cast<float>(sum) + band);
    }
    return -1;
}

int PromoteLottery::drawPrize() const {
    return prizeOfRoll(GameTools::getInstance()->randomInt(0, 100));
}

// Prizes 0-3 need promote item 12 to be owned. -1 and prizes 4-9 always pass, so the redraw loop
// in drawAndApply ends on them.
bool PromoteLottery::isPrizeValid(int prize) const {
    if (prize >= 0 && prize <= 3) {
        return DataCenter::getInstance()->getUserDomain().getUserInfoPromoteItemAcqNum(12) > 0;
    }
    return true;
}

int PromoteLottery::drawAndApply() {
    DataCenter* data = DataCenter::getInstance();
    CurRankDomain* run = data->getCurRankDomain();
    run->endInitData();
    int prize;
    do {
        prize = drawPrize();
    } while (!isPrizeValid(prize));
    // Owning promote item 13 raises the coin multiplier base from 1.0 to 1.2.
    float base = data->getUserDomain().getUserInfoPromoteItemAcqNum(13) >= 1 ? 1.2f : 1.0f;
    if (prize >= 0 && prize <= 3) {
        // For example, prize 0 sets 12000 × 1.05 = 12600, and prize 3 sets 12000 × 2.2 = 26400.
        float charge = static_cast<float>(kChargeBase) * (1.0f + kChargeFractions[prize]);
        run->setPrizeValue(static_cast<int>(charge));
    } else if (prize >= 4 && prize <= 7) {
        // For example, prize 5 with item 13 owned gives 1.2 × 1.1 = 1.32.
        run->setPrizeMultiplier(base * (1.0f + kCoinFractions[prize - 4]));
    } else if (prize == 8) {
        static const int kKinds[4] = {4, 5, 6, 3};
        int kind = kKinds[GameTools::getInstance()->randomInt(0, 3)];
        run->setCurRankItemBeginGetNum(kind, 1);
        // Only prize 8 updates this, so other prizes leave the kind from an earlier draw.
        lastBeginItem = kind;
    } else if (prize == 9) {
        // Raises the run's limit of every kind 0-8 by one.
        for (int kind = 0; kind <= 8; ++kind) {
            run->setCurRankItemLimitAddNum(kind, 1);
        }
    }
    return prize;
}
