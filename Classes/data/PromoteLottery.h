#pragma once

#include <cstdint>

// The pre-run boost lottery: one paid draw picks one of ten prizes by fixed weights and writes it
// into the coming run's record.
class PromoteLottery {
public:
    static constexpr int kPrizeCount = 10;
    // Weights of the prizes, in prize order.
    static const float kWeights[kPrizeCount];
    // Start-charge fractions of prizes 0-3 and coin fractions of prizes 4-7.
    static const float kChargeFractions[4];
    static const float kCoinFractions[4];

    static PromoteLottery* getInstance();
    static void purgeInstance();

    PromoteLottery(const PromoteLottery&) = delete;
    PromoteLottery& operator=(const PromoteLottery&) = delete;

    // Resets the run's boost fields, draws a valid prize, applies it; the prize (0-9) or -1.
    int drawAndApply();
    // The item kind the last prize 8 granted, or -1.
    int32_t getLastBeginItem() const { return lastBeginItem; }

    // The prize of a roll from 0 to 100, or -1.
    static int prizeOfRoll(int roll);

private:
    PromoteLottery() = default;
    int drawPrize() const;
    bool isPrizeValid(int prize) const;

    int32_t lastBeginItem = -1;
};
