#include "kite/base/KTAutoreleasePool.h"

#include "kite/base/KTArray.h"

namespace kite {

static KTPoolManager* s_pPoolManager = nullptr;

KTAutoreleasePool::KTAutoreleasePool() {
    m_pManagedObjectArray = new KTArray();
    m_pManagedObjectArray->initWithCapacity(1);
}

KTAutoreleasePool::~KTAutoreleasePool() {
    m_pManagedObjectArray->release();
}

void KTAutoreleasePool::addObject(KTObject* pObject) {
    m_pManagedObjectArray->addObject(pObject);
    ++pObject->m_uAutoReleaseCount;
    pObject->release(); // the caller's reference is now the pool's
}

unsigned int KTAutoreleasePool::removeObject(KTObject* pObject) {
    unsigned int removed = 0;
    for (unsigned int i = 0; i < pObject->m_uAutoReleaseCount; ++i) {
        unsigned int index = m_pManagedObjectArray->indexOfObject(pObject);
        if (index == UINT_MAX) {
            break;
        }
        m_pManagedObjectArray->removeObjectAtIndex(index, false);
        ++removed;
    }
    return removed;
}

void KTAutoreleasePool::clear() {
    if (m_pManagedObjectArray->count() > 0) {
        KTObject* pObj = nullptr;
        KTARRAY_FOREACH_REVERSE(m_pManagedObjectArray, pObj) {
            --pObj->m_uAutoReleaseCount;
        }
        m_pManagedObjectArray->removeAllObjects();
    }
}

unsigned int KTAutoreleasePool::count() const {
    return m_pManagedObjectArray->count();
}

KTPoolManager* KTPoolManager::sharedPoolManager() {
    if (!s_pPoolManager) {
        s_pPoolManager = new KTPoolManager();
    }
    return s_pPoolManager;
}

void KTPoolManager::purgePoolManager() {
    KT_SAFE_DELETE(s_pPoolManager);
}

KTPoolManager::KTPoolManager() : m_pCurReleasePool(nullptr) {
    m_pReleasePoolStack = new KTArray();
    m_pReleasePoolStack->initWithCapacity(1);
}

KTPoolManager::~KTPoolManager() {
    finalize();
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) {
        m_pReleasePoolStack->removeObjectAtIndex(0);
    }
    m_pReleasePoolStack->release();
}

void KTPoolManager::finalize() {
    if (m_pReleasePoolStack->count() > 0) {
        KTObject* pObj = nullptr;
        KTARRAY_FOREACH(m_pReleasePoolStack, pObj) {
            static_cast<KTAutoreleasePool*>(pObj)->clear();
        }
    }
}

void KTPoolManager::push() {
    KTAutoreleasePool* pPool = new KTAutoreleasePool();
    m_pCurReleasePool = pPool;
    m_pReleasePoolStack->addObject(pPool);
    pPool->release();
}

void KTPoolManager::pop() {
    if (!m_pCurReleasePool) {
        return;
    }
    unsigned int nCount = m_pReleasePoolStack->count();
    m_pCurReleasePool->clear();
    if (nCount > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(nCount - 1);
        m_pCurReleasePool =
            static_cast<KTAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(nCount - 2));
    }
}

void KTPoolManager::removeObject(KTObject* pObject) {
    // Normally the entries sit in the current pool. When a pool was pushed after the object was
    // autoreleased they sit lower down; look there too so no pool keeps a destroyed object.
    unsigned int nCount = m_pReleasePoolStack->count();
    for (unsigned int i = nCount; i > 0 && pObject->m_uAutoReleaseCount > 0; --i) {
        auto* pPool = static_cast<KTAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i - 1));
        pObject->m_uAutoReleaseCount -= pPool->removeObject(pObject);
    }
}

void KTPoolManager::addObject(KTObject* pObject) {
    getCurReleasePool()->addObject(pObject);
}

KTAutoreleasePool* KTPoolManager::getCurReleasePool() {
    if (!m_pCurReleasePool) {
        push();
    }
    return m_pCurReleasePool;
}

unsigned int KTPoolManager::poolCount() const {
    return m_pReleasePoolStack->count();
}

} // namespace kite
