#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTArray;

// Holds one entry, and one reference, per autorelease call until the next clear.
class KTAutoreleasePool : public KTObject {
    KTArray* m_managedObjectArray;

public:
    KTAutoreleasePool();
    ~KTAutoreleasePool() override;

    void addObject(KTObject* pObject);
    // Takes entries of pObject out without releasing; returns how many were taken out.
    unsigned int removeObject(KTObject* pObject);
    void clear();
    // Number of entries (an object autoreleased twice counts twice).
    unsigned int count() const;

    friend class KTPoolManager;
};

// The process-wide stack of autorelease pools. The director pushes the bottom pool at start
// and pops (drains) it after every frame.
class KTPoolManager {
    KTArray* m_releasePoolStack;
    KTAutoreleasePool* m_curReleasePool;

    KTAutoreleasePool* getCurReleasePool();

public:
    KTPoolManager();
    ~KTPoolManager();
    KTPoolManager(const KTPoolManager&) = delete;
    KTPoolManager& operator=(const KTPoolManager&) = delete;

    static KTPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void finalize();
    void push();
    void pop();

    void removeObject(KTObject* pObject);
    void addObject(KTObject* pObject);

    // The current pool without creating one (null before the first push).
    KTAutoreleasePool* currentPool() const { return m_curReleasePool; }
    // Number of pools on the stack.
    unsigned int poolCount() const;

    friend class KTAutoreleasePool;
};

} // namespace kite
