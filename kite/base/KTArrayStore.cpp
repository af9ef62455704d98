/*
 * Manages two growable pointer arrays in plain heap memory. The object store retains what it
 * inserts and releases what it removes, grows by doubling, and shifts the tail with memmove. The
 * plain store neither retains nor releases, and it grows right after an append fills it. Every
 * allocation failure stops the process, so callers never see null.
 */
#include "kite/base/KTArrayStore.h"

#include <cstdlib>
#include <cstring>

#include "kite/base/KTObject.h"

namespace kite {

namespace {

// Allocation failure in the stores ends the process, as in the hash tables.
void* checkedRealloc(void* p, size_t bytes) {
    void* q = realloc(p, bytes);
    if (!q) {
        exit(-1);
    }
    return q;
}

} // namespace

ktArray* ktArrayNew(unsigned int capacity) {
    // Zero is raised to 1 so doubling can always grow the store.
    if (capacity == 0) {
        capacity = 1;
    }
    auto* arr = static_cast<ktArray*>(checkedRealloc(nullptr, sizeof(ktArray)));
    arr->count = 0;
    arr->capacity = capacity;
    // calloc leaves the unused slots null.
    arr->items = static_cast<KTObject**>(calloc(capacity, sizeof(KTObject*)));
    if (!arr->items) {
        exit(-1);
    }
    return arr;
}

// The pointer is taken by reference and nulled, so a second call on the same pointer returns at
// once.
void ktArrayFree(ktArray*& arr) {
    if (!arr) {
        return;
    }
    ktArrayRemoveAllObjects(arr);
    free(arr->items);
    free(arr);
    arr = nullptr;
}

void ktArrayDoubleCapacity(ktArray* arr) {
    arr->capacity *= 2;
    arr->items =
        static_cast<KTObject**>(checkedRealloc(arr->items, arr->capacity * sizeof(KTObject*)));
}

void ktArrayEnsureExtraCapacity(ktArray* arr, unsigned int extra) {
    // Doubles until count + extra fits: capacity 4, count 3 and extra 6 goes from 4 to 8 to 16.
    while (arr->capacity < arr->count + extra) {
        ktArrayDoubleCapacity(arr);
    }
}

unsigned int ktArrayGetIndexOfObject(ktArray* arr, KTObject* object) {
    for (unsigned int i = 0; i < arr->count; ++i) {
        if (arr->items[i] == object) {
            return i;
        }
    }
    return UINT_MAX;
}

bool ktArrayContainsObject(ktArray* arr, KTObject* object) {
    return ktArrayGetIndexOfObject(arr, object) != UINT_MAX;
}

void ktArrayAppendObject(ktArray* arr, KTObject* object) {
    object->retain();
    arr->items[arr->count] = object;
    arr->count++;
}

void ktArrayAppendObjectWithResize(ktArray* arr, KTObject* object) {
    ktArrayEnsureExtraCapacity(arr, 1);
    ktArrayAppendObject(arr, object);
}

void ktArrayInsertObjectAtIndex(ktArray* arr, KTObject* object, unsigned int index) {
    ktArrayEnsureExtraCapacity(arr, 1);
    // Items from index to the end move up one slot; count 3 with index 1 moves 2 pointers.
    unsigned int remaining = arr->count - index;
    if (remaining > 0) {
        memmove(&arr->items[index + 1], &arr->items[index], sizeof(KTObject*) * remaining);
    }
    object->retain();
    arr->items[index] = object;
    arr->count++;
}

void ktArrayRemoveObjectAtIndex(ktArray* arr, unsigned int index, bool bReleaseObj) {
    // The item is released before the shift overwrites its slot. With bReleaseObj false, the
    // caller takes over the reference.
    if (bReleaseObj && arr->items[index]) {
        arr->items[index]->release();
    }
    arr->count--;
    // Removing index 1 of 4 leaves count 3 and shifts 2 pointers down.
    unsigned int remaining = arr->count - index;
    if (remaining > 0) {
        memmove(&arr->items[index], &arr->items[index + 1], remaining * sizeof(KTObject*));
    }
}

void ktArrayRemoveObject(ktArray* arr, KTObject* object, bool bReleaseObj) {
    unsigned int index = ktArrayGetIndexOfObject(arr, object);
    if (index != UINT_MAX) {
        ktArrayRemoveObjectAtIndex(arr, index, bReleaseObj);
    }
}

void ktArrayRemoveAllObjects(ktArray* arr) {
    // Items are released from the last back to the first. The slots keep stale pointers, but count
    // marks them unused.
    while (arr->count > 0) {
        arr->count--;
        arr->items[arr->count]->release();
    }
}

ktCArray* ktCArrayNew(unsigned int capacity) {
    if (capacity == 0) {
        capacity = 1;
    }
    auto* arr = static_cast<ktCArray*>(checkedRealloc(nullptr, sizeof(ktCArray)));
    arr->count = 0;
    arr->capacity = capacity;
    arr->items = static_cast<void**>(checkedRealloc(nullptr, capacity * sizeof(void*)));
    return arr;
}

void ktCArrayFree(ktCArray* arr) {
    if (!arr) {
        return;
    }
    ktCArrayRemoveAllValues(arr);
    free(arr->items);
    free(arr);
}

static void ktCArrayDoubleCapacity(ktCArray* arr) {
    arr->capacity *= 2;
    arr->items = static_cast<void**>(checkedRealloc(arr->items, arr->capacity * sizeof(void*)));
}

// Only forgets the values; nothing is freed or released.
void ktCArrayRemoveAllValues(ktCArray* arr) {
    arr->count = 0;
}

bool ktCArrayContainsValue(ktCArray* arr, void* value) {
    for (unsigned int i = 0; i < arr->count; ++i) {
        if (arr->items[i] == value) {
            return true;
        }
    }
    return false;
}

void ktCArrayInsertValueAtIndex(ktCArray* arr, void* value, unsigned int index) {
    // Grows when this insert would fill the last slot, so a free slot remains afterwards.
    if (arr->count + 1 == arr->capacity) {
        ktCArrayDoubleCapacity(arr);
    }
    unsigned int remaining = arr->count - index;
    if (remaining > 0) {
        memmove(&arr->items[index + 1], &arr->items[index], sizeof(void*) * remaining);
    }
    arr->count++;
    arr->items[index] = value;
}

void ktCArrayAppendValue(ktCArray* arr, void* value) {
    arr->items[arr->count] = value;
    arr->count++;
    // Growth comes after the write: with capacity 2, the second append makes count 2 and the store
    // doubles to 4.
    if (arr->count >= arr->capacity) {
        ktCArrayDoubleCapacity(arr);
    }
}

void ktCArrayRemoveValueAtIndex(ktCArray* arr, unsigned int index) {
    arr->count--;
    // Shifts the tail down one slot at a time; removing index 0 of 3 copies items 1 and 2.
    for (unsigned int i = index; i < arr->count; ++i) {
        arr->items[i] = arr->items[i + 1];
    }
}

void ktCArrayRemoveValue(ktCArray* arr, void* value) {
    for (unsigned int i = 0; i < arr->count; ++i) {
        // Only the first matching entry is removed.
        if (arr->items[i] == value) {
            ktCArrayRemoveValueAtIndex(arr, i);
            return;
        }
    }
}

} // namespace kite
