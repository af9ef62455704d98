#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <json/json.h>

#include "Classes/data/DataTypes.h"

struct sqlite3;

// The save file "saveDB.sqlite3" in the writable folder: one table "db_sheet" of (id, value)
// rows. Every change is written at once as its own row; all rows are read once at start-up and
// handed to the records that own them.
class SaveDatabase {
public:
    // Reader of a row owned by a manager outside the core records (tasks, achievements, daily
    // log, tutorial, robots); the manager registers it before the start-up read.
    using RowReader = std::function<void(const std::string& value)>;

    static SaveDatabase* getInstance();
    // Closes and drops the instance so that the next getInstance opens the file afresh.
    static void purgeInstance();

    // Opens (creating) the database file at path and its table. A failure leaves the database
    // closed: later writes and reads fail with their log lines.
    explicit SaveDatabase(const std::string& path);
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    void write(DB_ID id, const std::string& value);
    void write(int id, const std::string& value) { write(static_cast<DB_ID>(id), value); }
    void readAllDataFromDB();
    bool isOpen() const { return m_db != nullptr; }

    static void setRowReader(int id, RowReader reader);
    static void clearRowReaders();

private:
    void dispatch(int id, const std::string& value);

    sqlite3* m_db = nullptr;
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
