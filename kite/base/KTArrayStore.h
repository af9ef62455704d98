#pragma once

#include <climits>

namespace kite {

class KTObject;

// Growable store of retained object pointers (the body of KTArray). Grows by doubling, never
// shrinks.
struct ktArray {
    unsigned int count;    // items in use
    unsigned int capacity; // slots allocated, never 0
    KTObject** items;
};

ktArray* ktArrayNew(unsigned int capacity);
void ktArrayFree(ktArray*& arr);
void ktArrayDoubleCapacity(ktArray* arr);
void ktArrayEnsureExtraCapacity(ktArray* arr, unsigned int extra);
unsigned int ktArrayGetIndexOfObject(ktArray* arr, KTObject* object); // UINT_MAX when absent
bool ktArrayContainsObject(ktArray* arr, KTObject* object);
void ktArrayAppendObject(ktArray* arr, KTObject* object); // the caller has made room
void ktArrayAppendObjectWithResize(ktArray* arr, KTObject* object);
void ktArrayInsertObjectAtIndex(ktArray* arr, KTObject* object, unsigned int index);
void ktArrayRemoveObjectAtIndex(ktArray* arr, unsigned int index, bool bReleaseObj = true);
void ktArrayRemoveObject(ktArray* arr, KTObject* object, bool bReleaseObj = true);
void ktArrayRemoveAllObjects(ktArray* arr);

// The same store for pointers that are not reference counted; always keeps one spare slot.
struct ktCArray {
    unsigned int count;
    unsigned int capacity;
    void** items;
};

ktCArray* ktCArrayNew(unsigned int capacity);
void ktCArrayFree(ktCArray* arr);
void ktCArrayRemoveAllValues(ktCArray* arr);
bool ktCArrayContainsValue(ktCArray* arr, void* value);
void ktCArrayInsertValueAtIndex(ktCArray* arr, void* value, unsigned int index);
void ktCArrayAppendValue(ktCArray* arr, void* value);
void ktCArrayRemoveValueAtIndex(ktCArray* arr, unsigned int index);
void ktCArrayRemoveValue(ktCArray* arr, void* value);

} // namespace kite
