// Array append/remove and dictionary insert/lookup/remove by string key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTInteger.h"

using namespace kite;

namespace {

// Makes n KTInteger objects whose one reference each belongs to the returned vector; freeObjects
// drops it, so it runs after the benchmark has released its container.
std::vector<KTObject*> makeObjects(int n) {
    std::vector<KTObject*> objs;
    for (int i = 0; i < n; ++i)
        objs.push_back(new KTInteger(i));
    return objs;
}

void freeObjects(std::vector<KTObject*>& objs) {
    for (KTObject* o : objs)
        o->release();
}

// Each key is distinct, e.g. i = 7 gives "sprite_frame_7.png", so n keys make n separate
// dictionary entries rather than overwriting one.
std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("sprite_frame_" + std::to_string(i) + ".png");
    return keys;
}

// The one array is reused by every iteration, and each iteration pops it back to count 0, so each
// pass appends onto an empty array; the items are counted as n per iteration, e.g. 4096 objects
// per pass at Arg(4096).
void BM_ArrayAppendRemoveLast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KTObject*> objs = makeObjects(n);
    auto* arr = new KTArray();
    for (auto _ : state) {
        for (KTObject* o : objs)
            arr->addObject(o);
        while (arr->count() > 0)
            arr->removeLastObject();
    }
    state.SetItemsProcessed(state.iterations() * n);
    arr->release();
    freeObjects(objs);
}
BENCHMARK(BM_ArrayAppendRemoveLast)->Arg(16)->Arg(256)->Arg(4096);

void BM_ArrayAppendRemoveByObject(benchmark::State& state) {
    // Removing by object searches linearly, as children removal does.
    const int n = static_cast<int>(state.range(0));
    // Removal runs in insertion order over the same objects, so each removeObject call looks for
    // the element that was appended first.
    std::vector<KTObject*> objs = makeObjects(n);
    auto* arr = new KTArray();
    for (auto _ : state) {
        for (KTObject* o : objs)
            arr->addObject(o);
        for (KTObject* o : objs)
            arr->removeObject(o);
    }
    state.SetItemsProcessed(state.iterations() * n);
    arr->release();
    freeObjects(objs);
}
BENCHMARK(BM_ArrayAppendRemoveByObject)->Arg(16)->Arg(256)->Arg(1024);

// A fresh dictionary is made and released inside the timed loop, so each figure includes creating
// and releasing the dictionary as well as the n setObject calls.
void BM_DictionaryInsert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KTObject*> objs = makeObjects(n);
    std::vector<std::string> keys = makeKeys(n);
    for (auto _ : state) {
        auto* dict = new KTDictionary();
        for (int i = 0; i < n; ++i)
            dict->setObject(objs[i], keys[i]);
        dict->release();
    }
    state.SetItemsProcessed(state.iterations() * n);
    freeObjects(objs);
}
BENCHMARK(BM_DictionaryInsert)->Arg(16)->Arg(256)->Arg(4096);

void BM_DictionaryLookup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KTObject*> objs = makeObjects(n);
    std::vector<std::string> keys = makeKeys(n);
    // The dictionary is filled once before timing, so the loop measures only objectForKey;
    // DoNotOptimize keeps each result from being discarded.
    auto* dict = new KTDictionary();
    for (int i = 0; i < n; ++i)
        dict->setObject(objs[i], keys[i]);
    for (auto _ : state) {
        for (const std::string& k : keys)
            benchmark::DoNotOptimize(dict->objectForKey(k));
    }
    state.SetItemsProcessed(state.iterations() * n);
    dict->release();
    freeObjects(objs);
}
BENCHMARK(BM_DictionaryLookup)->Arg(16)->Arg(256)->Arg(4096);

void BM_DictionaryInsertRemove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KTObject*> objs = makeObjects(n);
    std::vector<std::string> keys = makeKeys(n);
    // One dictionary serves every iteration: all n keys are removed after being set, so each
    // iteration inserts into an empty dictionary again.
    auto* dict = new KTDictionary();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            dict->setObject(objs[i], keys[i]);
        for (const std::string& k : keys)
            dict->removeObjectForKey(k);
    }
    state.SetItemsProcessed(state.iterations() * n);
    dict->release();
    freeObjects(objs);
}
BENCHMARK(BM_DictionaryInsertRemove)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
