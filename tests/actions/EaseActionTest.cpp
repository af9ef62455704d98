/*
 * Tests the ease actions, which wrap an inner interval action and pass a reshaped time to it. A
 * table of samples wraps a recording Probe in each ease, gives it one update at a chosen time, and
 * compares the time the probe last received with the value the curve should give. Other tests
 * cover how elastic in-out handles a zero period and running an ease through the action manager
 * until it ends. They also check that stopping reaches the inner action and which class and
 * parameters reverse and copy produce. The fixture supplies node, frame, frames and takeLog.
 */
#include <functional>

#include "ActionTestSupport.h"

#include "kite/actions/KTActionEase.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackInOut.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTEaseBounceIn.h"
#include "kite/actions/KTEaseBounceInOut.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTEaseElasticIn.h"
#include "kite/actions/KTEaseElasticInOut.h"
#include "kite/actions/KTEaseElasticOut.h"
#include "kite/actions/KTEaseExponentialIn.h"
#include "kite/actions/KTEaseExponentialInOut.h"
#include "kite/actions/KTEaseExponentialOut.h"
#include "kite/actions/KTEaseIn.h"
#include "kite/actions/KTEaseInOut.h"
#include "kite/actions/KTEaseOut.h"
#include "kite/actions/KTEaseSineIn.h"
#include "kite/actions/KTEaseSineInOut.h"
#include "kite/actions/KTEaseSineOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRotateTo.h"

using namespace actiontest;

using EaseActionTest = ActionFixture;

namespace {

using Maker = std::function<KTActionEase*(KTActionInterval*)>;

// One table row: a label for failure messages, a factory that wraps a given inner action, the time
// fed to the ease and the time the inner action must then receive.
struct Sample {
    const char* name;
    Maker make;
    float t;
    float expected;
};

// Factory for ease classes whose create takes only the inner action.
template <class E>
Maker plain() {
    return [](KTActionInterval* a) -> KTActionEase* { return E::create(a); };
}

// Factory for ease classes whose create also takes a rate or period; the value is captured by
// copy, so each row keeps its own.
template <class E>
Maker with(float param) {
    return [param](KTActionInterval* a) -> KTActionEase* { return E::create(a, param); };
}

} // namespace

// Each row checks the ease's duration against its inner action's duration and its inner action
// against the probe it was given, then checks one point of the curve to within 2e-6.
TEST_F(EaseActionTest, CurvesAtSamplePoints) {
    // Worked rows: in2 at 0.5 is 0.5 squared, 0.25. inout2 at 0.25 doubles to 0.5, squares it and
    // halves it, giving 0.125. expInOut at 0 expects half of 2^-10, so its ends are not pinned to
    // 0 and 1. bounceOut at 0.5 falls on the second arc: 0.5 - 1.5/2.75 is about -0.04545, and its
    // square times 7.5625 is 0.015625, plus 0.75 gives 0.765625. bounceIn at 0.5 expects 1 minus
    // that, and bounceInOut at 0.25 expects half of bounceIn.
    const Sample samples[] = {
        {"ease", plain<KTActionEase>(), 0.3f, 0.3f},
        {"in2", with<KTEaseIn>(2.0f), 0.5f, 0.25f},
        {"in3", with<KTEaseIn>(3.0f), 0.5f, 0.125f},
        {"out2", with<KTEaseOut>(2.0f), 0.25f, 0.5f},
        {"inout2", with<KTEaseInOut>(2.0f), 0.25f, 0.125f},
        {"inout2", with<KTEaseInOut>(2.0f), 0.75f, 0.875f},
        {"expIn", plain<KTEaseExponentialIn>(), 0.0f, 0.0f},
        {"expIn", plain<KTEaseExponentialIn>(), 1.0f, 0.999f},
        {"expIn", plain<KTEaseExponentialIn>(), 0.5f, 0.03125f - 0.001f},
        {"expOut", plain<KTEaseExponentialOut>(), 1.0f, 1.0f},
        {"expOut", plain<KTEaseExponentialOut>(), 0.0f, 0.0f},
        {"expOut", plain<KTEaseExponentialOut>(), 0.5f, 0.96875f},
        {"expInOut", plain<KTEaseExponentialInOut>(), 0.0f, 0.00048828125f},
        {"expInOut", plain<KTEaseExponentialInOut>(), 1.0f, 0.99951171875f},
        {"expInOut", plain<KTEaseExponentialInOut>(), 0.5f, 0.5f},
        {"sineIn", plain<KTEaseSineIn>(), 0.5f, 0.29289323f},
        {"sineIn", plain<KTEaseSineIn>(), 1.0f, 1.0f},
        {"sineOut", plain<KTEaseSineOut>(), 0.5f, 0.70710677f},
        {"sineOut", plain<KTEaseSineOut>(), 1.0f, 1.0f},
        {"sineInOut", plain<KTEaseSineInOut>(), 0.25f, 0.14644662f},
        {"sineInOut", plain<KTEaseSineInOut>(), 0.5f, 0.5f},
        {"backIn", plain<KTEaseBackIn>(), 0.42f, -0.1000043f},
        {"backIn", plain<KTEaseBackIn>(), 1.0f, 1.0f},
        {"backOut", plain<KTEaseBackOut>(), 0.58f, 1.1000043f},
        {"backOut", plain<KTEaseBackOut>(), 1.0f, 1.0f},
        {"backOut", plain<KTEaseBackOut>(), 0.0f, 0.0f},
        {"backInOut", plain<KTEaseBackInOut>(), 0.5f, 0.5f},
        {"backInOut", plain<KTEaseBackInOut>(), 0.25f,
         0.5f * 0.25f * (3.5949094f * 0.5f - 2.5949094f)},
        {"backInOut", plain<KTEaseBackInOut>(), 1.0f, 1.0f},
        {"elasticIn", plain<KTEaseElasticIn>(), 0.0f, 0.0f},
        {"elasticIn", plain<KTEaseElasticIn>(), 1.0f, 1.0f},
        {"elasticIn", plain<KTEaseElasticIn>(), 0.5f, -0.015625f},
        {"elasticOut", plain<KTEaseElasticOut>(), 0.0f, 0.0f},
        {"elasticOut", plain<KTEaseElasticOut>(), 1.0f, 1.0f},
        {"elasticOut", plain<KTEaseElasticOut>(), 0.5f, 1.015625f},
        {"elasticInOut", plain<KTEaseElasticInOut>(), 0.0f, 0.0f},
        {"elasticInOut", plain<KTEaseElasticInOut>(), 1.0f, 1.0f},
        {"elasticInOut", plain<KTEaseElasticInOut>(), 0.5f, 0.5f},
        {"bounceOut", plain<KTEaseBounceOut>(), 1.0f, 1.0f},
        {"bounceOut", plain<KTEaseBounceOut>(), 1.5f / 2.75f, 0.75f},
        {"bounceOut", plain<KTEaseBounceOut>(), 0.2f, 7.5625f * 0.04f},
        {"bounceOut", plain<KTEaseBounceOut>(), 0.5f, 0.765625f},
        {"bounceOut", plain<KTEaseBounceOut>(), 0.85f, 7.5625f * 0.0318182f * 0.0318182f + 0.9375f},
        {"bounceOut", plain<KTEaseBounceOut>(), 0.95f,
         7.5625f * 0.0045454f * 0.0045454f + 0.984375f},
        {"bounceIn", plain<KTEaseBounceIn>(), 0.5f, 0.234375f},
        {"bounceIn", plain<KTEaseBounceIn>(), 0.0f, 0.0f},
        {"bounceInOut", plain<KTEaseBounceInOut>(), 0.25f, 0.1171875f},
        {"bounceInOut", plain<KTEaseBounceInOut>(), 0.75f, 0.8828125f},
        {"bounceInOut", plain<KTEaseBounceInOut>(), 1.0f, 1.0f},
    };
    for (const Sample& s : samples) {
        // A new probe for every row, so a time left in last by an earlier row cannot pass a later
        // one.
        Probe* inner = Probe::create("p", 2.0f);
        KTActionEase* ease = s.make(inner);
        ASSERT_NE(ease, nullptr) << s.name;
        EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f) << s.name;
        EXPECT_EQ(ease->getInnerAction(), inner);
        // The ease is started on the fixture node and then given one direct update; no frame loop
        // runs here.
        ease->startWithTarget(node);
        ease->update(s.t);
        // The probe's last field holds the time the ease handed down, which is the curve value
        // under test.
        EXPECT_NEAR(inner->last, s.expected, 2e-6f) << s.name << " at " << s.t;
    }
}

// A period of 0 is stored as given. The first update away from the two ends replaces it with 0.45,
// and the new value stays on the action.
TEST_F(EaseActionTest, ElasticInOutOfPeriodZeroUsesAndKeeps045) {
    Probe* inner = Probe::create("p", 1.0f);
    KTEaseElasticInOut* ease = KTEaseElasticInOut::create(inner, 0.0f);
    EXPECT_FLOAT_EQ(ease->getPeriod(), 0.0f);
    // This update is given without startWithTarget.
    ease->update(0.0f);
    EXPECT_FLOAT_EQ(ease->getPeriod(), 0.0f); // the ends do not touch it
    // At 0.25 the time is doubled and reduced by 1, giving u = -0.5, and s is a quarter of the
    // 0.45 period.
    ease->update(0.25f);
    EXPECT_FLOAT_EQ(ease->getPeriod(), 0.45f);
    // u = -0.5, s = 0.1125
    float expected = -0.5f * powf(2.0f, -5.0f) * sinf((-0.5f - 0.1125f) * 6.2831854f / 0.45f);
    // 6.2831854 is 2π, so the expected value is -0.5 · 2^-5 · sin((u - s) · 2π / period).
    EXPECT_NEAR(inner->last, expected, 1e-6f);
    // An elastic out created without a period reports 0.3.
    EXPECT_FLOAT_EQ(KTEaseElasticOut::create(inner)->getPeriod(), 0.3f);
}

// The ease ends when its inner move's one-second duration has passed, and the move ends where the
// curve leaves it, not at the full offset.
TEST_F(EaseActionTest, EaseRunsForTheInnerDurationThroughTheManager) {
    node->setPosition(KTPoint(0.0f, 0.0f));
    KTActionEase* ease =
        KTEaseExponentialInOut::create(KTMoveBy::create(1.0f, KTPoint(100.0f, 0.0f)));
    node->runAction(ease);
    // The first frame gives the curve's value at t = 0, 0.00048828125, times the 100-unit move.
    frame(0.0f);
    EXPECT_NEAR(node->getPosition().x, 0.048828125f, 1e-5f);
    // Four quarter-second frames bring t to 1. The action is removed, and x is 100 ·
    // 0.99951171875.
    frames(4, 0.25f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Just short of the end, as the curve says.
    EXPECT_NEAR(node->getPosition().x, 99.951171875f, 1e-4f);

    node->setPosition(KTPoint(0.0f, 0.0f));
    // Back out overshoots: at t = 0.58 the curve gives about 1.1000043, so the 100-unit move
    // reaches about 110 before settling at 100.
    node->runAction(KTEaseBackOut::create(KTMoveBy::create(1.0f, KTPoint(100.0f, 0.0f))));
    frame(0.0f);
    frame(0.58f);
    EXPECT_NEAR(node->getPosition().x, 110.0f, 1e-3f); // overshoot
    frame(0.42f);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-4f);
}

// The log shows the probe started, updated at 0 and at 1, then stopped, so ending the ease stops
// the action it wraps.
TEST_F(EaseActionTest, StopReachesTheInnerAction) {
    Probe* inner = Probe::create("p", 1.0f);
    node->runAction(KTEaseSineOut::create(inner));
    frame(0.0f);
    frame(1.0f);
    EXPECT_EQ(takeLog(), (Log{"p.start", "p=0", "p=1", "p.stop"}));
}

TEST_F(EaseActionTest, ReversesSwapTheCurveAroundTheReversedInner) {
    struct Case {
        const char* name;
        KTActionEase* ease;
        std::function<bool(KTActionInterval*)> isExpected;
    };
    // Builds a class check from a typed null pointer: the pointer only carries its type, and
    // dynamic_cast tests the reversed action against that type.
    auto is = [](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        return [](KTActionInterval* a) { return dynamic_cast<T*>(a) != nullptr; };
    };
    // One probe is shared by every ease in the table. Its reverse is named "p'", which shows
    // whether an ease's reverse wraps the reversed probe.
    Probe* p = Probe::create("p", 1.0f);
    const Case cases[] = {
        {"expIn", KTEaseExponentialIn::create(p), is((KTEaseExponentialOut*)nullptr)},
        {"expOut", KTEaseExponentialOut::create(p), is((KTEaseExponentialIn*)nullptr)},
        {"expInOut", KTEaseExponentialInOut::create(p), is((KTEaseExponentialInOut*)nullptr)},
        {"sineIn", KTEaseSineIn::create(p), is((KTEaseSineOut*)nullptr)},
        {"sineOut", KTEaseSineOut::create(p), is((KTEaseSineIn*)nullptr)},
        {"sineInOut", KTEaseSineInOut::create(p), is((KTEaseSineInOut*)nullptr)},
        {"backIn", KTEaseBackIn::create(p), is((KTEaseBackOut*)nullptr)},
        {"backOut", KTEaseBackOut::create(p), is((KTEaseBackIn*)nullptr)},
        {"backInOut", KTEaseBackInOut::create(p), is((KTEaseBackInOut*)nullptr)},
        {"bounceIn", KTEaseBounceIn::create(p), is((KTEaseBounceOut*)nullptr)},
        {"bounceOut", KTEaseBounceOut::create(p), is((KTEaseBounceIn*)nullptr)},
        {"bounceInOut", KTEaseBounceInOut::create(p), is((KTEaseBounceInOut*)nullptr)},
        {"elasticIn", KTEaseElasticIn::create(p, 0.4f), is((KTEaseElasticOut*)nullptr)},
        {"elasticOut", KTEaseElasticOut::create(p, 0.4f), is((KTEaseElasticIn*)nullptr)},
        {"elasticInOut", KTEaseElasticInOut::create(p, 0.4f), is((KTEaseElasticInOut*)nullptr)},
        {"ease", KTActionEase::create(p), is((KTActionEase*)nullptr)},
    };
    for (const Case& c : cases) {
        KTActionInterval* r = c.ease->reverse();
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_TRUE(c.isExpected(r)) << c.name;
        auto* ease = static_cast<KTActionEase*>(r);
        // The reversed ease wraps the probe's reverse, not the probe itself.
        EXPECT_EQ(static_cast<Probe*>(ease->getInnerAction())->name, "p'") << c.name;
        // Only the elastic eases have a period, and their reverse keeps the same 0.4.
        if (auto* el = dynamic_cast<KTEaseElastic*>(r)) {
            EXPECT_FLOAT_EQ(el->getPeriod(), 0.4f) << c.name;
        }
    }

    // In and out with rate 2 reverse to the same class with rate 1/2 = 0.5, while in-out keeps
    // rate 2.
    auto* in = dynamic_cast<KTEaseIn*>(KTEaseIn::create(p, 2.0f)->reverse());
    ASSERT_NE(in, nullptr);
    EXPECT_FLOAT_EQ(in->getRate(), 0.5f);
    auto* out = dynamic_cast<KTEaseOut*>(KTEaseOut::create(p, 2.0f)->reverse());
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->getRate(), 0.5f);
    auto* inOut = dynamic_cast<KTEaseInOut*>(KTEaseInOut::create(p, 2.0f)->reverse());
    ASSERT_NE(inOut, nullptr);
    EXPECT_FLOAT_EQ(inOut->getRate(), 2.0f);

    // Back-in around a move-by reverses to back-out around the opposite move.
    node->setPosition(KTPoint(0.0f, 0.0f));
    // The reverse of back in around a move of +40 is back out around the reversed move. Six
    // quarter frames cover its one second, and x ends at -40.
    auto* back = dynamic_cast<KTEaseBackOut*>(
        KTEaseBackIn::create(KTMoveBy::create(1.0f, KTPoint(40.0f, 0.0f)))->reverse());
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    frames(6, 0.25f);
    EXPECT_NEAR(node->getPosition().x, -40.0f, 1e-4f);

    // An inner action without a reverse gives no reverse.
    EXPECT_EQ(KTEaseSineIn::create(KTRotateTo::create(1.0f, 10.0f))->reverse(), nullptr);
    // Creating an ease with no inner action gives null.
    EXPECT_EQ(KTEaseSineIn::create(nullptr), nullptr);
}

// A sine-in copy resets the tag to -1 but keeps the duration, and it wraps a different inner
// action. A plain ease copy keeps tag 12. Rate and period eases carry their parameter into the
// copy.
TEST_F(EaseActionTest, ConcreteCopiesDropTheTagPlainCopiesKeepIt) {
    Probe* p = Probe::create("p", 1.5f);
    KTEaseSineIn* sine = KTEaseSineIn::create(p);
    sine->setTag(12);
    // autorelease puts the copy in the pool, so the test does not release it by hand.
    auto* sineCopy = static_cast<KTEaseSineIn*>(sine->copy()->autorelease());
    EXPECT_EQ(sineCopy->getTag(), -1);
    EXPECT_FLOAT_EQ(sineCopy->getDuration(), 1.5f);
    EXPECT_NE(sineCopy->getInnerAction(), p);

    KTActionEase* ease = KTActionEase::create(p);
    ease->setTag(12);
    auto* easeCopy = static_cast<KTActionEase*>(ease->copy()->autorelease());
    EXPECT_EQ(easeCopy->getTag(), 12);
    EXPECT_NE(easeCopy->getInnerAction(), p);

    auto* rateCopy = static_cast<KTEaseInOut*>(KTEaseInOut::create(p, 3.0f)->copy()->autorelease());
    EXPECT_FLOAT_EQ(rateCopy->getRate(), 3.0f);
    auto* elasticCopy =
        static_cast<KTEaseElasticOut*>(KTEaseElasticOut::create(p, 0.7f)->copy()->autorelease());
    EXPECT_FLOAT_EQ(elasticCopy->getPeriod(), 0.7f);
    // The copy's class is checked from the base object pointer with dynamic_cast, so a copy of the
    // wrong class would give null.
    auto* bounceCopy = dynamic_cast<KTEaseBounceInOut*>(
        static_cast<KTObject*>(KTEaseBounceInOut::create(p)->copy()->autorelease()));
    ASSERT_NE(bounceCopy, nullptr);
}
