#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "Classes/data/DataTypes.h"

struct sqlite3;

// A numeric row's value: leading digits count, anything else (or a value out of range) reads 0.
long long parseRowDecimal(const std::string& text);
int parseRowInt(const std::string& text);

// The save file "saveDB.sqlite3" in the writable folder: one table "db_sheet" of (id, value)
// rows. Every change is written at once as its own row; all rows are read once at start-up and
// handed to the records that own them. It knows no record: each owner registers a reader for the
// rows it owns.
class SaveDatabase {
public:
    // Receives the text of one row of the start-up read.
    using RowReader = std::function<void(const std::string& value)>;

    // How long a write or read waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 1000;

    static SaveDatabase* getInstance();
    // Closes and drops the instance so that the next getInstance opens the file afresh.
    static void purgeInstance();

    // Opens (creating) the database file at path and its table. A file that SQLite cannot read
    // (damaged pages, not a database, a table without its columns) is kept beside under a new
    // name and replaced by a fresh save holding every row that could still be read. When even
    // that fails the database stays closed: later writes and reads fail with their log lines.
    // A file that cannot be written (it or its folder read-only) is opened for reading only: its
    // rows are read as at any launch and every write fails.
    explicit SaveDatabase(const std::string& path);
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    void write(DB_ID id, const std::string& value);
    void write(int id, const std::string& value) { write(static_cast<DB_ID>(id), value); }
    // Runs writes as one SQLite transaction: a crash keeps all of them or none.
    void writeTogether(const std::function<void()>& writes);
    // Reads every row, then runs beforeRows (when given) and hands each row to its reader in
    // ascending id order. Rows written from beforeRows or by a reader are handed out with the
    // value written, as a read stepping the table would see them.
    void readAllDataFromDB(const std::function<void()>& beforeRows = nullptr);
    bool isOpen() const { return m_db != nullptr; }
    // True when the file was opened for reading only.
    bool isReadOnly() const { return m_readOnly; }
    // True once readAllDataFromDB has read the rows of this file.
    bool hasBeenRead() const { return m_hasBeenRead; }
    // True once a write of this launch has failed (a read-only file, a full disk, ...).
    bool hasWriteFailed() const { return m_writeFailed; }
    // True when a write of this launch failed and the player has not been told yet; the screens
    // ask every frame, without opening the save. takeWriteFailureNotice answers it once.
    static bool isWriteFailureNoticeDue();
    static bool takeWriteFailureNotice();
    // Where the damaged file found at opening was kept; empty when the file was sound.
    const std::string& getKeptDamagedPath() const { return m_keptDamagedPath; }
    // True when the file found at opening was damaged and set aside and the player has not been
    // told yet; asked every frame like the write failure. takeDamagedSaveNotice answers it once.
    static bool isDamagedSaveNoticeDue();
    static bool takeDamagedSaveNotice();

    // Registers the reader of row id, replacing any earlier one; owner tags the reader so that
    // an owner going away can drop all of its readers at once.
    static void setRowReader(int id, RowReader reader, const void* owner = nullptr);
    // The reader of a numeric row: its value, parsed as an int, goes to owner's setter.
    template <typename Owner>
    static void setIntRowReader(int id, Owner* owner, void (Owner::*set)(int)) {
        setRowReader(
            id, [owner, set](const std::string& value) { (owner->*set)(parseRowInt(value)); },
            owner);
    }
    static void removeRowReaders(const void* owner);
    static void clearRowReaders();

private:
    using Rows = std::vector<std::pair<int, std::string>>;

    // False when no connection could be made; damage names what SQLite found broken, if anything.
    bool open(const std::string& path, std::string& damage);
    // The fallback of open for a file that cannot be written; reason is why.
    bool openReadOnly(const std::string& path, const std::string& reason);
    bool isReadable(std::string& problem);
    void recoverDamaged(const std::string& path, const std::string& problem);
    static Rows salvageRows(const std::string& damagedPath);
    void close();
    // Logs the first failed write of the launch; later ones only at debug level.
    void writeFailed(const std::string& error, int id);

    sqlite3* m_db = nullptr;
    std::string m_path;
    bool m_readOnly = false;
    bool m_hasBeenRead = false;
    bool m_writeFailed = false;
    bool m_failureNoticeTaken = false;
    bool m_damageNoticeTaken = false;
    std::string m_keptDamagedPath;
    // While the read hands rows out: the rows and the position of the next one.
    Rows* m_pendingRows = nullptr;
    size_t m_nextPending = 0;
};

// Decimal text of a value as the save rows hold it; a flag gives "1" or "0".
std::string toString(int value);
std::string toString(long long value);
std::string toString(unsigned long long value);
std::string toString(unsigned long value);
std::string toString(long value);
std::string toString(bool value);
std::string toString(const std::string& value);
std::string toString(const char* value);

// Parses a JSON text; false when it does not parse.
bool parseJsonText(const std::string& text, Json::Value& value);
