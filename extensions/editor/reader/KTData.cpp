/*
 * Copies the given bytes into a buffer it owns and frees on destruction; an empty block still gets
 * one byte.
 */
#include "extensions/editor/reader/KTData.h"

#include <cstring>

namespace kite::extension {

KTData::KTData(const unsigned char* bytes, unsigned long size) : m_size(size) {
    m_bytes = new unsigned char[size > 0 ? size : 1];
    if (bytes && size > 0)
        std::memcpy(m_bytes, bytes, size);
}

KTData::~KTData() {
    delete[] m_bytes;
}

} // namespace kite::extension
