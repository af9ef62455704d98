/*
 * Checks the touch dispatcher's two kinds of handler. Targeted handlers see each touch one at a
 * time, ordered by priority with the lower number first and the newest first on ties. A handler
 * claims a touch by returning true from began, and a swallowing claim hides the touch from every
 * later handler. Standard handlers receive the set of touches left over. Changes to the handler
 * lists made during a dispatch are held until it ends. Each test gets a fresh dispatcher and one
 * touch of id 0 in a set. Recorder logs each call as name, event and touch id or set size, and
 * take reads and clears that log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTSet.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDelegate.h"
#include "kite/input/KTTouchDispatcher.h"

using namespace kite;

namespace {

std::vector<std::string>* g_calls = nullptr;

// A delegate that logs what it receives; claims the touches its predicate accepts.
class Recorder : public KTObject, public KTTouchDelegate {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    // Logs before running the hook, so anything the hook causes appears after this entry.
    bool ktTouchBegan(KTTouch* t, KTEvent*) override {
        g_calls->push_back(name + ".began" + std::to_string(t->getID()));
        if (onBegan)
            onBegan(this);
        return claims(t);
    }
    void ktTouchMoved(KTTouch* t, KTEvent*) override {
        g_calls->push_back(name + ".moved" + std::to_string(t->getID()));
    }
    void ktTouchEnded(KTTouch* t, KTEvent*) override {
        g_calls->push_back(name + ".ended" + std::to_string(t->getID()));
        if (onEnded)
            onEnded(this);
    }
    void ktTouchCancelled(KTTouch* t, KTEvent*) override {
        g_calls->push_back(name + ".cancelled" + std::to_string(t->getID()));
    }
    void ktTouchesBegan(KTSet* s, KTEvent*) override {
        g_calls->push_back(name + ".setBegan" + std::to_string(s->count()));
    }
    void ktTouchesMoved(KTSet* s, KTEvent*) override {
        g_calls->push_back(name + ".setMoved" + std::to_string(s->count()));
    }
    void ktTouchesEnded(KTSet* s, KTEvent*) override {
        g_calls->push_back(name + ".setEnded" + std::to_string(s->count()));
    }
    void ktTouchesCancelled(KTSet* s, KTEvent*) override {
        g_calls->push_back(name + ".setCancelled" + std::to_string(s->count()));
    }

    std::string name;
    // By default it claims every touch; tests swap in a predicate to refuse some.
    std::function<bool(KTTouch*)> claims = [](KTTouch*) { return true; };
    // The hooks run inside the dispatch, which is how tests change registrations mid-dispatch.
    std::function<void(Recorder*)> onBegan, onEnded;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = &calls;
        disp = new KTTouchDispatcher();
        disp->init();
        touch = new KTTouch();
        touch->setTouchInfo(0, 10, 10);
        set = new KTSet();
        set->addObject(touch);
    }
    // Releases everything made with new in SetUp or rec, then pops the pool.
    void TearDown() override {
        disp->release();
        set->release();
        touch->release();
        for (Recorder* r : recorders)
            r->release();
        KTPoolManager::sharedPoolManager()->pop();
        g_calls = nullptr;
    }
    // Kept in recorders so TearDown releases it.
    Recorder* rec(const char* name) {
        recorders.push_back(new Recorder(name));
        return recorders.back();
    }
    // Handlers are autoreleased: the pool holds the ones that were dropped.
    void drain() { KTPoolManager::sharedPoolManager()->pop(); }
    // Joins the log with single spaces and clears it, like "a.began0 b.setBegan1".
    std::string take() {
        std::string s;
        for (auto& e : calls)
            s += (s.empty() ? "" : " ") + e;
        calls.clear();
        return s;
    }
    // 0 began, 1 moved, 2 ended, 3 cancelled, always with the fixture's set.
    void phase(int p) {
        switch (p) {
            case 0:
                disp->touchesBegan(set, nullptr);
                break;
            case 1:
                disp->touchesMoved(set, nullptr);
                break;
            case 2:
                disp->touchesEnded(set, nullptr);
                break;
            case 3:
                disp->touchesCancelled(set, nullptr);
                break;
        }
    }

    std::vector<std::string> calls;
    std::vector<Recorder*> recorders;
    KTTouchDispatcher* disp = nullptr;
    KTTouch* touch = nullptr;
    KTSet* set = nullptr;
};

} // namespace

TEST_F(TouchDispatcherTest, MenuBeforeLayerAndSwallowing) {
    Recorder* layer = rec("layer");
    Recorder* menu = rec("menu");
    disp->addTargetedDelegate(layer, 0, true);
    // -128 sorts before 0, so menu is asked first; its swallowing claim keeps layer from seeing
    // the touch at all.
    disp->addTargetedDelegate(menu, -128, true);
    phase(0);
    phase(1);
    phase(2);
    EXPECT_EQ(take(), "menu.began0 menu.moved0 menu.ended0");

    // Once menu refuses, the touch goes on to layer, which claims it; only layer gets the end.
    menu->claims = [](KTTouch*) { return false; };
    phase(0);
    phase(2);
    EXPECT_EQ(take(), "menu.began0 layer.began0 layer.ended0");
}

TEST_F(TouchDispatcherTest, NewestFirstAmongEqualPriorities) {
    Recorder* a = rec("A");
    Recorder* b = rec("B");
    a->claims = b->claims = [](KTTouch*) { return false; };
    disp->addTargetedDelegate(a, 0, true);
    disp->addTargetedDelegate(b, 0, true);
    phase(0);
    // B was added later, so it is asked first at equal priority.
    EXPECT_EQ(take(), "B.began0 A.began0");
}

TEST_F(TouchDispatcherTest, ClaimWithoutSwallowReachesStandardHandlers) {
    Recorder* t = rec("t");
    Recorder* s = rec("s");
    disp->addTargetedDelegate(t, 0, false);
    disp->addStandardDelegate(s, 0);
    phase(0);
    // Claimed but not swallowed, the touch stays in the set, and the standard handler receives it.
    EXPECT_EQ(take(), "t.began0 s.setBegan1");
}

TEST_F(TouchDispatcherTest, SwallowedTouchLeavesStandardHandlerUncalledWhenSetEmpty) {
    Recorder* t = rec("t");
    Recorder* s = rec("s");
    disp->addTargetedDelegate(t, 0, true);
    disp->addStandardDelegate(s, 0);
    KTTouch* second = new KTTouch();
    second->setTouchInfo(1, 0, 0);
    // t swallows only the first touch, so one of the two is left for the standard handler.
    t->claims = [&](KTTouch* x) { return x == touch; };
    set->addObject(second);
    phase(0);
    // The standard handler gets only the touch nobody swallowed.
    EXPECT_NE(take().find("s.setBegan1"), std::string::npos);
    set->removeObject(second);
    second->release();
    t->claims = [](KTTouch*) { return true; };
    phase(0);
    // With the only touch swallowed the set is empty, and the standard handler is not called.
    EXPECT_EQ(take(), "t.began0");
}

TEST_F(TouchDispatcherTest, RefusedTouchGetsNoMovesOrEnd) {
    Recorder* t = rec("t");
    t->claims = [](KTTouch*) { return false; };
    disp->addTargetedDelegate(t, 0, true);
    phase(0);
    phase(1);
    phase(3);
    // A touch refused at began gets no move and no cancel.
    EXPECT_EQ(take(), "t.began0");
}

TEST_F(TouchDispatcherTest, SelfRemovalDuringDispatchAppliesAfterIt) {
    Recorder* a = rec("a");
    Recorder* b = rec("b");
    disp->addTargetedDelegate(a, 0, false);
    disp->addTargetedDelegate(b, 1, false);
    phase(0);
    take();
    a->onEnded = [this](Recorder* r) {
        disp->removeDelegate(r);
        // Still two handlers inside the dispatch: the removal is pending.
        EXPECT_EQ(disp->targetedHandlerCount(), 2u);
    };
    phase(2);
    // a is removed during the dispatch, yet b still gets the end.
    EXPECT_EQ(take(), "a.ended0 b.ended0");
    EXPECT_EQ(disp->targetedHandlerCount(), 1u);
    drain();
    // After the pool pop only rec's reference is left, so the dropped handler released its hold.
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(TouchDispatcherTest, RemoveThenAddDuringDispatchKeepsOldRegistration) {
    Recorder* a = rec("a");
    Recorder* b = rec("b");
    disp->addTargetedDelegate(a, 5, false);
    disp->addTargetedDelegate(b, 0, false);
    a->onBegan = [this](Recorder* r) {
        disp->removeDelegate(r);
        // Both changes are queued in one dispatch; the test expects a to keep priority 5 and no
        // swallowing afterwards.
        disp->addTargetedDelegate(r, -10, true);
    };
    phase(0);
    take();
    a->onBegan = nullptr;
    phase(2);
    // Still at priority 5 and not swallowing: b first, then a.
    EXPECT_EQ(take(), "b.ended0 a.ended0");
    EXPECT_EQ(disp->targetedHandlerCount(), 2u);
}

TEST_F(TouchDispatcherTest, AddedDuringDispatchReceivesNothingOfIt) {
    Recorder* a = rec("a");
    Recorder* late = rec("late");
    disp->addTargetedDelegate(a, 0, false);
    a->onBegan = [&](Recorder*) { disp->addTargetedDelegate(late, -1, false); };
    phase(0);
    // A handler added during the dispatch is not asked about the touch in progress.
    EXPECT_EQ(take(), "a.began0");
    a->onBegan = nullptr;
    phase(0);
    // On the next dispatch late, at -1, is asked first.
    EXPECT_EQ(take(), "late.began0 a.began0");
}

TEST_F(TouchDispatcherTest, AddThenRemoveDuringDispatchCancelsBoth) {
    Recorder* a = rec("a");
    Recorder* late = rec("late");
    disp->addStandardDelegate(a, 0);
    a->claims = nullptr;
    // Outside a dispatch the removal takes effect at once, so a can come back as a targeted
    // handler.
    disp->removeDelegate(a);
    disp->addTargetedDelegate(a, 0, false);
    a->onBegan = [&](Recorder*) {
        disp->addStandardDelegate(late, 0);
        // An add and a remove queued in the same dispatch cancel out: no standard handler remains,
        // and late keeps only rec's reference.
        disp->removeDelegate(late);
    };
    a->claims = [](KTTouch*) { return false; };
    phase(0);
    EXPECT_EQ(disp->standardHandlerCount(), 0u);
    drain();
    EXPECT_EQ(late->retainCount(), 1u);
}

TEST_F(TouchDispatcherTest, RemoveAllDuringDispatchEmptiesAfterIt) {
    Recorder* a = rec("a");
    Recorder* b = rec("b");
    Recorder* late = rec("late");
    disp->addTargetedDelegate(a, 0, false);
    disp->addStandardDelegate(b, 0);
    a->onBegan = [&](Recorder*) {
        // b still receives the set in this dispatch. Afterwards both lists are empty, and the
        // queued add of late is dropped too.
        disp->removeAllDelegates();
        disp->addStandardDelegate(late, 0);
    };
    phase(0);
    EXPECT_EQ(take(), "a.began0 b.setBegan1");
    EXPECT_EQ(disp->targetedHandlerCount() + disp->standardHandlerCount(), 0u);
    drain();
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(TouchDispatcherTest, DispatchEventsOffIgnoresEverything) {
    Recorder* a = rec("a");
    disp->addTargetedDelegate(a, 0, false);
    phase(0);
    take();
    // While dispatching is off the end is ignored, but a's claim is kept.
    disp->setDispatchEvents(false);
    phase(2);
    EXPECT_EQ(take(), "");
    disp->setDispatchEvents(true);
    phase(2);
    EXPECT_EQ(take(), "a.ended0"); // the claim survived
}

TEST_F(TouchDispatcherTest, DuplicateAddKeepsFirstRegistration) {
    Recorder* a = rec("a");
    disp->addTargetedDelegate(a, 0, false);
    // A second targeted add and a standard add of a registered delegate are both ignored.
    disp->addTargetedDelegate(a, -5, true);
    disp->addStandardDelegate(a, 0);
    EXPECT_EQ(disp->targetedHandlerCount(), 1u);
    EXPECT_EQ(disp->standardHandlerCount(), 0u);
    drain();
    EXPECT_EQ(a->retainCount(), 2u); // ours and the one handler's
}

TEST_F(TouchDispatcherTest, SetPriorityResorts) {
    Recorder* a = rec("a");
    Recorder* b = rec("b");
    a->claims = b->claims = [](KTTouch*) { return false; };
    disp->addTargetedDelegate(a, 0, false);
    disp->addTargetedDelegate(b, 1, false);
    // a moves to 2, behind b at 1.
    disp->setPriority(2, a);
    phase(0);
    EXPECT_EQ(take(), "b.began0 a.began0");
    // The same priority again, and a delegate never registered: these calls only run those paths,
    // and nothing is checked.
    disp->setPriority(2, a); // same: nothing
    disp->setPriority(0, rec("unregistered"));
}

TEST_F(TouchDispatcherTest, RemovedHandlerTakesItsClaimsAlong) {
    Recorder* a = rec("a");
    Recorder* b = rec("b");
    disp->addTargetedDelegate(a, 0, true);
    disp->addTargetedDelegate(b, 1, true);
    // a, at 0, swallows the touch, so b never claims it.
    phase(0);
    // Removing a also drops its claim; since b never claimed the touch, the end reaches nobody.
    disp->removeDelegate(a);
    take();
    phase(2);
    EXPECT_EQ(take(), "");
}

TEST(TouchTest, TouchInfoKeepsStartAndPrevious) {
    KTTouch* t = new KTTouch();
    t->setTouchInfo(3, 10, 20);
    EXPECT_EQ(t->getID(), 3);
    // Before a second update the previous location is 0, while the start is the first position
    // given.
    EXPECT_EQ(t->getPreviousLocationInView().x, 0);
    EXPECT_EQ(t->getStartLocationInView().x, 10);
    t->setTouchInfo(3, 15, 25);
    // The previous location becomes the last one, and the start stays at (10, 20).
    EXPECT_EQ(t->getPreviousLocationInView().x, 10);
    EXPECT_EQ(t->getLocationInView().y, 25);
    EXPECT_EQ(t->getStartLocationInView().y, 20);
    t->release();
}
