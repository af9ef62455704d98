#pragma once

#include "Classes/toolkit/Installable.h"

// Hands a reward to the player's wallet (0 coins, 1 clothes, 2 props, 3 tickets, 4 gift package,
// 5 relive). The wallet installs its own; until then a grant is only logged.
class RewardGrant : public Installable<RewardGrant> {
public:
    virtual ~RewardGrant() = default;

    virtual void grantReward(int type, int value, int sub, bool showTip);
};
