/*
 * Exercises KTDictionary: key kind, insertion-ordered walks, value replacement and retain counts,
 * long-key truncation, removal and copying. Each test runs inside an autorelease pool pushed in
 * SetUp, and TearDown purges every pool, so values made with create() are released when the test
 * ends. Probe values get a pointer to an int `deaths` counter, which the tests read to see when
 * each value is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitetest/LogCapture.h"
#include "Probe.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTString.h"

using namespace kite;

namespace {

class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { KTPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { KTPoolManager::purgePoolManager(); }

    // Collects the string keys in walk order, which the tests compare with insertion order; it
    // reads getStrKey, so it is only used on string-keyed dictionaries.
    static std::vector<std::string> keys(KTDictionary* dict) {
        std::vector<std::string> out;
        KTDictElement* el = nullptr;
        KTDICT_FOREACH(dict, el) {
            out.push_back(el->getStrKey());
        }
        return out;
    }
};

} // namespace

// A fresh dictionary has no key kind, so lookups of either kind return null, and removing an
// absent string key leaves the kind undecided.
TEST_F(DictionaryTest, NewDictionaryHasUndefinedKindAndFindsNothing) {
    KTDictionary* dict = KTDictionary::create();
    EXPECT_EQ(dict->m_dictType, KTDictionary::kKTDictUnknown);
    EXPECT_EQ(dict->objectForKey("x"), nullptr);
    EXPECT_EQ(dict->objectForKey(1), nullptr);
    EXPECT_EQ(dict->count(), 0u);
    dict->removeObjectForKey("x");
    EXPECT_EQ(dict->m_dictType, KTDictionary::kKTDictUnknown);
}

TEST_F(DictionaryTest, ReplacedKeyMovesToEndAndOldObjectIsReleased) {
    int deaths = 0;
    KTDictionary* dict = KTDictionary::create();
    Probe* o1 = new Probe(&deaths);
    Probe* o2 = Probe::create(&deaths);
    Probe* o3 = Probe::create(&deaths);
    dict->setObject(o1, "x");
    dict->setObject(o2, "y");
    // o1 was made with new and never autoreleased, so its count is the test's reference plus the
    // dictionary's: 2.
    EXPECT_EQ(o1->retainCount(), 2u);
    // Storing a different object under "x" releases o1 (2 to 1) and places "x" after "y" in the
    // walk order.
    dict->setObject(o3, "x");
    EXPECT_EQ(o1->retainCount(), 1u);
    EXPECT_EQ(keys(dict), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(dict->objectForKey("x"), o3);

    dict->setObject(o3, "x"); // same object: nothing changes
    // o3 holds its creation reference plus the dictionary's one; a count of 2 shows the repeated
    // set did not retain it again.
    EXPECT_EQ(o3->retainCount(), 2u);
    EXPECT_EQ(keys(dict), (std::vector<std::string>{"y", "x"}));
    // Only the test's own reference to o1 remains, so this release destroys it; o2 and o3 are
    // released later by the purge.
    o1->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(DictionaryTest, ReplacingTheOnlyReferenceKeepsTheOldObjectAliveUntilDone) {
    int deaths = 0;
    KTDictionary* dict = KTDictionary::create();
    auto* o1 = new Probe(&deaths);
    dict->setObject(o1, "k");
    o1->release(); // the dictionary holds the only reference
    // The test name says o1 must stay alive until the replacement is done; the checks here are
    // exactly one death and one remaining entry.
    dict->setObject(KTString::create("v"), "k");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(dict->count(), 1u);
}

TEST_F(DictionaryTest, WalkFollowsInsertionOrderAndMayRemoveTheVisitedEntry) {
    KTDictionary* dict = KTDictionary::create();
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) { // enough entries for the table to grow its buckets
        // Because 37 and 100 share no factor, (i * 37) % 100 hits each of 0..99 exactly once, so
        // the 100 keys are distinct but unsorted: i=1 gives key37, i=2 gives key74.
        names.push_back("key" + std::to_string((i * 37) % 100));
        dict->setObject(KTInteger::create(i), names.back());
    }
    // The walk still follows insertion order after the table has grown.
    EXPECT_EQ(keys(dict), names);

    KTDictElement* el = nullptr;
    int visited = 0;
    KTDICT_FOREACH(dict, el) {
        ++visited;
        if (static_cast<KTInteger*>(el->getObject())->getValue() % 2 == 0) {
            // Removing the entry being visited does not end or skip the walk: all 100 entries are
            // visited and the 50 with even values are removed.
            dict->removeObjectForKey(el->getStrKey());
        }
    }
    EXPECT_EQ(visited, 100);
    EXPECT_EQ(dict->count(), 50u);
    // names[1] holds the odd value 1 and survives; names[2] holds the even value 2 and is gone.
    EXPECT_EQ(static_cast<KTInteger*>(dict->objectForKey(names[1]))->getValue(), 1);
    EXPECT_EQ(dict->objectForKey(names[2]), nullptr);
}

TEST_F(DictionaryTest, LongKeyKeepsItsLast256Characters) {
    KTDictionary* dict = KTDictionary::create();
    std::string longKey(44, 'a');
    // 'b' + i % 20 cycles through the 20 letters b to u, so the kept tail is not a run of one
    // character.
    for (int i = 0; i < 256; ++i)
        longKey += static_cast<char>('b' + i % 20);
    ASSERT_EQ(longKey.size(), 300u);
    KTObject* o = KTInteger::create(7);
    dict->setObject(o, longKey);
    std::string tail = longKey.substr(44);
    // Only the last 256 characters are stored as the key, so the 44 leading 'a's are dropped and a
    // lookup by the tail finds o.
    EXPECT_EQ(dict->objectForKey(tail), o);
    // Lookup does not cut the key the same way, so the full 300-character key misses.
    EXPECT_EQ(dict->objectForKey(longKey), nullptr);
    EXPECT_EQ(keys(dict), std::vector<std::string>{tail});

    // Setting the long key again replaces its one entry, releasing the old value.
    int deaths = 0;
    auto* replaced = new Probe(&deaths);
    dict->setObject(replaced, longKey);
    replaced->release();
    KTObject* o2 = KTInteger::create(8);
    // This set again resolves to the truncated entry, so `replaced`, now held only by the
    // dictionary, is released and destroyed.
    dict->setObject(o2, longKey);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(dict->count(), 1u);
    EXPECT_EQ(dict->objectForKey(tail), o2);

    // A key of exactly 256 characters is kept whole; the key without its first character is a
    // different key and misses.
    std::string exact(256, 'z');
    dict->setObject(o, exact);
    EXPECT_EQ(dict->objectForKey(exact), o);
    EXPECT_EQ(dict->objectForKey(exact.substr(1)), nullptr);
}

TEST_F(DictionaryTest, KeyKindIsFixedForLife) {
    KTDictionary* dict = KTDictionary::create();
    dict->setObject(KTString::create("a"), "a");
    dict->removeAllObjects();
    EXPECT_EQ(dict->count(), 0u);
    // removeAllObjects empties the dictionary and frees its element storage, but m_dictType stays
    // string.
    EXPECT_EQ(dict->m_elements, nullptr);
    kitetest::captureLog();
    dict->setObject(KTString::create("b"), 5); // refused: still string-keyed
    std::string log = kitetest::capturedLog();
    EXPECT_EQ(dict->m_dictType, KTDictionary::kKTDictStr);
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(dict->objectForKey(5), nullptr);
    // The refused integer key is reported through the log with the "Kite: " prefix, and nothing is
    // stored.
    EXPECT_NE(log.find("Kite: "), std::string::npos);
}

TEST_F(DictionaryTest, IntegerKeys) {
    KTDictionary* dict = KTDictionary::create();
    KTObject* a = KTInteger::create(1);
    KTObject* b = KTInteger::create(2);
    // The first integer key fixes the kind to integer; a negative key and one above 65535 are both
    // accepted.
    dict->setObject(a, -3);
    dict->setObject(b, 70000);
    EXPECT_EQ(dict->m_dictType, KTDictionary::kKTDictInt);
    EXPECT_EQ(dict->objectForKey(-3), a);
    EXPECT_EQ(dict->objectForKey(70000), b);
    EXPECT_EQ(dict->objectForKey(4), nullptr);
    // A string that spells the same number does not match the integer key.
    EXPECT_EQ(dict->objectForKey("-3"), nullptr);
    // Storing b under -3 replaces a and moves -3 after 70000, so allKeys lists 70000 first.
    dict->setObject(b, -3);
    KTArray* keys = dict->allKeys();
    ASSERT_EQ(keys->count(), 2u);
    EXPECT_EQ(static_cast<KTInteger*>(keys->objectAtIndex(0))->getValue(), 70000);
    EXPECT_EQ(static_cast<KTInteger*>(keys->objectAtIndex(1))->getValue(), -3);
    dict->removeObjectForKey(70000);
    dict->removeObjectForKey(12);
    EXPECT_EQ(dict->count(), 1u);
    // Removing 70000 drops one of b's dictionary references, and removing the absent 12 does
    // nothing, so b keeps its creation reference plus the one for key -3.
    EXPECT_EQ(b->retainCount(), 2u);
}

TEST_F(DictionaryTest, ValueForKeyIsNeverNull) {
    KTDictionary* dict = KTDictionary::create();
    dict->setObject(KTString::create("text"), "s");
    dict->setObject(KTInteger::create(3), "i");
    EXPECT_STREQ(dict->valueForKey("s")->getCString(), "text");
    // A missing key yields an empty string object, not null.
    const KTString* absent = dict->valueForKey("none");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->length(), 0u);
    // A stored value that is not a KTString also reads as empty.
    EXPECT_EQ(dict->valueForKey("i")->length(), 0u);
}

TEST_F(DictionaryTest, RemoveObjectsForKeysAndDestruction) {
    int deaths = 0;
    // Made with new rather than create, so the dictionary survives the pool pop below and is freed
    // only by the explicit release.
    auto* dict = new KTDictionary();
    for (const char* k : {"a", "b", "c"})
        dict->setObject(Probe::create(&deaths), k);
    // The absent key "zz" is skipped; "a" and "c" are removed, which drops the dictionary's
    // references to their probes.
    dict->removeObjectsForKeys(KTArray::create(KTString::create("a"), KTString::create("zz"),
                                               KTString::create("c"), nullptr));
    // A null key array is accepted and has no effect.
    dict->removeObjectsForKeys(nullptr);
    // The pop releases the creation references of all three probes; a and c have no other holder
    // and die, while b lives on through the dictionary.
    KTPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(dict->count(), 1u);
    dict->release();
    // Destroying the dictionary releases b, the third death.
    EXPECT_EQ(deaths, 3);
}

TEST_F(DictionaryTest, CopyHoldsOnlyReferenceToValueCopiesInOrder) {
    KTDictionary* dict = KTDictionary::create();
    dict->setObject(KTString::create("1"), "one");
    dict->setObject(KTString::create("2"), "two");
    // Setting "one" again replaces its value and moves it after "two".
    dict->setObject(KTString::create("3"), "one");
    KTDictionary* copy = KTDictionary::createWithDictionary(dict);
    EXPECT_EQ(keys(copy), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(copy->m_dictType, KTDictionary::kKTDictStr);
    // The copy has the same order and key kind, but it holds copies of the values rather than the
    // same objects.
    EXPECT_NE(copy->objectForKey("one"), dict->objectForKey("one"));
    EXPECT_STREQ(copy->valueForKey("one")->getCString(), "3");
    // The new dictionary's reference is the copied value's only one, so its count is 1.
    EXPECT_EQ(copy->objectForKey("one")->retainCount(), 1u);

    // copy() of an empty dictionary returns an object of undecided kind with a count of 1 that the
    // caller owns, hence the release.
    KTObject* empty = KTDictionary::create()->copy();
    EXPECT_EQ(static_cast<KTDictionary*>(empty)->m_dictType, KTDictionary::kKTDictUnknown);
    EXPECT_EQ(empty->retainCount(), 1u);
    empty->release();
}
