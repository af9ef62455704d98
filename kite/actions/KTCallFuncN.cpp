/*
 * Calls a member function of the selector target with the node running the action. The selector
 * target is retained through KTCallFunc::initWithTarget, and the function is stored in
 * m_callFuncN.
 */
#include "kite/actions/KTCallFuncN.h"

#include <typeinfo>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTCallFuncN::KTCallFuncN() = default;
KTCallFuncN::~KTCallFuncN() = default;

KTCallFuncN* KTCallFuncN::create(KTObject* selectorTarget, SEL_CallFuncN selector) {
    return ktCreateWith<KTCallFuncN>(
        [&](KTCallFuncN* action) { return action->initWithTarget(selectorTarget, selector); });
}

bool KTCallFuncN::initWithTarget(KTObject* selectorTarget, SEL_CallFuncN selector) {
    KTCallFunc::initWithTarget(selectorTarget);
    m_callFuncN = selector;
    return true;
}

// Worked out once, on the first call, from the class's type name, and then kept in a
// function-local static.
long KTCallFuncN::getClassTypeInfo() {
    static const long id = static_cast<long>(ktTypeIdOf(typeid(KTCallFuncN).name()));
    return id;
}

// The copy retains the same selector target and calls the same function.
KTObject* KTCallFuncN::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTCallFuncN* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTCallFuncN*>(zone->m_copyObject);
    } else {
        copy = new KTCallFuncN();
        zone = newZone = new KTZone(copy);
    }
    KTCallFunc::copyWithZone(zone);
    copy->initWithTarget(m_selectorTarget, m_callFuncN);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTCallFuncN::execute() {
    // Read into locals first: the sanitizer's type check misreads the object when the members
    // are used inside the member-pointer call itself.
    KTObject* selectorTarget = m_selectorTarget;
    SEL_CallFuncN callFuncN = m_callFuncN;
    KTNode* node = m_target;
    // Nothing is called when either the function or the selector target is null.
    if (callFuncN && selectorTarget)
        (selectorTarget->*callFuncN)(node);
}

} // namespace kite
