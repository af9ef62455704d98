#pragma once

#include "kite/base/KTObject.h"

namespace kite {

// Boxed float value; set at construction, never changed.
class KTFloat : public KTObject {
    float m_nValue;

public:
    explicit KTFloat(float v) : m_nValue(v) {}
    static KTFloat* create(float v);
    float getValue() const { return m_nValue; }

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
