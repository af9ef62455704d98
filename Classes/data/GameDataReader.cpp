/*
 * open loads the whole file into an owned buffer. take then hands out consecutive, bounds-checked
 * byte runs at the cursor, and each typed read decodes its run in the chosen byte order. reset
 * frees the buffer and clears the cursor and the failure flag, so both the constructor and open
 * start from empty. Once m_failed is set, every read returns 0 or an empty string and the cursor
 * no longer moves.
 */
#include "Classes/data/GameDataReader.h"

#include "Classes/toolkit/GameFiles.h"
#include "kite/base/KTLog.h"

GameDataReader::GameDataReader(const std::string& path, bool bigEndian) {
    reset();
    open(path, bigEndian);
}

GameDataReader::~GameDataReader() {
    delete[] m_data;
}

void GameDataReader::reset() {
    m_cursor = 0;
    m_scratch.clear();
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_failed = false;
}

void GameDataReader::open(const std::string& path, bool bigEndian) {
    reset();
    m_bigEndian = bigEndian;
    m_path = path;
    GameFiles::setPopupNotify(true);
    unsigned long size = 0;
    m_data = GameFiles::readAll(path, "rb", &size);
    if (!m_data) {
        // The path builder has already reported a missing table; nothing will be read.
        m_failed = true;
        return;
    }
    // m_size is 32-bit, so a larger file is refused rather than having its size truncated.
    if (size > 0xffffffffUL) {
        kite::KTLog("data table %s is too large, nothing read", path.c_str());
        m_failed = true;
        return;
    }
    m_size = static_cast<uint32_t>(size);
}

const unsigned char* GameDataReader::take(uint32_t count, const char* what) {
    if (m_failed) {
        return nullptr;
    }
    uint32_t cursor = static_cast<uint32_t>(m_cursor);
    // count is checked first so that m_size - count cannot wrap. With size 10, cursor 8 and count
    // 4, the check 8 > 6 refuses the read.
    if (count > m_size || cursor > m_size - count) {
        kite::KTLog("data table %s: %s at byte %d passes the end (%u bytes), reading stopped",
                    m_path.c_str(), what, m_cursor, m_size);
        m_failed = true;
        return nullptr;
    }
    const unsigned char* bytes = m_data + cursor;
    m_cursor += static_cast<int32_t>(count);
    return bytes;
}

int8_t GameDataReader::readByte() {
    const unsigned char* b = take(1, "byte");
    return b ? static_cast<int8_t>(b[0]) : 0;
}

int16_t GameDataReader::readShort() {
    const unsigned char* b = take(2, "short");
    if (!b) {
        return 0;
    }
    // The bytes 0x01 0x02 give 258 when read big-endian and 513 when read little-endian.
    uint16_t v = m_bigEndian ? static_cast<uint16_t>((b[0] << 8) | b[1])
                             : static_cast<uint16_t>((b[1] << 8) | b[0]);
    return static_cast<int16_t>(v);
}

int32_t GameDataReader::readInt() {
    const unsigned char* b = take(4, "int");
    if (!b) {
        return 0;
    }
    uint32_t v;
    if (m_bigEndian) {
        v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) |
            uint32_t(b[3]);
    } else {
        v = (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) |
            uint32_t(b[0]);
    }
    return static_cast<int32_t>(v);
}

float GameDataReader::readFloat() {
    // The stored int is the value times 100, so 150 reads as 1.5.
    return static_cast<float>(static_cast<float>(readInt()) / 100.0);
}

std::string GameDataReader::readString() {
    if (m_failed) {
        return std::string();
    }
    int32_t at = m_cursor;
    int16_t length = readShort();
    if (m_failed) {
        return std::string();
    }
    // The length is a signed short, so a string can hold at most 32767 bytes. A length of 0 yields
    // "".
    if (length < 0) {
        kite::KTLog("data table %s: negative string length %d at byte %d, reading stopped",
                    m_path.c_str(), length, at);
        m_failed = true;
        return std::string();
    }
    const unsigned char* b = take(static_cast<uint32_t>(length), "string");
    if (!b) {
        return std::string();
    }
    m_scratch.assign(reinterpret_cast<const char*>(b), static_cast<size_t>(length));
    return m_scratch;
}
