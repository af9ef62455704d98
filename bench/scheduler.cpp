// Scheduler tick with 10,000 per-frame updates (and as many timers).
#include <benchmark/benchmark.h>

#include <vector>

#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

// Both update and tick add dt to total, giving every scheduled call a small store the compiler
// cannot drop.
class Target : public KTObject {
public:
    void update(float dt) override { total += dt; }
    void tick(float dt) { total += dt; }
    float total = 0;
};

void BM_SchedulerTickUpdates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    KTScheduler* sched = new KTScheduler();
    std::vector<Target*> targets;
    for (int i = 0; i < n; ++i) {
        targets.push_back(new Target());
        // Priorities cycle through -2, -1, 0, 1, 2 (i = 0 gives -2, i = 4 gives 2), spreading the
        // targets over negative, zero and positive priorities.
        sched->scheduleUpdateForTarget(targets.back(), (i % 5) - 2, false);
    }
    for (auto _ : state)
        sched->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    sched->release();
    for (Target* t : targets)
        t->release();
}
BENCHMARK(BM_SchedulerTickUpdates)->Arg(10000);

void BM_SchedulerTickTimers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    KTScheduler* sched = new KTScheduler();
    std::vector<Target*> targets;
    for (int i = 0; i < n; ++i) {
        targets.push_back(new Target());
        // The same n targets are registered as timers on tick with a 0.0f interval, to compare
        // against the per-frame updates above.
        sched->scheduleSelector(schedule_selector(Target::tick), targets.back(), 0.0f, false);
    }
    for (auto _ : state)
        sched->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    // The scheduler is released before the targets it refers to.
    sched->release();
    for (Target* t : targets)
        t->release();
}
BENCHMARK(BM_SchedulerTickTimers)->Arg(10000);

} // namespace
