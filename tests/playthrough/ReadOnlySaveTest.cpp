// A launch over a save file the game cannot write: the earlier progress still loads, and the
// player learns once, on the first menu screen, that this launch's progress may not be kept.
#include "menus/ScreenTestSupport.h"

#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/TipLayer.h"
#include "proj.linux/GameLinks.h"

using namespace kite;

namespace {

class ReadOnlySaveTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        installGameLinks();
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
};

TEST_F(ReadOnlySaveTest, TheFirstMenuTellsThePlayerOnceAndTheLogSaysItOnce) {
    // What an earlier launch saved.
    data.execOnDisk("insert or replace into db_sheet values(301,'77')");
    makeSaveReadOnly();

    // The opening's loading and the main menu's version check write rows; every write fails.
    director->runWithScene(OpenGameLayer::scene());
    MainMenuLayer* menu = waitFor<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    frames(2);
    EXPECT_EQ(notices(menu), 1);
    EXPECT_EQ(user().getGoldCount(), 77);

    // The notice goes by itself and is not given again: one notice, one log line for all the
    // failed writes.
    seconds(3.0f);
    EXPECT_EQ(notices(menu), 0);
    EXPECT_TRUE(SaveDatabase::getInstance()->hasWriteFailed());
    EXPECT_EQ(data.rowsOnDisk()[DB_GOLD_COUNT], "77");

    const std::string& log = logSoFar();
    EXPECT_EQ(count(log, "cannot be written"), 1) << log;
    EXPECT_EQ(count(log, "insert error"), 1) << log;
}

} // namespace
