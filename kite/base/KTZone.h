#pragma once

namespace kite {

class KTObject;

// Carries the object being filled in down a class chain's copyWithZone overrides.
class KTZone {
public:
    explicit KTZone(KTObject* pObject = nullptr) : m_copyObject(pObject) {}

    KTObject* m_copyObject;
};

} // namespace kite
