/*
 * Implements deferred release: an autoreleased object is parked in the current pool, which owns
 * one reference per entry and releases them all when cleared. The manager is created on first use
 * and keeps its pools in a retained stack. It pushes a pool when none is current. On pop it drains
 * the top pool and, if another lies below, discards the top and falls back to that one.
 */
#include "kite/base/KTAutoreleasePool.h"

#include "kite/base/KTArray.h"

namespace kite {

static KTPoolManager* s_poolManager = nullptr;

KTAutoreleasePool::KTAutoreleasePool() {
    m_managedObjectArray = new KTArray();
    m_managedObjectArray->initWithCapacity(1);
}

KTAutoreleasePool::~KTAutoreleasePool() {
    m_managedObjectArray->release();
}

void KTAutoreleasePool::addObject(KTObject* pObject) {
    m_managedObjectArray->addObject(pObject);
    // The per-object counter tracks how many entries across the pools point at it.
    ++pObject->m_autoReleaseCount;
    // Together with the array's retain, this leaves the reference count unchanged and moves
    // ownership to the pool.
    pObject->release(); // the caller's reference is now the pool's
}

unsigned int KTAutoreleasePool::removeObject(KTObject* pObject) {
    unsigned int removed = 0;
    // Takes out at most one entry per counted autorelease, and stops early once this pool has no
    // more.
    for (unsigned int i = 0; i < pObject->m_autoReleaseCount; ++i) {
        unsigned int index = m_managedObjectArray->indexOfObject(pObject);
        if (index == UINT_MAX) {
            break;
        }
        m_managedObjectArray->removeObjectAtIndex(index, false);
        ++removed;
    }
    return removed;
}

void KTAutoreleasePool::clear() {
    if (m_managedObjectArray->count() > 0) {
        KTObject* pObj = nullptr;
        KTARRAY_FOREACH_REVERSE(m_managedObjectArray, pObj) {
            // Counters drop before removeAllObjects releases the entries, since a release may
            // destroy the object.
            --pObj->m_autoReleaseCount;
        }
        m_managedObjectArray->removeAllObjects();
    }
}

unsigned int KTAutoreleasePool::count() const {
    return m_managedObjectArray->count();
}

KTPoolManager* KTPoolManager::sharedPoolManager() {
    if (!s_poolManager) {
        s_poolManager = new KTPoolManager();
    }
    return s_poolManager;
}

void KTPoolManager::purgePoolManager() {
    KT_SAFE_DELETE(s_poolManager);
}

KTPoolManager::KTPoolManager() : m_curReleasePool(nullptr) {
    m_releasePoolStack = new KTArray();
    m_releasePoolStack->initWithCapacity(1);
}

KTPoolManager::~KTPoolManager() {
    finalize();
    m_curReleasePool = nullptr;
    if (m_releasePoolStack->count() > 0) {
        // After finalize has drained every pool, the bottom pool is taken off and released before
        // the stack is.
        m_releasePoolStack->removeObjectAtIndex(0);
    }
    m_releasePoolStack->release();
}

void KTPoolManager::finalize() {
    if (m_releasePoolStack->count() > 0) {
        KTObject* pObj = nullptr;
        KTARRAY_FOREACH(m_releasePoolStack, pObj) {
            static_cast<KTAutoreleasePool*>(pObj)->clear();
        }
    }
}

void KTPoolManager::push() {
    KTAutoreleasePool* pPool = new KTAutoreleasePool();
    m_curReleasePool = pPool;
    // The stack's retain keeps the pool alive; the following release drops the reference from new.
    m_releasePoolStack->addObject(pPool);
    pPool->release();
}

void KTPoolManager::pop() {
    if (!m_curReleasePool) {
        return;
    }
    unsigned int nCount = m_releasePoolStack->count();
    m_curReleasePool->clear();
    // The bottom pool is drained but stays on the stack. With 3 pools, the top one is released and
    // the one at index 1 becomes current.
    if (nCount > 1) {
        m_releasePoolStack->removeObjectAtIndex(nCount - 1);
        m_curReleasePool =
            static_cast<KTAutoreleasePool*>(m_releasePoolStack->objectAtIndex(nCount - 2));
    }
}

void KTPoolManager::removeObject(KTObject* pObject) {
    // Normally the entries sit in the current pool. When a pool was pushed after the object was
    // autoreleased they sit lower down; look there too so no pool keeps a destroyed object.
    unsigned int nCount = m_releasePoolStack->count();
    for (unsigned int i = nCount; i > 0 && pObject->m_autoReleaseCount > 0; --i) {
        auto* pPool = static_cast<KTAutoreleasePool*>(m_releasePoolStack->objectAtIndex(i - 1));
        pObject->m_autoReleaseCount -= pPool->removeObject(pObject);
    }
}

void KTPoolManager::addObject(KTObject* pObject) {
    getCurReleasePool()->addObject(pObject);
}

KTAutoreleasePool* KTPoolManager::getCurReleasePool() {
    if (!m_curReleasePool) {
        push();
    }
    return m_curReleasePool;
}

unsigned int KTPoolManager::poolCount() const {
    return m_releasePoolStack->count();
}

} // namespace kite
