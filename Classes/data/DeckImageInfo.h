#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One kind of scenery prop of the map backgrounds; its id is the key of the deck map.
class DeckImageInfo {
public:
    std::vector<std::string> images;
    int32_t gapMin = 0;
    int32_t gapMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
    int32_t zBase = 0;
    float scale = 1.0f;
    int32_t fillWidth = 0;
};
