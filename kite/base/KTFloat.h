#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Boxed float value; set at construction, never changed.
class KTFloat : public KTObject {
    float m_value;

public:
    explicit KTFloat(float v) : m_value(v) {}
    static KTFloat* create(float v);
    float getValue() const { return m_value; }

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
