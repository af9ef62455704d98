/*
 * Tests the action manager and interval actions through Recorder, an interval action that logs
 * every progress value it receives, counts its stop and isDone calls, and runs an optional hook
 * inside each update. The fixture owns a fresh manager, two nodes and every Recorder made through
 * action(), and TearDown releases them all before popping the autorelease pool. Because of that, a
 * retain count of 1 at the end of a test means only the fixture's reference is left. The tests
 * cover progress stepping, zero and negative durations, copying, tags, pausing, walk order, and
 * actions or node destructors that remove actions while the manager is walking its entries.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

#include "kite/actions/KTActionInterval.h"
#include "kite/actions/KTActionManager.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTNode.h"

using namespace kite;

namespace {

// An interval action that records the progress it is given.
class Recorder : public KTActionInterval {
public:
    // The Recorder is returned holding one reference, which action() keeps and TearDown releases.
    static Recorder* make(float d) {
        Recorder* r = new Recorder();
        r->initWithDuration(d);
        return r;
    }
    // The hook runs after recording, so it already sees this step's progress in the list.
    void update(float t) override {
        progress.push_back(t);
        if (onUpdate)
            onUpdate(this);
    }
    void stop() override {
        stops++;
        // Calls the base so the target is still cleared, as the first test checks.
        KTActionInterval::stop();
    }
    bool isDone() override {
        doneAsked++;
        // Only counts the query; the base class gives the answer.
        return KTActionInterval::isDone();
    }
    std::vector<float> progress;
    int stops = 0;
    int doneAsked = 0;
    std::function<void(Recorder*)> onUpdate;
};

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mgr = new KTActionManager();
        node = new KTNode();
        other = new KTNode();
    }
    void TearDown() override {
        mgr->release();
        node->release();
        other->release();
        for (Recorder* r : actions)
            r->release();
        KTPoolManager::sharedPoolManager()->pop();
    }
    Recorder* action(float d) {
        actions.push_back(Recorder::make(d));
        return actions.back();
    }

    KTActionManager* mgr = nullptr;
    KTNode* node = nullptr;
    KTNode* other = nullptr;
    std::vector<Recorder*> actions;
};

} // namespace

TEST_F(ActionManagerTest, IntervalStepsFirstProgressZeroThenByElapsed) {
    Recorder* a = action(1.0f);
    mgr->addAction(a, node, false);
    EXPECT_EQ(a->getTarget(), node);
    EXPECT_EQ(a->getOriginalTarget(), node);
    for (int i = 0; i < 5; ++i)
        mgr->update(0.25f);
    // The first step gives 0, and each later step adds dt over the duration, here 0.25 / 1.0. Five
    // steps therefore reach exactly 1.0, and the action finishes on the fifth.
    EXPECT_EQ(a->progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(a->stops, 1);
    // When the action finishes, its target is cleared but its original target stays, and the
    // manager drops its references to both the action and the node.
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(a->getOriginalTarget(), node);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(node->retainCount(), 1u);
}

struct DurationCase {
    float duration;
    std::vector<float> dts;
    std::vector<float> progress;
    bool done;
};

class ActionDurationTest : public ActionManagerTest,
                           public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ActionDurationTest, Progress) {
    const DurationCase& c = GetParam();
    Recorder* a = action(c.duration);
    a->startWithTarget(node);
    for (float dt : c.dts)
        a->step(dt);
    EXPECT_EQ(a->progress, c.progress);
    // The qualified call reads the base answer directly and leaves doneAsked untouched.
    EXPECT_EQ(a->KTActionInterval::isDone(), c.done);
}

// Each case lists the steps fed after startWithTarget and the progress they must produce. In the
// third case, 0.5 and then 3.0 give 3.5 elapsed over one second, which is recorded as 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionDurationTest,
    ::testing::Values(DurationCase{0.0f, {0.1f}, {0.0f}, false}, // epsilon: two frames
                      DurationCase{0.0f, {0.1f, 0.1f}, {0.0f, 1.0f}, true},
                      DurationCase{1.0f, {0.5f, 3.0f}, {0.0f, 1.0f}, true}, // clamped
                      DurationCase{-1.0f, {0.1f}, {0.0f}, true})); // negative: done at once

TEST_F(ActionManagerTest, ZeroDurationStoresEpsilon) {
    Recorder* a = action(0.0f);
    // A zero duration is stored as FLT_EPSILON, and copy carries that stored value over unchanged.
    EXPECT_EQ(a->getDuration(), FLT_EPSILON);
    KTActionInterval* copy = static_cast<KTActionInterval*>(a->copy());
    EXPECT_EQ(copy->getDuration(), FLT_EPSILON);
    copy->release();
}

TEST_F(ActionManagerTest, CopyKeepsTagAndDurationNotTargets) {
    KTActionInterval* a = new KTActionInterval();
    a->initWithDuration(2.0f);
    a->setTag(7);
    a->startWithTarget(node);
    // The copy starts with one reference and no target even though the source was started, and
    // reverse() of a plain interval gives null.
    auto* c = static_cast<KTActionInterval*>(a->copy());
    EXPECT_EQ(c->retainCount(), 1u);
    EXPECT_EQ(c->getTag(), 7);
    EXPECT_EQ(c->getDuration(), 2.0f);
    EXPECT_EQ(c->getTarget(), nullptr);
    EXPECT_EQ(c->reverse(), nullptr);
    c->release();
    a->release();
}

TEST_F(ActionManagerTest, ActionRemovingItselfIsNotStoppedAndLivesThroughItsStep) {
    Recorder* a = action(1.0f);
    Recorder* b = action(1.0f);
    mgr->addAction(a, node, false);
    mgr->addAction(b, node, false);
    a->onUpdate = [this](Recorder* r) {
        mgr->removeAction(r);
        EXPECT_EQ(r->retainCount(), 1u); // only the salvage reference is left
    };
    a->release(); // the manager's reference and the salvage one keep it during the step
    // Taken out of the fixture's list because the fixture no longer owns a reference to it.
    actions.erase(actions.begin());
    mgr->update(0.1f);
    EXPECT_EQ(b->progress.size(), 1u); // the sibling was still stepped
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(node), 1u);
}

// An action that removed itself is neither asked isDone nor stopped after its step. The manager
// releases its references, so both counts fall back to the fixture's 1.
TEST_F(ActionManagerTest, SelfRemovalSkipsIsDoneAndStop) {
    Recorder* a = action(1.0f);
    mgr->addAction(a, node, false);
    a->onUpdate = [this](Recorder* r) { mgr->removeAction(r); };
    mgr->update(0.1f);
    EXPECT_EQ(a->doneAsked, 0);
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(node->retainCount(), 1u);
}

TEST_F(ActionManagerTest, ActionRemovingAllActionsOfItsTargetDuringStep) {
    Recorder* a = action(1.0f);
    Recorder* b = action(1.0f);
    Recorder* c = action(1.0f);
    mgr->addAction(a, node, false);
    mgr->addAction(b, node, false);
    mgr->addAction(c, other, false);
    // b clears its own target's entry in the middle of the walk, including itself and a. The walk
    // still goes on to other's entry, and every reference the manager held on node, a and b is
    // dropped.
    b->onUpdate = [this](Recorder* r) { mgr->removeAllActionsFromTarget(r->getTarget()); };
    mgr->update(0.1f);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(c->progress.size(), 1u);
    EXPECT_EQ(node->retainCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(ActionManagerTest, ActionRemovingItselfAndSiblingInOneStep) {
    Recorder* a = action(1.0f);
    Recorder* b = action(1.0f);
    Recorder* c = action(1.0f);
    mgr->addAction(a, node, false);
    mgr->addAction(b, node, false);
    mgr->addAction(c, node, false);
    // a removes itself and then its sibling b while the manager is walking node's entry.
    a->onUpdate = [&](Recorder* r) {
        mgr->removeAction(r);
        mgr->removeAction(b);
    };
    mgr->update(0.1f);
    // c moved to the front and is still stepped in this pass.
    EXPECT_EQ(c->progress.size(), 1u);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(node), 1u);
}

TEST_F(ActionManagerTest, TargetDestroyedOnlyAfterItsLastActionGoes) {
    KTNode* n = new KTNode();
    Recorder* a = action(0.5f);
    mgr->addAction(a, n, false);
    // From here the manager holds the only reference to n, so removing its last action frees it.
    // The count query then finds no entry for that address.
    n->release(); // the manager keeps it alive
    EXPECT_EQ(n->retainCount(), 1u);
    a->onUpdate = [this](Recorder* r) { mgr->removeAllActionsFromTarget(r->getTarget()); };
    mgr->update(0.1f); // entry deleted at the end of its turn, the node with it
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(n), 0u);
}

TEST_F(ActionManagerTest, NewActionFromLastStepKeepsEntry) {
    Recorder* a = action(0.0f);
    Recorder* b = action(1.0f);
    mgr->addAction(a, node, false);
    bool added = false;
    // A progress list of size 2 marks a's finishing step: its duration is epsilon, so the second
    // step reaches 1.
    a->onUpdate = [&](Recorder* r) {
        if (r->progress.size() == 2 && !added) {
            added = true;
            mgr->addAction(b, node, false);
        }
    };
    mgr->update(0.1f);
    mgr->update(0.1f); // a finishes, b added during its step and stepped in the same pass
    EXPECT_EQ(b->progress.size(), 1u);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(node), 1u);
    // b was stepped once with 0, so this update is its second step.
    mgr->update(0.5f);
    EXPECT_EQ(b->progress.size(), 2u);
}

// node's entry is walked before other's. late is added to node by b's hook during other's turn, so
// it waits for the next update.
TEST_F(ActionManagerTest, ActionsAddedToPassedEntryWaitForNextFrame) {
    Recorder* a = action(1.0f);
    Recorder* b = action(1.0f);
    Recorder* late = action(1.0f);
    mgr->addAction(a, node, false);
    mgr->addAction(b, other, false);
    b->onUpdate = [&](Recorder*) {
        // The guard makes the hook add late only once, since addAction starts late and gives it a
        // target.
        if (late->progress.empty() && !late->getTarget())
            mgr->addAction(late, node, false);
    };
    mgr->update(0.1f);
    EXPECT_TRUE(late->progress.empty());
    mgr->update(0.1f);
    EXPECT_EQ(late->progress.size(), 1u);
}

TEST_F(ActionManagerTest, TagsAndCounts) {
    Recorder* a = action(1.0f);
    Recorder* b = action(1.0f);
    Recorder* c = action(1.0f);
    a->setTag(3);
    b->setTag(3);
    c->setTag(4);
    mgr->addAction(a, node, false);
    mgr->addAction(b, node, false);
    mgr->addAction(c, node, false);
    EXPECT_EQ(mgr->getActionByTag(3, node), a);
    EXPECT_EQ(mgr->getActionByTag(9, node), nullptr);
    EXPECT_EQ(mgr->getActionByTag(3, other), nullptr);
    // Tags need not be unique: getActionByTag returns the first match in add order, and
    // removeActionByTag removes only that match, after which b is found.
    mgr->removeActionByTag(3, node);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(node), 2u);
    EXPECT_EQ(mgr->getActionByTag(3, node), b);
    mgr->removeActionByTag(3, other);
    // An unknown target and a null action are accepted without changing other's count.
    mgr->removeAction(nullptr);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(other), 0u);
}

TEST_F(ActionManagerTest, PauseAndResume) {
    Recorder* a = action(1.0f);
    mgr->pauseTarget(node); // no entry: nothing remembered
    mgr->addAction(a, node, false);
    mgr->update(0.1f);
    EXPECT_EQ(a->progress.size(), 1u);
    mgr->pauseTarget(node);
    mgr->update(0.1f);
    EXPECT_EQ(a->progress.size(), 1u);
    mgr->resumeTarget(node);
    mgr->update(0.1f);
    EXPECT_EQ(a->progress.size(), 2u);

    // Paused argument only for a new entry.
    Recorder* b = action(1.0f);
    Recorder* c = action(1.0f);
    mgr->addAction(b, other, true);
    // node already has an entry, so c runs despite being added with true. other's entry is new and
    // starts paused, so b gets no step.
    mgr->addAction(c, node, true);
    mgr->update(0.1f);
    EXPECT_TRUE(b->progress.empty());
    EXPECT_EQ(c->progress.size(), 1u);
}

TEST_F(ActionManagerTest, EntriesSteppedInInsertionOrder) {
    std::vector<int> order;
    KTNode* nodes[4];
    for (int i = 0; i < 4; ++i) {
        nodes[i] = new KTNode();
        Recorder* r = action(1.0f);
        r->onUpdate = [&order, i](Recorder*) { order.push_back(i); };
        mgr->addAction(r, nodes[i], false);
    }
    mgr->update(0.1f);
    // Entries are stepped in the order their targets were first added, and removing one entry
    // keeps the others in that order.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    mgr->removeAllActionsFromTarget(nodes[1]);
    order.clear();
    mgr->update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3}));
    for (KTNode* n : nodes)
        n->release();
}

TEST_F(ActionManagerTest, DestructionReleasesEverything) {
    KTActionManager* m = new KTActionManager();
    Recorder* a = action(1.0f);
    m->addAction(a, node, false);
    EXPECT_EQ(node->retainCount(), 2u);
    m->release();
    // Releasing the manager drops its references to node and a, leaving only the fixture's.
    EXPECT_EQ(node->retainCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(ActionManagerTest, TargetReleasedDuringAWalkMayTearDownTheNextTarget) {
    // The manager holds the last reference to the first node; its destructor removes the
    // actions of the next node of the same walk.
    class Tearer : public KTNode {
    public:
        ~Tearer() override {
            if (onDestroy)
                onDestroy();
        }
        std::function<void()> onDestroy;
    };
    // The same setup is torn down three ways: by an update that finishes first's action, by
    // removeAllActions, and by the manager's own destructor.
    enum class Walk { Update, RemoveAll, Destructor };
    for (Walk walk : {Walk::Update, Walk::RemoveAll, Walk::Destructor}) {
        SCOPED_TRACE(static_cast<int>(walk));
        KTActionManager* m = new KTActionManager();
        Tearer* first = new Tearer();
        bool firstGone = false;
        first->onDestroy = [&] {
            firstGone = true;
            m->removeAllActionsFromTarget(node);
        };
        // first's action lasts 0.1 s, so it ends on the 0.2 step, while node and other hold
        // one-second actions.
        m->addAction(action(0.1f), first, false);
        m->addAction(action(1.0f), node, false);
        Recorder* last = action(1.0f);
        m->addAction(last, other, false);
        // From here the manager holds the only reference to first.
        first->release();

        if (walk == Walk::Update) {
            // A zero step gives each action its progress of 0 first.
            m->update(0.0f);
            m->update(0.2f); // the first node's only action ends
            EXPECT_TRUE(firstGone);
            EXPECT_EQ(m->numberOfRunningActionsInTarget(node), 0u);
            EXPECT_EQ(m->numberOfRunningActionsInTarget(other), 1u);
            // last received both its 0 step and its 0.2 step, so the walk reached other even
            // though first's destructor removed node's entry mid-walk.
            EXPECT_EQ(last->progress.size(), 2u);
            m->update(0.1f);
            EXPECT_EQ(last->progress.size(), 3u);
        } else if (walk == Walk::RemoveAll) {
            m->removeAllActions();
            EXPECT_TRUE(firstGone);
            EXPECT_EQ(m->numberOfRunningActionsInTarget(other), 0u);
        }
        // In the destructor case first is freed here, and its removal of node's actions runs
        // during the manager's own teardown.
        m->release();
        EXPECT_TRUE(firstGone);
        EXPECT_EQ(node->retainCount(), 1u);
        EXPECT_EQ(other->retainCount(), 1u);
    }
}
