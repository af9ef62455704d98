#pragma once

#include <cstdint>
#include <string>

// Reads one binary data table: the whole file is loaded, then its bytes, shorts, ints, floats
// (an int holding the value times 100) and strings (a short length, then the bytes) are handed
// out in order. A read that would pass the end of the data, or a negative string length, stops
// the reader with one log line; from then on every read answers 0 or "" and `isFailed` is true,
// so a loader can end with the records read so far.
class GameDataReader {
public:
    // The marker of an int field that has no value.
    static constexpr int32_t kNoValue = 0x7fffffff;

    GameDataReader(const std::string& path, bool bigEndian);
    ~GameDataReader();

    GameDataReader(const GameDataReader&) = delete;
    GameDataReader& operator=(const GameDataReader&) = delete;

    void open(const std::string& path, bool bigEndian);
    void reset();

    int8_t readByte();
    int16_t readShort();
    int32_t readInt();
    float readFloat();
    std::string readString();

    static bool isNone(int32_t value) { return value == kNoValue; }

    // True once the data was missing or a read was refused.
    bool isFailed() const { return m_failed; }
    // True when the file could be read (it may still be empty).
    bool isLoaded() const { return m_data != nullptr; }
    uint32_t getSize() const { return m_size; }
    int32_t getCursor() const { return m_cursor; }

private:
    // Takes count bytes at the cursor, or null (and the reader stops) when they are not there.
    const unsigned char* take(uint32_t count, const char* what);

    int32_t m_cursor = 0;
    std::string m_scratch;
    unsigned char* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_bigEndian = true;
    bool m_failed = false;
    std::string m_path;
};
