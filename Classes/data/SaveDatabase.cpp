#include "Classes/data/SaveDatabase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "Classes/data/DataCenter.h"
#include "Classes/toolkit/GameFiles.h"
#include "kite/base/KTLog.h"

namespace {

const char* const kTable = "db_sheet";
SaveDatabase* g_instance = nullptr;

std::map<int, SaveDatabase::RowReader>& rowReaders() {
    static std::map<int, SaveDatabase::RowReader> readers;
    return readers;
}

// Plain decimal parse: leading digits count, anything else reads as 0.
long long parseDecimal(const std::string& text) {
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return 0;
    }
    return value;
}

int parseInt(const std::string& text) {
    long long value = parseDecimal(text);
    if (value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

template <typename T>
std::string decimal(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string toString(int value) {
    return decimal(value);
}
std::string toString(long value) {
    return decimal(value);
}
std::string toString(long long value) {
    return decimal(value);
}
std::string toString(unsigned long value) {
    return decimal(value);
}
std::string toString(unsigned long long value) {
    return decimal(value);
}
std::string toString(bool value) {
    return value ? "1" : "0";
}
std::string toString(const std::string& value) {
    return value;
}
std::string toString(const char* value) {
    return value ? value : "";
}

bool parseJsonText(const std::string& text, Json::Value& value) {
    // The reader throws on nesting deeper than its stack limit; a broken row must not end
    // the launch, so that is just a text that does not parse.
    try {
        Json::Reader reader;
        return reader.parse(text, value, false);
    } catch (const std::exception& error) {
        kite::KTLog("JSON text not parsed: %s", error.what());
        value = Json::Value();
        return false;
    }
}

SaveDatabase* SaveDatabase::getInstance() {
    if (!g_instance) {
        g_instance = new SaveDatabase(GameFiles::writablePath() + "saveDB.sqlite3");
    }
    return g_instance;
}

void SaveDatabase::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

SaveDatabase::SaveDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        kite::KTLog("save database %s cannot be opened: %s", path.c_str(),
                    db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return;
    }
    char* statement = sqlite3_mprintf(
        "create table if not exists %s (id integer primary key,value text)", kTable);
    char* error = nullptr;
    int rc = sqlite3_exec(db, statement, nullptr, nullptr, &error);
    sqlite3_free(statement);
    if (rc != SQLITE_OK) {
        kite::KTLog("save database %s: table %s cannot be created: %s", path.c_str(), kTable,
                    error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return;
    }
    m_db = db;
}

SaveDatabase::~SaveDatabase() {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void SaveDatabase::write(DB_ID id, const std::string& value) {
    if (!m_db) {
        kite::KTLog("insert error : %s", "save database is not open");
        return;
    }
    // Bound parameters: the value is stored as it stands, whatever characters it holds.
    char* text = sqlite3_mprintf("insert or replace into %s (id,value) values(?,?)", kTable);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, text, -1, &statement, nullptr);
    sqlite3_free(text);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, static_cast<int>(id));
        sqlite3_bind_text(statement, 2, value.c_str(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    if (rc == SQLITE_DONE) {
        kite::KTLog("insert ok. id:%d --- value:%s", static_cast<int>(id), value.c_str());
    } else {
        kite::KTLog("insert error : %s", sqlite3_errmsg(m_db));
    }
    sqlite3_finalize(statement);
}

void SaveDatabase::readAllDataFromDB() {
    // The data centre writes rows while it is built; build it before the rows are read.
    DataCenter::getInstance();

    if (!m_db) {
        kite::KTLog("readAllDataFromDB fail to select in sheet:%s", kTable);
        return;
    }
    char* text = sqlite3_mprintf("select id,value from %s", kTable);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, text, -1, &statement, nullptr);
    sqlite3_free(text);
    if (rc != SQLITE_OK) {
        kite::KTLog("readAllDataFromDB fail to select in sheet:%s", kTable);
        sqlite3_finalize(statement);
        return;
    }
    kite::KTLog("readAllDataFromDB : %s select ok!", kTable);

    // Collect first, then hand out: the owners may write rows of their own while restoring.
    std::vector<std::pair<int, std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Read the id whole: cut to 32 bits, a stray large id would land on a known row.
        sqlite3_int64 wideId = sqlite3_column_int64(statement, 0);
        if (wideId < INT_MIN || wideId > INT_MAX) {
            kite::KTLog("readAllDataFromDB : row %lld is not a known id, skipped",
                        static_cast<long long>(wideId));
            continue;
        }
        int id = static_cast<int>(wideId);
        const unsigned char* value = sqlite3_column_text(statement, 1);
        int bytes = sqlite3_column_bytes(statement, 1);
        rows.emplace_back(id, value ? std::string(reinterpret_cast<const char*>(value),
                                                  static_cast<size_t>(bytes))
                                    : std::string());
    }
    sqlite3_finalize(statement);

    for (const auto& [id, value] : rows) {
        dispatch(id, value);
    }
}

void SaveDatabase::setRowReader(int id, RowReader reader) {
    if (reader) {
        rowReaders()[id] = std::move(reader);
    } else {
        rowReaders().erase(id);
    }
}

void SaveDatabase::clearRowReaders() {
    rowReaders().clear();
}

void SaveDatabase::dispatch(int id, const std::string& value) {
    DataCenter* dc = DataCenter::getInstance();
    UserDomain& user = dc->getUserDomain();
    switch (id) {
        case DB_MUSIC_ON:
            dc->getSettingDomain().setIsMusicOn(value == "1");
            return;
        case DB_SOUND_ON:
            dc->getSettingDomain().setIsSoundOn(value == "1");
            return;
        case DB_VERSION_NUMBER:
            dc->setSavedVersionNumber(value);
            return;
        case DB_GOLD_COUNT:
            user.setGoldCount(parseInt(value));
            return;
        case DB_ACCESS_TOKEN:
            user.setAccessToken(value);
            return;
        case DB_NEW_RECORD_AWARD:
            user.setNewRecordAward(parseInt(value));
            return;
        case DB_DISTANCE:
            user.setDistance(parseInt(value));
            return;
        case DB_CLOTHES:
            dc->setClothesSaveText(value);
            user.restoreClothes();
            return;
        case DB_PROPS:
            dc->setPropsSaveText(value);
            user.restoreProps();
            return;
        case DB_PROMOTE_ITEMS:
            dc->setPromoteItemsSaveText(value);
            user.restorePromoteItems();
            return;
        case DB_TOTAL_RANKING:
        case DB_UNUSED_503:
            return;
        case DB_NOW_CLOTH_TYPE: {
            // The costume keys the hero's picture tables; one outside them keeps the own dress.
            int type = parseInt(value);
            if (type < ClothType_Default || type > ClothType_Last) {
                kite::KTLog("readAllDataFromDB : worn clothes %s is not a costume, skipped",
                            value.c_str());
                return;
            }
            user.setNowClothType(static_cast<ClothType>(type));
            return;
        }
        case DB_TICKET:
            user.setTicket(parseInt(value));
            return;
        case DB_TICKET_GET_TIME:
            user.setTicketGetTime(static_cast<uint64_t>(static_cast<int64_t>(parseDecimal(value))));
            return;
        case DB_COST_FIRST_RELIVE:
            user.setIsCostFirstRelive(parseInt(value));
            return;
        case DB_STORY_SEEN:
            dc->setStorySeen(parseInt(value));
            return;
        case DB_NO_RECORD_RUN_COUNT:
            dc->setNoRecordRunCount(parseInt(value));
            return;
        case DB_FIRST_BADGE_SEEN:
            dc->setFirstBadgeSeen(parseInt(value));
            return;
        case DB_SECOND_BADGE_SEEN:
            dc->setSecondBadgeSeen(parseInt(value));
            return;
        default:
            break;
    }
    auto it = rowReaders().find(id);
    if (it != rowReaders().end()) {
        it->second(value);
        return;
    }
    kite::KTLog("readAllDataFromDB : row %d has no reader, skipped", id);
}
