#include "Classes/data/RewardGrant.h"

#include "kite/base/KTLog.h"

void RewardGrant::grantReward(int type, int value, int sub, bool) {
    kite::KTLog("no wallet installed: reward type %d value %d sub %d not granted", type, value,
                sub);
}
