// The item timer, the coins-got tip, the information layer, the run scene the display joins,
// and the story cut-scene.
#include "hud/HudTestSupport.h"

#include "Classes/hud/CGLayer.h"
#include "Classes/hud/GameInfoLayer.h"
#include "Classes/hud/ItemGetTipNode.h"
#include "Classes/hud/ItemTimerNode.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/sprites/KTSprite.h"
#include "kite/transitions/KTTransitionScene.h"
#include "kitetest/LogCapture.h"

using namespace kite;

namespace {

// Fixture for the in-run display nodes, adding two helpers: one builds an item timer on the test
// scene, the other counts substrings in captured log text.
class InRunNodesTest : public hudtest::HudTest {
protected:
    // Resolves the three timer pictures in the top folder through ResourceUtil. It then adds the
    // node to the scene so the node's scheduled actions advance with each frame. The test checks
    // the result for null before using it.
    ItemTimerNode* timer() {
        ResourceUtil* util = ResourceUtil::getInstance();
        const char* top = "images/Scene/MainGame/top/";
        ItemTimerNode* node =
            ItemTimerNode::create(util->getImagePath(top, "icoeft.png").c_str(),
                                  util->getImagePath(top, "icobg_power.png").c_str(),
                                  util->getImagePath(top, "ico_power.png").c_str());
        scene->addChild(node);
        return node;
    }
    // Counts overlapping matches, because each search resumes one character after the previous
    // hit. For example, "aaa" with "aa" gives 2. An empty part matches at every position, so it
    // gives text.size() + 1.
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

// The flash sprite starts at scale 0 and is at scale 1 but fully clear shortly after startTimer.
// The ring counts down in reverse direction, so roughly 4.1 s into an 8 s countdown it sits near
// 50 %. The 1.5 tolerance absorbs the 0.12 s already run.
TEST_F(InRunNodesTest, ItemTimerCountsDownFlashesAndHides) {
    ItemTimerNode* node = timer();
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getFlashSprite()->getScale(), 0);
    node->startTimer(0.1f, 8);
    run_for(0.12f);
    EXPECT_FLOAT_EQ(node->getFlashSprite()->getScale(), 1.0f);
    EXPECT_EQ(node->getFlashSprite()->getOpacity(), 0) << "the flash picture stays clear";
    run_for(4.0f);
    // 4.12 s of 8 s have elapsed, so about half the ring remains.
    EXPECT_NEAR(node->getProgressTimer()->getPercentage(), 50, 1.5f);
    EXPECT_TRUE(node->getProgressTimer()->isReverseDirection());

    // Restarting runs the ring from full again.
    node->startTimer(0.1f, 8);
    run_for(0.05f);
    // Only 0.05 s into the new 8 s countdown, the ring is back above 99 %, not left at the earlier
    // 50 %.
    EXPECT_GT(node->getProgressTimer()->getPercentage(), 99);
    // 8 s more passes the 8 s duration, so the ring is empty and the end animation has started on
    // the flash sprite.
    run_for(8.0f);
    EXPECT_LT(node->getProgressTimer()->getPercentage(), 0.5f);
    EXPECT_GT(node->getFlashSprite()->getScale(), 0) << "the end animation plays";
    // After another 0.45 s the end animation has finished. The flash returns to scale 0, and the
    // icon is restored to full opacity and scale 1.
    run_for(0.45f);
    EXPECT_FLOAT_EQ(node->getFlashSprite()->getScale(), 0);
    EXPECT_EQ(node->getIconSprite()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getIconSprite()->getScale(), 1.0f);

    // Hiding during a countdown: no flash, no end animation.
    node->startTimer(0.1f, 2);
    // One second into a 2 s countdown, hideTimer cuts it short. Two seconds later the flash is
    // neither shown nor scaled, so the countdown's end never played.
    run_for(1.0f);
    node->hideTimer(0.1f);
    run_for(2.0f);
    EXPECT_FLOAT_EQ(node->getFlashSprite()->getScale(), 0);
    EXPECT_EQ(node->getFlashSprite()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getIconSprite()->getScale(), 1.0f);

    // -1: a full ring that never empties.
    node->startTimer(0.1f, -1);
    // With -1 the ring stays at 100 % even after 3 s, and the flash keeps scale 1.
    run_for(3.0f);
    EXPECT_FLOAT_EQ(node->getProgressTimer()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(node->getFlashSprite()->getScale(), 1.0f);
}

TEST_F(InRunNodesTest, CoinTipShowsItsAmountAndRemovesItselfAfterThreeSeconds) {
    struct Case {
        int value;
        const char* shown;
    };
    // A value of 0 must still render as the digit "0", not as an empty label.
    for (Case c : {Case{500, "500"}, Case{0, "0"}}) {
        ItemGetTipNode* tip = ItemGetTipNode::create(0, c.value);
        scene->addChild(tip); // removes itself after its show time
        std::vector<KTLabelAtlas*> labels;
        // Walks the tip's whole subtree recursively, so the check finds exactly one label atlas
        // wherever it is nested.
        std::function<void(KTNode*)> walk = [&](KTNode* n) {
            if (auto* l = dynamic_cast<KTLabelAtlas*>(n))
                labels.push_back(l);
            KTObject* o = nullptr;
            KTARRAY_FOREACH(n->getChildren(), o) {
                walk(static_cast<KTNode*>(o));
            }
        };
        walk(tip);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getString(), std::string(c.shown));
        EXPECT_FLOAT_EQ(tip->getShowTime(), 3.0f);
    }

    // A plain parent isolates the tips' own removal. The tips are created at t = 0 and t = 1, so
    // at t = 3.05 only the first has gone, and by t = 4.05 both have.
    KTNode* parent = KTNode::create();
    scene->addChild(parent);
    parent->addChild(ItemGetTipNode::create(0, 100));
    run_for(1.0f);
    parent->addChild(ItemGetTipNode::create(0, 200));
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    run_for(2.05f);
    EXPECT_EQ(parent->getChildrenCount(), 1u) << "the first goes 3 s after its creation";
    run_for(1.0f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(InRunNodesTest, RunSceneHoldsOneInfoLayerBelowTheDisplay) {
    GameTools::getInstance()->startGame(1);
    // After 0.7 s the running scene must be the run scene itself, not the transition wrapping it.
    run_for(0.7f); // the 0.5 s transition
    KTScene* runScene = director->getRunningScene();
    ASSERT_EQ(dynamic_cast<KTTransitionScene*>(runScene), nullptr);
    GameInfoLayer* info = nullptr;
    TopLayer* top = nullptr;
    KTObject* o = nullptr;
    int infos = 0;
    // Counts info layers rather than stopping at the first, so a duplicated layer fails the test.
    KTARRAY_FOREACH(runScene->getChildren(), o) {
        if (auto* i = dynamic_cast<GameInfoLayer*>(o)) {
            info = i;
            ++infos;
        }
        if (auto* t = dynamic_cast<TopLayer*>(o))
            top = t;
    }
    ASSERT_EQ(infos, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(info->getZOrder(), kRunZOrderGameInfo);
    EXPECT_EQ(top->getZOrder(), kRunZOrderTop);
    // The DataCenter registry must point at the very layers found in the scene.
    EXPECT_EQ(DataCenter::getInstance()->getGameInfoLayer(), info);
    EXPECT_EQ(DataCenter::getInstance()->getTopLayer(), top);
    EXPECT_FLOAT_EQ(info->getRootNode()->getContentSize().width, 800);

    // The next run builds its layers before this run's go: the registry keeps the new ones. The
    // old layers are freed by then, so they are told apart by id, not by address.
    const unsigned int oldInfo = info->m_objectId, oldTop = top->m_objectId;
    GameTools::getInstance()->startGame(1);
    run_for(0.7f);
    ASSERT_NE(DataCenter::getInstance()->getGameInfoLayer(), nullptr);
    // Ids, not pointers, are compared, since a freed layer's address may be reused by the new one.
    EXPECT_NE(DataCenter::getInstance()->getGameInfoLayer()->m_objectId, oldInfo);
    ASSERT_NE(DataCenter::getInstance()->getTopLayer(), nullptr);
    EXPECT_NE(DataCenter::getInstance()->getTopLayer()->m_objectId, oldTop);
}

class CutSceneTest : public InRunNodesTest {
protected:
    // Loads the cut-scene armature export before every test, unless the base setup already failed
    // fatally.
    void SetUp() override {
        InRunNodesTest::SetUp();
        if (HasFatalFailure())
            return;
        extension::KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            "QorvEditor/Animation/CGLayer/zuizhong.ExportJson");
    }
    // Replaces the running scene with the cut-scene and advances one frame so the replacement
    // takes effect. It also points the fixture's scene at it so later helpers act on it. The layer
    // is assumed to be the scene's first child.
    CGLayer* start() {
        KTScene* cg = CGLayer::scene();
        director->replaceScene(cg);
        frame();
        scene = cg;
        return static_cast<CGLayer*>(cg->getChildren()->objectAtIndex(0));
    }
};

TEST_F(CutSceneTest, SixTapsSkipThroughTheStoryAndTheEndRunsOnce) {
    CGLayer* layer = start();
    ASSERT_NE(layer->getArmature(), nullptr);
    frame();
    kitetest::captureLog();
    // Each tap advances the step index by one and jumps the armature straight to that step's key
    // frame in cgKeyFrames.
    for (int i = 0; i < CGLayer::kStepCount; ++i) {
        tap(400, 240);
        EXPECT_EQ(layer->getStepIndex(), i + 1);
        EXPECT_EQ(layer->getArmature()->getAnimation()->getCurrentFrameIndex(),
                  CGLayer::cgKeyFrames[i]);
    }
    tap(400, 240); // a seventh tap in the same frame ends it too
    frame();
    frame();
    std::string log = kitetest::capturedLog();
    EXPECT_TRUE(layer->getIsFinished());
    // A single "insert ok" line for row 401 shows the ending ran once, although a seventh tap
    // arrived in the same frame.
    EXPECT_EQ(count(log, "insert ok. id:401 "), 1);
    EXPECT_EQ(rowOnDisk(401), "1");
    EXPECT_EQ(DataCenter::getInstance()->getStorySeen(), 1);
    run_for(0.7f);
    EXPECT_NE(DataCenter::getInstance()->getTopLayer(), nullptr) << "the first run started";
}

TEST_F(CutSceneTest, PlaybackAdvancesStepsAndATapJumpsToTheNextKeyFrame) {
    CGLayer* layer = start();
    ASSERT_NE(layer->getArmature(), nullptr);
    // Only exact key frames match: 120 maps to step 1, and 121 is not a key frame, so it gives -1.
    EXPECT_EQ(layer->findKeyFrame(120), 1);
    EXPECT_EQ(layer->findKeyFrame(121), -1);
    // Play until the step of frame 120 is reached.
    for (int i = 0; i < 2000 && layer->getStepIndex() < 2; ++i)
        frame();
    ASSERT_EQ(layer->getStepIndex(), 2);
    tap(400, 240);
    // A tap at step 2 jumps to the next key frame, 185, and moves to step 3 without finishing.
    EXPECT_EQ(layer->getArmature()->getAnimation()->getCurrentFrameIndex(), 185);
    EXPECT_EQ(layer->getStepIndex(), 3);
    EXPECT_FALSE(layer->getIsFinished());
}

TEST_F(CutSceneTest, WithoutItsArmatureTheStoryEndsAtOnceAndStartsTheRun) {
    // Purging the armature data leaves the layer with no armature. The story then finishes within
    // two frames, saves row 401 and starts the run.
    extension::KTArmatureDataManager::purge();
    CGLayer* layer = start();
    EXPECT_EQ(layer->getArmature(), nullptr);
    frame();
    frame();
    EXPECT_TRUE(layer->getIsFinished());
    EXPECT_EQ(rowOnDisk(401), "1");
    run_for(0.7f);
    EXPECT_NE(DataCenter::getInstance()->getTopLayer(), nullptr);
}

} // namespace
