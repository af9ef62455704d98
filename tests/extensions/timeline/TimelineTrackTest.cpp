// Timeline tracks read from their records, posed at a time and played as actions; the
// manager's animations per file with their total time.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <list>
#include <vector>

#include "extensions/editor/timeline/ActionFrame.h"
#include "extensions/editor/timeline/ActionManager.h"
#include "extensions/editor/timeline/ActionNode.h"
#include "extensions/editor/timeline/ActionObject.h"
#include "extensions/editor/timeline/KTTimelineEases.h"
#include "extensions/editor/widgets/UIButton.h"
#include "kite/actions/KTActionManager.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTNodeRGBA.h"
#include "kite/nodes/KTRGBAProtocol.h"

using namespace kite;
using namespace kite::extension;

namespace {

class TimelineTrackTest : public ::testing::Test {
protected:
    // The node is retained so it outlives the autorelease pool that TearDown pops.
    void SetUp() override {
        node = KTNodeRGBA::create();
        node->retain();
        node->onEnter(); // nodes off the stage start their actions paused
    }
    void TearDown() override {
        // Actions are removed before onExit and release so the shared action manager keeps none
        // aimed at the node once it is gone.
        KTDirector::sharedDirector()->getActionManager()->removeAllActions();
        node->onExit();
        node->release();
        KTPoolManager::sharedPoolManager()->pop();
    }

    // A track read from JSON text and bound to the test node.
    ActionNode* track(const char* json, float unitTime = 0.1f) {
        // A std::list keeps each parsed document at a fixed address as more are added, and keeps
        // them all alive until the test ends.
        docs.emplace_back();
        rapidjson::Document& doc = docs.back();
        doc.Parse(json);
        EXPECT_FALSE(doc.HasParseError());
        auto* t = new ActionNode();
        t->autorelease();
        // No root is passed, so no widget is looked up by tag, and setObject then binds the track
        // to the test node directly.
        t->initWithDictionary(doc, nullptr);
        t->setObject(node);
        // The unit time turns frame ids into seconds: frame 10 at 0.1 falls at 1 s.
        t->setUnitTime(unitTime);
        return t;
    }

    // Steps the shared action manager by 0.05 s until the span is covered; float sums can add one
    // extra step, so callers ask for a little more than a track's length.
    static void run(float seconds) {
        KTActionManager* mgr = KTDirector::sharedDirector()->getActionManager();
        for (float t = 0; t < seconds; t += 0.05f)
            mgr->update(0.05f);
    }

    KTNodeRGBA* node = nullptr;
    std::list<rapidjson::Document> docs;
};

// Moves x from 0 to 100 over frames 0 to 10 while y stays at 20, so at a unit time of 0.1 it lasts
// 1 s.
const char* kMoveTrack = R"({"ActionTag": 7, "actionframelist": [
    {"frameid": 0, "positionx": 0, "positiony": 20},
    {"frameid": 10, "positionx": 100, "positiony": 20}]})";

} // namespace

// Frame 4 names a position and an opacity, so it yields one move and one fade keyframe that share
// its index and tween type; frame 6 yields one tint and one scale, and with no rotation named that
// list stays empty.
TEST_F(TimelineTrackTest, OneRecordMakesAKeyframePerKindItNames) {
    ActionNode* t = track(R"({"ActionTag": 3, "actionframelist": [
        {"frameid": 4, "tweenType": 9, "tweenParameter": [0.5, "x"], "positionx": 12, "opacity": 128},
        {"frameid": 6, "colorr": 266, "colorg": 1, "colorb": -1, "scalex": 2}]})");
    EXPECT_EQ(t->getActionTag(), 3);
    ASSERT_EQ(t->getFrames(kKeyframeMove)->count(), 1u);
    ASSERT_EQ(t->getFrames(kKeyframeFade)->count(), 1u);
    EXPECT_EQ(t->getFrames(kKeyframeRotate)->count(), 0u);
    auto* move = static_cast<ActionMoveFrame*>(t->getFrames(kKeyframeMove)->objectAtIndex(0));
    auto* fade = static_cast<ActionFadeFrame*>(t->getFrames(kKeyframeFade)->objectAtIndex(0));
    for (ActionFrame* f : {static_cast<ActionFrame*>(move), static_cast<ActionFrame*>(fade)}) {
        EXPECT_EQ(f->getFrameIndex(), 4);
        EXPECT_EQ(f->getEasingType(), 9);
    }
    EXPECT_EQ(move->getPosition().x, 12);
    // Fields a record leaves out read as 0: positiony here, scaley below.
    EXPECT_EQ(move->getPosition().y, 0);
    EXPECT_EQ(fade->getOpacity(), 128);

    auto* tint = static_cast<ActionTintFrame*>(t->getFrames(kKeyframeTint)->objectAtIndex(0));
    EXPECT_EQ(tint->getColor().r, 10); // the low byte
    EXPECT_EQ(tint->getColor().g, 1);
    // -1 wraps the same way and becomes 255.
    EXPECT_EQ(tint->getColor().b, 255);
    auto* scale = static_cast<ActionScaleFrame*>(t->getFrames(kKeyframeScale)->objectAtIndex(0));
    EXPECT_EQ(scale->getScaleX(), 2);
    EXPECT_EQ(scale->getScaleY(), 0);
    // The first and last indices span every kind: 4 comes from the move and fade, 6 from the tint
    // and scale.
    EXPECT_EQ(t->getFirstFrameIndex(), 4);
    EXPECT_EQ(t->getLastFrameIndex(), 6);
}

TEST_F(TimelineTrackTest, UpdateToTimePosesBetweenKeyframes) {
    ActionNode* t = track(kMoveTrack);
    // 0.5 s is frame 5, halfway from 0 to 10, so x is 50; true means the time lies inside the
    // track.
    EXPECT_TRUE(t->updateToTime(0.5f));
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
    EXPECT_TRUE(t->updateToTime(1.0f));
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);

    // After the last keyframe the pose stays as it was.
    node->setPosition(KTPoint(-5, -5));
    // 3 s is frame 30, past the last keyframe at 10, so updateToTime returns false and leaves the
    // pose alone.
    EXPECT_FALSE(t->updateToTime(3.0f));
    EXPECT_EQ(node->getPositionX(), -5);

    // Before the first keyframe the widget takes the first keyframe's pose.
    ActionNode* late = track(R"({"actionframelist": [{"frameid": 5, "rotation": 45}]})");
    // 0.1 s is frame 1, before the only keyframe at 5: false comes back, yet the rotation is still
    // set to 45.
    EXPECT_FALSE(late->updateToTime(0.1f));
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
}

TEST_F(TimelineTrackTest, RotationsAreRelativeToThePreviousKeyframe) {
    ActionNode* t = track(R"({"actionframelist": [
        {"frameid": 0, "rotation": 30}, {"frameid": 10, "rotation": 90}]})");
    node->setRotation(0);
    // Frame 5 is halfway from 30 to 90 degrees, which gives 60.
    EXPECT_TRUE(t->updateToTime(0.5f));
    EXPECT_NEAR(node->getRotation(), 60, 1e-3);

    // Played: a jump to 30, then 60 degrees more, ending at 90 whatever the start.
    node->setRotation(500);
    t->playAction();
    // 1.2 s covers the 1 s track with room to spare for the stepping.
    run(1.2f);
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
    EXPECT_TRUE(t->isActionDone());
}

TEST_F(TimelineTrackTest, PlayedKindsRunSideBySide) {
    ActionNode* t = track(R"({"actionframelist": [
        {"frameid": 0, "positionx": 0, "positiony": 0, "opacity": 255, "colorr": 255, "colorg": 255, "colorb": 255},
        {"frameid": 10, "positionx": 100, "positiony": 50},
        {"frameid": 20, "opacity": 0, "colorr": 0, "colorg": 128, "colorb": 255, "scalex": 2, "scaley": 3}]})");
    // The spawn lasts as long as its longest kind: frame 20 at 0.1 s each, so 2 s.
    ASSERT_NE(t->getActionSpawn(), nullptr);
    EXPECT_NEAR(t->getActionSpawn()->getDuration(), 2.0f, 1e-4);
    t->playAction();
    EXPECT_FALSE(t->isActionDone());
    // Near 1 s the move has ended at 100 while the fade is halfway from 255 to 0, about 127.5,
    // hence the tolerance of 3.
    run(1.02f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getOpacity(), 128, 3);
    run(1.1f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor().r, 0);
    EXPECT_EQ(node->getColor().g, 128);
    // Scale has only a keyframe at frame 20, yet it still ends at 2 and 3.
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    EXPECT_TRUE(t->isActionDone());

    // A new unit time rebuilds the actions.
    t->setUnitTime(0.05f);
    // At 0.05 s per frame the same 20 frames take 1 s.
    EXPECT_NEAR(t->getActionSpawn()->getDuration(), 1.0f, 1e-4);
}

TEST_F(TimelineTrackTest, FadesAndTintsReachAWidgetAndItsRenderer) {
    // A widget is a plain node: it keeps its own colour and opacity and passes them on to its
    // renderers.
    ui::Widget* root = ui::Widget::create();
    ui::Button* button = ui::Button::create();
    button->setActionTag(3);
    root->addChild(button);
    root->onEnter();
    docs.emplace_back();
    docs.back().Parse(R"({"ActionTag": 3, "actionframelist": [
        {"frameid": 0, "opacity": 100, "colorr": 0, "colorg": 0, "colorb": 0},
        {"frameid": 10, "opacity": 200, "colorr": 200, "colorg": 100, "colorb": 50}]})");
    auto* t = new ActionNode();
    t->autorelease();
    // With a root, the track's ActionTag 3 is matched to the button beneath it, so the target is
    // the button and not the root.
    t->initWithDictionary(docs.back(), root);
    t->setUnitTime(0.1f);
    ASSERT_EQ(t->getTargetNode(), button);

    auto expectLook = [&](int opacity, int r, int g, int b) {
        auto* renderer = dynamic_cast<KTRGBAProtocol*>(button->getVirtualRenderer());
        ASSERT_NE(renderer, nullptr);
        for (int seen : {int(button->getOpacity()), int(renderer->getOpacity())})
            EXPECT_EQ(seen, opacity);
        for (const ktColor3B& c : {button->getColor(), renderer->getColor()}) {
            EXPECT_EQ(c.r, r);
            EXPECT_EQ(c.g, g);
            EXPECT_EQ(c.b, b);
        }
    };
    // Halfway through frames 0 to 10 the opacity is (100 + 200) / 2 = 150, and the colour going
    // from (0, 0, 0) to (200, 100, 50) is at (100, 50, 25).
    EXPECT_TRUE(t->updateToTime(0.5f));
    expectLook(150, 100, 50, 25);

    t->playAction();
    // The button and its renderer must both end at the last keyframe's values.
    run(1.1f);
    expectLook(200, 200, 100, 50);
    EXPECT_TRUE(t->isActionDone());
    root->onExit();
}

TEST_F(TimelineTrackTest, TweenTypesChooseTheEase) {
    auto eased = [](int type, std::vector<float> params = {}) {
        // Each call wraps a fresh MoveTo, so the class of what comes back shows which ease the
        // type picked.
        ActionMoveFrame frame;
        frame.setEasingType(type);
        frame.setEasingParameter(params);
        return frame.getEasingAction(KTMoveTo::create(1, KTPoint(1, 1)));
    };
    // Types 0 and 99 leave the action unwrapped, 5 and 11 both give quadratic out, 21 gives circle
    // in-out, and a null action yields null.
    EXPECT_NE(dynamic_cast<KTMoveTo*>(eased(0)), nullptr);
    EXPECT_NE(dynamic_cast<KTMoveTo*>(eased(99)), nullptr);
    EXPECT_NE(dynamic_cast<KTEaseQuadraticActionOut*>(eased(5)), nullptr);
    EXPECT_NE(dynamic_cast<KTEaseQuadraticActionOut*>(eased(11)), nullptr);
    EXPECT_NE(dynamic_cast<KTEaseCircleActionInOut*>(eased(21)), nullptr);
    EXPECT_EQ(ActionMoveFrame().getEasingAction(nullptr), nullptr);

    // Type -1 builds a Bezier ease from the parameter list and takes its four values in order.
    auto* bezier = dynamic_cast<KTEaseBezierAction*>(eased(-1, {0, 0.5f, 0.5f, 1}));
    ASSERT_NE(bezier, nullptr);
    EXPECT_EQ(bezier->getP0(), 0);
    EXPECT_EQ(bezier->getP1(), 0.5f);
    EXPECT_EQ(bezier->getP2(), 0.5f);
    EXPECT_EQ(bezier->getP3(), 1);
    // A single value fills P0, and P3 stays at 0.
    auto* shortList = dynamic_cast<KTEaseBezierAction*>(eased(-1, {0.25f}));
    ASSERT_NE(shortList, nullptr);
    EXPECT_EQ(shortList->getP0(), 0.25f);
    EXPECT_EQ(shortList->getP3(), 0);

    // The eased pose follows the curve: quadratic in at the middle is a quarter of the way.
    ActionNode* t = track(R"({"actionframelist": [{"frameid": 0, "positionx": 0},
        {"frameid": 10, "tweenType": 4, "positionx": 100}]})");
    // The tween type on frame 10 shapes the segment leading into it: 0.5 s is t = 0.5, quadratic
    // in gives 0.25, so x is 25.
    t->updateToTime(0.5f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
}

TEST_F(TimelineTrackTest, WithoutATargetNothingHappens) {
    rapidjson::Document doc;
    doc.Parse(kMoveTrack);
    auto* t = new ActionNode();
    t->autorelease();
    // There is no root and no setObject call, so the track never gets a target.
    t->initWithDictionary(doc, nullptr);
    t->setUnitTime(0.1f);
    EXPECT_EQ(t->getTargetNode(), nullptr);
    // Without a target no spawn is built, play and stop do nothing, and the track counts as done.
    EXPECT_EQ(t->getActionSpawn(), nullptr);
    t->playAction();
    t->stopAction();
    EXPECT_TRUE(t->isActionDone());
    // updateToTime still returns true for a time inside the track.
    EXPECT_TRUE(t->updateToTime(0.5f));
    // A plain ActionFrame builds no action.
    EXPECT_EQ(ActionFrame().getAction(1), nullptr);
}

TEST_F(TimelineTrackTest, ManagerKeepsAnimationsByBareFileName) {
    rapidjson::Document doc;
    doc.Parse(R"({"actionlist": [
        {"name": "intro", "loop": true, "unittime": 0.05, "actionnodelist": [
            {"ActionTag": 1, "actionframelist": [{"frameid": 5, "positionx": 1}, {"frameid": 20, "positionx": 2}]},
            {"ActionTag": 2, "actionframelist": [{"frameid": 0, "opacity": 1}, {"frameid": 10, "opacity": 2}]}]},
        {"actionnodelist": "not a list"}]})");
    ActionManager* mgr = ActionManager::getInstance();
    // The animations are stored under the bare file name, with the directory part of the path
    // dropped.
    mgr->readFileActions("ui/screens/Main.json", doc, nullptr);
    KTArray* actions = mgr->getFileActions("Main.json");
    ASSERT_NE(actions, nullptr);
    // Both entries are kept, including the one whose actionnodelist is not an array.
    ASSERT_EQ(actions->count(), 2u);
    auto* intro = static_cast<ActionObject*>(actions->objectAtIndex(0));
    EXPECT_STREQ(intro->getName(), "intro");
    EXPECT_TRUE(intro->getLoop());
    EXPECT_EQ(intro->getActionNodeList()->count(), 2u);
    // 0.75 is track 1's span from frame 5 to frame 20, 15 frames at 0.05 s; track 2's 10 frames
    // would give only 0.5.
    EXPECT_NEAR(intro->getTotalTime(), 0.75f, 1e-5);
    auto* bare = static_cast<ActionObject*>(actions->objectAtIndex(1));
    // Fields the entry leaves out give an empty name, no tracks and a total time of 0.
    EXPECT_STREQ(bare->getName(), "");
    EXPECT_EQ(bare->getActionNodeList()->count(), 0u);
    EXPECT_EQ(bare->getTotalTime(), 0);

    // A second load replaces the first; a section without animations stores an empty list.
    rapidjson::Document empty;
    empty.Parse("{}");
    // Loading the same bare name again replaces the two animations with an empty list.
    mgr->readFileActions("Main.json", empty, nullptr);
    ASSERT_NE(mgr->getFileActions("Main.json"), nullptr);
    EXPECT_EQ(mgr->getFileActions("Main.json")->count(), 0u);
    // A file that was never loaded gives null rather than an empty list.
    EXPECT_EQ(mgr->getFileActions("Other.json"), nullptr);
}
