#pragma once

#include <cstdint>

// A level definition, one per stage id, read from "rankData.dat".
class RankDomain {
public:
    int16_t getId() const { return id; }
    void setId(int16_t value) { id = value; }

private:
    int16_t id = 0;
};
