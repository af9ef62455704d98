/*
 * Tests the instant actions: Show, Hide, RemoveSelf, CallFunc and CallFuncN. Each test runs them
 * through the fixture's action manager with frame and frames, alone or inside sequences with
 * delays and moves. Listener records how often it is called, with which node and where that node
 * was. The tests also check what reverse and copy return, the retain counts a call-function action
 * holds on its target, and calls with no target.
 */
#include "ActionTestSupport.h"

#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTHide.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTShow.h"

using namespace actiontest;

using InstantActionTest = ActionFixture;

namespace {

// A game object whose member functions the call-function actions call.
class Listener : public KTObject {
public:
    void onDone() { calls++; }
    // Counts every call, even one with no node; the node and its position are recorded only when a
    // node is passed.
    void onNode(KTNode* n) {
        calls++;
        lastNode = n;
        if (n)
            positionAtCall = n->getPosition();
    }
    int calls = 0;
    KTNode* lastNode = nullptr;
    KTPoint positionAtCall;
};

} // namespace

// Nothing changes when the action is queued. The first frame applies it even with zero time, and
// the action is then finished and removed.
TEST_F(InstantActionTest, ShowAndHideActOnTheFirstUpdateAndAreGoneAfterIt) {
    node->setVisible(false);
    node->runAction(KTShow::create());
    EXPECT_FALSE(node->isVisible());
    frame(0.0f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    node->runAction(KTHide::create());
    frame(0.0f);
    EXPECT_FALSE(node->isVisible());

    // Reverses swap; copies keep the class and the tag.
    KTShow* show = KTShow::create();
    show->setTag(9);
    // The reverse of Show is a Hide, and the reverse of Hide is a Show.
    EXPECT_NE(dynamic_cast<KTHide*>(show->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<KTShow*>(KTHide::create()->reverse()), nullptr);
    auto* copy = dynamic_cast<KTShow*>(static_cast<KTObject*>(show->copy()->autorelease()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.0f);
}

// The test retains parent so it lives until the end. The child's RemoveSelf uses clean-up and the
// keep node's does not.
TEST_F(InstantActionTest, RemoveSelfWithCleanupStopsTheNodesOtherActions) {
    KTNode* parent = liveNode();
    parent->retain();
    KTNode* child = liveNode();
    parent->addChild(child);
    KTNode* keep = liveNode();
    parent->addChild(keep);

    child->runAction(KTMoveBy::create(5.0f, KTPoint(10, 0)));
    child->runAction(KTRemoveSelf::create(true));
    keep->runAction(KTMoveBy::create(5.0f, KTPoint(10, 0)));
    keep->runAction(KTRemoveSelf::create(false));
    // A single 0.1 s frame removes both nodes from parent.
    frame(0.1f);

    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(child), 0u);
    // Without clean-up the node's other actions stay.
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(keep), 1u);
    // keep's move is still running, so it is removed by hand.
    mgr->removeAllActionsFromTarget(keep);

    // The reverse and the copy both keep the clean-up flag false.
    auto* rev = dynamic_cast<KTRemoveSelf*>(KTRemoveSelf::create(false)->reverse());
    ASSERT_NE(rev, nullptr);
    EXPECT_FALSE(rev->isNeedCleanUp());
    auto* copy = static_cast<KTRemoveSelf*>(KTRemoveSelf::create(false)->copy()->autorelease());
    EXPECT_FALSE(copy->isNeedCleanUp());
    parent->release();
}

// The 0.5 s delay ends on the third quarter-second frame, not the second: the first frame of a run
// only starts the timing.
TEST_F(InstantActionTest, CallFuncRunsOnceAtTheEndOfASequence) {
    Listener* l = new Listener();
    node->runAction(KTSequence::create(KTDelayTime::create(0.5f),
                                       KTCallFunc::create(l, callfunc_selector(Listener::onDone)),
                                       nullptr));
    frames(2, 0.25f);
    EXPECT_EQ(l->calls, 0);
    frame(0.25f);
    EXPECT_EQ(l->calls, 1);
    // Three more frames give no second call, and the finished sequence has left the node.
    frames(3, 0.25f);
    EXPECT_EQ(l->calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    l->release();
}

// As the first step of the sequence, the call runs on the first frame with the running node,
// before the move has shifted it from x = 5.
TEST_F(InstantActionTest, CallFuncNGetsTheSequencesNodeOnTheFirstStep) {
    Listener* l = new Listener();
    node->setPosition(KTPoint(5.0f, 5.0f));
    node->runAction(KTSequence::create(KTCallFuncN::create(l, callfuncN_selector(Listener::onNode)),
                                       KTMoveBy::create(1.0f, KTPoint(100.0f, 0.0f)), nullptr));
    frame(0.5f);
    EXPECT_EQ(l->calls, 1);
    EXPECT_EQ(l->lastNode, node);
    EXPECT_FLOAT_EQ(l->positionAtCall.x, 5.0f);
    // Five more half-second frames finish the move without calling again.
    frames(5, 0.5f);
    EXPECT_EQ(l->calls, 1);
    l->release();
}

// Retain counts: 1 from new plus 1 held by the action gives 2. The copy adds one more for 3.
// Draining the pool frees the source action, which brings the count back to 2.
TEST_F(InstantActionTest, CallFunctionActionsKeepTheirTargetAlive) {
    Listener* l = new Listener();
    KTCallFuncN* action = KTCallFuncN::create(l, callfuncN_selector(Listener::onNode));
    EXPECT_EQ(l->retainCount(), 2u);
    action->setTag(4);
    auto* copy = static_cast<KTCallFuncN*>(action->copy());
    EXPECT_EQ(copy->getTag(), 4);
    EXPECT_EQ(l->retainCount(), 3u);
    KTPoolManager::sharedPoolManager()->pop(); // drains the source action
    EXPECT_EQ(l->retainCount(), 2u);

    // After runAction the copy stays in use while the test drops its own reference.
    node->runAction(copy);
    copy->release();
    frame(0.0f);
    EXPECT_EQ(l->calls, 1);
    EXPECT_EQ(l->lastNode, node);

    // The reverse is a copy: it calls the same member function again.
    KTCallFunc* plain = KTCallFunc::create(l, callfunc_selector(Listener::onDone));
    node->runAction(plain->reverse());
    frame(0.0f);
    EXPECT_EQ(l->calls, 2);
    // Each call to reverse returns a new object, not the action itself.
    EXPECT_NE(plain->reverse(), plain);

    // Two separate instances report the same class type info.
    EXPECT_EQ(KTCallFuncN::create(nullptr, nullptr)->getClassTypeInfo(),
              KTCallFuncN::create(nullptr, nullptr)->getClassTypeInfo());
    l->release();
}

// All three actions have no target. They still run and finish on the first frame, and nothing is
// called.
TEST_F(InstantActionTest, CallFuncWithoutASelectorTargetDoesNothing) {
    node->runAction(KTCallFunc::create(nullptr, callfunc_selector(Listener::onDone)));
    node->runAction(KTCallFuncN::create(nullptr, callfuncN_selector(Listener::onNode)));
    node->runAction(KTCallFunc::create(nullptr, nullptr));
    frame(0.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// After two 0.2 s frames only 0.2 s has counted toward the 0.3 s delay, so the panel is still a
// child. The third frame passes 0.3, and removeFromParent runs through the member pointer.
TEST_F(InstantActionTest, CallFuncCanCallAVirtualMemberOfANode) {
    // As the game closes its panels: a delay, then the panel's own removeFromParent.
    KTNode* parent = liveNode();
    parent->retain();
    KTNode* panel = liveNode();
    parent->addChild(panel);
    panel->runAction(KTSequence::create(
        KTDelayTime::create(0.3f),
        KTCallFunc::create(panel, callfunc_selector(KTNode::removeFromParent)), nullptr));
    frames(2, 0.2f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    frame(0.2f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(panel), 0u);
    parent->release();
}
