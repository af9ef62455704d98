#pragma once

#include <cstdint>
#include <map>

// The state of the current run, reset at the start of every run.
class CurRankDomain {
public:
    CurRankDomain();

    void initData();
    void endInitData();

    // Add the amount to the entry of that item type; a type without an entry is left alone.
    void setCurRankItemBeginGetNum(int itemType, int amount);
    void setCurRankItemLimitAddNum(int itemType, int amount);

    int16_t getRankId() const { return rankId; }
    bool getRankFlag() const { return rankFlag; }
    void setRankFlag(bool value) { rankFlag = value; }
    int getDistance() const { return distance; }
    void setDistance(int value) { distance = value; }
    std::map<int, int>& getItemCounts() { return itemCounts; }
    int getItemCounter() const { return itemCounter; }
    void setItemCounter(int value) { itemCounter = value; }
    int getRunMode() const { return runMode; }
    void setRunMode(int value) { runMode = value; }
    int getPrevMapType() const { return prevMapType; }
    void setPrevMapType(int value) { prevMapType = value; }
    int getCurMapType() const { return curMapType; }
    void setCurMapType(int value) { curMapType = value; }
    int getNextMapType() const { return nextMapType; }
    void setNextMapType(int value) { nextMapType = value; }
    bool getStateFlagA() const { return stateFlagA; }
    void setStateFlagA(bool value) { stateFlagA = value; }
    int getStateValue() const { return stateValue; }
    void setStateValue(int value) { stateValue = value; }
    bool getStateFlagB() const { return stateFlagB; }
    void setStateFlagB(bool value) { stateFlagB = value; }
    int getPrizeValue() const { return prizeValue; }
    void setPrizeValue(int value) { prizeValue = value; }
    float getPrizeMultiplier() const { return prizeMultiplier; }
    void setPrizeMultiplier(float value) { prizeMultiplier = value; }
    int getPrizeExtra() const { return prizeExtra; }
    void setPrizeExtra(int value) { prizeExtra = value; }
    std::map<int, int>& getCurRankItemBeginGetNums() { return curRankItemBeginGetNums; }
    std::map<int, int>& getCurRankItemLimitAddNums() { return curRankItemLimitAddNums; }
    // The hero has started running (after the ready pause).
    bool getIsRunning() const { return isRunning; }
    void setIsRunning(bool value) { isRunning = value; }
    // The boss chase's special phase (set when it starts, cleared when it ends).
    bool getIsSpecialPhase() const { return isSpecialPhase; }
    void setIsSpecialPhase(bool value) { isSpecialPhase = value; }
    // While non-zero, clothes items go as soon as the hero wears his outfit.
    int getClothesRemoval() const { return clothesRemoval; }
    void setClothesRemoval(int value) { clothesRemoval = value; }
    // The item manager's four run values, index 0-3.
    int32_t getRunWord(int index) const { return (index >= 0 && index < 4) ? runWords[index] : 0; }
    void setRunWord(int index, int32_t value) {
        if (index >= 0 && index < 4)
            runWords[index] = value;
    }

private:
    int16_t rankId = 9999;
    bool rankFlag = true;
    int distance = 0;
    std::map<int, int> itemCounts;
    int itemCounter = 0;
    int runMode = -1;
    int prevMapType = -1;
    int curMapType = -1;
    int nextMapType = -1;
    bool stateFlagA = false;
    int stateValue = 0;
    bool stateFlagB = false;
    int prizeValue = 0;
    float prizeMultiplier = 1.0f;
    int prizeExtra = 0;
    std::map<int, int> curRankItemBeginGetNums;
    std::map<int, int> curRankItemLimitAddNums;
    int32_t runWords[4] = {0, 0, 0, 0};
    bool isRunning = false;
    bool isSpecialPhase = false;
    int clothesRemoval = 0;
};
