#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the primitives of the game's binary data tables, big-endian: bytes, shorts, ints,
// floats (stored as the value times 100, rounded), strings (a short length, then the bytes) and
// the no-value marker.
class GameDataWriter {
public:
    static constexpr int32_t kNoValue = 0x7fffffff;

    GameDataWriter& writeByte(int8_t value);
    GameDataWriter& writeShort(int16_t value);
    GameDataWriter& writeInt(int32_t value);
    GameDataWriter& writeFloat(float value);
    // Strings longer than 32767 bytes cannot be stored; they are cut to that length.
    GameDataWriter& writeString(const std::string& value);
    GameDataWriter& writeNone();
    // Raw bytes, for malformed fixtures.
    GameDataWriter& writeRaw(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

    // Writes the table to a file, creating its folder; false when it cannot be written.
    bool saveTo(const std::string& path) const;

private:
    std::vector<uint8_t> m_bytes;
};
