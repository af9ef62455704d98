#pragma once

#include "Classes/data/DataTypes.h"

// One owned costume and how many uses are left (999: owned for good).
class AcquiredClothesDomain {
public:
    AcquiredClothesDomain() = default;
    AcquiredClothesDomain(ClothType type, int count) : type(type), count(count) {}

    ClothType getType() const { return type; }
    void setType(ClothType value) { type = value; }
    int getCount() const { return count; }
    void setCount(int value) { count = value; }

private:
    ClothType type = ClothType_Default;
    int count = 0;
};
