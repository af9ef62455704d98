/*
 * Forwards each reward grant unchanged to the DataCenter's reward handling.
 */
#include "Classes/data/RewardGrant.h"

#include "Classes/data/DataCenter.h"

void RewardGrant::grantReward(int type, int value, int sub, bool showTip) {
    DataCenter::getInstance()->grantReward(type, value, sub, showTip);
}
