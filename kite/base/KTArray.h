#pragma once

#include "kite/base/KTArrayStore.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTObject.h"

namespace kite {

// Reference-counted ordered array: holds one reference per item; never holds null.
// Walk it with KTARRAY_FOREACH (kite/base/KTMacros.h).
class KTArray : public KTObject {
public:
    ktArray* data;

    KTArray();
    explicit KTArray(unsigned int capacity);
    ~KTArray() override;

    static KTArray* create();
    // A null-terminated list of objects; null when the first object is null.
    static KTArray* create(KTObject* pObject, ...) __attribute__((sentinel));
    static KTArray* createWithObject(KTObject* pObject);
    static KTArray* createWithCapacity(unsigned int capacity);
    static KTArray* createWithArray(KTArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->count; }
    unsigned int capacity() const { return data->capacity; }
    unsigned int indexOfObject(KTObject* object) const; // UINT_MAX when absent
    KTObject* objectAtIndex(unsigned int index);        // index below count
    KTObject* lastObject();                             // null when empty
    bool containsObject(KTObject* object) const;        // pointer identity

    void addObject(KTObject* object);
    void addObjectsFromArray(KTArray* otherArray);
    void insertObject(KTObject* object, unsigned int index); // index at most count
    void removeLastObject(bool bReleaseObj = true);
    void removeObject(KTObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned int index, KTObject* pObject);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void reverseObjects();

    KTObject* copyWithZone(KTZone* pZone) override;
    void acceptVisitor(KTDataVisitor& visitor) override;
};

} // namespace kite
