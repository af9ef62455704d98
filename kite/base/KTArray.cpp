/*
 * Wraps the raw store in a reference-counted object. Every create function returns an autoreleased
 * array, item retains and releases happen inside the store calls, and the index checks sit here as
 * assertions. Copies are deep, with each item copied through its own copy().
 */
#include "kite/base/KTArray.h"

#include <cstdarg>

#include "kite/base/KTDataVisitor.h"

namespace kite {

KTArray::KTArray() : data(nullptr) {
    init();
}

KTArray::KTArray(unsigned int capacity) : data(nullptr) {
    initWithCapacity(capacity);
}

KTArray::~KTArray() {
    ktArrayFree(data);
}

KTArray* KTArray::create() {
    KTArray* pArray = new KTArray();
    pArray->autorelease();
    return pArray;
}

KTArray* KTArray::create(KTObject* pObject, ...) {
    if (!pObject) {
        return nullptr;
    }
    KTArray* pArray = new KTArray();
    va_list args;
    va_start(args, pObject);
    // Stops at the first null argument, which the caller must pass last.
    for (KTObject* i = pObject; i != nullptr; i = va_arg(args, KTObject*)) {
        pArray->addObject(i);
    }
    va_end(args);
    pArray->autorelease();
    return pArray;
}

KTArray* KTArray::createWithObject(KTObject* pObject) {
    KTArray* pArray = new KTArray();
    if (pObject) {
        pArray->addObject(pObject);
    }
    pArray->autorelease();
    return pArray;
}

KTArray* KTArray::createWithCapacity(unsigned int capacity) {
    KTArray* pArray = new KTArray(capacity);
    pArray->autorelease();
    return pArray;
}

KTArray* KTArray::createWithArray(KTArray* otherArray) {
    if (!otherArray) {
        return nullptr;
    }
    // The copy is autoreleased to match the other create functions.
    KTObject* pCopy = otherArray->copy();
    pCopy->autorelease();
    return static_cast<KTArray*>(pCopy);
}

bool KTArray::init() {
    return initWithCapacity(1);
}

bool KTArray::initWithCapacity(unsigned int capacity) {
    // Any earlier store is freed first, releasing its items, so calling init again empties the
    // array instead of leaking it.
    ktArrayFree(data);
    data = ktArrayNew(capacity);
    return true;
}

unsigned int KTArray::indexOfObject(KTObject* object) const {
    return ktArrayGetIndexOfObject(data, object);
}

KTObject* KTArray::objectAtIndex(unsigned int index) {
    KTAssert(index < data->count, "index out of range in objectAtIndex()");
    return data->items[index];
}

KTObject* KTArray::lastObject() {
    return data->count > 0 ? data->items[data->count - 1] : nullptr;
}

bool KTArray::containsObject(KTObject* object) const {
    return ktArrayContainsObject(data, object);
}

void KTArray::addObject(KTObject* object) {
    ktArrayAppendObjectWithResize(data, object);
}

void KTArray::addObjectsFromArray(KTArray* otherArray) {
    // Appending the array to itself is ignored. Room is reserved once up front so the loop can
    // append without resizing.
    if (!otherArray || otherArray == this) {
        return;
    }
    ktArrayEnsureExtraCapacity(data, otherArray->count());
    KTObject* pObj = nullptr;
    KTARRAY_FOREACH(otherArray, pObj) {
        ktArrayAppendObject(data, pObj);
    }
}

void KTArray::insertObject(KTObject* object, unsigned int index) {
    KTAssert(index <= data->count, "index out of range in insertObject()");
    ktArrayInsertObjectAtIndex(data, object, index);
}

void KTArray::removeLastObject(bool bReleaseObj) {
    if (data->count > 0) {
        ktArrayRemoveObjectAtIndex(data, data->count - 1, bReleaseObj);
    }
}

void KTArray::removeObject(KTObject* object, bool bReleaseObj) {
    ktArrayRemoveObject(data, object, bReleaseObj);
}

void KTArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj) {
    KTAssert(index < data->count, "index out of range in removeObjectAtIndex()");
    ktArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void KTArray::removeAllObjects() {
    ktArrayRemoveAllObjects(data);
}

void KTArray::replaceObjectAtIndex(unsigned int index, KTObject* pObject) {
    KTAssert(index < data->count, "index out of range in replaceObjectAtIndex()");
    // Insert comes before remove: the new object is retained before the old one, now at index + 1,
    // is released, so replacing an item with itself cannot free it midway.
    ktArrayInsertObjectAtIndex(data, pObject, index);
    ktArrayRemoveObjectAtIndex(data, index + 1, true);
}

void KTArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    KTAssert(index1 < data->count && index2 < data->count,
             "index out of range in exchangeObjectAtIndex()");
    KTObject* tmp = data->items[index1];
    data->items[index1] = data->items[index2];
    data->items[index2] = tmp;
}

void KTArray::reverseObjects() {
    // The guard also keeps count - 1 from wrapping when the array is empty; with 5 items the swaps
    // are (0, 4) and (1, 3).
    if (data->count > 1) {
        for (unsigned int i = 0, j = data->count - 1; i < j; ++i, --j) {
            exchangeObjectAtIndex(i, j);
        }
    }
}

KTObject* KTArray::copyWithZone(KTZone* pZone) {
    KTArray* pArray = new KTArray(data->count > 0 ? data->count : 1);
    // Copying stops at the first null slot. Each item's copy() result is added, which retains it,
    // and is then released once so the new array holds it.
    for (unsigned int i = 0; i < data->count && data->items[i]; ++i) {
        KTObject* pObj = data->items[i];
        KTObject* pCopy = pObj->copy();
        KTAssert(pCopy != nullptr, "array item does not support copying");
        pArray->addObject(pCopy);
        pCopy->release();
    }
    return pArray;
}

void KTArray::acceptVisitor(KTDataVisitor& visitor) {
    visitor.visit(this);
}

} // namespace kite
