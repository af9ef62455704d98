/*
 * Central singleton that owns the level, scenery, string, boss and sky tuning tables, the settings
 * and user records, the current run state and saved counters. It also keeps non-owning pointers to
 * open screens and the run's layers. The constructor registers save-row readers for its records,
 * seeds the total ranking, then loads each table from data files. Pause and resume forward to the
 * run and HUD controls, and forget clears any screen pointer equal to an object that is going
 * away.
 */
#include "Classes/data/DataCenter.h"

#include "Classes/data/BossWarDomain.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DeckImageInfo.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/RankDomain.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/SkyWarDomain.h"
#include "Classes/data/StringTable.h"
#include "Classes/data/RunControl.h"
#include "Classes/data/TutorialQueries.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/PlatformBridge.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {
DataCenter* g_instance = nullptr;
} // namespace

DataCenter* DataCenter::getInstance() {
    if (!g_instance) {
        // Published only once the constructor has returned.
        DataCenter* made = new DataCenter();
        g_instance = made;
    }
    return g_instance;
}

void DataCenter::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

DataCenter::DataCenter() {
    payProductIndex = -1;
    isPaySucceed = false;
    nextRunHp = 0;
    playCount = 0;
    isPayBusy = true;
    isRestorePay = false;
    curRankData = nullptr;
    coinShopOpener = -1;
    curRankDomain = std::make_unique<CurRankDomain>();
    settingDomain.registerRows();
    userDomain.registerRows();
    registerRows();

    // Seeded anew at every launch; DataStartup saves it once the save has been read.
    if (userDomain.getTotalRanking() == 0) {
        // For example, a draw of 6000 gives 1006000.
        userDomain.setTotalRanking(GameTools::getInstance()->randomInt(5000, 8000) + 1000000);
    }

    loadRankData();
    loadDeckImageInfos();
    loadMapImageInfos();
    loadStringTable();

    // Both domains must exist before their loaders run, since the loaders write straight into
    // them.
    bossWarDomain = std::make_unique<BossWarDomain>();
    skyWarDomain = std::make_unique<SkyWarDomain>();
    loadBossWarData();
    loadSkyWarData();

    storySeen = 0;
    noRecordRunCount = 0;
    firstBadgeSeen = 0;
    secondBadgeSeen = 0;
    nextRunHp = 0;
    playCount = 0;
    savedVersionNumber.clear();
    isRestorePay = false;
}

DataCenter::~DataCenter() {
    // Drops every reader registered with this as owner, so no callback that captured this outlives
    // it.
    SaveDatabase::removeRowReaders(this);
}

void DataCenter::registerRows() {
    SaveDatabase::setRowReader(
        DB_VERSION_NUMBER, [this](const std::string& value) { setSavedVersionNumber(value); },
        this);
    SaveDatabase::setIntRowReader(DB_STORY_SEEN, this, &DataCenter::setStorySeen);
    SaveDatabase::setIntRowReader(DB_NO_RECORD_RUN_COUNT, this, &DataCenter::setNoRecordRunCount);
    SaveDatabase::setIntRowReader(DB_FIRST_BADGE_SEEN, this, &DataCenter::setFirstBadgeSeen);
    SaveDatabase::setIntRowReader(DB_SECOND_BADGE_SEEN, this, &DataCenter::setSecondBadgeSeen);
    // The total ranking is drawn afresh at every start; 503 holds nothing.
    auto skip = [](const std::string&) {};
    SaveDatabase::setRowReader(DB_TOTAL_RANKING, skip, this);
    SaveDatabase::setRowReader(DB_UNUSED_503, skip, this);
}

// Only a successful lookup is cached; a missing rank id returns null and is looked up again on the
// next call.
RankDomain* DataCenter::getCurRankData() {
    if (curRankData) {
        return curRankData;
    }
    auto it = rankMap.find(curRankDomain->getRankId());
    if (it == rankMap.end()) {
        return nullptr;
    }
    curRankData = it->second.get();
    return curRankData;
}

void DataCenter::addRankData(std::unique_ptr<RankDomain> rank) {
    if (rank) {
        // The id is read before the pointer is moved into the map.
        int id = rank->getId();
        rankMap.emplace(id, std::move(rank));
    }
}

int DataCenter::getItemLimitAddNum(int itemType) const {
    auto it = itemLimitAddNums.find(itemType);
    // Uses find rather than operator[], so a missing type reads 0 without adding an entry.
    return it == itemLimitAddNums.end() ? 0 : it->second;
}

void DataCenter::setItemLimitAddNum(int itemType, int value) {
    itemLimitAddNums[itemType] = value;
}

void DataCenter::pauseGame() {
    RunControl::get()->pauseRun();
    HudControl::get()->pauseHud();
}

void DataCenter::resumeGame() {
    // The hero's speed is restored only after both the run and the HUD have resumed.
    RunControl::get()->resumeRun();
    HudControl::get()->resumeHud();
    RunControl::get()->recoverHeroSpeed();
}

void DataCenter::postTopLayerMessage(int value) {
    TutorialQueries* tutorial = TutorialQueries::get();
    // No bonus message is posted while teachState is 0 and the teach flag is unset, nor while
    // either run state flag is set.
    if (tutorial->teachState() == 0 && !tutorial->isTeachFlagSet()) {
        return;
    }
    if (curRankDomain->getStateFlagA() || curRankDomain->getStateFlagB()) {
        return;
    }
    Message* message = Message::create();
    message->setType(TopLayerMsg_BonusPoints);
    message->setIntParam4(value);
    MessageQueue::topLayerQueue()->push(message);
}

void DataCenter::checkAppVersion() {
    PlatformBridge* bridge = PlatformBridge::get();
    // When the bridge's version number differs from the saved one, both badge flags are reset to 0
    // and saved, then the new version number is saved, so the reset happens once per version
    // change.
    if (bridge->callNative("Get_VersionNumber", "") == savedVersionNumber) {
        return;
    }
    SaveDatabase* db = SaveDatabase::getInstance();
    firstBadgeSeen = 0;
    db->write(DB_FIRST_BADGE_SEEN, toString(firstBadgeSeen));
    secondBadgeSeen = 0;
    db->write(DB_SECOND_BADGE_SEEN, toString(secondBadgeSeen));
    savedVersionNumber = bridge->callNative("Get_VersionNumber", "");
    db->write(DB_VERSION_NUMBER, savedVersionNumber);
}

void DataCenter::loadPeoplePlists() {
    static const char* const kSheets[] = {
        "02.plist",    "03.plist",      "04.plist",         "06.plist",     "08.plist",
        "09.plist",    "10.plist",      "11.plist",         "12.plist",     "dama.plist",
        "daye.plist",  "taiyang.plist", "xiaohai.plist",    "monkey.plist", "mogu1.plist",
        "mogu2.plist", "jnstyle.plist", "appledance.plist", "plane.plist"};
    // Each sheet path is built under the people folder and its frames registered with the resource
    // utility.
    for (const char* sheet : kSheets) {
        ResourceUtil* util = ResourceUtil::getInstance();
        util->addSpriteFrames(util->getPlistPath("images/Plist/people/", sheet));
    }
}

void DataCenter::loadItemPlists() {
    static const char* const kSheets[] = {"dunpai.plist", "pingzi.plist", "xities.plist",
                                          "yifu.plist", "boompig.plist"};
    for (const char* sheet : kSheets) {
        ResourceUtil* util = ResourceUtil::getInstance();
        util->addSpriteFrames(util->getPlistPath("images/Plist/item/", sheet));
    }
}

void DataCenter::loadBossWarData() {
    GameDataReader reader(ResourceUtil::getInstance()->getDataPath("data/db/", "boosWarDate.dat"),
                          true);
    if (!reader.isLoaded()) {
        kite::KTLog("boosWarDate.dat not loaded, boss-war settings stay 0");
        return;
    }
    int count = reader.readShort();
    // Each record has a fixed layout; unused fields are still read to advance the reader. Each
    // complete record overwrites the previous one, so with count 3 the third record's values
    // remain.
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        int32_t firstBossDistance = reader.readInt();
        reader.readInt();
        reader.readInt();
        reader.readFloat();
        reader.readInt();
        reader.readInt();
        reader.readInt();
        int32_t gapMax = reader.readInt();
        int32_t gapMin = reader.readInt();
        // Five trailing bytes close each record.
        for (int b = 0; b < 5; ++b) {
            reader.readByte();
        }
        // A record that failed part-way is not applied, leaving the last complete one in place.
        if (reader.isFailed()) {
            break;
        }
        bossWarDomain->setFirstBossDistance(firstBossDistance);
        // Narrowed to int16_t, so gaps must fit in -32768..32767.
        bossWarDomain->setNpcGapMax(static_cast<int16_t>(gapMax));
        bossWarDomain->setNpcGapMin(static_cast<int16_t>(gapMin));
    }
}

void DataCenter::loadSkyWarData() {
    GameDataReader reader(ResourceUtil::getInstance()->getDataPath("data/db/", "skyWarDate.dat"),
                          true);
    if (!reader.isLoaded()) {
        kite::KTLog("skyWarDate.dat not loaded, sky-war settings stay 0");
        return;
    }
    int count = reader.readShort();
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        // These values are narrowed to int8_t; only -128..127 come through unchanged, so a table
        // value of 200 would not.
        int8_t heroDuelHp = static_cast<int8_t>(reader.readInt());
        int8_t enemyHitDamage = static_cast<int8_t>(reader.readInt());
        int8_t enemyBaseHp = static_cast<int8_t>(reader.readInt());
        int8_t enemyMaxHp = static_cast<int8_t>(reader.readInt());
        int8_t enemyHpStep = static_cast<int8_t>(reader.readInt());
        int32_t duelInterval = reader.readInt();
        float moveTimeStart = reader.readFloat();
        float moveTimeMin = reader.readFloat();
        float moveTimeStep = reader.readFloat();
        // As with the boss record, a partial record is discarded.
        if (reader.isFailed()) {
            break;
        }
        skyWarDomain->setHeroDuelHp(heroDuelHp);
        skyWarDomain->setEnemyHitDamage(enemyHitDamage);
        skyWarDomain->setEnemyBaseHp(enemyBaseHp);
        skyWarDomain->setEnemyMaxHp(enemyMaxHp);
        skyWarDomain->setEnemyHpStep(enemyHpStep);
        skyWarDomain->setDuelInterval(duelInterval);
        skyWarDomain->setEnemyMoveTimeStart(moveTimeStart);
        skyWarDomain->setEnemyMoveTimeMin(moveTimeMin);
        skyWarDomain->setEnemyMoveTimeStep(moveTimeStep);
    }
}

void DataCenter::loadStringTable() {
    std::string path = ResourceUtil::getInstance()->getDocPath("doc/", "string_cn.xml");
    loadStringTableFile(path, uiTexts);
}

std::string DataCenter::getText(const std::string& key) const {
    auto it = uiTexts.find(key);
    // A missing key is logged and yields an empty string, so callers show blank text rather than
    // fail.
    if (it == uiTexts.end()) {
        kite::KTLog("no UI text for key %s", key.c_str());
        return std::string();
    }
    return it->second;
}

void DataCenter::forget(const void* object) {
    if (!object) {
        return;
    }
    // One generic lambda serves every pointer type by comparing addresses as void*; forget(shop)
    // nulls shopLayer only, unless another member holds the same address.
    auto clear = [object](auto*& pointer) {
        if (static_cast<const void*>(pointer) == object) {
            pointer = nullptr;
        }
    };
    clear(mapLayer);
    clear(topLayer);
    clear(skyLayer);
    clear(gameInfoLayer);
    clear(majorRole);
    clear(shopLayer);
    clear(updateLayer);
    clear(promoteLayer);
    clear(mainMenuLayer);
    clear(readyLayer);
    clear(topNode);
    clear(coinTicketShopLayer);
}

void DataCenter::forgetIfAlive(const void* object) {
    // Unlike getInstance, this never builds an instance, so destructors running after
    // purgeInstance don't recreate it.
    if (g_instance) {
        g_instance->forget(object);
    }
}
