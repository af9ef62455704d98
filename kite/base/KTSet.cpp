#include "kite/base/KTSet.h"

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTSet::KTSet() : KTObject(), m_pSet(new std::set<KTObject*>) {}

KTSet::KTSet(const KTSet& rSetObject)
    : KTObject(), m_pSet(new std::set<KTObject*>(*rSetObject.m_pSet)) {
    // A null member (stored without a reference) is skipped, not a stop: every other member
    // gets its reference, matching the release each gets later.
    for (KTObject* pObj : *m_pSet) {
        if (pObj) {
            pObj->retain();
        }
    }
}

KTSet::~KTSet() {
    removeAllObjects();
    delete m_pSet;
}

KTSet* KTSet::create() {
    KTSet* pRet = new KTSet();
    pRet->autorelease();
    return pRet;
}

KTSet* KTSet::mutableCopy() {
    return new KTSet(*this);
}

int KTSet::count() {
    return static_cast<int>(m_pSet->size());
}

void KTSet::addObject(KTObject* pObject) {
    if (m_pSet->insert(pObject).second && pObject) {
        pObject->retain();
    }
}

void KTSet::removeObject(KTObject* pObject) {
    if (m_pSet->erase(pObject) > 0 && pObject) {
        pObject->release();
    }
}

void KTSet::removeAllObjects() {
    // Members are released in address order; the set is emptied first so a member's destructor
    // never sees itself still listed.
    std::set<KTObject*> members;
    members.swap(*m_pSet);
    for (KTObject* pObj : members) {
        if (pObj) {
            pObj->release();
        }
    }
}

bool KTSet::containsObject(KTObject* pObject) {
    return m_pSet->find(pObject) != m_pSet->end();
}

KTSetIterator KTSet::begin() {
    return m_pSet->begin();
}

KTSetIterator KTSet::end() {
    return m_pSet->end();
}

KTObject* KTSet::anyObject() {
    return m_pSet->empty() ? nullptr : *m_pSet->begin();
}

void KTSet::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
