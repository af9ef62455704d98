#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Boxed double value; set at construction, never changed.
class KTDouble : public KTObject {
    double m_nValue;

public:
    explicit KTDouble(double v) : m_nValue(v) {}
    static KTDouble* create(double v);
    double getValue() const { return m_nValue; }

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
