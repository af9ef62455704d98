/*
 * Tests the reference-counted array and set containers and the raw stores beneath them: capacity
 * growth, lookups, retain counts on add, remove, insert and replace, the order and timing of
 * releases, copying, and the foreach macros. The fixture pushes a fresh autorelease pool before
 * each test and purges the pool manager after it, so objects from obj(), create and Probe::create
 * stay alive until a test pops that pool or ends. The retain counts checked below are therefore 1
 * from creation, owed to the pool, plus one for each container slot holding the object.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Probe.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTSet.h"
#include "kite/base/KTString.h"

using namespace kite;

namespace {

class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override { KTPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { KTPoolManager::purgePoolManager(); }
    // Returns a new object whose single reference belongs to the current pool, so the tests never
    // release it themselves.
    KTObject* obj() {
        auto* o = new KTObject();
        o->autorelease();
        return o;
    }
};

// Releases a neighbour array's size on destruction, to observe the count mid-removal.
class CountWatcher : public KTObject {
public:
    // The watcher holds no reference to the array and only reads its count in the destructor, so
    // the array has to outlive every watcher.
    CountWatcher(KTArray* arr, std::vector<unsigned int>* seen) : m_array(arr), m_seen(seen) {}
    ~CountWatcher() override { m_seen->push_back(m_array->count()); }

private:
    KTArray* m_array;
    std::vector<unsigned int>* m_seen;
};

} // namespace

TEST_F(ArrayTest, StoreCapacityStartsAtOneAndDoubles) {
    ktArray* arr = ktArrayNew(0);
    EXPECT_EQ(arr->capacity, 1u);
    std::vector<unsigned int> caps;
    for (int i = 0; i < 5; ++i) {
        // Appending to a full store doubles it, so from capacity 1 the five appends see 1, 2, 4,
        // 4, 8.
        ktArrayAppendObjectWithResize(arr, obj());
        caps.push_back(arr->capacity);
    }
    EXPECT_EQ(caps, (std::vector<unsigned int>{1, 2, 4, 4, 8}));
    ktArrayRemoveAllObjects(arr);
    EXPECT_EQ(arr->capacity, 8u); // never shrinks
    ktArrayFree(arr);
    // ktArrayFree sets the caller's pointer to null, so the second call sees null and does
    // nothing.
    EXPECT_EQ(arr, nullptr);
    ktArrayFree(arr); // null store: nothing
}

TEST_F(ArrayTest, ArrayMadeWithCapacityReallocatesAtMultiples) {
    KTArray* arr = KTArray::createWithCapacity(3);
    // With capacity 3 the fourth add doubles the store to 6, and a requested capacity of 0 still
    // gives 1.
    for (int i = 0; i < 4; ++i)
        arr->addObject(obj());
    EXPECT_EQ(arr->capacity(), 6u);
    EXPECT_EQ(KTArray::createWithCapacity(0)->capacity(), 1u);
}

TEST_F(ArrayTest, LookupsOfAbsentAndEmpty) {
    KTArray* arr = KTArray::create();
    EXPECT_EQ(arr->lastObject(), nullptr);
    // A missing object gives UINT_MAX as its index, and an empty array gives null as its last
    // object.
    EXPECT_EQ(arr->indexOfObject(obj()), UINT_MAX);
    EXPECT_FALSE(arr->containsObject(obj()));
    KTObject* a = obj();
    KTObject* b = obj();
    arr->addObject(a);
    arr->addObject(b);
    EXPECT_EQ(arr->indexOfObject(b), 1u);
    EXPECT_EQ(arr->lastObject(), b);
    EXPECT_TRUE(arr->containsObject(a));
}

TEST_F(ArrayTest, ContainsIsByIdentityNotEquality) {
    KTArray* arr = KTArray::create();
    arr->addObject(KTString::create("x"));
    // Two strings with the same text are different objects, and containsObject compares pointers,
    // so it finds no match.
    EXPECT_FALSE(arr->containsObject(KTString::create("x")));
}

TEST_F(ArrayTest, RemoveObjectReleasesOnlyWithTheFlag) {
    KTArray* arr = KTArray::create();
    KTObject* a = obj();
    KTObject* b = obj();
    arr->addObject(a);
    arr->addObject(b);
    EXPECT_EQ(a->retainCount(), 2u);
    // With the flag false the slot is dropped without a release, so its reference passes to the
    // caller, who releases it next.
    arr->removeObject(a, false);
    EXPECT_EQ(a->retainCount(), 2u);
    a->release(); // the reference the array handed back
    arr->removeObject(b, true);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(arr->count(), 0u);
    // The default flag releases, and removing an absent object changes no count.
    arr->removeObject(b); // absent: nothing
    EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(ArrayTest, RemoveAllReleasesLastFirstWithCountAlreadyLowered) {
    KTArray* arr = KTArray::create();
    std::vector<unsigned int> seen;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        auto* w = new CountWatcher(arr, &seen);
        arr->addObject(w);
        // The array now holds the only reference, so its release destroys the item.
        w->release();
    }
    int deaths = 0;
    for (int i = 1; i <= 3; ++i) {
        auto* p = new Probe(&deaths, &order, i);
        arr->addObject(p);
        p->release();
    }
    arr->removeAllObjects();
    // Items go last to first: probes 3, 2, 1 die, then the watchers at indices 2, 1, 0 read counts
    // 2, 1, 0, so each slot leaves the count before its item is released; capacity stays at 8,
    // reached while adding six items.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(seen, (std::vector<unsigned int>{2, 1, 0}));
    EXPECT_EQ(arr->capacity(), 8u);
}

TEST_F(ArrayTest, CreateFromNullTerminatedList) {
    // A list that starts with null makes no array and adds nothing to the pool.
    EXPECT_EQ(KTArray::create(static_cast<KTObject*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(KTPoolManager::sharedPoolManager()->currentPool()->count(), 0u);
    KTObject* a = obj();
    KTObject* b = obj();
    KTObject* c = obj();
    KTArray* arr = KTArray::create(a, b, c, nullptr);
    ASSERT_NE(arr, nullptr);
    ASSERT_EQ(arr->count(), 3u);
    EXPECT_EQ(arr->objectAtIndex(0), a);
    EXPECT_EQ(arr->objectAtIndex(2), c);
    EXPECT_EQ(b->retainCount(), 2u);
}

TEST_F(ArrayTest, InsertReplaceExchange) {
    KTArray* arr = KTArray::create();
    KTObject* a = obj();
    KTObject* b = obj();
    KTObject* c = obj();
    arr->addObject(a);
    arr->addObject(c);
    arr->insertObject(b, 1);
    // Inserting at index count appends, and c, now in two slots, has one reference per slot plus
    // the pool's.
    arr->insertObject(c, 3); // at the end
    EXPECT_EQ(arr->count(), 4u);
    EXPECT_EQ(arr->objectAtIndex(1), b);
    EXPECT_EQ(c->retainCount(), 3u);

    // Replacing a slot with the object already in it leaves counts alone; replacing it with b
    // takes the array's reference from a and adds one to b.
    arr->replaceObjectAtIndex(0, a); // same object: its count is unchanged
    EXPECT_EQ(a->retainCount(), 2u);
    arr->replaceObjectAtIndex(0, b);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 3u);
    EXPECT_EQ(arr->objectAtIndex(0), b);

    // From [b, b, c, c], removing index 3 leaves [b, b, c], the exchange gives [c, b, b],
    // reversing gives [b, b, c], and dropping the last leaves two.
    arr->removeObjectAtIndex(3);
    arr->exchangeObjectAtIndex(0, 2);
    EXPECT_EQ(arr->objectAtIndex(0), c);
    arr->reverseObjects();
    EXPECT_EQ(arr->objectAtIndex(0), b);
    arr->removeLastObject();
    EXPECT_EQ(arr->count(), 2u);
}

TEST_F(ArrayTest, ForEachTakesCountOnceAndStopsAtNullItem) {
    KTArray* arr = KTArray::create();
    KTObject* items[4] = {obj(), obj(), obj(), obj()};
    for (KTObject* o : items)
        arr->addObject(o);

    std::vector<KTObject*> seen;
    KTObject* o = nullptr;
    KTARRAY_FOREACH(arr, o) {
        seen.push_back(o);
    }
    EXPECT_EQ(seen, std::vector<KTObject*>(items, items + 4));

    seen.clear();
    KTARRAY_FOREACH_REVERSE(arr, o) {
        seen.push_back(o);
    }
    EXPECT_EQ(seen, (std::vector<KTObject*>{items[3], items[2], items[1], items[0]}));

    // A null slot ends the walk in either direction.
    KTObject* saved = arr->data->items[2];
    // A null slot 2 stops the forward walk after items 0 and 1 and the reverse walk after item 3
    // alone.
    arr->data->items[2] = nullptr;
    seen.clear();
    KTARRAY_FOREACH(arr, o) {
        seen.push_back(o);
    }
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    KTARRAY_FOREACH_REVERSE(arr, o) {
        seen.push_back(o);
    }
    EXPECT_EQ(seen.size(), 1u);
    // Puts the object back so the array again holds what it retained.
    arr->data->items[2] = saved;

    // A null array and an empty array both run the body zero times.
    KTArray* none = nullptr;
    int visits = 0;
    KTARRAY_FOREACH(none, o) {
        ++visits;
    }
    KTARRAY_FOREACH(KTArray::create(), o) {
        ++visits;
    }
    EXPECT_EQ(visits, 0);
}

TEST_F(ArrayTest, CopyHoldsOnlyReferenceToEachItemCopy) {
    KTArray* arr = KTArray::create();
    arr->addObject(KTString::create("a"));
    arr->addObject(KTString::create("b"));
    // createWithArray copies each item rather than sharing it: the copies compare equal but are
    // distinct, each held only by the new array, and the capacity equals the item count.
    KTArray* copy = KTArray::createWithArray(arr);
    ASSERT_EQ(copy->count(), 2u);
    EXPECT_NE(copy->objectAtIndex(0), arr->objectAtIndex(0));
    EXPECT_TRUE(copy->objectAtIndex(1)->isEqual(arr->objectAtIndex(1)));
    EXPECT_EQ(copy->objectAtIndex(0)->retainCount(), 1u);
    EXPECT_EQ(copy->capacity(), 2u);
    // copy gives the caller an object with one reference, which the test releases by hand.
    KTObject* emptyCopy = KTArray::create()->copy();
    EXPECT_EQ(static_cast<KTArray*>(emptyCopy)->capacity(), 1u);
    EXPECT_EQ(emptyCopy->retainCount(), 1u);
    emptyCopy->release();
}

TEST_F(ArrayTest, DestroyingArrayReleasesItems) {
    int deaths = 0;
    // Made with new rather than create, so only the explicit release at the end can free it.
    auto* arr = new KTArray();
    arr->addObject(Probe::create(&deaths));
    arr->addObjectsFromArray(KTArray::create(Probe::create(&deaths), nullptr));
    // Popping the pool drops the probes' creation references, but the array still holds one each,
    // so neither dies until the array is released.
    KTPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(deaths, 0);
    arr->release();
    EXPECT_EQ(deaths, 2);
}

// The C array keeps count below capacity after every insert: appending into capacity 1 grows it to
// 2 at once, and the next insert grows it to 4.
TEST_F(ArrayTest, CArrayKeepsOneSpareSlot) {
    int v[4] = {};
    ktCArray* arr = ktCArrayNew(1);
    ktCArrayAppendValue(arr, &v[0]);
    EXPECT_EQ(arr->count, 1u);
    EXPECT_EQ(arr->capacity, 2u); // doubled at once
    ktCArrayInsertValueAtIndex(arr, &v[1], 0);
    EXPECT_EQ(arr->capacity, 4u);
    // Inserts shift later values right, so after these two the order is v[1], v[2], v[0].
    ktCArrayInsertValueAtIndex(arr, &v[2], 1);
    EXPECT_EQ(arr->items[0], &v[1]);
    EXPECT_EQ(arr->items[1], &v[2]);
    EXPECT_EQ(arr->items[2], &v[0]);
    EXPECT_LT(arr->count, arr->capacity);
    EXPECT_TRUE(ktCArrayContainsValue(arr, &v[2]));
    EXPECT_FALSE(ktCArrayContainsValue(arr, &v[3]));
    ktCArrayRemoveValue(arr, &v[2]);
    ktCArrayRemoveValue(arr, &v[3]); // absent: nothing
    EXPECT_EQ(arr->count, 2u);
    EXPECT_EQ(arr->items[1], &v[0]);
    // Removing index 0 shifts the rest left, leaving v[0] first.
    ktCArrayRemoveValueAtIndex(arr, 0);
    EXPECT_EQ(arr->items[0], &v[0]);
    ktCArrayRemoveAllValues(arr);
    EXPECT_EQ(arr->count, 0u);
    EXPECT_EQ(arr->capacity, 4u);
    ktCArrayFree(arr);
    ktCArrayFree(nullptr);
}

// The set keeps one reference per member however many times it is added, and it iterates in
// ascending address order rather than insertion order.
TEST_F(ArrayTest, SetHoldsOneReferencePerMemberInAddressOrder) {
    KTSet* set = KTSet::create();
    KTObject* objs[5];
    for (KTObject*& o : objs)
        o = obj();
    for (int i = 4; i >= 0; --i)
        set->addObject(objs[i]);
    set->addObject(objs[0]);
    EXPECT_EQ(set->count(), 5);
    EXPECT_EQ(objs[0]->retainCount(), 2u);

    KTObject* prev = nullptr;
    for (KTSetIterator it = set->begin(); it != set->end(); ++it) {
        EXPECT_LT(reinterpret_cast<uintptr_t>(prev), reinterpret_cast<uintptr_t>(*it));
        prev = *it;
    }
    set->removeObject(obj()); // not a member: nothing
    EXPECT_EQ(set->count(), 5);
    set->removeObject(objs[1]);
    EXPECT_EQ(objs[1]->retainCount(), 1u);
    EXPECT_FALSE(set->containsObject(objs[1]));
    EXPECT_TRUE(set->containsObject(objs[2]));
}

TEST_F(ArrayTest, SetCopyRetainsMembersAndNullMemberKeepsCountsBalanced) {
    int deaths = 0;
    KTSet* set = KTSet::create();
    Probe* a = Probe::create(&deaths);
    Probe* b = Probe::create(&deaths);
    set->addObject(a);
    set->addObject(nullptr); // stored without a reference
    set->addObject(b);
    // mutableCopy gives a set the caller owns with one reference; it holds all three entries, null
    // included, and retains a again.
    KTSet* copy = set->mutableCopy();
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->count(), 3);
    EXPECT_EQ(a->retainCount(), 3u);
    copy->removeObject(b);
    copy->removeObject(nullptr);
    copy->release();
    // Removing b and the null entry from the copy, then releasing the copy, leaves a and b with 2:
    // one from the pool and one from the original set.
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(b->retainCount(), 2u);
    KTPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(deaths, 2); // the set, destroyed in the drain, released both
}

// Each macro expands to a single statement, so in an unbraced if/else the else still binds to the
// outer if.
TEST_F(ArrayTest, ForEachIsOneStatementInsideIfElse) {
    KTArray* arr = KTArray::create(obj(), obj(), nullptr);
    KTObject* o = nullptr;
    int visits = 0;
    bool elseTaken = false;
    if (arr->count() == 0)
        KTARRAY_FOREACH(arr, o)++ visits;
    else
        elseTaken = true;
    EXPECT_TRUE(elseTaken);
    if (arr->count() == 2)
        KTARRAY_FOREACH_REVERSE(arr, o)++ visits;
    else
        elseTaken = false;
    EXPECT_EQ(visits, 2);
    EXPECT_TRUE(elseTaken);
}
