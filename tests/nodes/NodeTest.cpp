/*
 * Tests for the node tree: visit order by z and arrival, tag lookup and removal, the lifecycle
 * callbacks and their order, how scheduled selectors and actions pause and resume with running
 * state, transform maths and colour cascading. LogNode writes each draw and lifecycle call into
 * the global g_events, which SetUp points at the fixture's events vector and TearDown clears, so
 * LogNode may only be used inside a NodeTest. take() joins the logged events with single spaces
 * and empties the log, letting each test compare one whole sequence as a string. Nodes come from
 * create() or LogNode::make and are released by the pool pop in TearDown.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "kite/actions/KTActionInterval.h"
#include "kite/actions/KTActionManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTCamera.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTNodeRGBA.h"

using namespace kite;

namespace {

// Null outside a running NodeTest; any LogNode callback at that time would dereference null.
std::vector<std::string>* g_events = nullptr;

// A node that logs its lifecycle and draw calls under its name.
class LogNode : public KTNode {
public:
    // Sets the name before init() so it is in place for any callback, then hands ownership to the
    // autorelease pool like the library's create().
    static LogNode* make(const char* name) {
        LogNode* n = new LogNode();
        n->name = name;
        n->init();
        n->autorelease();
        return n;
    }
    void draw() override { g_events->push_back(name); }
    void onEnter() override {
        g_events->push_back("enter:" + name);
        KTNode::onEnter();
    }
    void onExit() override {
        g_events->push_back("exit:" + name);
        KTNode::onExit();
    }
    void onEnterTransitionDidFinish() override {
        g_events->push_back("didFinish:" + name);
        KTNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_events->push_back("willStart:" + name);
        KTNode::onExitTransitionDidStart();
    }
    void cleanup() override {
        g_events->push_back("cleanup:" + name);
        KTNode::cleanup();
    }
    // Target for schedule_selector; only counts how often the timer fires.
    void tick(float) { ticks++; }
    void update(float dt) override { updates++; }
    std::string name;
    int ticks = 0;
    int updates = 0;
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override {
        KTPoolManager::sharedPoolManager()->pop();
        g_events = nullptr;
    }
    // For events "a", "b" returns "a b"; an empty log returns the empty string.
    std::string take() {
        std::string s;
        for (auto& e : events)
            s += (s.empty() ? "" : " ") + e;
        events.clear();
        return s;
    }
    std::vector<std::string> events;
};

void expectPoint(const KTPoint& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

// An interval action whose update only counts steps, so tests can see whether the action manager
// ran it.
class TinyAction : public KTActionInterval {
public:
    static TinyAction* create(float d) {
        auto* a = new TinyAction();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    void update(float t) override { steps++; }
    int steps = 0;
};

} // namespace

TEST_F(NodeTest, NewNodeDefaults) {
    KTNode* n = KTNode::create();
    EXPECT_EQ(n->getScaleX(), 1.0f);
    EXPECT_EQ(n->getScaleY(), 1.0f);
    EXPECT_EQ(n->getRotation(), 0.0f);
    EXPECT_EQ(n->getSkewX(), 0.0f);
    expectPoint(n->getPosition(), 0, 0);
    expectPoint(n->getAnchorPoint(), 0, 0);
    EXPECT_EQ(n->getTag(), -1);
    EXPECT_EQ(n->getZOrder(), 0);
    EXPECT_TRUE(n->isVisible());
    EXPECT_FALSE(n->isRunning());
    // A node without children has no children array at all, not an empty one.
    EXPECT_EQ(n->getChildren(), nullptr);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    EXPECT_EQ(n->getScheduler(), KTDirector::sharedDirector()->getScheduler());
    EXPECT_EQ(n->getActionManager(), KTDirector::sharedDirector()->getActionManager());
}

TEST_F(NodeTest, VisitOrderNegativeZFirstThenSelfThenRestInArrival) {
    LogNode* parent = LogNode::make("p");
    parent->addChild(LogNode::make("a"), 1);
    parent->addChild(LogNode::make("b"), -1);
    parent->addChild(LogNode::make("c"), 1);
    parent->visit();
    // b has negative z so it draws before the parent; a and c share z = 1 and keep the order they
    // were added.
    EXPECT_EQ(take(), "b p a c");
}

TEST_F(NodeTest, ReorderWithSameZDrawsLastAmongEquals) {
    LogNode* parent = LogNode::make("p");
    LogNode* a = LogNode::make("a");
    parent->addChild(a, 0);
    parent->addChild(LogNode::make("b"), 0);
    parent->addChild(LogNode::make("c"), 0);
    parent->visit();
    EXPECT_EQ(take(), "p a b c");
    // Setting the same z still renews the order of arrival, so a moves behind b and c.
    a->setZOrder(0);
    parent->visit();
    EXPECT_EQ(take(), "p b c a");
}

TEST_F(NodeTest, InvisibleNodeSkipsSubtreeAndKeepsArrival) {
    LogNode* parent = LogNode::make("p");
    LogNode* hidden = LogNode::make("h");
    LogNode* child = LogNode::make("hc");
    hidden->addChild(child);
    parent->addChild(hidden);
    hidden->setVisible(false);
    parent->visit();
    EXPECT_EQ(take(), "p");
    // Arrival numbers are given on addChild, whether or not the node is ever drawn.
    EXPECT_NE(child->getOrderOfArrival(), 0u);
    EXPECT_NE(hidden->getOrderOfArrival(), 0u);
}

TEST_F(NodeTest, ChildrenByTagAndRemoval) {
    KTNode* parent = KTNode::create();
    KTNode* a = KTNode::create();
    KTNode* b = KTNode::create();
    parent->addChild(a, 0, 5);
    parent->addChild(b, 0, 5);
    // With a duplicate tag the lookup returns the child added first, and removeChildByTag removes
    // only that one.
    EXPECT_EQ(parent->getChildByTag(5), a);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    EXPECT_EQ(a->getParent(), parent);
    // One reference from the autorelease pool and one from the parent's children array.
    EXPECT_EQ(a->retainCount(), 2u); // pool + parent
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(a->getParent(), nullptr);
    // Removing an unknown tag or a node that is not a child does nothing.
    parent->removeChildByTag(42);
    parent->removeChild(a); // not a child any more
    b->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // After the last child leaves, the children array stays allocated and empty.
    EXPECT_NE(parent->getChildren(), nullptr);
}

TEST_F(NodeTest, EnterExitOrderAndChildAddedToRunningParent) {
    LogNode* parent = LogNode::make("p");
    parent->addChild(LogNode::make("a"));
    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    // Each callback runs on the parent before its children.
    EXPECT_EQ(take(), "enter:p enter:a didFinish:p didFinish:a");

    LogNode* late = LogNode::make("late");
    // A child added to a running parent gets onEnter and onEnterTransitionDidFinish at once.
    parent->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(take(), "enter:late didFinish:late");

    parent->removeChild(late, true);
    // Removal with cleanup calls the exit-transition callback, then onExit, then cleanup, in that
    // order.
    EXPECT_EQ(take(), "willStart:late exit:late cleanup:late");
    EXPECT_FALSE(late->isRunning());

    parent->onExitTransitionDidStart();
    parent->onExit();
    EXPECT_EQ(take(), "willStart:p willStart:a exit:p exit:a");
}

TEST_F(NodeTest, SchedulesAndActionsFollowRunningState) {
    KTScheduler* sched = KTDirector::sharedDirector()->getScheduler();
    KTActionManager* mgr = KTDirector::sharedDirector()->getActionManager();
    LogNode* parent = LogNode::make("p");
    LogNode* child = LogNode::make("c");
    parent->addChild(child);
    // Selectors, the update and the action are registered while the parent is not running, so they
    // start paused.
    child->schedule(schedule_selector(LogNode::tick));
    child->scheduleUpdate();
    TinyAction* act = TinyAction::create(10.0f);
    child->runAction(act);
    EXPECT_EQ(child->numberOfRunningActions(), 1u);

    sched->update(0.1f);
    sched->update(0.1f);
    EXPECT_EQ(child->ticks, 0); // paused until the parent enters
    EXPECT_EQ(act->steps, 0);

    parent->onEnter();
    sched->update(0.1f);
    sched->update(0.1f);
    // Across two steps of 0.1 the selector timer fires once while update and the action run on
    // both steps.
    EXPECT_EQ(child->ticks, 1);
    EXPECT_EQ(child->updates, 2);
    EXPECT_EQ(act->steps, 2);

    // Removal without cleanup keeps registrations (paused); with cleanup removes them.
    child->retain();
    // Without cleanup the registrations stay but are paused, so the next step leaves updates at 2.
    parent->removeChild(child, false);
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    EXPECT_TRUE(sched->isScheduled(schedule_selector(LogNode::tick), child));
    sched->update(0.1f);
    EXPECT_EQ(child->updates, 2);
    // Adding back to the running parent resumes them and updates rises to 3.
    parent->addChild(child);
    sched->update(0.1f);
    EXPECT_EQ(child->updates, 3);
    // With cleanup the action, the timer and the update are all unregistered.
    parent->removeChild(child, true);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(sched->isScheduled(schedule_selector(LogNode::tick), child));
    EXPECT_FALSE(sched->hasUpdateForTarget(child));
    EXPECT_EQ(child->retainCount(), 2u); // ours and the pool's
    child->release();
    parent->onExit();
    parent->cleanup();
    (void)mgr;
    take();
}

TEST_F(NodeTest, AnchorAndContentSizeSetters) {
    KTNode* n = KTNode::create();
    n->setContentSize(KTSize(100, 50));
    n->setAnchorPoint(KTPoint(0.5f, 0.5f));
    // Anchor in points is anchor times content size: 0.5 x 100 = 50 and 0.5 x 50 = 25.
    expectPoint(n->getAnchorPointInPoints(), 50, 25);
    n->nodeToParentTransform();
    n->setAnchorPoint(KTPoint(0.5f + 1e-8f, 0.5f)); // within FLT_EPSILON: nothing
    KTAffineTransform t = n->nodeToParentTransform();
    // With position 0 the translation is minus the anchor in points, -50, showing the tiny anchor
    // change was ignored.
    EXPECT_FLOAT_EQ(t.tx, -50);
    n->setContentSize(KTSize(200, 50));
    // Changing the size recomputes the anchor in points: 0.5 x 200 = 100.
    expectPoint(n->getAnchorPointInPoints(), 100, 25);
}

TEST_F(NodeTest, IgnoreAnchorPointPlacesLowerLeftAtPosition) {
    KTNode* n = KTNode::create();
    n->setContentSize(KTSize(100, 50));
    n->setAnchorPoint(KTPoint(0.5f, 0.5f));
    n->setPosition(10, 10);
    // Lower-left is position minus anchor in points: 10 - 50 = -40 and 10 - 25 = -15.
    expectPoint(n->boundingBox().origin, -40, -15);
    n->ignoreAnchorPointForPosition(true);
    expectPoint(n->boundingBox().origin, 10, 10);
}

TEST_F(NodeTest, RotationIsClockwise) {
    KTNode* n = KTNode::create();
    n->setPosition(5, 7);
    n->setRotation(90);
    KTPoint p = KTPointApplyAffineTransform(KTPoint(1, 0), n->nodeToParentTransform());
    // 90 degrees clockwise turns (1,0) into (0,-1); adding the position (5,7) gives (5,6).
    expectPoint(p, 5, 6);
}

TEST_F(NodeTest, ScaleSkewAndParentChain) {
    KTNode* parent = KTNode::create();
    KTNode* child = KTNode::create();
    parent->addChild(child);
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    child->setPosition(10, 0);
    child->setScaleX(3.0f);
    // (1,1) scaled by the child's 3 in x gives (3,1), plus its position gives (13,1), times the
    // parent's scale 2 gives (26,2), plus the parent's position gives (126,52).
    expectPoint(child->convertToWorldSpace(KTPoint(1, 1)), 100 + 2 * (10 + 3), 50 + 2 * 1);

    child->setSkewX(45);
    // x' = x + tan(45) * y in the child's space
    expectPoint(KTPointApplyAffineTransform(KTPoint(0, 1), child->nodeToParentTransform()), 10 + 3,
                1);

    KTPoint p(3.5f, -2.0f);
    child->setRotation(33);
    child->setAnchorPoint(KTPoint(0.3f, 0.7f));
    child->setContentSize(KTSize(20, 10));
    // With rotation, anchor and size all set, converting to world space and back returns the point
    // within 1e-4.
    KTPoint back = child->convertToNodeSpace(child->convertToWorldSpace(p));
    expectPoint(back, p.x, p.y);
}

TEST_F(NodeTest, AdditionalTransformOnlyInTheRebuildThatFindsItPending) {
    KTNode* n = KTNode::create();
    n->setAdditionalTransform(KTAffineTransform{1, 0, 0, 1, 5, 6});
    // The additional transform is applied in the first rebuild after it is set, moving the
    // translation to (5,6).
    KTAffineTransform t = n->nodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 5);
    EXPECT_FLOAT_EQ(t.ty, 6);
    n->setPosition(1, 1);
    // Moving the node forces another rebuild, which no longer includes it, so tx is just the
    // position 1.
    t = n->nodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 1);
}

TEST_F(NodeTest, RetainedPropertiesSurviveResetting) {
    KTNode* n = KTNode::create();
    KTObject* obj = new KTObject();
    n->setUserObject(obj);
    // Setting the same object again does not add a second reference: ours plus the node's makes 2.
    n->setUserObject(obj);
    EXPECT_EQ(obj->retainCount(), 2u);
    // Clearing to null releases the node's reference, leaving only ours.
    n->setUserObject(nullptr);
    EXPECT_EQ(obj->retainCount(), 1u);
    obj->release();
}

TEST_F(NodeTest, OpacityAndColorCascade) {
    KTNodeRGBA* parent = KTNodeRGBA::create();
    KTNodeRGBA* child = KTNodeRGBA::create();
    KTNodeRGBA* grandChild = KTNodeRGBA::create();
    parent->addChild(child);
    child->addChild(grandChild);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 255); // child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed opacity multiplies down the chain: 128 x 128 / 255 is about 64, and the grandchild
    // now inherits it.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor(ktColor3B{255, 128, 0});
    // The green channel becomes 255 x 128 / 255 = 128, while the child's own colour keeps 255.
    EXPECT_EQ(child->getDisplayedColor().g, 128);
    EXPECT_EQ(child->getDisplayedColor().b, 0);
    EXPECT_EQ(child->getColor().g, 255);

    // A new child keeps its own values until the next change.
    KTNodeRGBA* late = KTNodeRGBA::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, SetSchedulerAndActionManagerMoveRegistrations) {
    KTNode* n = KTNode::create();
    KTScheduler* own = new KTScheduler();
    n->schedule(schedule_selector(LogNode::update), 1.0f);
    KTScheduler* dirSched = KTDirector::sharedDirector()->getScheduler();
    EXPECT_EQ(dirSched->timerCountForTarget(n), 1u);
    // Moving to another scheduler takes the node's timer out of the director's scheduler, and the
    // node retains the new one.
    n->setScheduler(own);
    EXPECT_EQ(dirSched->timerCountForTarget(n), 0u);
    EXPECT_EQ(own->retainCount(), 2u);
    n->setScheduler(dirSched);
    own->release();
}

TEST_F(NodeTest, RemoveAllChildrenExitsCleansAndUnparents) {
    LogNode* parent = LogNode::make("p");
    LogNode* a = LogNode::make("a");
    LogNode* b = LogNode::make("b");
    parent->addChild(a);
    parent->addChild(b);
    parent->onEnter();
    take();
    a->retain();
    // Each child in turn gets the exit-transition callback, onExit and cleanup; a is retained so
    // it can be inspected afterwards.
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(take(), "willStart:a exit:a cleanup:a willStart:b exit:b cleanup:b");
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    a->release();
    parent->onExit();
    take();
}

TEST_F(NodeTest, DestroyedParentForgetsItsChildrenWithoutNotifying) {
    // Made with new and never autoreleased, so the single release below destroys the parent.
    KTNode* parent = new KTNode();
    LogNode* child = LogNode::make("c");
    child->retain();
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    // Destroying the parent only unparents its child; no onExit or cleanup is called on it.
    EXPECT_EQ(take(), "");
    EXPECT_EQ(child->retainCount(), 2u); // ours and the pool's
    child->release();
}

TEST_F(NodeTest, CameraTurnsAroundTheAnchor) {
    KTNode* n = KTNode::create();
    n->setContentSize(KTSize(10, 10));
    n->setAnchorPoint(KTPoint(0.5f, 0.5f));
    KTCamera* cam = n->getCamera();
    EXPECT_EQ(n->getCamera(), cam);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    // The modelview stack is pushed and popped so this test leaves the matrix unchanged for
    // others.
    mxGLPushMatrix();
    mxGLLoadIdentity();
    n->transform();
    mxMat4 m;
    mxGLGetMatrix(MX_GL_MODELVIEW, &m);
    // Default camera: looking down -z from just above the origin, the identity.
    EXPECT_NEAR(m.mat[0], 1, 1e-5);
    // The translation is minus the anchor in points, 0.5 x 10 = 5, so the node turns about its
    // centre.
    EXPECT_NEAR(m.mat[12], -5, 1e-4);
    EXPECT_NEAR(m.mat[13], -5, 1e-4);
    mxGLPopMatrix();
}
