/*
 * Tests how sequences, spawns, repeats, repeat-forever, reverse-time and delays drive their inner
 * actions. Most checks run probes through the shared action manager and compare the logged start,
 * progress and stop events with values traced by hand. In those traces a composite's progress is
 * its elapsed time over its duration, and it shares that progress among its inner actions by their
 * durations. Other checks cover how the variadic and array creators nest, null results for missing
 * inputs, reverses and copies. A final sweep over repeat counts and frame rates must end each
 * repeat exactly on its last repetition.
 */
#include <cfloat>

#include "ActionTestSupport.h"

#include "kite/actions/ExtraAction.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTReverseTime.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"

using namespace actiontest;

using CompositionTest = ActionFixture;

TEST_F(CompositionTest, SequenceOfOneInstantRunsOnFirstStepAndEndsOnSecond) {
    // A single action is paired with an ExtraAction to make a two-action sequence; with an instant
    // action the whole lasts only FLT_EPSILON.
    KTSequence* seq = KTSequence::create(InstantProbe::create("i"), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), FLT_EPSILON);
    EXPECT_NE(dynamic_cast<ExtraAction*>(seq->getAction(1)), nullptr);
    node->runAction(seq);

    // The first step runs the instant action but leaves the sequence scheduled; the second step
    // ends it without further events.
    frame(0.1f);
    EXPECT_EQ(takeLog(), (Log{"i.run"}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frame(0.1f);
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, InstantAtEitherEndOfASequence) {
    node->runAction(
        KTSequence::create(InstantProbe::create("i"), Probe::create("m", 1.0f), nullptr));
    // The first step logs m=0 although 0.5 s passed, so elapsed time only starts counting at the
    // second step.
    frame(0.5f);
    EXPECT_EQ(takeLog(), (Log{"i.run", "m.start", "m=0"}));
    frame(0.5f);
    EXPECT_EQ(takeLog(), (Log{"m=0.5"}));
    mgr->removeAllActions();

    node->runAction(
        KTSequence::create(Probe::create("m", 1.0f), InstantProbe::create("i"), nullptr));
    // Two steps leave 0.5 s elapsed, because the first counts as zero.
    frames(2, 0.5f);
    EXPECT_EQ(takeLog(), (Log{"m.start", "m=0", "m=0.5"}));
    frame(0.5f);
    // The move's last update and the instant action come in the same step.
    EXPECT_EQ(takeLog(), (Log{"m=1", "m.stop", "i.run"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, SequenceSplitsTimeByDuration) {
    // 1 s then 3 s: split 0.25.
    node->runAction(
        KTSequence::createWithTwoActions(Probe::create("a", 1.0f), Probe::create("b", 3.0f)));
    // Trace: at 0.5 s the whole is at 0.125, so a is at 0.5. At 2.0 s the whole is at 0.5, past
    // the split 0.25, so a finishes and b gets (0.5 - 0.25) / 0.75 = 0.3333. At 4.0 s both are
    // done.
    frame(0.0f);
    frame(0.5f);
    frame(1.5f);
    frame(2.0f);
    EXPECT_EQ(takeLog(), (Log{"a.start", "a=0", "a=0.5", "a=1", "a.stop", "b.start", "b=0.3333",
                              "b=1", "b.stop"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, SequenceJumpToTheEndCompletesTheFirstAction) {
    node->runAction(
        KTSequence::create(Probe::create("a", 1.0f), Probe::create("b", 1.0f), nullptr));
    frame(0.0f);
    frame(0.5f);
    takeLog();
    // Overall progress stops at 1 however large the step, so a is taken to 1 and stopped before b
    // is started and run to 1.
    frame(10.0f);
    EXPECT_EQ(takeLog(), (Log{"a=1", "a.stop", "b.start", "b=1", "b.stop"}));
}

TEST_F(CompositionTest, SequenceWithZeroLengthFirstActionSkipsToTheSecond) {
    // Interval actions store a zero duration as epsilon; an exact zero comes from elsewhere.
    Probe* a = Probe::create("a", 0.0f);
    // setDuration avoids the epsilon rule and puts the split at 0, so the first step finishes a
    // and starts b at 0.
    a->setDuration(0.0f);
    node->runAction(KTSequence::create(a, Probe::create("b", 1.0f), nullptr));
    frame(0.1f);
    EXPECT_EQ(takeLog(), (Log{"a.start", "a=1", "a.stop", "b.start", "b=0"}));
}

TEST_F(CompositionTest, SequenceFirstActionSkippedOverIsStartedAndFinished) {
    KTSequence* seq =
        KTSequence::create(Probe::create("a", 1.0f), Probe::create("b", 1.0f), nullptr);
    seq->startWithTarget(node);
    // With no earlier update, 0.75 is already past the split 0.5. So a is started, set to 1 and
    // stopped, and b then gets (0.75 - 0.5) / 0.5 = 0.5.
    seq->update(0.75f);
    EXPECT_EQ(takeLog(), (Log{"a.start", "a=1", "a.stop", "b.start", "b=0.5"}));
}

TEST_F(CompositionTest, ReverseTimePlaysASequenceBackwards) {
    KTSequence* seq =
        KTSequence::create(Probe::create("a", 1.0f), Probe::create("b", 1.0f), nullptr);
    node->runAction(KTReverseTime::create(seq));
    // The reverse-time gives the sequence 1 minus its own progress, so progress 0 makes a run to
    // its end before b starts at 1.
    frame(0.0f);
    EXPECT_EQ(takeLog(), (Log{"a.start", "a=1", "a.stop", "b.start", "b=1"}));
    frame(0.5f);
    EXPECT_EQ(takeLog(), (Log{"b=0.5"}));
    // Elapsed 1.5 s of 2 s is 0.75, so the sequence sees 0.25, behind the split 0.5. b goes to 0
    // and stops, and a starts again at 0.5.
    frame(1.0f);
    EXPECT_EQ(takeLog(), (Log{"b=0", "b.stop", "a.start", "a=0.5"}));
    // Elapsed 2 s ends the action with the sequence at 0.
    frame(0.5f);
    EXPECT_EQ(takeLog(), (Log{"a=0", "a.stop"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, VariadicAndArrayCreatorsNestToTheLeft) {
    Probe* a = Probe::create("a", 1.0f);
    Probe* b = Probe::create("b", 2.0f);
    Probe* c = Probe::create("c", 3.0f);
    // Three or more actions nest to the left as ((a, b), c), so the outer second action is c and
    // the durations add to 1 + 2 + 3 = 6.
    KTSequence* seq = KTSequence::create(a, b, c, nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 6.0f);
    EXPECT_EQ(seq->getAction(1), c);
    auto* inner = dynamic_cast<KTSequence*>(seq->getAction(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getAction(0), a);
    EXPECT_EQ(inner->getAction(1), b);

    KTArray* arr = KTArray::create(a, b, c, nullptr);
    KTSequence* fromArray = KTSequence::create(arr);
    ASSERT_NE(fromArray, nullptr);
    EXPECT_FLOAT_EQ(fromArray->getDuration(), 6.0f);
    EXPECT_EQ(fromArray->getAction(1), c);

    KTSpawn* spawn = KTSpawn::create(arr);
    ASSERT_NE(spawn, nullptr);
    // A spawn lasts as long as its longest action, 3 s here.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);

    // Empty arrays and a null first action give null; a single action is padded with an
    // ExtraAction, as the variadic creator does.
    EXPECT_EQ(KTSequence::create(KTArray::create()), nullptr);
    EXPECT_EQ(KTSpawn::create(KTArray::create()), nullptr);
    EXPECT_EQ(KTSequence::create(static_cast<KTFiniteTimeAction*>(nullptr), nullptr), nullptr);
    KTSequence* single = KTSequence::create(KTArray::createWithObject(a));
    ASSERT_NE(single, nullptr);
    EXPECT_NE(dynamic_cast<ExtraAction*>(single->getAction(1)), nullptr);
}

TEST_F(CompositionTest, MissingActionsGiveNullInsteadOfACrash) {
    // Each creator returns null when an action it needs is null.
    EXPECT_EQ(KTSequence::createWithTwoActions(nullptr, Probe::create("a", 1.0f)), nullptr);
    EXPECT_EQ(KTSpawn::createWithTwoActions(Probe::create("a", 1.0f), nullptr), nullptr);
    EXPECT_EQ(KTRepeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(KTRepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(KTReverseTime::create(nullptr), nullptr);
    // A rotate-to has no reverse, so neither has a composite holding it.
    KTSequence* seq =
        KTSequence::create(KTRotateTo::create(1.0f, 90.0f), Probe::create("a", 1.0f), nullptr);
    EXPECT_EQ(seq->reverse(), nullptr);
    EXPECT_EQ(KTRepeat::create(KTRotateTo::create(1.0f, 90.0f), 2)->reverse(), nullptr);
}

TEST_F(CompositionTest, SpawnPadsTheShorterActionWithADelay) {
    Probe* a = Probe::create("a", 1.0f);
    Probe* b = Probe::create("b", 3.0f);
    KTSpawn* spawn = KTSpawn::create(a, b, nullptr);
    // a lasts 1 s against b's 3 s, so a is wrapped in a sequence with a 2 s delay and both halves
    // last 3 s.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    auto* padded = dynamic_cast<KTSequence*>(spawn->getAction(0));
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->getAction(0), a);
    auto* delay = dynamic_cast<KTDelayTime*>(padded->getAction(1));
    ASSERT_NE(delay, nullptr);
    EXPECT_FLOAT_EQ(delay->getDuration(), 2.0f);
    EXPECT_EQ(spawn->getAction(1), b);

    node->runAction(spawn);
    frame(0.0f);
    // The first step counts as zero. The second brings 0.75 s, a quarter of the spawn: that is
    // 0.25 / (1/3) = 0.75 of a's share of the padded sequence, and 0.25 of b.
    frame(0.75f);
    // The padded first action is a sequence, which starts its inner actions when it reaches them.
    EXPECT_EQ(takeLog(), (Log{"b.start", "a.start", "a=0", "b=0", "a=0.75", "b=0.25"}));
    // Elapsed 1.5 s gives 0.5, past a's split at 1/3, so a finishes and stops while b reaches 0.5.
    frame(0.75f);
    EXPECT_EQ(takeLog(), (Log{"a=1", "a.stop", "b=0.5"}));
    // a holds its end state for the last two seconds.
    frame(1.5f);
    EXPECT_EQ(takeLog(), (Log{"b=1", "b.stop"}));
    EXPECT_FLOAT_EQ(a->last, 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // Equal durations are stored unchanged; the longer first pads the second.
    KTSpawn* even = KTSpawn::createWithTwoActions(a, Probe::create("c", 1.0f));
    EXPECT_EQ(even->getAction(0), a);
    EXPECT_NE(dynamic_cast<KTSequence*>(KTSpawn::createWithTwoActions(b, a)->getAction(1)),
              nullptr);
}

TEST_F(CompositionTest, RepeatRestartsAtEachBoundary) {
    // Three repetitions of 1 s make 3 s, with boundaries at 1/3 and 2/3 of the repeat's progress.
    KTRepeat* rep = KTRepeat::create(Probe::create("a", 1.0f), 3);
    EXPECT_FLOAT_EQ(rep->getDuration(), 3.0f);
    node->runAction(rep);
    frame(0.0f);
    EXPECT_EQ(takeLog(), (Log{"a.start", "a=0"}));
    frame(0.5f);
    EXPECT_EQ(takeLog(), (Log{"a=0.5"}));
    // Elapsed 1.5 s is progress 0.5. Crossing 1/3 finishes a and restarts it, then passes the
    // unscaled distance past the boundary: 0.5 - 0.3333 = 0.1667.
    frame(1.0f);
    EXPECT_EQ(takeLog(), (Log{"a=1", "a.stop", "a.start", "a=0.1667"}));
    // Elapsed 2.5 s is 0.8333, again 0.1667 past the boundary 2/3.
    frame(1.0f);
    EXPECT_EQ(takeLog(), (Log{"a=1", "a.stop", "a.start", "a=0.1667"}));
    frame(0.5f);
    // The last repetition ends on the boundary; the repeat's own stop stops the inner action too.
    EXPECT_EQ(takeLog(), (Log{"a=1", "a.stop", "a.stop"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, RepeatCrossingABoundaryPassesTheDistanceInItsOwnUnits) {
    node->runAction(KTRepeat::create(Probe::create("a", 1.0f), 2));
    frame(0.0f);
    frame(1.2f); // progress 0.6
    frame(0.2f); // progress 0.7
    // The repeat lasts 2 s with a boundary at 0.5. The crossing step passes 0.6 - 0.5 = 0.1 in the
    // repeat's units, while the next step scales again: (0.7 - 0.5) x 2 = 0.4.
    EXPECT_EQ(takeLog(), (Log{"a.start", "a=0", "a=1", "a.stop", "a.start", "a=0.1", "a=0.4"}));
}

TEST_F(CompositionTest, RepeatFinishesWhenItsSplitsAddUpPastOne) {
    // Ten shares of 0.1 add up to a little more than 1 in float.
    Probe* a = Probe::create("a", 0.1f);
    node->runAction(KTRepeat::create(a, 10));
    frame(0.0f);
    // Steps of 0.95 s and 0.05 s bring elapsed to 1 s, the repeat's end, where a must be left at 1
    // and the repeat done.
    frame(0.95f);
    frame(0.05f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(a->last, 1.0f);
}

TEST_F(CompositionTest, RepeatOfAnInstantActionRunsItOncePerRepetition) {
    node->runAction(KTRepeat::create(InstantProbe::create("i"), 3));
    // The first step logs nothing; the second runs all three repetitions at once and ends the
    // repeat.
    frame(0.1f);
    EXPECT_EQ(takeLog(), Log{});
    frame(0.1f);
    EXPECT_EQ(takeLog(), (Log{"i.run", "i.run", "i.run"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // Zero repetitions end the repeat on its first step without running the action.
    node->runAction(KTRepeat::create(InstantProbe::create("i"), 0));
    frame(0.1f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(CompositionTest, RepeatForeverCarriesTheOvershoot) {
    Probe* a = Probe::create("a", 1.0f);
    KTRepeatForever* forever = KTRepeatForever::create(a);
    EXPECT_FLOAT_EQ(forever->getDuration(), 0.0f);
    node->runAction(forever);
    // Steps bring elapsed to 0, 0.4, 0.8 and 1.2 s. At 1.2 s a is set to 1, restarted at 0 and
    // given the 0.2 s overshoot, with no stop logged in between.
    frames(4, 0.4f);
    EXPECT_EQ(takeLog(),
              (Log{"a.start", "a=0", "a=0.4", "a=0.8", "a=1", "a.start", "a=0", "a=0.2"}));
    // One hundred more steps leave it running, and it never reports done.
    frames(100, 0.4f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_FALSE(forever->isDone());
}

TEST_F(CompositionTest, RepeatForeverInsideASequenceNeverRuns) {
    Probe* a = Probe::create("a", 1.0f);
    node->runAction(
        KTSequence::create(KTRepeatForever::create(a), Probe::create("b", 1.0f), nullptr));
    // Across 1 s of steps no progress update reaches a.
    frames(3, 0.5f);
    for (const std::string& e : takeLog())
        EXPECT_EQ(e.find("a="), std::string::npos) << e;
}

TEST_F(CompositionTest, DelayWaitsAndZeroIsStoredAsEpsilon) {
    KTDelayTime* delay = KTDelayTime::create(0.5f);
    node->runAction(delay);
    // The first step counts as zero, so two 0.25 s steps leave 0.25 s of the 0.5 s delay, and the
    // third step ends it.
    frames(2, 0.25f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frame(0.25f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(KTDelayTime::create(0.0f)->getDuration(), FLT_EPSILON);
    // Reversing a delay keeps its duration.
    EXPECT_FLOAT_EQ(delay->reverse()->getDuration(), 0.5f);
    EXPECT_EQ(KTSequence::createWithTwoActions(InstantProbe::create("x"), ExtraAction::create())
                  ->getDuration(),
              FLT_EPSILON);
}

TEST_F(CompositionTest, ReversesMirrorTheComposition) {
    KTSequence* seq =
        KTSequence::create(Probe::create("a", 1.0f), Probe::create("b", 2.0f), nullptr);
    // A reversed sequence runs the reversed actions in swapped order, b' then a'.
    auto* rseq = dynamic_cast<KTSequence*>(seq->reverse());
    ASSERT_NE(rseq, nullptr);
    EXPECT_EQ(static_cast<Probe*>(rseq->getAction(0))->name, "b'");
    EXPECT_EQ(static_cast<Probe*>(rseq->getAction(1))->name, "a'");

    // A reversed repeat keeps the count and the total 4 x 1 s around a reversed inner action.
    auto* rrep = dynamic_cast<KTRepeat*>(KTRepeat::create(Probe::create("a", 1.0f), 4)->reverse());
    ASSERT_NE(rrep, nullptr);
    EXPECT_FLOAT_EQ(rrep->getDuration(), 4.0f);
    EXPECT_EQ(static_cast<Probe*>(rrep->getInnerAction())->name, "a'");

    auto* rforever = dynamic_cast<KTRepeatForever*>(
        KTRepeatForever::create(Probe::create("a", 1.0f))->reverse());
    ASSERT_NE(rforever, nullptr);
    EXPECT_EQ(static_cast<Probe*>(rforever->getInnerAction())->name, "a'");

    // The delay padding comes first in the reversed shorter action.
    KTSpawn* spawn = KTSpawn::create(Probe::create("a", 1.0f), Probe::create("b", 3.0f), nullptr);
    // The padded a, which ran a then a delay, reverses to the delay then a'.
    auto* rspawn = dynamic_cast<KTSpawn*>(spawn->reverse());
    ASSERT_NE(rspawn, nullptr);
    auto* rfirst = dynamic_cast<KTSequence*>(rspawn->getAction(0));
    ASSERT_NE(rfirst, nullptr);
    EXPECT_NE(dynamic_cast<KTDelayTime*>(rfirst->getAction(0)), nullptr);
    EXPECT_EQ(static_cast<Probe*>(rfirst->getAction(1))->name, "a'");

    Probe* other = Probe::create("o", 1.0f);
    // Reversing a reverse-time gives a different object with the inner action's name, unprimed.
    KTActionInterval* back = KTReverseTime::create(other)->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, other);
    EXPECT_EQ(static_cast<Probe*>(back)->name, "o");
    // An ExtraAction reverses to another ExtraAction.
    EXPECT_NE(dynamic_cast<ExtraAction*>(ExtraAction::create()->reverse()), nullptr);
}

TEST_F(CompositionTest, CopiesAreDeepFreshAndOwnedByTheCaller) {
    Probe* a = Probe::create("a", 1.0f);
    Probe* b = Probe::create("b", 2.0f);
    KTSequence* seq = KTSequence::create(a, b, nullptr);
    seq->setTag(42);
    node->runAction(seq);
    // Two steps leave the sequence at 0.5 s elapsed with a running, so the copy can be checked for
    // state carried over.
    frames(2, 0.5f);

    // copy returns an object the caller owns, with retain count 1 and no pending autorelease, so
    // it is released below once the other node holds it.
    auto* copy = static_cast<KTSequence*>(seq->copy());
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_EQ(copy->getTag(), 42);
    EXPECT_FLOAT_EQ(copy->getDuration(), 3.0f);
    // The copy starts fresh, with elapsed 0, no target and its own copies of the inner actions.
    EXPECT_FLOAT_EQ(copy->getElapsed(), 0.0f);
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_NE(copy->getAction(0), a);
    EXPECT_EQ(static_cast<Probe*>(copy->getAction(1))->name, "b");
    takeLog();
    // The copy runs on its own.
    KTNode* other = liveNode();
    other->runAction(copy);
    copy->release();
    frame(0.0f);
    // The original sequence, still at 0.5 s, logs a=0.5 first; the copy then starts with a at 0.
    EXPECT_EQ(takeLog(), (Log{"a=0.5", "a.start", "a=0"}));

    KTSpawn* spawn = KTSpawn::create(a, b, nullptr);
    auto* spawnCopy = static_cast<KTSpawn*>(spawn->copy()->autorelease());
    // a at 1 s and b at 2 s give a 2 s spawn whose first half is the padded a, while b stays bare.
    EXPECT_FLOAT_EQ(spawnCopy->getDuration(), 2.0f);
    EXPECT_NE(dynamic_cast<KTSequence*>(spawnCopy->getAction(0)), nullptr);
    EXPECT_EQ(dynamic_cast<KTSequence*>(spawnCopy->getAction(1)), nullptr);

    auto* repCopy = static_cast<KTRepeat*>(KTRepeat::create(a, 5)->copy()->autorelease());
    EXPECT_FLOAT_EQ(repCopy->getDuration(), 5.0f);
    EXPECT_NE(repCopy->getInnerAction(), a);

    auto* foreverCopy =
        static_cast<KTRepeatForever*>(KTRepeatForever::create(a)->copy()->autorelease());
    // Expects the repeat-forever copy to report FLT_EPSILON as its duration.
    EXPECT_FLOAT_EQ(foreverCopy->getDuration(), FLT_EPSILON);
    EXPECT_NE(foreverCopy->getInnerAction(), a);

    auto* revCopy = static_cast<KTReverseTime*>(KTReverseTime::create(b)->copy()->autorelease());
    EXPECT_FLOAT_EQ(revCopy->getDuration(), 2.0f);
    auto* delayCopy = static_cast<KTDelayTime*>(KTDelayTime::create(0.7f)->copy()->autorelease());
    EXPECT_FLOAT_EQ(delayCopy->getDuration(), 0.7f);
}

TEST_F(CompositionTest, RepeatRunsItsInnerActionExactlyTimesForEveryDurationAndCount) {
    // Shares that add up to a little less than 1 in float once completed the last repetition,
    // restarted it and ran it again.
    struct Case {
        float duration;
        unsigned times;
    };
    std::vector<Case> cases = {{0.1f, 3},  {0.1f, 6},  {0.2f, 3}, {0.4f, 6},
                               {0.15f, 7}, {0.1f, 10}, {1.0f, 3}, {0.3f, 1}};
    // Adds every duration from 0.05 s to 1.0 s in 0.05 steps, each repeated 1 to 12 times.
    for (int d = 1; d <= 20; ++d)
        for (unsigned n = 1; n <= 12; ++n)
            cases.push_back({0.05f * static_cast<float>(d), n});

    for (float hz : {60.0f, 30.0f, 144.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.duration << " x " << c.times << " at " << hz);
            KTNode* mover = liveNode();
            mover->setPosition(KTPoint(0.0f, 0.0f));
            // Each repetition moves the node 10 along x and then logs one run, so a repeat that
            // ends correctly leaves x = 10 x times and exactly times log entries.
            mover->runAction(KTRepeat::create(
                KTSequence::createWithTwoActions(KTMoveBy::create(c.duration, KTPoint(10.0f, 0.0f)),
                                                 InstantProbe::create("i")),
                c.times));
            int steps = 0;
            // The step cap keeps a repeat that never ends from hanging the test.
            while (mover->numberOfRunningActions() > 0 && steps++ < 10000)
                frame(1.0f / hz);
            EXPECT_NEAR(mover->getPosition().x, 10.0f * static_cast<float>(c.times), 1e-3f);
            EXPECT_EQ(takeLog().size(), c.times);
            // Takes the node out of the running state again, matching the onEnter in liveNode.
            mover->onExit();
        }
    }
}
