#include "Classes/data/SaveDatabase.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <sqlite3.h>

#include "Classes/toolkit/GameFiles.h"
#include "kite/base/KTLog.h"

namespace {

const char* const kTable = "db_sheet";
SaveDatabase* g_instance = nullptr;

struct RegisteredReader {
    SaveDatabase::RowReader reader;
    const void* owner = nullptr;
};

// Never freed: a record destroyed while the process ends still finds the table.
std::map<int, RegisteredReader>& rowReaders() {
    static auto* readers = new std::map<int, RegisteredReader>();
    return *readers;
}

// Results that say the file itself is broken, as opposed to busy, read-only or missing.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ;
}

bool isLockWait(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    int bytes = sqlite3_column_bytes(statement, column);
    return value ? std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(bytes))
                 : std::string();
}

// Bound parameters: the value is stored as it stands, whatever characters it holds.
int insertRow(sqlite3* db, int id, const std::string& value) {
    char* text = sqlite3_mprintf("insert or replace into %s (id,value) values(?,?)", kTable);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
    sqlite3_free(text);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, id);
        sqlite3_bind_text(statement, 2, value.c_str(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc;
}

// A row written in a write transaction taken at its start: waiting for the write lock then is
// covered by the busy timeout, where a transaction that had to turn a read lock into a write lock
// could fail at once. Inside writeTogether's transaction the row joins that one.
bool insertInTransaction(sqlite3* db, int id, const std::string& value, std::string& error) {
    if (!sqlite3_get_autocommit(db)) {
        if (insertRow(db, id, value) == SQLITE_DONE) {
            return true;
        }
        error = sqlite3_errmsg(db);
        return false;
    }
    if (sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (insertRow(db, id, value) == SQLITE_DONE &&
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    error = sqlite3_errmsg(db);
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    return false;
}

// The path as an SQLite file URI: the characters a URI gives a meaning to are escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* const hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

// UTC date and time for the name of a kept damaged file.
std::string stampNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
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

long long parseRowDecimal(const std::string& text) {
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return 0;
    }
    return value;
}

int parseRowInt(const std::string& text) {
    long long value = parseRowDecimal(text);
    if (value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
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

SaveDatabase::SaveDatabase(const std::string& path) : m_path(path) {
    std::string problem;
    if (!open(path, problem)) {
        return;
    }
    if (!problem.empty() || !isReadable(problem)) {
        recoverDamaged(path, problem);
    }
    // With a write-ahead log a reader never blocks a write, however long it reads. Switched only
    // on a sound file (a damaged one is kept as it was found); a file that cannot switch
    // (read-only, or locked by another connection) keeps its journal and still works.
    if (m_db && !m_readOnly) {
        sqlite3_exec(m_db, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
    }
}

SaveDatabase::~SaveDatabase() {
    close();
}

void SaveDatabase::close() {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool SaveDatabase::open(const std::string& path, std::string& damage) {
    m_readOnly = false;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        kite::KTLog("save database %s cannot be opened: %s", path.c_str(),
                    db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    // A second copy of the game or a backup tool reading the file must not make writes fail.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    char* statement = sqlite3_mprintf(
        "create table if not exists %s (id integer primary key,value text)", kTable);
    char* error = nullptr;
    int rc = sqlite3_exec(db, statement, nullptr, nullptr, &error);
    sqlite3_free(statement);
    m_db = db;
    if (isDamage(rc)) {
        damage = error ? error : sqlite3_errmsg(db);
    } else if (isLockWait(rc)) {
        kite::KTLog("save database %s: table %s cannot be created: %s", path.c_str(), kTable,
                    error ? error : "");
        sqlite3_free(error);
        return true;
    } else if (rc != SQLITE_OK) {
        // A read-only file or folder: the progress in it is still the player's to play on.
        std::string reason = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        close();
        if (openReadOnly(path, reason)) {
            return true;
        }
        kite::KTLog("save database %s: table %s cannot be created: %s", path.c_str(), kTable,
                    reason.c_str());
        return false;
    }
    sqlite3_free(error);
    return true;
}

bool SaveDatabase::openReadOnly(const std::string& path, const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    // A file in write-ahead-log mode needs its index file beside it even to be read; where none
    // is there and none can be made, it is read as it stands on disk (immutable), which leaves out
    // only what a log file beside it still holds.
    const auto logSize = std::filesystem::file_size(path + "-wal", ec);
    const bool logBeside = !ec && logSize > 0;
    for (const bool asItStands : {false, true}) {
        sqlite3* db = nullptr;
        const std::string uri = fileUri(path) + (asItStands ? "?mode=ro&immutable=1" : "?mode=ro");
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            // Reading the schema reaches the log and its index, where a plain open does not. A
            // file without the table holds nothing to read.
            char* text = sqlite3_mprintf("select id,value from %s limit 0", kTable);
            sqlite3_stmt* statement = nullptr;
            rc = sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
            sqlite3_free(text);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
            }
            sqlite3_finalize(statement);
        }
        if (rc == SQLITE_OK || isDamage(rc)) {
            m_db = db;
            m_readOnly = true;
            kite::KTLog(
                "save database %s cannot be written (%s): read as it stands%s, nothing this "
                "launch changes is kept",
                path.c_str(), reason.c_str(),
                asItStands && logBeside ? " without the log beside it" : "");
            return true;
        }
        sqlite3_close(db);
    }
    return false;
}

bool SaveDatabase::isReadable(std::string& problem) {
    // Every page and the table's two columns; a lock held elsewhere is no damage.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "pragma quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* verdict = sqlite3_column_text(statement, 0);
            std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
            if (text != "ok") {
                problem = text;
            }
        } else if (isDamage(rc)) {
            problem = sqlite3_errmsg(m_db);
        }
    } else if (isDamage(rc)) {
        problem = sqlite3_errmsg(m_db);
    }
    sqlite3_finalize(statement);
    if (!problem.empty()) {
        return false;
    }
    char* text = sqlite3_mprintf("select id,value from %s limit 0", kTable);
    rc = sqlite3_prepare_v2(m_db, text, -1, &statement, nullptr);
    sqlite3_free(text);
    if (rc != SQLITE_OK && !isLockWait(rc)) {
        problem = sqlite3_errmsg(m_db);
    }
    sqlite3_finalize(statement);
    return problem.empty();
}

SaveDatabase::Rows SaveDatabase::salvageRows(const std::string& damagedPath) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(damagedPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    // Lets SQLite open a file shorter than its header says, so the pages still there are read.
    sqlite3_exec(db, "pragma writable_schema=on", nullptr, nullptr, nullptr);
    std::set<int> seen;
    auto keep = [&](sqlite3_stmt* statement) {
        sqlite3_int64 wideId = sqlite3_column_int64(statement, 0);
        if (wideId < INT_MIN || wideId > INT_MAX || !seen.insert(static_cast<int>(wideId)).second) {
            return;
        }
        rows.emplace_back(static_cast<int>(wideId), columnText(statement, 1));
    };
    sqlite3_stmt* statement = nullptr;
    char* text = sqlite3_mprintf("select id,value from %s", kTable);
    int rc = sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
    sqlite3_free(text);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            keep(statement);
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        // The scan stopped at a damaged page: ask for each known row by itself, which reaches
        // the pages the scan never got to.
        std::set<int> wanted(std::begin(kSavedRowIds), std::end(kSavedRowIds));
        for (const auto& [id, reader] : rowReaders()) {
            wanted.insert(id);
        }
        text = sqlite3_mprintf("select id,value from %s where id=?", kTable);
        rc = sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
        sqlite3_free(text);
        for (auto it = wanted.begin(); rc == SQLITE_OK && it != wanted.end(); ++it) {
            if (seen.count(*it) == 0) {
                sqlite3_reset(statement);
                sqlite3_bind_int(statement, 1, *it);
                if (sqlite3_step(statement) == SQLITE_ROW) {
                    keep(statement);
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SaveDatabase::recoverDamaged(const std::string& path, const std::string& problem) {
    close();
    // Never delete the player's file: it goes aside under a name no other file has.
    std::string kept = path + ".damaged-" + stampNow();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(kept, ec); ++n) {
        kept = path + ".damaged-" + stampNow() + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, kept, ec);
    if (ec) {
        kite::KTLog("save database %s is damaged (%s) and cannot be moved aside: %s; saving is off",
                    path.c_str(), problem.c_str(), ec.message().c_str());
        return;
    }
    // A journal left beside the file belongs to it, not to the fresh save.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (std::filesystem::exists(path + suffix, ec)) {
            std::filesystem::rename(path + suffix, kept + suffix, ec);
        }
    }
    m_keptDamagedPath = kept;
    Rows rows = salvageRows(kept);
    std::string freshProblem;
    if (!open(path, freshProblem) || !freshProblem.empty()) {
        close();
        kite::KTLog("save database %s is damaged (%s), kept as %s; a fresh save cannot be made",
                    path.c_str(), problem.c_str(), kept.c_str());
        return;
    }
    sqlite3_exec(m_db, "begin", nullptr, nullptr, nullptr);
    int carried = 0;
    for (const auto& [id, value] : rows) {
        carried += insertRow(m_db, id, value) == SQLITE_DONE ? 1 : 0;
    }
    if (sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
        carried = 0;
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    }
    kite::KTLog("save database %s is damaged (%s): kept as %s, %d of %d readable rows carried "
                "over into a fresh save",
                path.c_str(), problem.c_str(), kept.c_str(), carried,
                static_cast<int>(rows.size()));
}

void SaveDatabase::write(DB_ID id, const std::string& value) {
    if (!m_db) {
        writeFailed("save database is not open", static_cast<int>(id));
        return;
    }
    std::string error;
    if (!insertInTransaction(m_db, static_cast<int>(id), value, error)) {
        writeFailed(error, static_cast<int>(id));
        return;
    }
    kite::KTLogDebug("insert ok. id:%d --- value:%s", static_cast<int>(id), value.c_str());
    // A row not yet handed out by the read in progress is handed out with its new value.
    if (m_pendingRows) {
        for (size_t i = m_nextPending; i < m_pendingRows->size(); ++i) {
            if ((*m_pendingRows)[i].first == static_cast<int>(id)) {
                (*m_pendingRows)[i].second = value;
            }
        }
    }
}

void SaveDatabase::writeFailed(const std::string& error, int id) {
    if (m_writeFailed) {
        kite::KTLogDebug("row %d not written either: %s", id, error.c_str());
        return;
    }
    m_writeFailed = true;
    // Once: every later write of this launch is likely to fail the same way.
    kite::KTLog("insert error : %s; the save %s cannot be written, progress of this launch may "
                "not be kept",
                error.c_str(), m_path.c_str());
}

bool SaveDatabase::isWriteFailureNoticeDue() {
    return g_instance && g_instance->m_writeFailed && !g_instance->m_failureNoticeTaken;
}

bool SaveDatabase::takeWriteFailureNotice() {
    if (!isWriteFailureNoticeDue()) {
        return false;
    }
    g_instance->m_failureNoticeTaken = true;
    return true;
}

bool SaveDatabase::isDamagedSaveNoticeDue() {
    return g_instance && !g_instance->m_keptDamagedPath.empty() && !g_instance->m_damageNoticeTaken;
}

bool SaveDatabase::takeDamagedSaveNotice() {
    if (!isDamagedSaveNoticeDue()) {
        return false;
    }
    g_instance->m_damageNoticeTaken = true;
    return true;
}

void SaveDatabase::writeTogether(const std::function<void()>& writes) {
    bool together =
        m_db && sqlite3_exec(m_db, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK;
    writes();
    if (together && sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
        writeFailed(sqlite3_errmsg(m_db), -1);
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    }
}

void SaveDatabase::readAllDataFromDB(const std::function<void()>& beforeRows) {
    Rows rows;
    if (!m_db) {
        kite::KTLog("readAllDataFromDB fail to select in sheet:%s", kTable);
    } else {
        char* text = sqlite3_mprintf("select id,value from %s", kTable);
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db, text, -1, &statement, nullptr);
        sqlite3_free(text);
        if (rc != SQLITE_OK) {
            kite::KTLog("readAllDataFromDB fail to select in sheet:%s", kTable);
        } else {
            kite::KTLogDebug("readAllDataFromDB : %s select ok!", kTable);
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                // Read the id whole: cut to 32 bits, a stray large id would land on a known row.
                sqlite3_int64 wideId = sqlite3_column_int64(statement, 0);
                if (wideId < INT_MIN || wideId > INT_MAX) {
                    kite::KTLog("readAllDataFromDB : row %lld is not a known id, skipped",
                                static_cast<long long>(wideId));
                    continue;
                }
                rows.emplace_back(static_cast<int>(wideId), columnText(statement, 1));
            }
            if (rc != SQLITE_DONE) {
                kite::KTLog("readAllDataFromDB : reading stopped after %d rows: %s",
                            static_cast<int>(rows.size()), sqlite3_errmsg(m_db));
            }
        }
        sqlite3_finalize(statement);
    }
    m_hasBeenRead = true;

    // Collected first, then handed out: the owners may write rows of their own meanwhile.
    m_pendingRows = &rows;
    m_nextPending = 0;
    if (beforeRows) {
        beforeRows();
    }
    while (m_nextPending < rows.size()) {
        const auto [id, value] = rows[m_nextPending++];
        auto it = rowReaders().find(id);
        if (it == rowReaders().end()) {
            kite::KTLog("readAllDataFromDB : row %d has no reader, skipped", id);
            continue;
        }
        // A copy: the reader may replace its own registration.
        RowReader reader = it->second.reader;
        reader(value);
    }
    m_pendingRows = nullptr;
}

void SaveDatabase::setRowReader(int id, RowReader reader, const void* owner) {
    if (reader) {
        rowReaders()[id] = {std::move(reader), owner};
    } else {
        rowReaders().erase(id);
    }
}

void SaveDatabase::removeRowReaders(const void* owner) {
    std::erase_if(rowReaders(), [owner](const auto& entry) { return entry.second.owner == owner; });
}

void SaveDatabase::clearRowReaders() {
    rowReaders().clear();
}
