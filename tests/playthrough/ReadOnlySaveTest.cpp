// A launch over a save the game cannot write (the file and its folder read-only): the player's
// progress is read and played on, and the player learns once, on the first menu screen, that this
// launch's progress may not be kept. The file stays as it was.
#include "playthrough/QuitGame.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Classes/data/DailyLogManager.h"
#include "Classes/data/RewardGrant.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/menus/DailyLogLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/TeachFlowManager.h"
#include "kite/sprites/KTSprite.h"
#include "kitetest/GLTestContext.h"
#include "proj.linux/GameLinks.h"

using namespace kite;

namespace {

class ReadOnlySaveTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The wallet takes the rewards, as at launch.
        RewardGrant::set(nullptr);
        launchSetUp();
    }
    void TearDown() override {
        TeachFlowManager::purgeInstance();
        ScreenTest::TearDown();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
    }
    static void launchSetUp() {
        RunScene::install();
        installGameLinks();
    }

    // The main menu's title, once it asks for a touch (the day's reward dialog, if due, opened
    // before).
    bool toPrompt(MainMenuLayer* menu) {
        for (int i = 0; i < 1200 && !menu->getTipLabel()->isVisible(); ++i)
            frames(1);
        return menu->getTipLabel()->isVisible();
    }

    static DailyLogLayer* dailyLog(KTNode* menu) {
        for (unsigned i = 0; i < menu->getChildrenCount(); ++i)
            if (auto* daily = dynamic_cast<DailyLogLayer*>(menu->getChildren()->objectAtIndex(i)))
                return daily;
        return nullptr;
    }

    // The save-failure notices on the children of a node.
    static int notices(KTNode* node) {
        int count = 0;
        for (unsigned i = 0; node && i < node->getChildrenCount(); ++i) {
            auto* tip = dynamic_cast<TipLayer*>(node->getChildren()->objectAtIndex(i));
            count += tip && tip->getTipType() == TipKind_Message &&
                             tip->getTipText() == "tip_string_savefailed"
                         ? 1
                         : 0;
        }
        return count;
    }

    static int count(const std::string& text, const std::string& needle) {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }

    // Every file of the save's folder with its bytes.
    std::map<std::string, std::string> saveFolder() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(data.dataHome + "/skyrun")) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
};

TEST_F(ReadOnlySaveTest, TheProgressIsReadAndPlayedOnAndThePlayerIsToldOnce) {
    // The first launch: the day's reward collected, the cut-scene played to its end.
    MainMenuLayer* menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(toPrompt(menu));
    ASSERT_TRUE(closeDailyLog(menu)) << "a fresh install shows the day's reward";
    tap(menu);
    CGLayer* story = nullptr;
    for (int i = 0; i < 300 && !(story = running<CGLayer>()); ++i)
        frames(1);
    ASSERT_NE(story, nullptr) << "a fresh install shows the cut-scene";
    for (int i = 0; i < 40 && !DataCenter::getInstance()->getMapLayer(); ++i) {
        tapAt(400, 240);
        seconds(0.5f);
    }
    ASSERT_NE(DataCenter::getInstance()->getMapLayer(), nullptr);
    seconds(1.0f);
    const int coins = user().getGoldCount();
    const int tickets = user().getTicket();
    const int logDay = DailyLogManager::getInstance()->getLastLogDay();
    ASSERT_GT(coins + tickets, 3) << "the day's reward was not collected";
    EXPECT_FALSE(SaveDatabase::getInstance()->hasWriteFailed());

    // The game quits; its save file stands alone, in a folder the next launch cannot write.
    director = playthrough::quitGame(director);
    const auto before = saveFolder();
    ASSERT_EQ(before.count("saveDB.sqlite3"), 1u);
    ASSERT_EQ(before.count("saveDB.sqlite3-wal") + before.count("saveDB.sqlite3-shm"), 0u);
    logSoFar();
    log.clear();
    data.makeSaveReadOnly(false);
    launchSetUp();

    // The notice on the main menu, once; the progress is there: the coins and tickets as they
    // were, and no day's reward again today.
    menu = openingToMainMenu();
    ASSERT_NE(menu, nullptr);
    frames(2);
    EXPECT_EQ(notices(menu), 1);
    EXPECT_TRUE(SaveDatabase::getInstance()->isReadOnly());
    EXPECT_EQ(user().getGoldCount(), coins);
    EXPECT_EQ(user().getTicket(), tickets);
    EXPECT_EQ(DailyLogManager::getInstance()->getLastLogDay(), logDay);
    EXPECT_EQ(DataCenter::getInstance()->getStorySeen(), 1);
    ASSERT_TRUE(toPrompt(menu));
    EXPECT_EQ(dailyLog(menu), nullptr) << "the day's reward was given again";
    seconds(3.0f);
    EXPECT_EQ(notices(menu), 0);

    // The title leads past the cut-scene already seen, to the ready screen.
    tap(menu);
    EXPECT_NE(waitFor<ReadyLayer>(), nullptr);
    EXPECT_EQ(running<CGLayer>(), nullptr);
    EXPECT_TRUE(SaveDatabase::getInstance()->hasWriteFailed());

    // The log tells why once, and the failed writes once; the folder is as the first launch left
    // it, byte for byte.
    const std::string& text = logSoFar();
    EXPECT_EQ(count(text, "cannot be written ("), 1) << text;
    EXPECT_EQ(count(text, "insert error"), 1) << text;
    EXPECT_EQ(count(text, "cannot be created"), 0) << text;
    EXPECT_TRUE(saveFolder() == before) << "the read-only save changed";
}

} // namespace
