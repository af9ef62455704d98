/*
 * Implements the reference count and the hand-off to autorelease pools for engine objects, along
 * with the cleanup the destructor does with the pool manager and the script engine. Each object
 * takes a new id from one counter shared by all objects.
 */
#include "kite/base/KTObject.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTDataVisitor.h"
#include "kite/support/KTScriptEngineManager.h"

namespace kite {

// The base copy hook returns null, so copy() on a class that does not override it yields null.
KTObject* KTCopying::copyWithZone(KTZone* pZone) {
    return nullptr;
}

KTObject::KTObject() : m_luaId(0), m_reference(1), m_autoReleaseCount(0) {
    static unsigned int s_objectCount = 0;
    m_objectId = ++s_objectCount;
}

KTObject::~KTObject() {
    // A pool must never release an object that is already gone.
    if (m_autoReleaseCount > 0) {
        KTPoolManager::sharedPoolManager()->removeObject(this);
    }
    KTScriptEngineProtocol* pEngine = KTScriptEngineManager::sharedManager()->getScriptEngine();
    // Under a JavaScript engine every object is reported, even one whose m_luaId is 0; other
    // engines are only told about objects holding a script handle.
    if (pEngine && (m_luaId != 0 || pEngine->getScriptType() == kScriptTypeJavascript)) {
        pEngine->removeScriptObjectByKTObject(this);
    }
}

KTObject* KTObject::copy() {
    return copyWithZone(nullptr);
}

// Deletes at zero; e.g. a new object (1) that was retained once (2) is freed by its second
// release.
void KTObject::release() {
    --m_reference;
    if (m_reference == 0) {
        delete this;
    }
}

void KTObject::retain() {
    ++m_reference;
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
