#include "kite/base/KTSet.h"

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTSet::KTSet() : KTObject(), m_set(new std::set<KTObject*>) {}

KTSet::KTSet(const KTSet& rSetObject)
    : KTObject(), m_set(new std::set<KTObject*>(*rSetObject.m_set)) {
    // A null member (stored without a reference) is skipped, not a stop: every other member
    // gets its reference, matching the release each gets later.
    for (KTObject* pObj : *m_set) {
        if (pObj) {
            pObj->retain();
        }
    }
}

KTSet::~KTSet() {
    removeAllObjects();
    delete m_set;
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
    return static_cast<int>(m_set->size());
}

void KTSet::addObject(KTObject* pObject) {
    if (m_set->insert(pObject).second && pObject) {
        pObject->retain();
    }
}

void KTSet::removeObject(KTObject* pObject) {
    if (m_set->erase(pObject) > 0 && pObject) {
        pObject->release();
    }
}

void KTSet::removeAllObjects() {
    // Members are released in address order; the set is emptied first so a member's destructor
    // never sees itself still listed.
    std::set<KTObject*> members;
    members.swap(*m_set);
    for (KTObject* pObj : members) {
        if (pObj) {
            pObj->release();
        }
    }
}

bool KTSet::containsObject(KTObject* pObject) {
    return m_set->find(pObject) != m_set->end();
}

KTSetIterator KTSet::begin() {
    return m_set->begin();
}

KTSetIterator KTSet::end() {
    return m_set->end();
}

KTObject* KTSet::anyObject() {
    return m_set->empty() ? nullptr : *m_set->begin();
}

void KTSet::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
