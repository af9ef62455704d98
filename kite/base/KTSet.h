#pragma once

#include <set>

#include "kite/base/KTObject.h"

namespace kite {

using KTSetIterator = std::set<KTObject*>::iterator;

// Set of retained objects ordered by address (the GL view hands touches over in these).
class KTSet : public KTObject {
    std::set<KTObject*>* m_set;

public:
    KTSet();
    KTSet(const KTSet& rSetObject); // a new object sharing the members, each retained once more
    ~KTSet() override;

    static KTSet* create();

    KTSet* mutableCopy(); // owned by the caller (count 1, not autoreleased)
    int count();
    void addObject(KTObject* pObject);
    void removeObject(KTObject* pObject);
    void removeAllObjects();
    bool containsObject(KTObject* pObject);
    KTSetIterator begin();
    KTSetIterator end();
    KTObject* anyObject(); // the lowest-address member, or null when empty

    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
