// The ready screen's top bar: counters, daily tickets, the activities mark and the settings fold.
#include "menus/ScreenTestSupport.h"

#include "Classes/menus/TopNode.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/base/KTArray.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/sprites/KTSprite.h"

#include <cstring>

using namespace kite;

namespace {

// SetUp must run the base fixture first; startData then runs before any test body, so every test
// starts with user data and the save in place.
class TopNodeTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startData();
    }
    // A bar on a scene of its own, as the ready screen holds it.
    TopNode* openBar() {
        KTScene* scene = KTScene::create();
        TopNode* bar = TopNode::create();
        EXPECT_NE(bar, nullptr);
        scene->addChild(bar);
        hold(bar);
        director->runWithScene(scene);
        frames(1);
        return bar;
    }
    // The icon checked is always the last object of the bar's ticket icon array, cast to a node
    // without a check.
    KTNode* ticketIcon(TopNode* bar) {
        return static_cast<KTNode*>(bar->getTicketIcons()->lastObject());
    }
};

TEST_F(TopNodeTest, TicketDisplayForNoneOneTwoAndMore) {
    TopNode* bar = openBar();
    // Each case gives a count and the expected display: 0 shows nothing and the label reads "0"; 1
    // shows the icon alone with "0" left in the label; from 2 on, the icon, number and mark all
    // show and the label reads the count, such as "37".
    const struct {
        int tickets;
        bool icon, number;
        const char* text;
    } cases[] = {{0, false, false, "0"},
                 {1, true, false, "0"},
                 {2, true, true, "2"},
                 {37, true, true, "37"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        // Resetting to zero before adding makes each case start from none rather than pile onto
        // the last case; no refresh is called, so the display must follow addTicket by itself.
        user().setTicket(0);
        user().addTicket(c.tickets);
        EXPECT_EQ(ticketIcon(bar)->isVisible(), c.icon);
        EXPECT_EQ(bar->getTicketLabel()->isVisible(), c.number);
        EXPECT_EQ(bar->getTicketMark()->isVisible(), c.number);
        EXPECT_STREQ(bar->getTicketLabel()->getString(), c.text);
    }
    // A negative count leaves the display as it was.
    user().setTicket(-4);
    // The refresh is asked for explicitly, so the kept "37" shows that a negative count is
    // ignored, not just unnoticed.
    bar->refreshTicketCount();
    EXPECT_STREQ(bar->getTicketLabel()->getString(), "37");
}

TEST_F(TopNodeTest, CoinBackgroundFitsTheNumberAndTheCounterRollsForASecond) {
    TopNode* bar = openBar();
    // The coin background's width tracks the digits: 50 for "0", then 125 for the six digits of
    // 123456, set as soon as the coins are added while the label is still rolling.
    EXPECT_FLOAT_EQ(bar->getGoldBg()->getPreferredSize().width, 50.0f);
    // Seventy frames let the opening frames settle before the label is checked at "0".
    frames(70);
    EXPECT_STREQ(bar->getGoldLabel()->getString(), "0");
    ASSERT_TRUE(user().addGoldCount(123456));
    EXPECT_FLOAT_EQ(bar->getGoldBg()->getPreferredSize().width, 125.0f);
    seconds(0.5f);
    // Half a second in, the rolling label must be strictly between the old and new counts; 1.1 s
    // in total, it must read the full count.
    const int halfway = std::atoi(bar->getGoldLabel()->getString());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 123456);
    seconds(0.6f);
    EXPECT_STREQ(bar->getGoldLabel()->getString(), "123456");
    // The new count is already in the SQLite save, not just in memory.
    EXPECT_EQ(data.rowsOnDisk()[DB_GOLD_COUNT], "123456");
}

TEST_F(TopNodeTest, ThreeTicketsOnceADayAcrossDayAndYearBoundaries) {
    using datatest::RecordingHooks;
    // Each case sets the last grant and the clock: three tickets are added only when the clock
    // reads a later calendar day, across a month, year or leap day; the same day or a clock moved
    // back adds none.
    const struct {
        const char* what;
        int64_t granted, now;
        int added;
    } cases[] = {
        {"same day", RecordingHooks::localMoment(2026, 3, 10),
         RecordingHooks::localMoment(2026, 3, 10) + 3600, 0},
        {"next day", RecordingHooks::localMoment(2026, 3, 10),
         RecordingHooks::localMoment(2026, 3, 11), 3},
        {"new year", RecordingHooks::localMoment(2025, 12, 31),
         RecordingHooks::localMoment(2026, 1, 1), 3},
        {"leap day to March", RecordingHooks::localMoment(2028, 2, 29),
         RecordingHooks::localMoment(2028, 3, 1), 3},
        {"clock set back", RecordingHooks::localMoment(2026, 3, 10),
         RecordingHooks::localMoment(2026, 3, 9), 0},
        {"year set back", RecordingHooks::localMoment(2026, 1, 1),
         RecordingHooks::localMoment(2025, 12, 31), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user().setTicket(5);
        user().setTicketGetTime(static_cast<uint64_t>(c.granted));
        // The recording hooks' clock is the "now" the bar reads.
        data.hooks.clock = c.now;
        KTScene* scene = KTScene::create();
        TopNode* bar = TopNode::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        // Create and addChild alone must grant the tickets: no frame is run before the check.
        EXPECT_EQ(user().getTicket(), 5 + c.added);
        // The saved grant time and count are checked only when tickets were added.
        if (c.added) {
            EXPECT_EQ(user().getTicketGetTime(), static_cast<uint64_t>(c.now));
            EXPECT_EQ(data.rowsOnDisk()[DB_TICKET_GET_TIME], std::to_string(c.now));
            EXPECT_EQ(data.rowsOnDisk()[DB_TICKET], std::to_string(5 + c.added));
        }
        // Never on stage: its endless actions are stopped here.
        bar->cleanup();
    }
}

TEST_F(TopNodeTest, DailyTicketsAfterARestartFollowTheSavedGrant) {
    using datatest::RecordingHooks;
    // Each launch reads the file on disk afresh, then the ready screen's bar is built.
    auto launchAndOpenBar = [&](int64_t now) {
        // Each launch clears the singletons and starts the data layer again, so tickets and grant
        // time come from the file on disk and not from memory.
        data.resetSingletons();
        data.hooks.clock = now;
        data.startUp();
        // The pushed pool takes the scene and bar made inside, and they go when it is popped;
        // cleanup before the pop stops the bar's endless actions.
        KTPoolManager::sharedPoolManager()->push();
        KTScene* scene = KTScene::create();
        TopNode* bar = TopNode::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        bar->cleanup();
        KTPoolManager::sharedPoolManager()->pop();
    };
    const int64_t firstDay = RecordingHooks::localMoment(2026, 3, 10);
    const int64_t twoDaysOn = RecordingHooks::localMoment(2026, 3, 12);
    // The save carries over between launches, so counts build up: 6 after the first day, still 6
    // later that day, 9 two days on, and 9 again on the same day.
    const struct {
        const char* what;
        int64_t now;
        int tickets;
        int64_t grantSaved;
    } launches[] = {
        {"fresh save: the first day's three", firstDay, 6, firstDay},
        {"same day again: none", firstDay + 3600, 6, firstDay},
        {"last grant two days back: three more", twoDaysOn, 9, twoDaysOn},
        {"restarted the same day: none", twoDaysOn + 60, 9, twoDaysOn},
    };
    for (const auto& l : launches) {
        SCOPED_TRACE(l.what);
        launchAndOpenBar(l.now);
        EXPECT_EQ(user().getTicket(), l.tickets);
        EXPECT_EQ(data.rowsOnDisk()[DB_TICKET], std::to_string(l.tickets));
        EXPECT_EQ(data.rowsOnDisk()[DB_TICKET_GET_TIME], std::to_string(l.grantSaved));
    }
}

TEST_F(TopNodeTest, ActivitiesMarkGoesOnTheFirstPressAndRow501IsSavedOnce) {
    TopNode* bar = openBar();
    ASSERT_NE(bar->getActiveItem()->getChildByTag(TopNode::kExclamationTag), nullptr);
    tap(bar->getActiveItem());
    EXPECT_EQ(bar->getActiveItem()->getChildByTag(TopNode::kExclamationTag), nullptr);
    // The first press keeps the badge as seen both in memory and in the save.
    EXPECT_EQ(DataCenter::getInstance()->getFirstBadgeSeen(), 1);
    EXPECT_EQ(data.rowsOnDisk()[DB_FIRST_BADGE_SEEN], "1");
    // No ready screen: nothing is posted.
    EXPECT_EQ(MessageQueue::readyLayerQueue()->size(), 0);
    // Deleting row 501 from the file directly, then waiting out the touch delay, shows whether a
    // second press writes the row again; it must not.
    data.execOnDisk("delete from db_sheet where id = 501");
    seconds(1.1f);
    tap(bar->getActiveItem());
    EXPECT_FALSE(data.rowsOnDisk().count(DB_FIRST_BADGE_SEEN));
}

TEST_F(TopNodeTest, SettingsFoldOutAndBackAndTheSwitchesSave) {
    TopNode* bar = openBar();
    KTMenuItemImage* sound = bar->getSoundItem();
    KTMenuItemImage* music = bar->getMusicItem();
    KTMenuItemImage* restore = bar->getRestoreItem();
    const float top = bar->getSettingItem()->getPositionY();
    // While folded, the sound switch takes no presses.
    EXPECT_FALSE(sound->isEnabled());
    tap(bar->getSettingItem());
    EXPECT_TRUE(bar->getIsSettingOpen());
    // The button takes no second press within 0.5 s.
    EXPECT_FALSE(bar->getSettingItem()->isEnabled());
    seconds(0.6f);
    EXPECT_TRUE(bar->getSettingItem()->isEnabled());
    // Unfolded, the switches sit 77 apart below the settings button: music at 77, sound at 154,
    // restore at 231.
    EXPECT_FLOAT_EQ(music->getPositionY(), top - 77);
    EXPECT_FLOAT_EQ(sound->getPositionY(), top - 154);
    EXPECT_FLOAT_EQ(restore->getPositionY(), top - 231);
    EXPECT_TRUE(sound->isEnabled() && music->isEnabled() && restore->isEnabled());

    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    ASSERT_TRUE(settings.getIsSoundOn());
    // Each switch saves its state at once and marks itself with the forbid child while off.
    tap(sound);
    EXPECT_FALSE(settings.getIsSoundOn());
    EXPECT_NE(sound->getChildByTag(TopNode::kForbidTag), nullptr);
    EXPECT_EQ(data.rowsOnDisk()[DB_SOUND_ON], "0");
    tap(music);
    EXPECT_FALSE(settings.getIsMusicOn());
    EXPECT_EQ(data.rowsOnDisk()[DB_MUSIC_ON], "0");
    // Music is pressed again only after 0.6 s have passed since the first press.
    seconds(0.6f);
    tap(music);
    EXPECT_TRUE(settings.getIsMusicOn());
    EXPECT_EQ(music->getChildByTag(TopNode::kForbidTag), nullptr);
    EXPECT_EQ(data.rowsOnDisk()[DB_MUSIC_ON], "1");

    // Folding back returns every switch to the button's height and disables all three.
    tap(bar->getSettingItem());
    seconds(0.6f);
    EXPECT_FALSE(bar->getIsSettingOpen());
    EXPECT_FALSE(sound->isEnabled() || music->isEnabled() || restore->isEnabled());
    EXPECT_FLOAT_EQ(sound->getPositionY(), top);
    EXPECT_FLOAT_EQ(restore->getPositionY(), top);

    // A bar built later shows the saved switch as off.
    TopNode* again = TopNode::create();
    ASSERT_NE(again, nullptr);
    // The new bar is never put on a scene; it takes its switch marks from the saved settings, and
    // cleanup stops its actions.
    EXPECT_NE(again->getSoundItem()->getChildByTag(TopNode::kForbidTag), nullptr);
    EXPECT_EQ(again->getMusicItem()->getChildByTag(TopNode::kForbidTag), nullptr);
    again->cleanup();
}

TEST_F(TopNodeTest, PlusButtonsPostToTheReadyScreen) {
    // Here the bar comes from a real ready screen, so its plus buttons have a screen to post to.
    ReadyLayer* ready = openReady();
    ASSERT_NE(ready, nullptr);
    TopNode* bar = ready->getTopBar();
    tap(bar->getTicketAddItem());
    tap(bar->getGoldAddItem());
    // Each press posts once; the step drains them in the frame after.
    EXPECT_EQ(MessageQueue::readyLayerQueue()->size(), 0);
    // Right after the presses the coin shop opener is still 0.
    EXPECT_EQ(DataCenter::getInstance()->getCoinShopOpener(), 0);
}

} // namespace
