/*
 * Keeps the player's record: coins, tickets, distance, worn costume, access token, and the
 * holdings of clothes, prop levels and promote items. registerRows hooks setters into the save
 * database's start-up read, with each reader tied to this object so the destructor can drop them.
 * Holding rows keep their JSON text, and the maps are rebuilt from it. Changes go through add and
 * change methods that refuse to go below zero, cap the result, write the affected row and notify
 * the WalletListener observers. A map lookup adds a zero entry for an unknown key, so the save
 * methods write every id in range.
 */
#include "Classes/data/UserDomain.h"

#include "Classes/data/GameClock.h"

#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include <json/json.h>

#include "Classes/data/SaveDatabase.h"
#include "Classes/data/WalletListener.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTLog.h"

namespace {

SaveDatabase* db() {
    return SaveDatabase::getInstance();
}

// Steps of props 3 and 7: 1 for levels 1-4, 2 for 5-11, 3 for 12-19, 4 for 20.
float stepsOfFour(int level) {
    if (level <= 4)
        return 1.0f;
    if (level <= 11)
        return 2.0f;
    if (level <= 19)
        return 3.0f;
    return 4.0f;
}

// Steps of props 4, 5 and 6: 1 for 1-3, 2 for 4-8, 3 for 9-13, 4 for 14-19, 5 for 20.
float stepsOfFive(int level) {
    if (level <= 3)
        return 1.0f;
    if (level <= 8)
        return 2.0f;
    if (level <= 13)
        return 3.0f;
    if (level <= 19)
        return 4.0f;
    return 5.0f;
}

// The (id, amount) pairs of a saved holding row: an array of [null, id, amount] rows. A row
// of the wrong shape, with an id outside [minId, maxId] or an amount above maxAmount is skipped
// with a log line, so one bad element never costs the others. False when the text is not a JSON
// array at all.
bool readHoldingRows(const std::string& text, const char* what, int minId, int maxId, int maxAmount,
                     std::vector<std::pair<int, int>>& rows) {
    Json::Value root;
    if (!parseJsonText(text, root)) {
        kite::KTLog("saved %s row is not JSON, nothing restored", what);
        return false;
    }
    if (!root.isArray()) {
        kite::KTLog("saved %s row is not an array, nothing restored", what);
        return false;
    }
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const Json::Value& row = root[i];
        if (!row.isArray() || row.size() < 3 || !row[1].isInt() || !row[2].isInt()) {
            kite::KTLog("saved %s row: element %u is not [null, id, count], skipped", what, i);
            continue;
        }
        int id = row[1].asInt();
        if (id < minId || id > maxId) {
            kite::KTLog("saved %s row: element %u names unknown id %d, skipped", what, i, id);
            continue;
        }
        // Negative amounts pass this check; the change methods that the restores call decide what
        // they become.
        int amount = row[2].asInt();
        if (amount > maxAmount) {
            kite::KTLog("saved %s row: element %u holds %d for id %d, above %d, skipped", what, i,
                        amount, id, maxAmount);
            continue;
        }
        rows.emplace_back(id, amount);
    }
    return true;
}

// A holding after a change, kept inside the int range.
int clampedSum(int value, int amount) {
    // Only the top is capped, because callers first refuse any change that would end below zero.
    // INT32_MAX - 1 plus 5 gives INT32_MAX.
    int64_t sum = static_cast<int64_t>(value) + amount;
    return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

// Styled JSON with every space, newline, carriage return and tab removed.
std::string compactJson(const Json::Value& value) {
    return GameTools::getInstance()->stripWhitespace(value.toStyledString(), 0);
}

} // namespace

UserDomain::UserDomain() {
    // Defaults before the save rows arrive: a new player starts with 3 tickets and the default
    // costume.
    setStartFlag(1);
    setGoldCount(0);
    setDistance(0);
    setTotalRanking(0);
    setSpareValue(0);
    setNewRecordAward(0);
    setNowClothType(ClothType_Default);
    setTicket(3);
    // No grant yet: the first day's tickets are still to come. The record is built while the save
    // is read, so it writes nothing; a saved grant time arrives with row 311.
    setTicketGetTime(0);
    setIsCostFirstRelive(0);
}

UserDomain::~UserDomain() {
    // The row readers were registered with this object as their owner. Removing them keeps the
    // save read from calling into a destroyed record.
    SaveDatabase::removeRowReaders(this);
}

void UserDomain::registerRows() {
    // Each reader captures this and also passes it as owner, which is how the destructor finds the
    // readers again.
    SaveDatabase::setIntRowReader(DB_GOLD_COUNT, this, &UserDomain::setGoldCount);
    SaveDatabase::setRowReader(
        DB_ACCESS_TOKEN, [this](const std::string& value) { setAccessToken(value); }, this);
    SaveDatabase::setIntRowReader(DB_NEW_RECORD_AWARD, this, &UserDomain::setNewRecordAward);
    SaveDatabase::setIntRowReader(DB_DISTANCE, this, &UserDomain::setDistance);
    SaveDatabase::setIntRowReader(DB_TICKET, this, &UserDomain::setTicket);
    SaveDatabase::setIntRowReader(DB_COST_FIRST_RELIVE, this, &UserDomain::setIsCostFirstRelive);
    // A holding row keeps its text, then the holding is rebuilt from it.
    auto takeHolding = [this](DB_ID id, void (UserDomain::*keep)(const std::string&),
                              void (UserDomain::*restore)()) {
        SaveDatabase::setRowReader(
            id,
            [this, keep, restore](const std::string& value) {
                (this->*keep)(value);
                (this->*restore)();
            },
            this);
    };
    takeHolding(DB_CLOTHES, &UserDomain::setClothesSaveText, &UserDomain::restoreClothes);
    takeHolding(DB_PROPS, &UserDomain::setPropsSaveText, &UserDomain::restoreProps);
    takeHolding(DB_PROMOTE_ITEMS, &UserDomain::setPromoteItemsSaveText,
                &UserDomain::restorePromoteItems);
    SaveDatabase::setRowReader(
        DB_NOW_CLOTH_TYPE,
        [this](const std::string& value) {
            // The costume keys the hero's picture tables; one outside them keeps the own dress.
            int type = parseRowInt(value);
            if (type < ClothType_Default || type > ClothType_Last) {
                kite::KTLog("readAllDataFromDB : worn clothes %s is not a costume, skipped",
                            value.c_str());
                return;
            }
            setNowClothType(static_cast<ClothType>(type));
        },
        this);
    SaveDatabase::setRowReader(
        DB_TICKET_GET_TIME,
        [this](const std::string& value) {
            setTicketGetTime(static_cast<uint64_t>(static_cast<int64_t>(parseRowDecimal(value))));
        },
        this);
}

int UserDomain::getStartFlag() const {
    return startFlag;
}
void UserDomain::setStartFlag(int value) {
    startFlag = value;
}
int UserDomain::getGoldCount() const {
    return goldCount;
}
void UserDomain::setGoldCount(int value) {
    goldCount = value;
}
int UserDomain::getDistance() const {
    return distance;
}
void UserDomain::setDistance(int value) {
    distance = value;
}
int UserDomain::getTotalRanking() const {
    return totalRanking;
}
void UserDomain::setTotalRanking(int value) {
    totalRanking = value;
}
int UserDomain::getSpareValue() const {
    return spareValue;
}
void UserDomain::setSpareValue(int value) {
    spareValue = value;
}
int UserDomain::getNewRecordAward() const {
    return newRecordAward;
}
void UserDomain::setNewRecordAward(int value) {
    newRecordAward = value;
}
int UserDomain::getTicket() const {
    return ticket;
}
void UserDomain::setTicket(int value) {
    ticket = value;
}
uint64_t UserDomain::getTicketGetTime() const {
    return ticketGetTime;
}
void UserDomain::setTicketGetTime(uint64_t value) {
    ticketGetTime = value;
}
int UserDomain::getIsCostFirstRelive() const {
    return isCostFirstRelive;
}
void UserDomain::setIsCostFirstRelive(int value) {
    isCostFirstRelive = value;
}
ClothType UserDomain::getNowClothType() const {
    return nowClothType;
}
void UserDomain::setNowClothType(ClothType value) {
    nowClothType = value;
}
std::string UserDomain::getAccessToken() const {
    return accessToken;
}
void UserDomain::setAccessToken(const std::string& value) {
    accessToken = value;
}

// Not const: a type never seen gets a zero entry, so a lookup grows the map and later saves
// include that type.
int UserDomain::getClothesCount(ClothType type) {
    auto it = ownedClothes.find(type);
    if (it == ownedClothes.end()) {
        ownedClothes.emplace(type, AcquiredClothesDomain(type, 0));
        return 0;
    }
    return it->second.getCount();
}

int UserDomain::getPropLevel(PropType type) {
    auto it = propLevels.find(type);
    if (it == propLevels.end()) {
        propLevels.emplace(type, AcquiredPropDomain(type, 0));
        return 0;
    }
    return it->second.getLevel();
}

int UserDomain::getUserInfoPromoteItemAcqNum(int id) {
    auto it = promoteItems.find(id);
    if (it == promoteItems.end()) {
        promoteItems.emplace(id, 0);
        return 0;
    }
    return it->second;
}

float UserDomain::getPropEffectValue(PropType type) {
    int level = getPropLevel(type);
    if (level < 1) {
        return 0.0f;
    }
    if (level > kPropMaxLevel) {
        level = kPropMaxLevel;
    }
    switch (static_cast<int>(type)) {
        case 1:
            return 800.0f * level;
        case 2:
            return 0.5f * level;
        case 3:
            return stepsOfFour(level);
        case 4:
        case 5:
        case 6:
            return stepsOfFive(level);
        case 7:
            return stepsOfFour(level);
        case 8:
            return 0.5f * level;
        default:
            return 0.0f;
    }
}

void UserDomain::changeNowClothType(ClothType type) {
    setNowClothType(type);
    db()->write(DB_NOW_CLOTH_TYPE, toString(getNowClothType()));
}

// Stamps the clock's current time as the last ticket grant and saves it at once.
void UserDomain::updateTicketGetTime() {
    setTicketGetTime(static_cast<uint64_t>(GameClock::get()->now()));
    db()->write(DB_TICKET_GET_TIME, toString(getTicketGetTime()));
}

// Spends one ticket and returns false when none is left.
bool UserDomain::useTicket() {
    return addTicket(-1);
}

bool UserDomain::addGoldCount(int amount) {
    int coins = getGoldCount();
    // A debit that would go below zero changes nothing, writes nothing and only sends the
    // coins-short notice: 50 coins and -80 give false. 50 coins and +30 give 80, which is saved
    // and broadcast.
    if (static_cast<int64_t>(coins) + amount < 0) {
        WalletListener::notifyCoinsShort();
        return false;
    }
    setGoldCount(clampedSum(coins, amount));
    db()->write(DB_GOLD_COUNT, toString(getGoldCount()));
    WalletListener::notifyAll(&WalletListener::refreshGoldCount);
    return true;
}

void UserDomain::changeClothesCount(ClothType type, int amount, bool save) {
    auto it = ownedClothes.find(type);
    if (it != ownedClothes.end()) {
        int count = it->second.getCount();
        // A count equal to kClothesForGood never changes, and growth stops at that value. A change
        // that would go below zero is dropped silently, so count 2 with -3 stays 2. The save and
        // the notice still follow.
        if (count != kClothesForGood && static_cast<int64_t>(count) + amount >= 0) {
            int64_t grown = static_cast<int64_t>(count) + amount;
            it->second.setCount(grown > kClothesForGood ? kClothesForGood
                                                        : static_cast<int>(grown));
        }
    } else {
        // A first entry takes the amount, or 0 when the amount is negative.
        ownedClothes.emplace(type, AcquiredClothesDomain(type, amount < 0 ? 0 : amount));
    }
    if (save) {
        saveClothes();
    }
    WalletListener::notifyAll(&WalletListener::refreshClothesList);
}

bool UserDomain::changePropLevel(PropType type, int delta, bool save) {
    bool applied = false;
    auto it = propLevels.find(type);
    // Same rules as clothes, with kPropMaxLevel as the cap and no locked value. The result says
    // whether the level moved; it is false for a new type with a negative delta, which is stored
    // at 0.
    if (it != propLevels.end()) {
        int level = it->second.getLevel();
        if (static_cast<int64_t>(level) + delta >= 0) {
            int64_t grown = static_cast<int64_t>(level) + delta;
            it->second.setLevel(grown > kPropMaxLevel ? kPropMaxLevel : static_cast<int>(grown));
            applied = true;
        }
    } else {
        applied = delta >= 0;
        propLevels.emplace(type, AcquiredPropDomain(type, applied ? delta : 0));
    }
    if (save) {
        saveProps();
    }
    WalletListener::notifyAll(&WalletListener::refreshPropList);
    return applied;
}

bool UserDomain::addTicket(int amount) {
    bool applied = false;
    int tickets = getTicket();
    // Only an accepted change is written, but the ticket observers are told even when the change
    // is refused.
    if (static_cast<int64_t>(tickets) + amount >= 0) {
        setTicket(clampedSum(tickets, amount));
        db()->write(DB_TICKET, toString(getTicket()));
        applied = true;
    }
    WalletListener::notifyAll(&WalletListener::refreshTicketCount);
    return applied;
}

bool UserDomain::addUserInfoPromoteItemAcqNum(int id, int amount, bool save) {
    bool applied = false;
    auto it = promoteItems.find(id);
    // An existing id takes the capped sum unless it would go below zero. An unknown id is only
    // added for a non-negative amount, so a negative one changes nothing and returns false.
    if (it != promoteItems.end()) {
        if (static_cast<int64_t>(it->second) + amount >= 0) {
            it->second = clampedSum(it->second, amount);
            applied = true;
        }
    } else if (amount >= 0) {
        promoteItems.emplace(id, amount);
        applied = true;
    }
    if (save) {
        savePromoteItems();
    }
    WalletListener::notifyAll(&WalletListener::refreshPromoteItems);
    return applied;
}

void UserDomain::saveClothes() {
    // Writes one [null, id, count] row per owned type, the shape readHoldingRows expects.
    // getClothesCount fills in zero for untouched types, so every type from ClothType_FirstOwned
    // to ClothType_Last is written.
    Json::Value root(Json::arrayValue);
    for (int i = 0; i <= ClothType_Last - ClothType_FirstOwned; ++i) {
        root[i][1] = i + ClothType_FirstOwned;
        root[i][2] = getClothesCount(static_cast<ClothType>(i + ClothType_FirstOwned));
    }
    setClothesSaveText(compactJson(root));
    db()->write(DB_CLOTHES, getClothesSaveText());
}

void UserDomain::saveProps() {
    Json::Value root(Json::arrayValue);
    // Writes PropType_Last rows, with ids counted from PropType_First and each holding its level.
    for (int i = 0; i < PropType_Last; ++i) {
        root[i][1] = i + PropType_First;
        root[i][2] = getPropLevel(static_cast<PropType>(i + PropType_First));
    }
    setPropsSaveText(compactJson(root));
    db()->write(DB_PROPS, getPropsSaveText());
}

void UserDomain::savePromoteItems() {
    Json::Value root(Json::arrayValue);
    // Ids run from 0 to kPromoteItemLast inclusive, with zero for ids never held.
    for (int i = 0; i <= kPromoteItemLast; ++i) {
        root[i][1] = i;
        root[i][2] = getUserInfoPromoteItemAcqNum(i);
    }
    setPromoteItemsSaveText(compactJson(root));
    db()->write(DB_PROMOTE_ITEMS, getPromoteItemsSaveText());
}

void UserDomain::restoreClothes() {
    // An empty text keeps the current holding.
    const std::string text = getClothesSaveText();
    if (text.empty()) {
        return;
    }
    std::vector<std::pair<int, int>> rows;
    readHoldingRows(text, "clothes", ClothType_Default, ClothType_Last, INT32_MAX, rows);
    // The map is cleared even when the text is not a JSON array, which leaves no clothes. Rows go
    // through changeClothesCount without saving, so the row is not rewritten mid-read, and
    // duplicates add up: two rows for type 3 with 2 and 1 give 3.
    ownedClothes.clear();
    for (const auto& [type, count] : rows) {
        changeClothesCount(static_cast<ClothType>(type), count, false);
    }
}

void UserDomain::restoreProps() {
    const std::string text = getPropsSaveText();
    if (text.empty()) {
        return;
    }
    std::vector<std::pair<int, int>> rows;
    // Levels index the upgrade tables, which end at the top level.
    readHoldingRows(text, "props", PropType_First, PropType_Last, kPropMaxLevel, rows);
    // Rows pass through changePropLevel, so a negative level becomes a zero entry and a repeated
    // type adds its levels up to the cap.
    propLevels.clear();
    for (const auto& [type, level] : rows) {
        changePropLevel(static_cast<PropType>(type), level, false);
    }
}

void UserDomain::restorePromoteItems() {
    const std::string text = getPromoteItemsSaveText();
    if (text.empty()) {
        return;
    }
    std::vector<std::pair<int, int>> rows;
    readHoldingRows(text, "promote items", 0, kPromoteItemLast, INT32_MAX, rows);
    // Same rebuild for promote items; a negative count for an id not seen before leaves that id
    // out of the map.
    promoteItems.clear();
    for (const auto& [id, count] : rows) {
        addUserInfoPromoteItemAcqNum(id, count, false);
    }
}
