/*
 * Plain value pair of a prop type and its level, defaulting to type 0 and level 0; setLevel stores
 * any value as given.
 */
#pragma once

#include "Classes/data/DataTypes.h"

// One upgradeable prop and its level (0-20).
class AcquiredPropDomain {
public:
    AcquiredPropDomain() = default;
    AcquiredPropDomain(PropType type, int level) : type(type), level(level) {}

    PropType getType() const { return type; }
    void setType(PropType value) { type = value; }
    int getLevel() const { return level; }
    void setLevel(int value) { level = value; }

private:
    PropType type = static_cast<PropType>(0);
    int level = 0;
};
