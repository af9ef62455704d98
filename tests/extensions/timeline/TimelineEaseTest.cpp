// The timeline's eases: their curves at the ends and middle, copies and reverses.
#include <gtest/gtest.h>

#include <functional>

#include "extensions/editor/timeline/KTTimelineEases.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTNode.h"

using namespace kite;
using namespace kite::extension;

namespace {

// Keeps the last time it was handed.
class TimeProbe : public KTActionInterval {
public:
    // Duration 2 is what eased checks the ease reports, so an ease that set up a duration of its
    // own would fail; the probe is autoreleased and left to the pool that TearDown pops.
    static TimeProbe* create() {
        auto* p = new TimeProbe();
        p->initWithDuration(2);
        p->autorelease();
        return p;
    }
    // Records the time the ease passes on; last starts at -1 so a probe that was never updated
    // stands out from a real 0.
    void update(float t) override { last = t; }
    // Copies keep the duration but not last, and come back without autorelease, so whoever copies
    // owns them.
    KTObject* copyWithZone(KTZone*) override {
        auto* p = new TimeProbe();
        p->initWithDuration(getDuration());
        return p;
    }
    // A fresh probe is enough here because the reverse test only checks the ease's class, not the
    // inner action.
    KTActionInterval* reverse() override { return create(); }
    float last = -1;
};

class TimelineEaseTest : public ::testing::Test {
protected:
    void TearDown() override { KTPoolManager::sharedPoolManager()->pop(); }

    // What an ease made by make hands its inner action at t.
    static float eased(const std::function<KTActionEase*(KTActionInterval*)>& make, float t) {
        TimeProbe* probe = TimeProbe::create();
        KTActionEase* ease = make(probe);
        EXPECT_NE(ease, nullptr);
        EXPECT_FLOAT_EQ(ease->getDuration(), 2);
        // update takes the normalized time from 0 to 1, and the ease passes its reshaped value to
        // the probe's update, which is what comes back.
        ease->update(t);
        return probe->last;
    }
};

// Wraps each ease's static create in one signature so the table below can hold them all as plain
// function pointers.
template <class E>
KTActionEase* make(KTActionInterval* a) {
    return E::create(a);
}

// The end values 0.1 and 0.9, rather than 0 and 1, make the curve's own values at t = 0 and t = 1
// show up in the table.
KTActionEase* bezier(KTActionInterval* a) {
    KTEaseBezierAction* e = KTEaseBezierAction::create(a);
    e->setBezierParamer(0.1f, 0.5f, 0.5f, 0.9f);
    return e;
}

} // namespace

TEST_F(TimelineEaseTest, EveryEaseAtZeroHalfAndOne) {
    struct Row {
        const char* name;
        KTActionEase* (*make)(KTActionInterval*);
        float at0, atHalf, at1;
    };
    // Halfway values follow each curve: quadIn 0.5^2 = 0.25, quartIn 0.5^4 = 0.0625, quintIn 0.5^5
    // = 0.03125, quintOut 1 - 0.03125, circIn 1 - sqrt(1 - 0.25) = 0.1339746, circOut sqrt(1 -
    // 0.25) = 0.8660254.
    const Row rows[] = {
        {"quadIn", make<KTEaseQuadraticActionIn>, 0, 0.25f, 1},
        {"quadOut", make<KTEaseQuadraticActionOut>, 0, 0.75f, 1},
        {"quadInOut", make<KTEaseQuadraticActionInOut>, 0, 0.5f, 1},
        {"quartIn", make<KTEaseQuarticActionIn>, 0, 0.0625f, 1},
        {"quartInOut", make<KTEaseQuarticActionInOut>, 0, 0.5f, 1},
        {"quintIn", make<KTEaseQuinticActionIn>, 0, 0.03125f, 1},
        {"quintOut", make<KTEaseQuinticActionOut>, 0, 0.96875f, 1},
        {"quintInOut", make<KTEaseQuinticActionInOut>, 0, 0.5f, 1},
        {"circIn", make<KTEaseCircleActionIn>, 0, 0.1339746f, 1},
        {"circOut", make<KTEaseCircleActionOut>, 0, 0.8660254f, 1},
        {"circInOut", make<KTEaseCircleActionInOut>, 0, 0.5f, 1},
        {"cubicIn", make<KTEaseCubicActionIn>, 0, 0.125f, 1},
        {"cubicOut", make<KTEaseCubicActionOut>, 0, 0.875f, 1},
        {"cubicInOut", make<KTEaseCubicActionInOut>, 0, 0.5f, 1},
        // 0.1/8 + 3/8 * 0.5 + 3/8 * 0.5 + 0.9/8
        {"bezier", bezier, 0.1f, 0.5f, 0.9f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(eased(r.make, 0), r.at0, 1e-6);
        EXPECT_NEAR(eased(r.make, 0.5f), r.atHalf, 1e-6);
        EXPECT_NEAR(eased(r.make, 1), r.at1, 1e-6);
    }
}

TEST_F(TimelineEaseTest, InOutEasesBetweenTheEnds) {
    // Off-centre points of the in-out curves: quad 1 - 2 * (1 - 0.75)^2 = 0.875, cubic 4 * 0.25^3
    // = 0.0625, circle (1 - sqrt(1 - 0.5^2)) / 2 = 0.0669873.
    EXPECT_NEAR(eased(make<KTEaseQuadraticActionInOut>, 0.75f), 0.875f, 1e-6);
    EXPECT_NEAR(eased(make<KTEaseCubicActionInOut>, 0.25f), 0.0625f, 1e-6);
    EXPECT_NEAR(eased(make<KTEaseCircleActionInOut>, 0.25f), 0.0669873f, 1e-6);
}

TEST_F(TimelineEaseTest, CreatorsNeedAnInnerAction) {
    // A null inner action makes create return null instead of an ease.
    EXPECT_EQ(KTEaseCubicActionIn::create(nullptr), nullptr);
    EXPECT_EQ(KTEaseBezierAction::create(nullptr), nullptr);
}

TEST_F(TimelineEaseTest, BezierCopyAndReverseCarryTheControlValues) {
    KTEaseBezierAction* e = KTEaseBezierAction::create(KTMoveBy::create(1, KTPoint(10, 0)));
    e->setBezierParamer(0, 0.2f, 0.9f, 1);

    // copy hands back an owned object, so it is autoreleased here; the differing inner pointer
    // shows the copy holds its own move rather than sharing the original's.
    auto* copy = static_cast<KTEaseBezierAction*>(e->copy()->autorelease());
    EXPECT_EQ(copy->getP1(), 0.2f);
    EXPECT_EQ(copy->getP2(), 0.9f);
    EXPECT_NE(copy->getInnerAction(), e->getInnerAction());

    // Reversing swaps the control values end for end, so 0, 0.2, 0.9, 1 becomes 1, 0.9, 0.2, 0,
    // and the result stays a Bezier ease.
    auto* rev = dynamic_cast<KTEaseBezierAction*>(e->reverse());
    ASSERT_NE(rev, nullptr);
    EXPECT_EQ(rev->getP0(), 1);
    EXPECT_EQ(rev->getP1(), 0.9f);
    EXPECT_EQ(rev->getP2(), 0.2f);
    EXPECT_EQ(rev->getP3(), 0);

    // The reversed inner move goes the other way, and the reversed curve starts at its end.
    KTNode* node = KTNode::create();
    rev->startWithTarget(node);
    // With P0 = 1 the curve gives 1 at t = 0, so the reversed move by (-10, 0) is already complete
    // and x is -10 from a start of 0.
    rev->update(0);
    EXPECT_NEAR(node->getPositionX(), -10, 1e-4);
}

TEST_F(TimelineEaseTest, ReverseKeepsTheCurve) {
    // reverse must rebuild the same ease class around the reversed inner action, and a copy of
    // that result must keep the class too.
    KTActionInterval* rev = KTEaseQuadraticActionIn::create(TimeProbe::create())->reverse();
    EXPECT_NE(dynamic_cast<KTEaseQuadraticActionIn*>(rev), nullptr);
    auto* copy = static_cast<KTActionInterval*>(rev->copy()->autorelease());
    EXPECT_NE(dynamic_cast<KTEaseQuadraticActionIn*>(copy), nullptr);
}
