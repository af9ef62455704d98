/*
 * Builds a byte buffer out of big-endian integers, floats scaled to integers and length-prefixed
 * strings. Each append returns the writer so calls can be chained, and saveTo writes the whole
 * buffer to a file in one go.
 */
#include "tools/dbwriter/GameDataWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

GameDataWriter& GameDataWriter::writeByte(int8_t value) {
    m_bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

GameDataWriter& GameDataWriter::writeShort(int16_t value) {
    // Most significant byte first: -2 is stored as 0xFF then 0xFE.
    uint16_t v = static_cast<uint16_t>(value);
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    m_bytes.push_back(static_cast<uint8_t>(v & 0xff));
    return *this;
}

GameDataWriter& GameDataWriter::writeInt(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    m_bytes.push_back(static_cast<uint8_t>(v >> 24));
    m_bytes.push_back(static_cast<uint8_t>((v >> 16) & 0xff));
    m_bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    m_bytes.push_back(static_cast<uint8_t>(v & 0xff));
    return *this;
}

GameDataWriter& GameDataWriter::writeFloat(float value) {
    // The value is scaled by 100 and rounded half away from zero, then stored as an int: 2.5f
    // gives 250 and -0.125f gives -13.
    return writeInt(static_cast<int32_t>(std::lround(static_cast<double>(value) * 100.0)));
}

GameDataWriter& GameDataWriter::writeString(const std::string& value) {
    // The length is capped at 32767 so it fits the signed short prefix; a 40000-byte string stores
    // 32767 followed by its first 32767 bytes.
    size_t length = value.size() > 32767 ? 32767 : value.size();
    writeShort(static_cast<int16_t>(length));
    m_bytes.insert(m_bytes.end(), value.begin(),
                   value.begin() + static_cast<std::ptrdiff_t>(length));
    return *this;
}

GameDataWriter& GameDataWriter::writeNone() {
    return writeInt(kNoValue);
}

GameDataWriter& GameDataWriter::writeRaw(const std::vector<uint8_t>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

bool GameDataWriter::saveTo(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // ec swallows any error from creating the folder; a folder that is still missing then
        // shows up as fopen failing.
        std::filesystem::create_directories(parent, ec);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    // An empty buffer writes nothing and still leaves an empty file.
    size_t written = m_bytes.empty() ? 0 : std::fwrite(m_bytes.data(), 1, m_bytes.size(), file);
    bool ok = written == m_bytes.size();
    // fclose runs even after a short write, and both the write and the close must succeed for the
    // result to be true.
    return std::fclose(file) == 0 && ok;
}
