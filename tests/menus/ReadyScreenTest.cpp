// The ready screen: its build, the view swap, the carousel, the hero's idle lines, the message
// step and the ways back.
#include "menus/ScreenTestSupport.h"

#include "Classes/data/TaskManager.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/PromoteLayer.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"

#include <set>

using namespace kite;

namespace {

// Each test starts on a running ready screen built from a fresh save. The data and the hero's
// armature are set up first, so the state matches what the opening scene leaves.
class ReadyScreenTest : public menutest::ScreenTest {
protected:
    // startData has to run before openReady, because the build reads the save and the managers it
    // creates. openReady runs two frames, so the message step is already live when a test body
    // begins.
    void SetUp() override {
        ScreenTest::SetUp();
        startData();
        ready = openReady();
        // Stopping here means no test body dereferences a null screen.
        ASSERT_NE(ready, nullptr);
    }
    // Returns the carousel's i-th role panel, where index 0 is the hero's. The cast is unchecked
    // and relies on every panel being a KTSprite.
    KTSprite* panel(int i) {
        return static_cast<KTSprite*>(
            ready->getRolePanels()->objectAtIndex(static_cast<unsigned>(i)));
    }
    // This is set in SetUp and is non-null in every test body.
    ReadyLayer* ready = nullptr;
};

TEST_F(ReadyScreenTest, BuildShowsOnlyTheHerosPanelAndHidesTheTask) {
    DataCenter* dc = DataCenter::getInstance();
    EXPECT_EQ(dc->getReadyLayer(), ready);
    EXPECT_EQ(dc->getTopNode(), ready->getTopBar());
    EXPECT_EQ(dc->getPromoteLayer(), ready->getPromoteView());
    ASSERT_NE(ready->getHero(), nullptr);
    // This is the movement playing after the two frames openReady runs.
    EXPECT_EQ(ready->getHero()->getAnimation()->getCurrentMovementID(), "ready03");
    EXPECT_EQ(ready->getRoleIndex(), 0);
    // Only the hero's panel at index 0 is opaque, and the other two start fully transparent.
    EXPECT_EQ(panel(0)->getOpacity(), 255);
    EXPECT_EQ(panel(1)->getOpacity(), 0);
    EXPECT_EQ(panel(2)->getOpacity(), 0);
    // The placeholders' shadow and titles fade with their panels, so no title shows beside the
    // hero under the right arrow.
    for (int p : {1, 2}) {
        // Each placeholder has exactly three children, and each is checked by its displayed
        // opacity, which takes in the parent's fade.
        ASSERT_EQ(panel(p)->getChildrenCount(), 3u);
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<KTSprite*>(panel(p)->getChildren()->objectAtIndex(i))
                          ->getDisplayedOpacity(),
                      0);
    }
    // At index 0 there is nothing to the left, so only the right arrow shows.
    EXPECT_FALSE(ready->getLeftItem()->isVisible());
    EXPECT_TRUE(ready->getRightItem()->isVisible());
    // The task panel stays at scale 0 until the boost view is shown, when it grows to 1.
    EXPECT_FLOAT_EQ(ready->getTaskPanel()->getScale(), 0.0f);
    // One task drawn anew, its text on the panel.
    EXPECT_EQ(TaskManager::getInstance()->getCurrentTasks().size(), 1u);
    EXPECT_GE(ready->getTaskPanel()->getChildrenCount(), 2u);
    // The boost view waits one screen to the left.
    EXPECT_FLOAT_EQ(ready->getPromoteView()->getPositionX(), -800.0f);
    // This counts the missing-file phrases in everything logged since SetUp and prints the log
    // when the count is not zero.
    EXPECT_EQ(missingResourceLines(), 0) << logSoFar();
}

TEST_F(ReadyScreenTest, StartButtonSwapsToTheBoostViewAndTheTopBackSwapsBack) {
    // The picture is kept so the test can check that it changes on the swap and comes back on the
    // way back.
    KTTexture2D* readyPicture = ready->getStartIcon()->getTexture();
    ASSERT_NE(ready->getUpdateView(), nullptr);
    // The position is read first because the swap moves the update view 800 to the left of
    // wherever it stood.
    const float upgradeX = ready->getUpdateView()->getPositionX();
    tap(ready->getStartItem());
    // 0.4 s rounds to 24 frames (0.4*60+0.5 = 24.5, truncated), which is enough for the slide to
    // end.
    seconds(0.4f);
    EXPECT_TRUE(ready->getIsPromoteShown());
    EXPECT_FLOAT_EQ(ready->getUpdateView()->getPositionX(), upgradeX - 800.0f);
    EXPECT_FLOAT_EQ(ready->getPromoteView()->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(ready->getTaskPanel()->getScale(), 1.0f);
    EXPECT_NE(ready->getStartIcon()->getTexture(), readyPicture);
    // No run was started by the first press.
    EXPECT_FALSE(ready->getPromoteView()->isStartingRun());

    tap(ready->getTopBar()->getBackItem());
    seconds(0.6f);
    EXPECT_FALSE(ready->getIsPromoteShown());
    EXPECT_FLOAT_EQ(ready->getPromoteView()->getPositionX(), -800.0f);
    EXPECT_FLOAT_EQ(ready->getUpdateView()->getPositionX(), upgradeX);
    EXPECT_FLOAT_EQ(ready->getTaskPanel()->getScale(), 0.0f);
    EXPECT_EQ(ready->getStartIcon()->getTexture(), readyPicture);
    // The first back press only undoes the swap: the ready layer is still the running scene's
    // layer.
    EXPECT_EQ(running<ReadyLayer>(), ready);

    // From the upgrade view the top back goes to the main menu.
    seconds(1.0f);
    tap(ready->getTopBar()->getBackItem());
    seconds(1.0f);
    // The second back press, made from the upgrade view, leaves the screen.
    EXPECT_NE(running<MainMenuLayer>(), nullptr);
}

TEST_F(ReadyScreenTest, BackKeyGoesToTheMainMenuFromTheBoostViewButNotWhileAPurchaseWaits) {
    tap(ready->getStartItem());
    seconds(0.4f);
    ASSERT_TRUE(ready->getIsPromoteShown());
    // A restore asked from the top bar: its wait box is up until the store answers.
    ready->getTopBar()->restoreCallback(nullptr);
    frames(1);
    ASSERT_TRUE(TipLayer::isPurchaseWaiting());
    // The back key is pressed while the wait box is up. The two frames that follow give a scene
    // change time to show, and none happens.
    pressBack();
    frame();
    frame();
    EXPECT_EQ(running<ReadyLayer>(), ready);
    // The store answered and the box was closed: the key works again, at once and only once.
    TipLayer* wait = nullptr;
    // This finds the wait box among the top bar's direct children and stops at the first TipLayer.
    for (unsigned i = 0; i < ready->getTopBar()->getChildrenCount() && !wait; ++i)
        wait = dynamic_cast<TipLayer*>(ready->getTopBar()->getChildren()->objectAtIndex(i));
    ASSERT_NE(wait, nullptr);
    // The loop waits at most 600 frames (10 s) for the simulated store to answer and show the OK
    // item.
    for (int i = 0; i < 600 && !wait->getWaitOkItem()->isVisible(); ++i)
        frames(1);
    seconds(0.3f);
    tap(wait->getWaitOkItem());
    ASSERT_FALSE(TipLayer::isPurchaseWaiting());
    // The two presses are made in a row, and one second later the main menu must stand.
    pressBack();
    pressBack();
    seconds(1.0f);
    EXPECT_NE(running<MainMenuLayer>(), nullptr);
}

TEST_F(ReadyScreenTest, CarouselTurnsWithTheArrows) {
    // One tap turns the carousel by one panel, and 1.5 s (90 frames) lets the turn end.
    tap(ready->getRightItem());
    seconds(1.5f);
    EXPECT_EQ(ready->getRoleIndex(), 1);
    EXPECT_TRUE(ready->getLeftItem()->isVisible());
    EXPECT_TRUE(ready->getRightItem()->isVisible());
    EXPECT_FLOAT_EQ(panel(1)->getPositionX(), 0.0f);
    // Panels sit 120 apart around the centred one: x = 120*(i - roleIndex). At index 1, panel 0 is
    // at -120, and at index 2 it is at -240.
    EXPECT_FLOAT_EQ(panel(0)->getPositionX(), -120.0f);
    EXPECT_EQ(panel(1)->getOpacity(), 255);
    EXPECT_EQ(panel(0)->getOpacity(), 0);

    tap(ready->getRightItem());
    seconds(1.5f);
    EXPECT_EQ(ready->getRoleIndex(), 2);
    // Index 2 is the last of the three panels, so the right arrow hides.
    EXPECT_FALSE(ready->getRightItem()->isVisible());
    EXPECT_FLOAT_EQ(panel(2)->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(panel(0)->getPositionX(), -240.0f);
    EXPECT_EQ(panel(2)->getOpacity(), 255);
    EXPECT_EQ(panel(1)->getOpacity(), 0);

    // Each tap takes two frames, so the second left tap lands while the first turn is still
    // running. Both count, and the carousel ends back at 0.
    tap(ready->getLeftItem());
    tap(ready->getLeftItem());
    seconds(1.5f);
    EXPECT_EQ(ready->getRoleIndex(), 0);
    EXPECT_FALSE(ready->getLeftItem()->isVisible());
    EXPECT_TRUE(ready->getRightItem()->isVisible());
    EXPECT_FLOAT_EQ(panel(0)->getPositionX(), 0.0f);
    EXPECT_EQ(panel(0)->getOpacity(), 255);
}

TEST_F(ReadyScreenTest, HeroSpeaksItsIdleLinesOnAFixedBeat) {
    extension::KTArmatureAnimation* hero = ready->getHero()->getAnimation();
    std::set<std::string> lines;
    int starts = 0;
    bool playing = true;
    // The loop runs 1200 frames of 1/60 s, which is 20 s.
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        const std::string now = hero->getCurrentMovementID();
        // A start is counted only when the movement id goes from empty to non-empty. Because
        // playing starts true, the movement already running from the build is not counted.
        if (!now.empty() && !playing) {
            ++starts;
            lines.insert(now);
        }
        playing = !now.empty();
    }
    // Every 3 to 5 s a line: between 4 and 7 in 20 s, each "ready01" or "ready03".
    EXPECT_GE(starts, 4);
    EXPECT_LE(starts, 7);
    for (const std::string& line : lines)
        EXPECT_TRUE(line == "ready01" || line == "ready03") << line;
}

TEST_F(ReadyScreenTest, MessagesAreHandledNextFrameInOrderAndUnknownOnesDropped) {
    MessageQueue* queue = MessageQueue::readyLayerQueue();
    // These three posts leave the queue empty, as the check below shows, so none of these types is
    // queued.
    ReadyLayer::postMessage(1);
    ReadyLayer::postMessage(8);
    ReadyLayer::postMessage(-1);
    EXPECT_EQ(queue->size(), 0);
    // Two swaps in one frame: both handled, the view ends where it was.
    ReadyLayer::postMessage(2);
    ReadyLayer::postMessage(2);
    // This message is pushed straight onto the queue with a type the screen does not handle, and
    // it is dropped on the next frame.
    Message* stray = Message::create();
    stray->setType(99);
    queue->push(stray);
    EXPECT_EQ(queue->size(), 3);
    // One frame empties all three messages, the two swaps and the stray.
    frames(1);
    EXPECT_EQ(queue->size(), 0);
    // The two swaps cancel, so the boost view is not shown.
    EXPECT_FALSE(ready->getIsPromoteShown());
}

TEST_F(ReadyScreenTest, TheCoinShopOpensOverTheSlidAwayViewAndClosingItBringsTheViewBack) {
    tap(ready->getTopBar()->getGoldAddItem());
    seconds(0.5f);
    CoinTicketShopLayer* shop = nullptr;
    // The shop is searched for among the ready layer's direct children only.
    for (unsigned i = 0; i < ready->getChildrenCount() && !shop; ++i)
        shop = dynamic_cast<CoinTicketShopLayer*>(ready->getChildren()->objectAtIndex(i));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getZOrder(), 20);
    EXPECT_EQ(DataCenter::getInstance()->getCoinShopOpener(), 0);
    EXPECT_FALSE(ready->getStartItem()->isVisible());
    // While the shop is open, the content slides one screen right (800) and the top bar moves up
    // by the window height (480).
    EXPECT_FLOAT_EQ(ready->getContentNode()->getPositionX(), 800.0f);
    EXPECT_FLOAT_EQ(ready->getTopBar()->getPositionY(), 480.0f);

    // The shop is closed by calling onClose directly with a null sender.
    shop->onClose(nullptr);
    seconds(1.0f);
    EXPECT_TRUE(ready->getStartItem()->isVisible());
    EXPECT_FLOAT_EQ(ready->getContentNode()->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(ready->getTopBar()->getPositionY(), 0.0f);
    // The logged check covers both the shop's open and its close.
    EXPECT_EQ(missingResourceLines(), 0) << logSoFar();
}

} // namespace
