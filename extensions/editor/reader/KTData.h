#pragma once

#include "kite/base/KTObject.h"

namespace kite::extension {

// An owned copy of a block of bytes (a file read by the UI file loader).
class KTData : public KTObject {
public:
    KTData(const unsigned char* bytes, unsigned long size);
    ~KTData() override;
    KTData(const KTData&) = delete;
    KTData& operator=(const KTData&) = delete;

    unsigned char* getBytes() const { return m_bytes; }
    unsigned long getSize() const { return m_size; }

private:
    unsigned char* m_bytes = nullptr;
    unsigned long m_size = 0;
};

} // namespace kite::extension
