// The animation player: playing, looping, blending in, movement lists, jumps, speed, and the
// order of frame and movement events, including across large steps and from inside a callback.
#include "extensions/ArmatureTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "extensions/editor/Armature/animation/KTTween.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "kite/nodes/KTNode.h"

using namespace armaturetest;

namespace {

// One update step at 60 updates per second.
constexpr float kFrame = 1 / 60.0f;

// Records every event as text: "start:move", "complete:once", "loop:move", "frame:hit@5/7".
class Recorder : public kite::KTObject {
public:
    void onMovement(KTArmature* armature, MovementEventType type, const char* name) {
        // type indexes this array directly, so the event type values must be 0, 1 and 2 in this
        // order.
        static const char* kinds[] = {"start", "complete", "loop"};
        log.push_back(std::string(kinds[type]) + ":" + name);
        if (onMovementHook)
            onMovementHook(armature, type, name);
    }
    // Logs the key frame's index and the frame actually reached. For example, "frame:hit@5/6"
    // means key frame 5 was passed on a jump that reached frame 6.
    void onFrame(KTBone* bone, const char* name, int origin, int current) {
        log.push_back("frame:" + std::string(name) + "@" + std::to_string(origin) + "/" +
                      std::to_string(current));
        if (onFrameHook)
            onFrameHook(bone);
    }
    void attach(KTArmature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            this, movementEvent_selector(Recorder::onMovement));
        armature->getAnimation()->setFrameEventCallFunc(this,
                                                        frameEvent_selector(Recorder::onFrame));
    }
    // Counts exact matches only, so "loop:move" does not also count "loop:moves".
    size_t count(const std::string& entry) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
    }
    std::vector<std::string> log;
    // The hooks let a test act from inside a callback, after the event has been logged.
    std::function<void(KTArmature*, MovementEventType, const char*)> onMovementHook;
    std::function<void(KTBone*)> onFrameHook;
};

class PlayerTest : public ArmatureGLTest {
protected:
    // Every test gets a fresh armature with the recorder already attached before any movement
    // plays.
    void SetUp() override {
        ArmatureGLTest::SetUp();
        armature = loadTwo();
        ASSERT_NE(armature, nullptr);
        recorder.attach(armature);
        animation = armature->getAnimation();
    }
    void step(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            armature->update(dt);
    }
    // The animated pose, relative to the bone's rest pose.
    float boneX(const char* name) { return armature->getBone(name)->getTweenData()->x; }
    float boneY(const char* name) { return armature->getBone(name)->getTweenData()->y; }

    KTArmature* armature = nullptr;
    KTArmatureAnimation* animation = nullptr;
    Recorder recorder;
};

TEST_F(PlayerTest, StartIsReportedInsidePlayAndTheFirstPoseIsApplied) {
    animation->play("move");
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"start:move"}));
    EXPECT_EQ(animation->getCurrentMovementID(), "move");
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(PlayerTest, LoopingMovementReportsLoopsAndFrameEventsInOrder) {
    animation->play("move");
    recorder.log.clear();
    // Ten steps of one frame each make one full pass of "move", whose duration is 10.
    step(10);
    // Frame 5 raises "hit" during the first pass; the pass ends after 10 frames.
    ASSERT_GE(recorder.log.size(), 2u);
    EXPECT_EQ(recorder.log[0], "frame:hit@5/5");
    EXPECT_EQ(recorder.log.back(), "loop:move");
    step(30);
    // Thirty more steps make 40 frames in all, or 4 passes of 10. Each pass raises "hit" once,
    // with no start or complete.
    EXPECT_EQ(recorder.count("loop:move"), 4u);
    EXPECT_EQ(recorder.count("complete:move"), 0u);
    EXPECT_EQ(recorder.count("start:move"), 0u);
    EXPECT_EQ(recorder.count("frame:hit@5/5"), 4u);
}

TEST_F(PlayerTest, PlayOnceCompletesOnceAndTheBoneMoves) {
    // "once" raises a's y from 0 to 10 between frames 0 and 5. After 23 steps it has completed
    // once, its ID is cleared, and the bone holds the last key at y 10.
    animation->play("once");
    float y0 = boneY("a");
    step(3);
    float y3 = boneY("a");
    EXPECT_GT(y3, y0);
    step(20);
    EXPECT_EQ(recorder.count("start:once"), 1u);
    EXPECT_EQ(recorder.count("complete:once"), 1u);
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    EXPECT_NEAR(boneY("a"), 10, 1e-4);
}

TEST_F(PlayerTest, BlendInTakesDurationToFramesFromTheCurrentPose) {
    animation->play("once");
    step(30);
    ASSERT_NEAR(boneY("a"), 10, 1e-4);
    recorder.log.clear();
    // Blending into "move", whose a track has no y, moves y from 10 toward 0 over 4 frames. Two
    // steps in, y lies strictly between the two, and by five steps the start is reported.
    animation->play("move", 4);
    EXPECT_TRUE(recorder.log.empty()) << "start comes when the blend-in ends";
    EXPECT_NEAR(boneY("a"), 10, 1e-4) << "blends from here";
    step(2);
    float mid = boneY("a");
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 10.0f);
    step(3);
    EXPECT_EQ(recorder.count("start:move"), 1u);
}

TEST_F(PlayerTest, LargeStepsAreDroppedOrReportSkippedKeyFrames) {
    animation->play("move");
    recorder.log.clear();
    // A 1.5 s step is dropped whole, so the percent stays 0. The next step of seven frames passes
    // key frame 5.
    step(1, 1.5f);
    EXPECT_TRUE(recorder.log.empty()) << "a step above a second is dropped";
    EXPECT_FLOAT_EQ(animation->getCurrentPercent(), 0);

    step(1, 7 * kFrame);
    // The jump passes frame 5: its event still comes, with the frame reached.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"frame:hit@5/6"}));
}

TEST_F(PlayerTest, MovementListsPlayEachEntryOnce) {
    // "frozen" has duration 0 and never reports a start, yet it stays the current movement once
    // the list reaches it.
    animation->playWithNames({"once", "still", "frozen"}, 0, false);
    step(30);
    EXPECT_EQ(recorder.count("complete:once"), 1u);
    EXPECT_EQ(recorder.count("complete:still"), 1u);
    EXPECT_EQ(recorder.count("start:frozen"), 0u) << "a movement of no frames never starts";
    EXPECT_EQ(recorder.count("complete:frozen"), 0u);
    EXPECT_EQ(animation->getCurrentMovementID(), "frozen");

    recorder.log.clear();
    // Index 1 is "once", the second movement in the export. With loop set, the list restarts, so
    // "once" completes repeatedly.
    animation->playWithIndexes({1}, 0, true);
    step(30);
    EXPECT_GE(recorder.count("complete:once"), 2u) << "a looping list starts over";
}

TEST_F(PlayerTest, JumpsAndOneFrameMovements) {
    animation->play("move");
    recorder.log.clear();
    // Frame 9 is the last key of "move", where a sits at x 20. Frames 10 and -1 lie outside 0..9
    // and are ignored.
    animation->gotoAndPlay(9);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 9);
    EXPECT_NEAR(boneX("a"), 20, 1e-3);
    animation->gotoAndPlay(10);
    animation->gotoAndPlay(-1);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 9) << "out-of-range jumps are ignored";
    for (const std::string& entry : recorder.log)
        EXPECT_EQ(entry.rfind("frame:", 0), std::string::npos) << "no frame events while jumping";

    // "still" has one frame, so a jump to 0 gives frame 0 at 0 percent, and gotoAndPause(0) leaves
    // it paused.
    animation->play("still");
    animation->gotoAndPlay(0);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 0);
    EXPECT_FLOAT_EQ(animation->getCurrentPercent(), 0);
    step(5);
    animation->gotoAndPause(0);
    EXPECT_TRUE(animation->isPause());
}

TEST_F(PlayerTest, FrameIndexStaysWithinTheMovement) {
    animation->play("move");
    for (int i = 0; i < 40; ++i) {
        // Steps of 1.3 frames never land on whole frames, yet the index must stay within 0..9 as
        // the movement wraps over 40 steps.
        step(1, 1.3f * kFrame);
        int f = animation->getCurrentFrameIndex();
        ASSERT_GE(f, 0);
        ASSERT_LE(f, 9);
    }
}

TEST_F(PlayerTest, UnknownMovementsAndIndexesAreIgnored) {
    animation->play("move");
    animation->play("nope");
    // An unknown name and the indexes 99 and -1 are ignored. playByIndex(1) picks "once", the
    // second of the 5 movements.
    animation->playWithIndex(99);
    animation->playWithIndex(-1);
    EXPECT_EQ(animation->getCurrentMovementID(), "move");
    animation->playByIndex(1);
    EXPECT_EQ(animation->getCurrentMovementID(), "once");
    EXPECT_EQ(animation->getMovementCount(), 5);
}

TEST_F(PlayerTest, BonesWithoutATrackAreHiddenUnlessTheyIgnoreIt) {
    // "hide" has no track for b, so b loses its display. Playing "move" brings it back, and a bone
    // set to ignore movement data keeps it under "hide".
    animation->play("hide");
    EXPECT_EQ(armature->getBone("b")->getDisplayRenderNode(), nullptr);
    EXPECT_NE(armature->getBone("a")->getDisplayRenderNode(), nullptr);
    animation->play("move");
    EXPECT_NE(armature->getBone("b")->getDisplayRenderNode(), nullptr);
    armature->getBone("b")->setIgnoreMovementBoneData(true);
    animation->play("hide");
    EXPECT_NE(armature->getBone("b")->getDisplayRenderNode(), nullptr);
}

TEST_F(PlayerTest, ABoneWithoutATrackKeepsItsPlaceUnderAMovingParent) {
    KTBone* b = armature->getBone("b");
    b->setIgnoreMovementBoneData(true);
    animation->play("hide");
    step(20);
    // The expected gap of 50 is b's rest x in the export. A larger gap would mean the rest pose
    // was added again on top of the parent's motion.
    float gap = b->getNodeToArmatureTransform().tx -
                armature->getBone("a")->getNodeToArmatureTransform().tx;
    EXPECT_NEAR(gap, 50, 1e-3) << "the rest pose is not added again each frame";
}

TEST_F(PlayerTest, SpeedScaleReachesEveryTween) {
    animation->play("move");
    // Speed 2 reaches each bone's tween, so five steps finish one 10-frame pass of "move".
    animation->setSpeedScale(2);
    EXPECT_FLOAT_EQ(armature->getBone("b")->getTween()->getProcessScale(), 2);
    recorder.log.clear();
    step(5);
    EXPECT_EQ(recorder.count("loop:move"), 1u);
}

TEST_F(PlayerTest, CallbacksMayJumpOrRemoveTheArmature) {
    // A jump from a frame callback raises no nested frame events.
    recorder.onFrameHook = [&](KTBone*) { animation->gotoAndPlay(0); };
    animation->play("move");
    // Each "hit" event jumps back to frame 0. Six steps reach frame 5 once, and the jump raises no
    // second event.
    step(6);
    EXPECT_EQ(recorder.count("frame:hit@5/5"), 1u);

    // Removing the armature inside its own movement event: it lives to the end of the update.
    kite::KTNode* parent = kite::KTNode::create();
    // The parent is retained so it outlives the pool pop. addChild makes it the armature's holder.
    parent->retain();
    parent->addChild(armature);
    recorder.onFrameHook = nullptr;
    recorder.onMovementHook = [&](KTArmature* a, MovementEventType type, const char*) {
        if (type == COMPLETE)
            a->removeFromParentAndCleanup(true);
    };
    animation->play("once");
    // Popping and pushing drains the autorelease from create(), so only the parent's reference
    // remains, as the next line asserts.
    kite::KTPoolManager::sharedPoolManager()->pop();
    kite::KTPoolManager::sharedPoolManager()->push();
    ASSERT_EQ(armature->retainCount(), 1u) << "only the parent holds it";
    // A single 30-frame update finishes "once", whose duration is 6. Its COMPLETE hook removes the
    // armature during the update, and the pointer is dropped afterwards because the armature is
    // freed.
    armature->update(30 * kFrame);
    armature = nullptr;
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

} // namespace
