#pragma once

#include <vector>

// The scenery tables compiled into the game, as text cells in row order. Pairs are "lower,upper";
// lists are separated by ",".

// id; pictures; gap pair; y pair; zBase; scale; fillWidth.
struct DeckImageRow {
    const char* id;
    const char* images;
    const char* gap;
    const char* y;
    const char* zBase;
    const char* scale;
    const char* fillWidth;
};

// stage; map type; kind; pictures; prop ids (empty for none); gap pair; y pair; scrollFactor;
// baseY; zOrder; scale; reflection opacity; fillWidth.
struct MapLayerRow {
    const char* stage;
    const char* mapType;
    const char* kind;
    const char* images;
    const char* decks;
    const char* gap;
    const char* y;
    const char* scrollFactor;
    const char* baseY;
    const char* zOrder;
    const char* scale;
    const char* reflection;
    const char* fillWidth;
};

const std::vector<DeckImageRow>& deckImageTable();
const std::vector<MapLayerRow>& mapLayerTable();
