#include "kite/base/KTObject.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTDataVisitor.h"
#include "kite/support/KTScriptEngineManager.h"

namespace kite {

KTObject* KTCopying::copyWithZone(KTZone* pZone) {
    return nullptr;
}

KTObject::KTObject() : m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {
    static unsigned int s_uObjectCount = 0;
    m_uID = ++s_uObjectCount;
}

KTObject::~KTObject() {
    // A pool must never release an object that is already gone.
    if (m_uAutoReleaseCount > 0) {
        KTPoolManager::sharedPoolManager()->removeObject(this);
    }
    KTScriptEngineProtocol* pEngine = KTScriptEngineManager::sharedManager()->getScriptEngine();
    if (pEngine && (m_nLuaID != 0 || pEngine->getScriptType() == kScriptTypeJavascript)) {
        pEngine->removeScriptObjectByKTObject(this);
    }
}

KTObject* KTObject::copy() {
    return copyWithZone(nullptr);
}

void KTObject::release() {
    --m_uReference;
    if (m_uReference == 0) {
        delete this;
    }
}

void KTObject::retain() {
    ++m_uReference;
}

KTObject* KTObject::autorelease() {
    KTPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

bool KTObject::isEqual(const KTObject* pObject) {
    return this == pObject;
}

void KTObject::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visitObject(this);
}

} // namespace kite
