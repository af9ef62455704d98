/*
 * Checks four input paths. The accelerometer dispatcher turns each sample to the interface
 * orientation and serves a single delegate. The keypad dispatcher retains its delegates and defers
 * changes made during a dispatch. The component container on KTNode handles adding, refusing
 * duplicate names, removal and the order of callbacks. LogComponent writes to the file-wide g_log;
 * each component test points it at its own vector and resets it at the end. join reads the log as
 * one string and empties it, so the next check sees only new entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/input/AccelerometerDispatcher.h"
#include "kite/input/KTAccelerometer.h"
#include "kite/input/KTAccelerometerDelegate.h"
#include "kite/input/KTKeypadDelegate.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/nodes/KTComponent.h"
#include "kite/nodes/KTNode.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

class AccProbe : public KTAccelerometerDelegate {
public:
    // Copies the sample and counts calls, so a test can tell which delegate was served.
    void didAccelerate(KTAcceleration* a) override {
        last = *a;
        count++;
    }
    KTAcceleration last;
    int count = 0;
};

class KeyProbe : public KTObject, public KTKeypadDelegate {
public:
    // onBack lets a test change the dispatcher from inside the dispatch.
    void keyBackClicked() override {
        backs++;
        if (onBack)
            onBack();
    }
    int backs = 0;
    std::function<void()> onBack;
};

// Null outside the component tests; LogComponent dereferences it, so it must be set before any
// component is entered or updated.
std::vector<std::string>* g_log = nullptr;

class LogComponent : public KTComponent {
public:
    // Autoreleased, so a component survives the pool pop only while a node's container keeps it.
    static LogComponent* make(const char* name) {
        auto* c = new LogComponent();
        c->setName(name);
        c->autorelease();
        return c;
    }
    void onEnter() override { g_log->push_back(std::string("enter:") + getName()); }
    void onExit() override { g_log->push_back(std::string("exit:") + getName()); }
    void update(float) override { g_log->push_back(std::string("update:") + getName()); }
};

// Joins with single spaces and clears v: {"a", "b"} gives "a b".
std::string join(std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v)
        s += (s.empty() ? "" : " ") + e;
    v.clear();
    return s;
}

} // namespace

struct OrientationCase {
    int orientation;
    double x, y;
};

class AccelerometerOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(AccelerometerOrientationTest, SampleTurnedToInterfaceOrientation) {
    AccelerometerDispatcher* d = AccelerometerDispatcher::sharedAccelerometerDispather();
    AccProbe probe;
    d->addDelegate(&probe);
    d->setOrientation(GetParam().orientation);
    // Raw sample x 0.1, y 0.9, z -0.2 at time 7.
    d->didAccelerate(0.1, 0.9, -0.2, 7.0);
    EXPECT_DOUBLE_EQ(probe.last.x, GetParam().x);
    EXPECT_DOUBLE_EQ(probe.last.y, GetParam().y);
    EXPECT_DOUBLE_EQ(probe.last.z, -0.2);
    EXPECT_DOUBLE_EQ(probe.last.timestamp, 7.0);
    // Drops the probe and restores landscape right, so the next case starts from the same state.
    d->addDelegate(nullptr);
    d->setOrientation(kKTOrientationLandscapeRight);
}

// With x 0.1, y 0.9: landscape right gives (-y, x), landscape left (y, -x), portrait leaves the
// sample unchanged and upside down gives (-y, -x). z and the timestamp pass through untouched.
INSTANTIATE_TEST_SUITE_P(Cases, AccelerometerOrientationTest,
                         ::testing::Values(OrientationCase{kKTOrientationLandscapeRight, -0.9, 0.1},
                                           OrientationCase{kKTOrientationLandscapeLeft, 0.9, -0.1},
                                           OrientationCase{kKTOrientationPortrait, 0.1, 0.9},
                                           OrientationCase{kKTOrientationPortraitUpsideDown, -0.9,
                                                           -0.1}));

TEST(AccelerometerTest, SecondDelegateReplacesFirstAndNullStops) {
    KTAccelerometer front;
    AccProbe a, b;
    front.setDelegate(&a);
    // The second delegate replaces the first, so only b counts the sample.
    front.setDelegate(&b);
    AccelerometerDispatcher* d = AccelerometerDispatcher::sharedAccelerometerDispather();
    d->didAccelerate(0, 0, 1, 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(b.count, 1);
    // A null delegate stops sampling, and later samples reach nobody.
    front.setDelegate(nullptr);
    EXPECT_FALSE(d->isSampling());
    d->didAccelerate(0, 0, 1, 0);
    EXPECT_EQ(b.count, 1);
}

TEST(KeypadTest, HandlersRetainDelegatesAndRemoveOneAtATime) {
    KTKeypadDispatcher* d = new KTKeypadDispatcher();
    KeyProbe* k = new KeyProbe();
    d->addDelegate(k);
    d->addDelegate(k);
    d->addDelegate(nullptr);
    KTPoolManager::sharedPoolManager()->pop();
    // One reference from new plus one per handler: adding k twice makes two handlers, and the null
    // add makes none.
    EXPECT_EQ(k->retainCount(), 3u);
    // Removes one handler of k, not both.
    d->removeDelegate(k);
    KTPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(d->delegateCount(), 1u);
    EXPECT_EQ(k->retainCount(), 2u);
    EXPECT_TRUE(d->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ(k->backs, 1);

    // Changes made during a dispatch apply after it.
    k->onBack = [&] { d->removeDelegate(k); };
    d->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(d->delegateCount(), 0u);
    // Returns false once no delegate is left to take the key.
    EXPECT_FALSE(d->dispatchKeypadMSG(kTypeBackClicked));
    d->release();
    KTPoolManager::sharedPoolManager()->pop();
    // Releasing the dispatcher and popping the pool leaves k with only its own reference.
    EXPECT_EQ(k->retainCount(), 1u);
    k->release();
}

TEST(ComponentTest, ContainerAddRemoveAndUpdateOrder) {
    std::vector<std::string> log;
    g_log = &log;
    KTScheduler* sched = KTDirector::sharedDirector()->getScheduler();
    KTNode* node = KTNode::create();
    node->onEnter();
    // With no components, removing all leaves the node without a scheduled update.
    node->removeAllComponents(); // never had one: schedule untouched
    EXPECT_FALSE(sched->hasUpdateForTarget(node));

    LogComponent* a = LogComponent::make("a");
    LogComponent* b = LogComponent::make("b");
    // Shares the name "a", so the container refuses it and leaves its owner null.
    LogComponent* dup = LogComponent::make("a");
    // The first component added schedules the node's update.
    EXPECT_TRUE(node->addComponent(a));
    EXPECT_TRUE(sched->hasUpdateForTarget(node));
    EXPECT_TRUE(node->addComponent(b));
    EXPECT_FALSE(node->addComponent(dup));
    EXPECT_EQ(dup->getOwner(), nullptr);
    EXPECT_EQ(a->getOwner(), node);
    EXPECT_EQ(node->getComponent("b"), b);
    sched->update(0.1f);
    // The node has already entered, so each component is entered on add, and updates run in add
    // order.
    EXPECT_EQ(join(log), "enter:a enter:b update:a update:b");

    EXPECT_FALSE(node->removeComponent("zzz"));
    // Removing a component the container does not hold returns true and changes nothing.
    EXPECT_TRUE(node->removeComponent(dup)); // not in the container: true, nothing changes
    // Removal by name calls a's onExit, which is logged before b's exit from removeAllComponents
    // below.
    EXPECT_TRUE(node->removeComponent("a"));
    EXPECT_EQ(a->getOwner(), nullptr);
    EXPECT_TRUE(sched->hasUpdateForTarget(node)); // removal one by one keeps the update
    node->removeAllComponents();
    EXPECT_EQ(join(log), "exit:a exit:b");
    EXPECT_FALSE(sched->hasUpdateForTarget(node));
    node->onExit();
    node->cleanup();
    KTPoolManager::sharedPoolManager()->pop();
    g_log = nullptr;
}

namespace {
// Removes itself from its owner while being updated, then still reads its own name.
class SelfRemovingComponent : public LogComponent {
public:
    // Removes itself first, then reads its own name; the test expects it to still be alive at that
    // point.
    void update(float) override {
        getOwner()->removeComponent(this);
        g_log->push_back(std::string("update:") + getName());
    }
};
} // namespace

TEST(ComponentTest, ComponentRemovingItselfDuringUpdate) {
    std::vector<std::string> log;
    g_log = &log;
    KTScheduler* sched = KTDirector::sharedDirector()->getScheduler();
    KTNode* node = KTNode::create();
    node->onEnter();
    // After the release below, the container holds the only reference.
    auto* self = new SelfRemovingComponent(); // the container holds the only reference
    self->setName("self");
    node->addComponent(self);
    self->release();
    node->addComponent(LogComponent::make("next"));
    sched->update(0.1f);
    // The next component is not skipped, and the removed one lives until its update returns.
    EXPECT_EQ(join(log), "enter:self enter:next exit:self update:self update:next");
    // Once removed, the component gets no more updates.
    sched->update(0.1f);
    EXPECT_EQ(join(log), "update:next");
    node->onExit();
    node->cleanup();
    // Empties the container so the remaining component is released before the pool pop.
    node->removeAllComponents();
    KTPoolManager::sharedPoolManager()->pop();
    g_log = nullptr;
}
