#include "kite/actions/KTCallFunc.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/support/KTScriptEngineManager.h"

namespace kite {

KTCallFunc::KTCallFunc() = default;

KTCallFunc::~KTCallFunc() {
    if (m_scriptHandler) {
        if (KTScriptEngineProtocol* engine =
                KTScriptEngineManager::sharedManager()->getScriptEngine())
            engine->removeScriptHandler(m_scriptHandler);
    }
    KT_SAFE_RELEASE(m_selectorTarget);
}

KTCallFunc* KTCallFunc::create(KTObject* selectorTarget, SEL_CallFunc selector) {
    return ktCreateWith<KTCallFunc>([&](KTCallFunc* action) {
        if (!action->initWithTarget(selectorTarget))
            return false;
        action->m_callFunc = selector;
        return true;
    });
}

bool KTCallFunc::initWithTarget(KTObject* selectorTarget) {
    KT_SAFE_RETAIN(selectorTarget);
    KT_SAFE_RELEASE(m_selectorTarget);
    m_selectorTarget = selectorTarget;
    return true;
}

KTObject* KTCallFunc::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTCallFunc* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTCallFunc*>(zone->m_copyObject);
    } else {
        copy = new KTCallFunc();
        zone = newZone = new KTZone(copy);
    }
    KTActionInstant::copyWithZone(zone);
    copy->initWithTarget(m_selectorTarget);
    copy->m_callFunc = m_callFunc;
    // A script handler would need a fresh id from the script engine; none is ever installed.
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTCallFunc::update(float) {
    execute();
}

void KTCallFunc::execute() {
    // A member function without an object to call it on is skipped rather than called on null.
    KTObject* selectorTarget = m_selectorTarget;
    SEL_CallFunc callFunc = m_callFunc;
    if (callFunc && selectorTarget)
        (selectorTarget->*callFunc)();
}

} // namespace kite
