#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A percentage band, both bounds inclusive on a 1-100 scale.
struct rateSection {
    void init() { start = end = 0; }

    int32_t start = 0;
    int32_t end = 0;
};

// A lottery prize with its band over the whole table and nine bands of its own.
struct LotteryDomain {
    static constexpr int kOwnBands = 9;

    int32_t id = 0;
    std::string image;
    int32_t firstValue = -1;
    int32_t secondValue = 0;
    rateSection tableBand;
    rateSection ownBands[kOwnBands];
};

// The lottery tables "lotteryData.dat" and "lotteryRateData.dat", read on first use.
class LotteryManager {
public:
    static LotteryManager* getInstance();
    static void purgeInstance();

    LotteryManager(const LotteryManager&) = delete;
    LotteryManager& operator=(const LotteryManager&) = delete;

    const std::vector<std::unique_ptr<LotteryDomain>>& getPrizes() const { return prizes; }
    const std::vector<int32_t>& getRates() const { return rates; }

private:
    LotteryManager();
    void loadLotteryData();

    std::vector<std::unique_ptr<LotteryDomain>> prizes;
    std::vector<int32_t> rates;
};
