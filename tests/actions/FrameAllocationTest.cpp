/*
 * Checks that running actions frame after frame allocates no memory once every kind of action has
 * run at least once. Three nodes run long loops: a busy sequence forever on rgba, a copy of it
 * repeated on node, and a fade loop on a third node. After a warm-up, the test clears the shared
 * allocation counter g_allocations, turns on g_counting for 600 frames, and expects the count to
 * stay at zero. The counting callback and the running-action counts show that the loops were still
 * running during that window.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"

#include "kite/actions/KTBezierBy.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTEaseElasticInOut.h"
#include "kite/actions/KTEaseInOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTHide.h"
#include "kite/actions/KTJumpBy.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTReverseTime.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleBy.h"
#include "kite/actions/KTShow.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSkewTo.h"
#include "kite/actions/KTSpawn.h"
#include "kite/actions/KTTintTo.h"

using namespace actiontest;

namespace {

// Target for the call-function action. Its count shows that the sequence kept looping while
// allocations were being counted.
class Counter : public KTObject {
public:
    void tick(KTNode*) { calls++; }
    int calls = 0;
};

} // namespace

using ActionAllocationTest = ActionFixture;

TEST_F(ActionAllocationTest, SteadyFramesAllocateNothing) {
    // Created with new and released at the end, after the actions that refer to it are removed.
    Counter* counter = new Counter();
    _ktBezierConfig bez;
    bez.controlPoint_1 = KTPoint(0, 40);
    bez.controlPoint_2 = KTPoint(40, 40);
    bez.endPosition = KTPoint(40, 0);

    // The sequence lasts 0.3 + 0.4 (the longest part of the spawn) + 0.3 (three 0.1 rotations) +
    // 0.05 + 0.3 + 0.2 + 0.1 + 0.2 = 1.85 seconds. The show, hide and call actions take no time.
    KTSequence* busy = KTSequence::create(
        KTEaseInOut::create(KTMoveBy::create(0.3f, KTPoint(30, 0)), 2.0f),
        KTSpawn::create(KTFadeTo::create(0.2f, 40), KTScaleBy::create(0.4f, 1.5f),
                        KTTintTo::create(0.1f, 1, 2, 3), nullptr),
        KTRepeat::create(KTRotateBy::create(0.1f, 30.0f), 3), KTDelayTime::create(0.05f),
        KTCallFuncN::create(counter, callfuncN_selector(Counter::tick)), KTHide::create(),
        KTShow::create(), KTEaseBounceOut::create(KTJumpBy::create(0.3f, KTPoint(10, 0), 20, 2)),
        KTEaseElasticInOut::create(KTBezierBy::create(0.2f, bez)), KTSkewTo::create(0.1f, 10, 5),
        KTReverseTime::create(KTMoveTo::create(0.2f, KTPoint(5, 5))), nullptr);
    // rgba loops the sequence itself, while node repeats a copy, so the two nodes do not share one
    // action instance. At 1.85 s per pass, 100000 repeats never finish during the test.
    rgba->runAction(KTRepeatForever::create(busy));
    node->runAction(
        KTRepeat::create(static_cast<KTFiniteTimeAction*>(busy->copy()->autorelease()), 100000));
    // This third node is not the fixture's, and onEnter is called on it by hand before its fade
    // loop starts.
    KTNodeRGBA* third = KTNodeRGBA::create();
    third->onEnter();
    third->runAction(KTRepeatForever::create(
        KTSequence::create(KTFadeTo::create(0.2f, 0), KTFadeTo::create(0.2f, 255), nullptr)));

    // 240 frames are 4 seconds, more than two passes of the 1.85 s sequence.
    frames(240, 1.0f / 60.0f); // warm up: every part has run at least once
    // Drains the autorelease pool before counting starts.
    KTPoolManager::sharedPoolManager()->pop();
    int callsBefore = counter->calls;

    g_allocations = 0;
    g_counting = true;
    // 600 frames are 10 seconds, about five more passes, so the callback count must rise by more
    // than 2.
    frames(600, 1.0f / 60.0f);
    g_counting = false;

    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(counter->calls, callsBefore + 2);
    // Each node still holds just its one looping action.
    EXPECT_EQ(rgba->numberOfRunningActions(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Removes the actions before the counter's own reference is released.
    mgr->removeAllActions();
    counter->release();
}
