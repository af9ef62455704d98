// Action manager step with 10,000 running actions over 1,000 nodes.
#include <benchmark/benchmark.h>

#include <vector>

#include "kite/actions/KTActionInterval.h"
#include "kite/actions/KTActionManager.h"
#include "kite/nodes/KTNode.h"

using namespace kite;

namespace {

// Records t and nothing else, so the timing is the manager's own stepping cost.
class Nudge : public KTActionInterval {
public:
    void update(float t) override { last = t; }
    float last = 0;
};

void BM_ActionManagerStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    KTActionManager* mgr = new KTActionManager();
    std::vector<KTNode*> nodes;
    // One node per ten actions: 10000 actions spread round-robin over 1000 nodes, ten each.
    for (int i = 0; i < n / 10; ++i)
        nodes.push_back(new KTNode());
    for (int i = 0; i < n; ++i) {
        Nudge* a = new Nudge();
        a->initWithDuration(1e9f); // never finishes
        mgr->addAction(a, nodes[static_cast<size_t>(i) % nodes.size()], false);
        a->release();
    }
    // Steps of one sixtieth of a second never come near the 1e9-second duration.
    for (auto _ : state)
        mgr->update(1.0f / 60);
    // Each iteration steps all n actions, counted as items.
    state.SetItemsProcessed(state.iterations() * n);
    mgr->release();
    for (KTNode* node : nodes)
        node->release();
}
BENCHMARK(BM_ActionManagerStep)->Arg(10000);

} // namespace
