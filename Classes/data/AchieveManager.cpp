/*
 * Lazily built singleton holding the achievement table read from a binary data file, indexed by id
 * and grouped by type, plus each achievement's progress and state. The constructor loads the
 * table. registerRowReader installs a save-row callback that stores the saved JSON text and then
 * restores progress from it. saveAchieveProgress goes the other way: it rebuilds the JSON array
 * from every achievement and writes it to the same row, so savedText mirrors the last text read or
 * written.
 */
#include "Classes/data/AchieveManager.h"

#include <json/json.h>

#include "Classes/data/GameDataReader.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {
AchieveManager* g_instance = nullptr;
} // namespace

AchieveManager* AchieveManager::getInstance() {
    if (!g_instance) {
        g_instance = new AchieveManager();
    }
    return g_instance;
}

void AchieveManager::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void AchieveManager::registerRowReader() {
    // The callback builds the manager on demand, so the table is loaded before restoring. The text
    // must be stored first because restoreAchieveProgress reads savedText.
    SaveDatabase::setRowReader(DB_ACHIEVE_PROGRESS, [](const std::string& value) {
        AchieveManager* manager = getInstance();
        manager->setSavedText(value);
        manager->restoreAchieveProgress();
    });
}

AchieveManager::AchieveManager() {
    loadAchieveData();
}

std::unique_ptr<AchieveDomain> AchieveManager::readAchieveDomain(GameDataReader& reader) {
    auto achieve = std::make_unique<AchieveDomain>();
    achieve->id = reader.readShort();
    achieve->type = reader.readShort();
    achieve->target = reader.readInt();
    achieve->reward = reader.readInt();
    achieve->description = reader.readString();
    return achieve;
}

void AchieveManager::loadAchieveData() {
    GameDataReader reader(ResourceUtil::getInstance()->getDataPath("data/db/", "achieveData.dat"),
                          true);
    if (!reader.isLoaded()) {
        kite::KTLog("achieveData.dat not loaded, no achievements");
        return;
    }
    int count = reader.readShort();
    // Stops at the first failed read; a record whose fields failed part-way is dropped rather than
    // stored.
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        std::unique_ptr<AchieveDomain> achieve = readAchieveDomain(reader);
        if (reader.isFailed()) {
            break;
        }
        int32_t id = achieve->id;
        // emplace keeps the first record of a duplicated id.
        byId.emplace(id, std::move(achieve));
    }
    // Grouping runs after loading, so byType points into objects byId owns. Because byId is
    // ordered, each type's list is in ascending id order; ids 3 and 7 of type 2 give [3, 7].
    for (auto& [id, achieve] : byId) {
        byType[achieve->type].push_back(achieve.get());
    }
}

AchieveDomain* AchieveManager::getAchieveById(int32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second.get();
}

void AchieveManager::saveAchieveProgress() {
    Json::Value root;
    Json::ArrayIndex i = 0;
    for (auto& [id, achieve] : byId) {
        // Each entry is an array [null, id, progress, state]. Element 0 is never set and
        // serializes as null, which is why restore reads from index 1.
        Json::Value& entry = root[i++];
        entry[1] = achieve->id;
        entry[2] = achieve->progress;
        entry[3] = achieve->state;
    }
    savedText = GameTools::getInstance()->stripWhitespace(root.toStyledString(), 0);
    SaveDatabase::getInstance()->write(DB_ACHIEVE_PROGRESS, savedText);
}

namespace {
// Element i of a saved row as an int; anything missing or not a number reads 0.
int rowInt(const Json::Value& entry, Json::ArrayIndex i) {
    if (!entry.isArray() || i >= entry.size() || !entry[i].isInt()) {
        return 0;
    }
    return entry[i].asInt();
}
} // namespace

void AchieveManager::restoreAchieveProgress() {
    if (savedText.empty() || byId.empty()) {
        return;
    }
    Json::Value root;
    if (!parseJsonText(savedText, root) || !root.isArray()) {
        kite::KTLog("saved achievements row is not a JSON array, nothing restored");
        return;
    }
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const Json::Value& entry = root[i];
        if (!entry.isArray() || entry.size() < 2 || !entry[1].isInt()) {
            kite::KTLog("saved achievements row: element %u has no id, skipped", i);
            continue;
        }
        AchieveDomain* achieve = getAchieveById(entry[1].asInt());
        if (!achieve) {
            kite::KTLog("saved achievements row: no achievement %d, skipped", entry[1].asInt());
            continue;
        }
        // A saved [null, 5, 3] sets progress 3 and state 0, since rowInt reads a missing element
        // as 0.
        achieve->progress = rowInt(entry, 2);
        achieve->state = rowInt(entry, 3);
    }
}
