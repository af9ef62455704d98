/*
 * Tests drive a KTScheduler directly through Probe targets that log each per-frame update and
 * timer call into the fixture's log. Each test registers probes for updates (ordered by priority)
 * or for selector timers, steps the scheduler with update(dt), and then compares the joined log,
 * the elapsed values passed and the retain counts. The onUpdate, onA, onB and onDestroy callbacks
 * let a probe unschedule, reschedule or pause from inside a walk, which is how changes made
 * mid-tick are checked. TearDown releases the scheduler first and then each probe's own reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

// Points at the running fixture's log only between SetUp and TearDown; Probe writes through it on
// every call.
std::vector<std::string>* g_log = nullptr;

// A target that records its per-frame updates and timer calls.
class Probe : public KTObject {
public:
    explicit Probe(std::string name) : name(std::move(name)) {}
    // Runs onDestroy so a test can act at the moment the scheduler drops the last reference to a
    // target.
    ~Probe() override {
        if (onDestroy)
            onDestroy();
    }

    // Records the name and the dt as passed, then hands control to onUpdate so a test can change
    // the scheduler in the middle of a walk.
    void update(float dt) override {
        g_log->push_back(name + ".update");
        lastDt = dt;
        if (onUpdate)
            onUpdate(this);
    }
    // Keeps every elapsed value it receives; the interval, delay and repeat tests compare these
    // values and count them.
    void tickA(float elapsed) {
        g_log->push_back(name + ".a");
        elapsedA.push_back(elapsed);
        if (onA)
            onA(this);
    }
    void tickB(float elapsed) {
        g_log->push_back(name + ".b");
        if (onB)
            onB(this);
    }
    // Only logs. It serves as a later timer that must still run after earlier ones are removed.
    void tickC(float) { g_log->push_back(name + ".c"); }

    std::string name;
    float lastDt = 0;
    std::vector<float> elapsedA;
    // Empty by default, so a probe only logs until a test installs a callback.
    std::function<void(Probe*)> onUpdate, onA, onB;
    std::function<void()> onDestroy;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        sched = new KTScheduler();
    }
    void TearDown() override {
        // The scheduler goes first, while the probes still hold the one reference probe() gave
        // them.
        sched->release();
        for (Probe* p : probes)
            p->release();
        g_log = nullptr;
    }
    // The fixture tracks each probe so TearDown can release it. The retain-count checks treat that
    // reference as the baseline of 1.
    Probe* probe(const char* name) {
        probes.push_back(new Probe(name));
        return probes.back();
    }
    // Clears the log after joining it, so each check sees only what happened since the last call.
    // A bare joined() call discards the entries from a creation tick.
    std::string joined() {
        std::string s;
        for (auto& e : log)
            s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }

    std::vector<std::string> log;
    std::vector<Probe*> probes;
    KTScheduler* sched = nullptr;
};

} // namespace

// Expected order: f at the system priority first, then c at -1, then the priority-0 entries in
// registration order (b before e), then the priority-1 entries (a before d).
TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenRegistrationOrder) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    Probe* d = probe("d");
    Probe* e = probe("e");
    Probe* f = probe("f");
    sched->scheduleUpdateForTarget(a, 1, false);
    sched->scheduleUpdateForTarget(b, 0, false);
    sched->scheduleUpdateForTarget(c, -1, false);
    sched->scheduleUpdateForTarget(d, 1, false);
    sched->scheduleUpdateForTarget(e, 0, false);
    sched->scheduleUpdateForTarget(f, kKTPrioritySystem, false);
    sched->update(0.5f);
    EXPECT_EQ(joined(), "f.update c.update b.update e.update a.update d.update");
    EXPECT_FLOAT_EQ(a->lastDt, 0.5f);
}

TEST_F(SchedulerTest, TargetsAreRetainedWhileRegistered) {
    Probe* a = probe("a");
    sched->scheduleUpdateForTarget(a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    // Three references: the probe's own, one for its update entry and one for its timer entry.
    // unscheduleAllForTarget drops both scheduler references.
    EXPECT_EQ(a->retainCount(), 3u);
    sched->unscheduleAllForTarget(a);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(SchedulerTest, SecondRegistrationKeepsFirstPriorityAndPause) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    sched->scheduleUpdateForTarget(a, 5, true);
    sched->scheduleUpdateForTarget(b, 0, false);
    // a is already registered paused at priority 5, so this call changes nothing. a stays paused,
    // and only b logs.
    sched->scheduleUpdateForTarget(a, -5, false);
    sched->update(0.1f);
    EXPECT_EQ(joined(), "b.update");
}

// With interval 0 the first update only resets elapsed. Each later update calls with its own dt,
// here 0.25 and then 0.5.
TEST_F(SchedulerTest, ZeroIntervalTimerFirstTickOnlyResetsElapsed) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->update(0.25f);
    EXPECT_TRUE(a->elapsedA.empty());
    sched->update(0.25f);
    sched->update(0.5f);
    ASSERT_EQ(a->elapsedA.size(), 2u);
    EXPECT_FLOAT_EQ(a->elapsedA[0], 0.25f);
    EXPECT_FLOAT_EQ(a->elapsedA[1], 0.5f);
}

// Elapsed goes 0.6, then 1.2, which reaches 1.0 and fires with 1.2, then restarts from 0 instead
// of keeping the 0.2 excess, so the second call also gets 1.2.
TEST_F(SchedulerTest, IntervalTimerPassesElapsedAndDropsExcess) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 1.0f, false);
    sched->update(0.0f); // creation tick
    for (float dt : {0.6f, 0.6f, 0.6f, 0.6f})
        sched->update(dt);
    ASSERT_EQ(a->elapsedA.size(), 2u);
    EXPECT_FLOAT_EQ(a->elapsedA[0], 1.2f);
    EXPECT_FLOAT_EQ(a->elapsedA[1], 1.2f);
}

// repeat extra calls after the first, delay before it, interval between calls, the dts fed after
// the creation tick, and the expected number of calls.
struct RepeatCase {
    unsigned int repeat;
    float delay;
    float interval;
    std::vector<float> dts;
    size_t calls;
};

class SchedulerRepeatTest : public SchedulerTest,
                            public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SchedulerRepeatTest, CallsRepeatPlusOneTimesThenGoes) {
    const RepeatCase& rc = GetParam();
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, rc.interval, rc.repeat, rc.delay,
                            false);
    sched->update(0.0f);
    for (float dt : rc.dts)
        sched->update(dt);
    EXPECT_EQ(a->elapsedA.size(), rc.calls);
    // Once its calls are spent, the timer leaves the scheduler and the target's reference goes
    // with it.
    EXPECT_EQ(sched->timerCountForTarget(a), 0u);
    EXPECT_EQ(a->retainCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerRepeatTest,
    ::testing::Values(RepeatCase{2, 0.0f, 0.0f, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 3},
                      RepeatCase{0, 1.5f, 0.0f, {1.0f, 0.4f, 0.2f, 0.1f, 0.1f}, 1},
                      RepeatCase{1, 0.5f, 1.0f, {0.5f, 0.5f, 0.5f, 0.5f}, 2}));

TEST_F(SchedulerTest, DelayedTimerKeepsExcessAfterDelay) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 1.0f, kKTRepeatForever, 0.5f,
                            false);
    sched->update(0.0f);
    sched->update(0.75f); // delay served, 0.25 carried
    sched->update(0.75f); // 1.0 reached
    ASSERT_EQ(a->elapsedA.size(), 2u);
    EXPECT_FLOAT_EQ(a->elapsedA[0], 0.75f);
    EXPECT_FLOAT_EQ(a->elapsedA[1], 1.0f);
}

TEST_F(SchedulerTest, RescheduleOnlyChangesInterval) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 1.0f, false);
    // Same selector on the same target: only the interval changes to 0. The repeat of 0 and the
    // 5.0 delay are ignored, and no second timer is added.
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0.0f, 0, 5.0f, false);
    EXPECT_EQ(sched->timerCountForTarget(a), 1u);
    sched->update(0.0f);
    for (int i = 0; i < 4; ++i)
        sched->update(0.1f);
    // Interval 0 now, no delay, still forever.
    EXPECT_EQ(a->elapsedA.size(), 4u);
}

// The timer removes itself during its own call. The retain stays at 2 inside the call and falls to
// 1 once the walk has finished, and a third update makes no call.
TEST_F(SchedulerTest, TimerUnschedulingItselfFinishesItsCallAndReleasesTarget) {
    Probe* a = probe("a");
    a->onA = [this](Probe* p) {
        sched->unscheduleSelector(schedule_selector(Probe::tickA), p);
        // The entry stays until the walk of this target ends.
        EXPECT_EQ(p->retainCount(), 2u);
    };
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->update(0.0f);
    sched->update(0.1f);
    EXPECT_EQ(a->elapsedA.size(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
    sched->update(0.1f);
    EXPECT_EQ(a->elapsedA.size(), 1u);
}

TEST_F(SchedulerTest, RemovingEarlierTimerKeepsWalkOnNext) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickB), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickC), a, 0, false);
    sched->update(0.0f);
    // From the second tick on, tickB removes tickA, which has already run that tick. tickC still
    // runs, and the next tick has b and c only.
    a->onB = [this](Probe* p) { sched->unscheduleSelector(schedule_selector(Probe::tickA), p); };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.a a.b a.c");
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.b a.c");
}

TEST_F(SchedulerTest, TimerRemovingItselfAndNextTimerInOneCall) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickB), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickC), a, 0, false);
    sched->update(0.0f);
    // Removing tickB from inside tickA skips it in the same walk, while tickC, after it, still
    // runs.
    a->onA = [this](Probe* p) {
        sched->unscheduleSelector(schedule_selector(Probe::tickA), p);
        sched->unscheduleSelector(schedule_selector(Probe::tickB), p);
    };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.a a.c");
}

// A timer added during the walk of its own target is reached in that tick. Like any new timer,
// though, its first tick only resets elapsed, so b logs one tick later.
TEST_F(SchedulerTest, TimerAddedToTargetBeingWalkedIsReachedSameTick) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->update(0.0f);
    bool added = false;
    a->onA = [&](Probe* p) {
        if (!added) {
            added = true;
            sched->scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
        }
    };
    sched->update(0.1f); // b's first tick only resets elapsed
    EXPECT_EQ(joined(), "a.a");
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.a a.b");
}

TEST_F(SchedulerTest, UnscheduleAllForTargetInsideItsTimer) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickB), a, 0, false);
    sched->scheduleUpdateForTarget(a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickA), b, 0, false);
    sched->update(0.0f);
    joined();
    // Per-frame updates run before timers, so a.update has already run. tickB is skipped once
    // tickA clears the target, and b's own timer still runs.
    a->onA = [this](Probe* p) { sched->unscheduleAllForTarget(p); };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.update a.a b.a");
    EXPECT_EQ(a->retainCount(), 1u);
    sched->update(0.1f);
    EXPECT_EQ(joined(), "b.a");
}

TEST_F(SchedulerTest, UnscheduleThenRescheduleUpdateInOneTickKeepsEntry) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    sched->scheduleUpdateForTarget(a, 3, false);
    sched->scheduleUpdateForTarget(b, 0, false);
    // Unscheduling and rescheduling within one tick keeps the original entry: priority 3,
    // unpaused, and a single scheduler reference (retain 2).
    b->onUpdate = [&](Probe*) {
        sched->unscheduleUpdateForTarget(a);
        sched->scheduleUpdateForTarget(a, -3, true);
    };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "b.update a.update");
    b->onUpdate = nullptr;
    sched->update(0.1f);
    // Kept its first priority (after b) and its first paused flag (running).
    EXPECT_EQ(joined(), "b.update a.update");
    EXPECT_EQ(a->retainCount(), 2u);
}

TEST_F(SchedulerTest, UpdateRemovedDuringTickIsSkippedAndRemovedAtEnd) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    sched->scheduleUpdateForTarget(a, 0, false);
    sched->scheduleUpdateForTarget(b, 0, false);
    // b is removed while a runs, so b is skipped that tick. By the end of the tick its entry and
    // its reference are both gone.
    a->onUpdate = [&](Probe*) { sched->unscheduleUpdateForTarget(b); };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.update");
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_FALSE(sched->hasUpdateForTarget(b));
}

TEST_F(SchedulerTest, UpdateAddedDuringTickRunsWhenItLandsLater) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    Probe* late = probe("late");
    Probe* early = probe("early");
    sched->scheduleUpdateForTarget(a, 1, false);
    sched->scheduleUpdateForTarget(b, 1, false);
    sched->scheduleUpdateForTarget(c, 5, false);
    // late's priority 9 sorts after c, so it is reached in this tick. early's -1 lands before a,
    // which has already been passed, so it first runs on the next tick.
    a->onUpdate = [&](Probe*) {
        sched->scheduleUpdateForTarget(late, 9, false);   // after c: reached in this tick
        sched->scheduleUpdateForTarget(early, -1, false); // list already walked
    };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.update b.update c.update late.update");
    a->onUpdate = nullptr;
    sched->update(0.1f);
    EXPECT_EQ(joined(), "early.update a.update b.update c.update late.update");
}

TEST_F(SchedulerTest, PauseFromOwnTimerDoesNotStopRemainingTimersThisTick) {
    Probe* a = probe("a");
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickB), a, 0, false);
    sched->scheduleUpdateForTarget(a, 0, false);
    sched->update(0.0f);
    joined();
    // Pausing from tickA leaves tickB running in this tick. From the next tick, both the update
    // and the timers stop until resumeTarget.
    a->onA = [this](Probe* p) { sched->pauseTarget(p); };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.update a.a a.b");
    EXPECT_TRUE(sched->isTargetPaused(a));
    sched->update(0.1f);
    EXPECT_EQ(joined(), "");
    a->onA = nullptr;
    sched->resumeTarget(a);
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.update a.a a.b");
}

TEST_F(SchedulerTest, PausedArgumentOnlyCountsForNewTimerEntry) {
    Probe* a = probe("a");
    // The paused flag only counts when the target's timer entry is created. tickB joins an entry
    // that is already paused, so neither timer ever runs.
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, true);
    sched->scheduleSelector(schedule_selector(Probe::tickB), a, 0, false);
    for (int i = 0; i < 3; ++i)
        sched->update(0.1f);
    EXPECT_EQ(joined(), "");
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityZeroKeepsNegativeUpdates) {
    Probe* neg = probe("neg");
    Probe* zero = probe("zero");
    Probe* pos = probe("pos");
    Probe* t = probe("t");
    sched->scheduleUpdateForTarget(neg, -1, false);
    sched->scheduleUpdateForTarget(zero, 0, false);
    sched->scheduleUpdateForTarget(pos, 1, false);
    sched->scheduleSelector(schedule_selector(Probe::tickA), neg, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickA), t, 0, false);
    // Removes the updates at priority 0 and above and every timer, including the timer of neg,
    // whose update at -1 stays. The later unscheduleAll takes that update as well.
    sched->unscheduleAllWithMinPriority(0);
    EXPECT_TRUE(sched->hasUpdateForTarget(neg));
    EXPECT_FALSE(sched->hasUpdateForTarget(zero));
    EXPECT_FALSE(sched->hasUpdateForTarget(pos));
    EXPECT_EQ(sched->timerCountForTarget(neg), 0u);
    EXPECT_EQ(sched->timerCountForTarget(t), 0u);
    EXPECT_EQ(t->retainCount(), 1u);
    sched->unscheduleAll();
    EXPECT_FALSE(sched->hasUpdateForTarget(neg));
    EXPECT_EQ(neg->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllDuringTickIsSafe) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    sched->scheduleUpdateForTarget(a, 0, false);
    sched->scheduleUpdateForTarget(b, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tickA), b, 0, false);
    sched->update(0.0f);
    joined();
    // unscheduleAll inside the first update stops the rest of the tick. b's update and both timers
    // never run, and both retains fall back to 1.
    a->onUpdate = [this](Probe*) { sched->unscheduleAll(); };
    sched->update(0.1f);
    EXPECT_EQ(joined(), "a.update");
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(SchedulerTest, TimerOfOwnSchedulerRemovesItselfThere) {
    // A scheduler other than the director's: an expired timer still leaves it.
    Probe* a = probe("a");
    // Repeat 0 with no delay: one call, after which the timer leaves this scheduler too.
    sched->scheduleSelector(schedule_selector(Probe::tickA), a, 0, 0, 0, false);
    sched->update(0.0f);
    sched->update(0.1f);
    sched->update(0.1f);
    EXPECT_EQ(a->elapsedA.size(), 1u);
    EXPECT_EQ(sched->timerCountForTarget(a), 0u);
}

// Calls with a null selector or null target do nothing. Pausing and resuming a target that has no
// entries leaves its count at 1.
TEST_F(SchedulerTest, NullArgumentsAreIgnored) {
    Probe* a = probe("a");
    sched->unscheduleSelector(nullptr, a);
    sched->unscheduleSelector(schedule_selector(Probe::tickA), nullptr);
    sched->unscheduleUpdateForTarget(nullptr);
    sched->unscheduleAllForTarget(nullptr);
    sched->pauseTarget(a);
    sched->resumeTarget(a);
    sched->update(0.1f);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(SchedulerTest, TargetReleasedDuringAWalkMayTearDownTheNextTarget) {
    // The scheduler holds the last reference to "a"; a's destructor unschedules "b", the next
    // target of the same walk. Each walk moves on to what is still registered.
    enum class Walk { TimerTick, UnscheduleAllTimers, UnscheduleAllUpdates };
    for (Walk walk : {Walk::TimerTick, Walk::UnscheduleAllTimers, Walk::UnscheduleAllUpdates}) {
        SCOPED_TRACE(static_cast<int>(walk));
        // a is not tracked by the fixture, so after the release below only the scheduler's
        // references keep it alive.
        Probe* a = new Probe("a");
        Probe* b = probe("b");
        Probe* c = probe("c");
        bool aGone = false;
        a->onDestroy = [&] {
            aGone = true;
            sched->unscheduleAllForTarget(b);
        };
        if (walk == Walk::UnscheduleAllUpdates) {
            for (Probe* p : {a, b, c})
                sched->scheduleUpdateForTarget(p, 0, false);
        } else {
            for (Probe* p : {a, b, c})
                sched->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
        }
        a->release();

        if (walk == Walk::TimerTick) {
            // a's timer removes itself. When the walk drops a's entry, a is destroyed, and its
            // destructor clears b, so the walk moves on to c, whose timer still runs on the next
            // tick.
            a->onA = [this](Probe* self) {
                sched->unscheduleSelector(schedule_selector(Probe::tickA), self);
            };
            sched->update(0.0f);
            sched->update(0.1f);
            EXPECT_TRUE(aGone);
            EXPECT_EQ(sched->timerCountForTarget(b), 0u);
            EXPECT_EQ(sched->timerCountForTarget(c), 1u);
            joined();
            sched->update(0.1f);
            EXPECT_EQ(joined(), "c.a");
        } else {
            // Releasing a here tears down b in the middle of the walk. The walk still reaches c
            // and removes it.
            sched->unscheduleAll();
            EXPECT_TRUE(aGone);
            EXPECT_FALSE(sched->hasUpdateForTarget(c));
            EXPECT_EQ(sched->timerCountForTarget(c), 0u);
        }
        // Clears whatever the TimerTick walk left, so b and c are back to the fixture's one
        // reference before the next walk starts.
        sched->unscheduleAll();
        EXPECT_EQ(b->retainCount(), 1u);
        EXPECT_EQ(c->retainCount(), 1u);
        joined();
    }
}
