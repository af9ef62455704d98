// A frame of composed, eased property actions: 1,000 nodes each running an endless
// sequence of an eased move, a spawn of a fade and a scale, and a repeated turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "kite/actions/KTActionManager.h"
#include "kite/actions/KTEaseInOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleBy.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTNodeRGBA.h"

using namespace kite;

namespace {

void BM_ComposedActionsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // A pool of its own catches whatever is autoreleased while the nodes and actions are built.
    KTPoolManager::sharedPoolManager()->push();
    KTActionManager* mgr = new KTActionManager();
    std::vector<KTNodeRGBA*> nodes;
    for (int i = 0; i < n; ++i) {
        KTNodeRGBA* node = new KTNodeRGBA();
        node->init();
        nodes.push_back(node);
        // Each node gets its own action tree: the eased move, then the fade and scale together,
        // then three turns, one after the other.
        KTSequence* seq = KTSequence::create(
            KTEaseInOut::create(KTMoveBy::create(0.5f, KTPoint(40, 0)), 2.0f),
            KTSpawn::create(KTFadeTo::create(0.3f, 80), KTScaleBy::create(0.4f, 1.2f), nullptr),
            KTRepeat::create(KTRotateBy::create(0.1f, 15.0f), 3), nullptr);
        // Wrapped to repeat forever so the sequence restarts instead of finishing while it is
        // timed.
        mgr->addAction(KTRepeatForever::create(seq), node, false);
    }
    // Popped before timing, so draining the pool stays out of the measured loop.
    KTPoolManager::sharedPoolManager()->pop();
    for (auto _ : state)
        mgr->update(1.0f / 60);
    // One item is one node's action tree stepped once.
    state.SetItemsProcessed(state.iterations() * n);
    mgr->release();
    for (KTNodeRGBA* node : nodes)
        node->release();
}
BENCHMARK(BM_ComposedActionsFrame)->Arg(1000);

} // namespace
