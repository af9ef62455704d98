#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Boxed flag, one byte holding 0 or 1; set at construction, never changed.
class KTBool : public KTObject {
    unsigned char m_value;

public:
    explicit KTBool(bool v) : m_value(static_cast<unsigned char>(v) & 1) {}
    static KTBool* create(bool v);
    bool getValue() const { return m_value != 0; }

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
