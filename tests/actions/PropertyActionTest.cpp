/*
 * Tests the actions that change one property of a node: rotation, skew, position along lines,
 * jumps and Bézier curves, scale, opacity and colour. Each test starts an action with a zero-time
 * frame, steps it with frame or with runToEnd, and checks the property at the halfway point and at
 * the end. It also checks what reverse returns (a by-action, or null for most to-actions) and that
 * copies carry the parameters. runToEnd steps the shared manager until the node has no running
 * actions.
 */
#include "ActionTestSupport.h"

#include "kite/actions/KTBezierBy.h"
#include "kite/actions/KTBezierTo.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTJumpBy.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTScaleBy.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSkewTo.h"
#include "kite/actions/KTTintTo.h"

using namespace actiontest;

using PropertyActionTest = ActionFixture;

namespace {

// Runs an action to its end through the manager: a first tick, then whole-duration frames.
void runToEnd(KTActionManager* mgr, KTNode* node, KTAction* action) {
    node->runAction(action);
    // Stops once the node has no running actions, counting all of its actions, or after 1000 steps
    // of 0.25, so an action that never ends cannot hang the test.
    for (int i = 0; i < 1000 && node->numberOfRunningActions() > 0; ++i)
        mgr->update(0.25f);
}

} // namespace

TEST_F(PropertyActionTest, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, half, end;
    };
    // Worked cases: 10 to 100 turns +90, reaching 55 at half time. 725 is taken as 5, so it turns
    // -5, passing 2.5 on the way to 0. 0 to 720 has a difference of 720, which is corrected once
    // to 360, so it makes one full turn.
    const Case cases[] = {
        {350.0f, 10.0f, 360.0f, 370.0f},    // -340 corrected to +20
        {-350.0f, 10.0f, -350.0f, -350.0f}, // 360 corrected to 0: stays
        {0.0f, 720.0f, 180.0f, 360.0f},     // one correction: a full turn
        {10.0f, 100.0f, 55.0f, 100.0f},     {725.0f, 0.0f, 2.5f, 0.0f}, // start taken modulo 360
    };
    for (const Case& c : cases) {
        KTNode* n = liveNode();
        n->setRotation(c.from);
        KTRotateTo* rot = KTRotateTo::create(1.0f, c.to);
        n->runAction(rot);
        frame(0.0f);
        frame(0.5f);
        // RotateTo sets the X and Y rotations together.
        EXPECT_FLOAT_EQ(n->getRotationX(), c.half) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(n->getRotationY(), c.half);
        frame(0.5f);
        EXPECT_FLOAT_EQ(n->getRotationX(), c.end) << c.from << " -> " << c.to;
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        // RotateTo has no reverse.
        EXPECT_EQ(rot->reverse(), nullptr);
    }
}

// Setting a rotation of 30 sets both axes. The X rotation then turns +90 to 120 and the Y rotation
// turns -45 to -15, and the reverse turns both back to 30.
TEST_F(PropertyActionTest, RotateByAndItsReverse) {
    node->setRotation(30.0f);
    KTRotateBy* rot = KTRotateBy::create(1.0f, 90.0f, -45.0f);
    runToEnd(mgr, node, rot);
    EXPECT_FLOAT_EQ(node->getRotationX(), 120.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), -15.0f);
    runToEnd(mgr, node, rot->reverse());
    EXPECT_FLOAT_EQ(node->getRotationX(), 30.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), 30.0f);
}

// At start, X skew 200 becomes 20 (200 - 180), and the zero-time frame already shows it. Y keeps
// 200, and its -200 is corrected to +160. So Y passes 280 and ends at 360, not 0.
TEST_F(PropertyActionTest, SkewToWrapsXAt180AndYAt360) {
    node->setSkewX(200.0f);
    node->setSkewY(200.0f);
    node->runAction(KTSkewTo::create(1.0f, 0.0f, 0.0f));
    frame(0.0f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 20.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 200.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 280.0f); // -200 corrected to +160
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 0.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 360.0f);
}

// At half time x is 10 + 50 = 60 and y is 10 + 25 = 35. The direct +30 on y is kept, so y ends at
// 35 + 30 + 25 = 90.
TEST_F(PropertyActionTest, MovesAddUpWithEachOtherAndWithDirectChanges) {
    node->setPosition(KTPoint(10.0f, 10.0f));
    node->runAction(KTMoveBy::create(1.0f, KTPoint(100.0f, 0.0f)));
    node->runAction(KTMoveBy::create(1.0f, KTPoint(0.0f, 50.0f)));
    frame(0.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 35.0f);
    // Other code moves the node while the moves run: the offset is kept.
    node->setPosition(node->getPosition() + KTPoint(0.0f, 30.0f));
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 90.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// From (0, 50) the delta is (100, 50). From (200, 0) the same action takes the delta (-100, 100)
// and still ends at (100, 100).
TEST_F(PropertyActionTest, MoveToTakesItsDeltaAtEachStart) {
    KTMoveTo* move = KTMoveTo::create(1.0f, KTPoint(100.0f, 100.0f));
    node->setPosition(KTPoint(0.0f, 50.0f));
    runToEnd(mgr, node, move);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 100.0f);

    KTNode* other = liveNode();
    other->setPosition(KTPoint(200.0f, 0.0f));
    runToEnd(mgr, other, move);
    EXPECT_FLOAT_EQ(other->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(other->getPosition().y, 100.0f);

    // The reverse goes back along the last delta (-100, +100).
    auto* back = dynamic_cast<KTMoveBy*>(move->reverse());
    ASSERT_NE(back, nullptr);
    // The reverse is a MoveBy and not a MoveTo.
    EXPECT_EQ(dynamic_cast<KTMoveTo*>(back), nullptr);
    runToEnd(mgr, other, back);
    EXPECT_FLOAT_EQ(other->getPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(other->getPosition().y, 0.0f);

    // A copy carries the end position (and the delta) and still goes to the end point.
    auto* copy = static_cast<KTMoveTo*>(move->copy()->autorelease());
    other->setPosition(KTPoint(-5.0f, -5.0f));
    runToEnd(mgr, other, copy);
    EXPECT_FLOAT_EQ(other->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(other->getPosition().y, 100.0f);
}

// Two jumps of height 50 over one second: x moves in a straight line, and y peaks at 70 at a
// quarter and three quarters and touches 20 at half and at the end.
TEST_F(PropertyActionTest, JumpByPeaksBetweenTouchdowns) {
    node->setPosition(KTPoint(0.0f, 20.0f));
    KTJumpBy* jump = KTJumpBy::create(1.0f, KTPoint(100.0f, 0.0f), 50.0f, 2);
    node->runAction(jump);
    frame(0.0f);
    const float xs[] = {25.0f, 50.0f, 75.0f, 100.0f};
    const float ys[] = {70.0f, 20.0f, 70.0f, 20.0f};
    for (int i = 0; i < 4; ++i) {
        frame(0.25f);
        EXPECT_NEAR(node->getPosition().x, xs[i], 1e-4f) << i;
        EXPECT_NEAR(node->getPosition().y, ys[i], 1e-4f) << i;
    }
    runToEnd(mgr, node, jump->reverse());
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 20.0f, 1e-4f);
}

// A default configuration starts with a zero end point. At t = 0.5 the cubic weights are 0.125,
// 0.375, 0.375 and 0.125. That gives x = 0.375 · 100 + 0.125 · 100 = 50 and y = 0.375 · 100 · 2 =
// 75, which are added to (10, 10).
TEST_F(PropertyActionTest, BezierByFollowsTheCurveAndItsReverseComesBack) {
    _ktBezierConfig c;
    EXPECT_FLOAT_EQ(c.endPosition.x, 0.0f);
    c.controlPoint_1 = KTPoint(0.0f, 100.0f);
    c.controlPoint_2 = KTPoint(100.0f, 100.0f);
    c.endPosition = KTPoint(100.0f, 0.0f);
    node->setPosition(KTPoint(10.0f, 10.0f));
    KTBezierBy* bez = KTBezierBy::create(1.0f, c);
    node->runAction(bez);
    frame(0.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 85.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 10.0f);

    // The reverse runs the same curve backwards.
    node->runAction(bez->reverse());
    frame(0.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 85.0f);
    frame(0.5f);
    EXPECT_NEAR(node->getPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 10.0f, 1e-4f);
}

// The absolute points are made relative to the start position (50, 0) when the action starts.
TEST_F(PropertyActionTest, BezierToUsesAbsolutePoints) {
    _ktBezierConfig c;
    c.controlPoint_1 = KTPoint(0.0f, 100.0f);
    c.controlPoint_2 = KTPoint(100.0f, 100.0f);
    c.endPosition = KTPoint(100.0f, 0.0f);
    KTBezierTo* bez = KTBezierTo::create(1.0f, c);
    node->setPosition(KTPoint(50.0f, 0.0f));
    node->runAction(bez);
    frame(0.0f);
    frame(0.5f);
    // Relative points (-50, 100), (50, 100), (50, 0) from (50, 0).
    EXPECT_FLOAT_EQ(node->getPosition().x,
                    50.0f + 0.375f * -50.0f + 0.375f * 50.0f + 0.125f * 50.0f);
    // y is 0.375 · 100 + 0.375 · 100 = 75.
    EXPECT_FLOAT_EQ(node->getPosition().y, 75.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 0.0f);

    // The copy takes the absolute configuration, so it ends at the same point from anywhere.
    KTNode* other = liveNode();
    other->setPosition(KTPoint(-30.0f, 70.0f));
    runToEnd(mgr, other, static_cast<KTAction*>(bez->copy()->autorelease()));
    EXPECT_FLOAT_EQ(other->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(other->getPosition().y, 0.0f);
}

// Scale 1.5 times 2 gives 3, and the reverse takes it back to 1.5. ScaleTo then runs from 1.5: at
// half time x is (1.5 + 0.5) / 2 = 1 and y is (1.5 + 2) / 2 = 1.75.
TEST_F(PropertyActionTest, ScaleToAndScaleBy) {
    node->setScale(1.5f);
    KTScaleBy* by = KTScaleBy::create(1.0f, 2.0f);
    runToEnd(mgr, node, by);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    auto* back = dynamic_cast<KTScaleBy*>(by->reverse());
    ASSERT_NE(back, nullptr);
    runToEnd(mgr, node, back);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);

    KTScaleTo* to = KTScaleTo::create(1.0f, 0.5f, 2.0f);
    node->runAction(to);
    frame(0.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.75f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    // ScaleTo has no reverse.
    EXPECT_EQ(to->reverse(), nullptr);

    auto* byCopy = dynamic_cast<KTScaleBy*>(static_cast<KTObject*>(by->copy()->autorelease()));
    ASSERT_NE(byCopy, nullptr);
    node->setScale(1.0f);
    runToEnd(mgr, node, byCopy);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
}

// Half of 255 is 127.5, which is stored as 127. The tint from (0, 100, 255) to (255, 0, 55) is at
// (127, 50, 155) at half time.
TEST_F(PropertyActionTest, FadesAndTintsWorkOnColouredNodesOnly) {
    rgba->setOpacity(0);
    KTFadeIn* in = KTFadeIn::create(1.0f);
    rgba->runAction(in);
    frame(0.0f);
    frame(0.5f);
    EXPECT_EQ(rgba->getOpacity(), 127);
    frame(0.5f);
    EXPECT_EQ(rgba->getOpacity(), 255);
    // The reverse of a fade-in is a fade-out of the same duration, and its own reverse is a
    // fade-in again.
    KTActionInterval* out = in->reverse();
    ASSERT_NE(dynamic_cast<KTFadeOut*>(out), nullptr);
    EXPECT_FLOAT_EQ(out->getDuration(), 1.0f);
    runToEnd(mgr, rgba, out);
    EXPECT_EQ(rgba->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<KTFadeIn*>(out->reverse()), nullptr);

    rgba->setOpacity(200);
    KTFadeTo* to = KTFadeTo::create(1.0f, 100);
    rgba->runAction(to);
    frame(0.0f);
    frame(0.5f);
    EXPECT_EQ(rgba->getOpacity(), 150);
    frame(0.5f);
    EXPECT_EQ(rgba->getOpacity(), 100);
    // FadeTo and TintTo have no reverse.
    EXPECT_EQ(to->reverse(), nullptr);

    rgba->setColor(ktc3(0, 100, 255));
    KTTintTo* tint = KTTintTo::create(1.0f, 255, 0, 55);
    rgba->runAction(tint);
    frame(0.0f);
    frame(0.5f);
    EXPECT_EQ(rgba->getColor().r, 127);
    EXPECT_EQ(rgba->getColor().g, 50);
    EXPECT_EQ(rgba->getColor().b, 155);
    frame(0.5f);
    EXPECT_EQ(rgba->getColor().r, 255);
    EXPECT_EQ(rgba->getColor().g, 0);
    EXPECT_EQ(rgba->getColor().b, 55);
    EXPECT_EQ(tint->reverse(), nullptr);

    // A plain node has no opacity or colour: the actions run and change nothing.
    runToEnd(mgr, node, KTFadeOut::create(0.5f));
    runToEnd(mgr, node, KTFadeTo::create(0.5f, 10));
    runToEnd(mgr, node, KTTintTo::create(0.5f, 1, 2, 3));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Times past 1 push opacity out of 0–255, and the value wraps in the byte: 1.05 · 255 is 267.75,
// which becomes 267, and 267 - 256 = 11. In the same way -25 becomes 231.
TEST_F(PropertyActionTest, OpacityOutsideTheRangeWrapsInTheByte) {
    KTFadeIn* in = KTFadeIn::create(1.0f);
    in->startWithTarget(rgba);
    in->update(1.05f);                 // as under a back ease
    EXPECT_EQ(rgba->getOpacity(), 11); // 267 wrapped
    KTFadeOut* out = KTFadeOut::create(1.0f);
    out->startWithTarget(rgba);
    out->update(1.1f); // -25.5 -> -25
    EXPECT_EQ(rgba->getOpacity(), 231);
}

// Unlike the sine-in copy, the RotateBy copy keeps tag 3. Each copy is run to its end to show that
// its parameters came across.
TEST_F(PropertyActionTest, CopiesCarryTheParameters) {
    KTRotateBy* rot = KTRotateBy::create(2.0f, 45.0f);
    rot->setTag(3);
    auto* rotCopy = static_cast<KTRotateBy*>(rot->copy()->autorelease());
    EXPECT_EQ(rotCopy->getTag(), 3);
    EXPECT_FLOAT_EQ(rotCopy->getDuration(), 2.0f);
    runToEnd(mgr, node, rotCopy);
    EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);

    auto* jumpCopy =
        static_cast<KTJumpBy*>(KTJumpBy::create(1.0f, KTPoint(10, 0), 5, 3)->copy()->autorelease());
    runToEnd(mgr, node, jumpCopy);
    EXPECT_NEAR(node->getPosition().x, 10.0f, 1e-4f);

    auto* skewCopy =
        static_cast<KTSkewTo*>(KTSkewTo::create(1.0f, 15.0f, 25.0f)->copy()->autorelease());
    runToEnd(mgr, node, skewCopy);
    EXPECT_FLOAT_EQ(node->getSkewX(), 15.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 25.0f);

    auto* fadeCopy = static_cast<KTFadeTo*>(KTFadeTo::create(1.0f, 33)->copy()->autorelease());
    runToEnd(mgr, rgba, fadeCopy);
    EXPECT_EQ(rgba->getOpacity(), 33);

    auto* tintCopy = static_cast<KTTintTo*>(KTTintTo::create(1.0f, 9, 8, 7)->copy()->autorelease());
    runToEnd(mgr, rgba, tintCopy);
    EXPECT_EQ(rgba->getColor().g, 8);

    auto* rotToCopy =
        static_cast<KTRotateTo*>(KTRotateTo::create(1.0f, 77.0f)->copy()->autorelease());
    runToEnd(mgr, node, rotToCopy);
    EXPECT_FLOAT_EQ(node->getRotation(), 77.0f);
}
