#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Boxed double value; set at construction, never changed.
class KTDouble : public KTObject {
    double m_value;

public:
    explicit KTDouble(double v) : m_value(v) {}
    static KTDouble* create(double v);
    double getValue() const { return m_value; }

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
