#pragma once

#include <cstdint>

// One entry of the ranking field: a robot opponent, or the player's own entry (name 999).
class RobotDomain {
public:
    // Name index of the player's own entry.
    static constexpr int32_t kPlayerName = 999;

    int32_t getIndex() const { return index; }
    void setIndex(int32_t value) { index = value; }
    int32_t getHead() const { return head; }
    void setHead(int32_t value) { head = value; }
    int32_t getName() const { return name; }
    void setName(int32_t value) { name = value; }
    int32_t getRank() const { return rank; }
    void setRank(int32_t value) { rank = value; }
    int32_t getScore() const { return score; }
    void setScore(int32_t value) { score = value; }

private:
    int32_t index = -1;
    int32_t head = -1;
    int32_t name = -1;
    int32_t rank = -1;
    int32_t score = -1;
};
