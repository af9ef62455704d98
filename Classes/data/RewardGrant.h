#pragma once

#include "Classes/toolkit/Installable.h"

// Hands a reward to the player's wallet (0 coins, 1 clothes, 2 props, 3 tickets, 4 gift package,
// 5 relive). By default the DataCenter's wallet; tests install their own.
class RewardGrant : public Installable<RewardGrant> {
public:
    virtual ~RewardGrant() = default;

    virtual void grantReward(int type, int value, int sub, bool showTip);
};
