#pragma once

namespace kite {

class KTObject;
class KTZone;

// Copy protocol: copyable classes override copyWithZone; the base answers null.
class KTCopying {
public:
    virtual ~KTCopying() = default;
    virtual KTObject* copyWithZone(KTZone* pZone);
};

} // namespace kite
