#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DeckImageInfo;

// One background layer of a map theme.
class MapImageInfo {
public:
    std::vector<std::string> images;
    int32_t mapType = -1;
    // 0 scenery, 1 the road layer, 2 the boss-light layer.
    int32_t kind = 0;
    int32_t gapMin = 0;
    int32_t gapMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
    float scrollFactor = 0.0f;
    int32_t baseY = 0;
    int32_t zOrder = 0;
    float scale = 1.0f;
    int8_t reflectionOpacity = 0;
    int32_t fillWidth = 0;
    // Props placed on the layer; the deck map owns them.
    std::vector<const DeckImageInfo*> decks;
};
