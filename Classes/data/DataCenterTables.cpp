// The DataCenter's table loaders: the level definitions and the two compiled-in scenery tables.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Classes/data/DataCenter.h"
#include "Classes/data/DeckImageInfo.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/MapTables.h"
#include "Classes/data/RankDomain.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {

// Optional sign and leading digits; 0 when there are none, clamped to int.
int toInt(const std::string& text) {
    // Only base-10 digits after an optional sign are read, and leading whitespace is skipped, so "
    // 42px" gives 42 and "12,5" gives 12.
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Out-of-range text is pinned to the int limits, so "99999999999" gives INT_MAX instead of
    // wrapping.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> pieces;
    GameTools::getInstance()->splitString(text, ",", pieces);
    return pieces;
}

// A pair cell; false (and both 0) when it has fewer than two pieces.
bool readPair(const std::string& text, int& first, int& second) {
    std::vector<std::string> pieces = split(text);
    // For "5" this sets first to 5 and second to 0 and returns false; for "5,8,9" it sets 5 and 8
    // and returns true, ignoring the third piece.
    first = pieces.size() > 0 ? toInt(pieces[0]) : 0;
    second = pieces.size() > 1 ? toInt(pieces[1]) : 0;
    return pieces.size() >= 2;
}

// Each comma-separated piece becomes one int, and a piece with no leading digits becomes 0, so
// "3,x,7" gives {3, 0, 7}.
std::vector<int32_t> readList(const std::string& text) {
    std::vector<int32_t> out;
    for (const std::string& piece : split(text)) {
        out.push_back(toInt(piece));
    }
    return out;
}

// Moves the running value of a cumulative sequence to the end of the next section: at most 101.
int8_t advance(int8_t& running, long long rate) {
    // The result is capped at 101, so the last section of a sequence never passes 101. For
    // example, running 30 with rate 50 gives 80, and then rate 50 again gives 101 rather than 130.
    running = static_cast<int8_t>(std::min<long long>(101, running + rate));
    return running;
}

} // namespace

// Reads a "rate,limit" cell and turns the rate into a section of the shared cumulative sequence.
// The section starts one past the previous end. With rates 20 then 30 from a running value of 0,
// the first item covers 1-20 and the second covers 21-50.
rankItemInfo DataCenter::readRankItemInfo(GameDataReader& reader, int8_t& running) {
    int rate = 0;
    int limit = 0;
    readPair(reader.readString(), rate, limit);
    rankItemInfo info;
    info.limit = static_cast<int16_t>(limit);
    info.sectionStart = static_cast<int8_t>(running + 1);
    info.sectionEnd = advance(running, static_cast<int8_t>(rate));
    return info;
}

// This rate is a plain int cell rather than a pair, and only the section's upper bound is kept.
int8_t DataCenter::readNpcTypeRate(GameDataReader& reader, int8_t& running) {
    return advance(running, reader.readInt());
}

// Reads a "rate,spacing" cell. Like the item sections, the bound is cumulative over the groups
// read since running was last reset.
NpcGroupInfo DataCenter::readNpcGroupInfo(GameDataReader& reader, int8_t& running) {
    int rate = 0;
    int spacing = 0;
    readPair(reader.readString(), rate, spacing);
    NpcGroupInfo info;
    info.spacing = static_cast<int16_t>(spacing);
    info.bound = advance(running, static_cast<int8_t>(rate));
    return info;
}

// Records are read in file order, big-endian, each field in a fixed sequence. A record is added
// only when the reader has not failed by its end.
void DataCenter::loadRankData() {
    GameDataReader reader(ResourceUtil::getInstance()->getDataPath("data/db/", "rankData.dat"),
                          true);
    if (!reader.isLoaded()) {
        kite::KTLog("rankData.dat not loaded, no level definitions");
        return;
    }
    int count = reader.readShort();
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        auto rank = std::make_unique<RankDomain>();
        bool sound = true;
        // readPair runs before sound is tested, so every pair cell is consumed even after an
        // earlier short one. A single short pair makes sound false for the whole record.
        auto pair = [&](int32_t& a, int32_t& b) {
            int x = 0;
            int y = 0;
            sound = readPair(reader.readString(), x, y) && sound;
            a = x;
            b = y;
        };
        rank->id = reader.readShort();
        // This int is read only to move past it; its value is not kept.
        reader.readInt();
        rank->normalShapeIdsA = readList(reader.readString());
        pair(rank->shapeGapStartMin, rank->shapeGapStartMax);
        pair(rank->shapeGapEndMin, rank->shapeGapEndMax);
        // The gap range moves from the start pair to the end pair over this distance. For example,
        // start 100/200, end 40/120 and distance 600 give a min step of -0.1 and a max step of
        // about -0.133 per unit.
        rank->shapeGapGrowDistance = reader.readInt();
        if (rank->shapeGapGrowDistance != 0) {
            float n = static_cast<float>(rank->shapeGapGrowDistance);
            rank->shapeGapMinStep =
                static_cast<float>(rank->shapeGapEndMin - rank->shapeGapStartMin) / n;
            rank->shapeGapMaxStep =
                static_cast<float>(rank->shapeGapEndMax - rank->shapeGapStartMax) / n;
        } else {
            // A zero grow distance would divide by zero: the gap range stays at the start pair.
            kite::KTLog("rankData.dat: stage %d grows its gaps over distance 0, gaps kept fixed",
                        rank->id);
        }
        // Each rate family is its own cumulative sequence: items 0-6, obstacles 7-8, NPC types and
        // NPC groups. For that reason running is reset to 0 before each family.
        int8_t running = 0;
        for (int type = 0; type <= 6; ++type) {
            rank->itemRates[type] = readRankItemInfo(reader, running);
        }
        rank->normalShapeIdsB = readList(reader.readString());
        running = 0;
        for (int type = 7; type <= 8; ++type) {
            rank->obstacleRates[type] = readRankItemInfo(reader, running);
        }
        int32_t gapMin = 0;
        int32_t gapMax = 0;
        pair(gapMin, gapMax);
        rank->npcGapMin = static_cast<int16_t>(gapMin);
        rank->npcGapMax = static_cast<int16_t>(gapMax);
        running = 0;
        // The NPC type cells come in this order in the file, and each bound is stored under its
        // type id.
        for (int npc : {7, 8, 2, 9, 10}) {
            rank->npcTypeBounds[npc] = readNpcTypeRate(reader, running);
        }
        running = 0;
        for (int kind = 1; kind <= 5; ++kind) {
            rank->npcGroups[kind] = readNpcGroupInfo(reader, running);
        }
        rank->heroStartSpeed = static_cast<int16_t>(reader.readInt());
        rank->heroMaxSpeed = static_cast<int16_t>(reader.readInt());
        // The file holds acceleration times 10000, so a stored 25 becomes 0.0025.
        rank->heroAcceleration = static_cast<float>(reader.readInt()) / 10000.0f;
        rank->superManInterval = reader.readInt();
        rank->crowdLength = reader.readInt();
        rank->powerGaugeBase = reader.readShort();
        rank->powerGaugeStep = reader.readShort();
        rank->powerPhaseDistance = reader.readInt();
        pair(rank->powerShapeGapMin, rank->powerShapeGapMax);
        rank->powerShapeIds = readList(reader.readString());
        rank->rewardPhaseDistance = reader.readInt();
        pair(rank->rewardShapeGapMin, rank->rewardShapeGapMax);
        rank->rewardShapeIds = readList(reader.readString());
        // A record whose reads passed the end of the data is dropped, together with any that would
        // follow.
        if (reader.isFailed()) {
            break;
        }
        if (!sound) {
            kite::KTLog("rankData.dat: stage %d has a pair with fewer than two numbers, read as 0",
                        rank->id);
        }
        addRankData(std::move(rank));
    }
}

// Each row of the compiled-in deck table is parsed from text. A scale with no number becomes 0.
void DataCenter::loadDeckImageInfos() {
    for (const DeckImageRow& row : deckImageTable()) {
        auto info = std::make_unique<DeckImageInfo>();
        int id = toInt(row.id);
        info->fillWidth = toInt(row.fillWidth);
        info->images = split(row.images);
        readPair(row.gap, info->gapMin, info->gapMax);
        readPair(row.y, info->yMin, info->yMax);
        info->zBase = toInt(row.zBase);
        info->scale = static_cast<float>(std::strtod(row.scale, nullptr));
        // emplace leaves an existing entry in place, so with a duplicate id the first row is kept.
        deckMap.emplace(id, std::move(info));
    }
}

// This depends on deckMap and rankMap already being filled, because deck ids and stages are
// resolved against them here.
void DataCenter::loadMapImageInfos() {
    for (const MapLayerRow& row : mapLayerTable()) {
        int stage = toInt(row.stage);
        auto info = std::make_unique<MapImageInfo>();
        info->mapType = toInt(row.mapType);
        info->kind = toInt(row.kind);
        info->fillWidth = toInt(row.fillWidth);
        info->images = split(row.images);
        // An empty decks cell adds no decks. Ids that are not in deckMap are skipped without a log
        // line.
        if (row.decks[0] != '\0') {
            for (int32_t deckId : readList(row.decks)) {
                auto deck = deckMap.find(deckId);
                if (deck != deckMap.end()) {
                    // The pointer refers to the info owned by deckMap, so it stays valid only
                    // while that entry is kept there.
                    info->decks.push_back(deck->second.get());
                }
            }
        }
        readPair(row.gap, info->gapMin, info->gapMax);
        readPair(row.y, info->yMin, info->yMax);
        info->scrollFactor = static_cast<float>(std::strtod(row.scrollFactor, nullptr));
        info->baseY = toInt(row.baseY);
        info->zOrder = toInt(row.zOrder);
        info->scale = static_cast<float>(std::strtod(row.scale, nullptr));
        info->reflectionOpacity = static_cast<int8_t>(toInt(row.reflection));
        // A row whose stage has no loaded rank is discarded after being parsed, and its info is
        // freed when the loop iteration ends.
        auto rank = rankMap.find(stage);
        if (rank == rankMap.end()) {
            continue;
        }
        rank->second->addMapImageInfo(std::move(info));
    }
}

// Returns null for an id that no deck row defined.
const DeckImageInfo* DataCenter::getDeckImageInfo(int id) const {
    auto it = deckMap.find(id);
    return it == deckMap.end() ? nullptr : it->second.get();
}
