#pragma once

#include <cstdint>

// A scenery prop of the map backgrounds.
class DeckImageInfo {
public:
    int32_t getId() const { return id; }
    void setId(int32_t value) { id = value; }

private:
    int32_t id = 0;
};
