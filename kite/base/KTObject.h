#pragma once

#include "kite/base/KTCopying.h"
#include "kite/base/KTZone.h"

namespace kite {

class KTDataVisitor;
class KTAutoreleasePool;
class KTPoolManager;

// Base of every engine object: an intrusive, non-atomic reference count (main thread only).
// Born with one reference owned by its creator; autorelease hands that reference to the current
// pool.
class KTObject : public KTCopying {
public:
    unsigned int m_objectId; // process-wide, starts at 1, never reused
    int m_luaId;             // script handle; stays 0 (no script engine is installed)

protected:
    unsigned int m_reference;        // 1 at construction
    unsigned int m_autoReleaseCount; // entries of this object held by autorelease pools

public:
    KTObject();
    virtual ~KTObject();

    // Copying the counts from another object would free it twice: objects are never assigned.
    KTObject(const KTObject&) = delete;
    KTObject& operator=(const KTObject&) = delete;

    void release();
    void retain();
    KTObject* autorelease();
    KTObject* copy(); // copyWithZone(null): a new object owned by the caller, or null
    bool isSingleReference() const { return m_reference == 1; }
    unsigned int retainCount() const { return m_reference; }
    unsigned int autoreleaseCount() const { return m_autoReleaseCount; }

    virtual bool isEqual(const KTObject* pObject);
    virtual void acceptVisitor(KTDataVisitor& visitor);
    virtual void update(float dt) {}

    friend class KTAutoreleasePool;
    friend class KTPoolManager;
};

} // namespace kite
