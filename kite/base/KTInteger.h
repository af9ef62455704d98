#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Boxed integer value; set at construction, never changed.
class KTInteger : public KTObject {
    int m_value;

public:
    explicit KTInteger(int v) : m_value(v) {}
    static KTInteger* create(int v);
    int getValue() const { return m_value; }

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
