// A launch over a save file SQLite cannot read: the file is set aside as it was, the game starts
// on a fresh save, and the player learns it once, on the first menu screen.
#include "menus/ScreenTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/TipLayer.h"
#include "kite/labels/KTLabelTTF.h"
#include "proj.linux/GameLinks.h"

using namespace kite;

namespace {

class DamagedSaveTest : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        installGameLinks();
    }

    // The damaged-save notices on the children of a node.
    static std::vector<TipLayer*> notices(KTNode* node) {
        std::vector<TipLayer*> found;
        for (unsigned i = 0; node && i < node->getChildrenCount(); ++i) {
            auto* tip = dynamic_cast<TipLayer*>(node->getChildren()->objectAtIndex(i));
            if (tip && tip->getTipType() == TipKind_Message &&
                tip->getTipText() == "tip_string_savedamaged")
                found.push_back(tip);
        }
        return found;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> keptFiles() const {
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(data.dataHome + "/skyrun"))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                kept.push_back(entry.path().string());
        return kept;
    }
    static int count(const std::string& text, const std::string& needle) {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }
};

TEST_F(DamagedSaveTest, TheSaveIsSetAsideAFreshOneStartsAndThePlayerIsToldOnce) {
    // What an earlier launch left: a file that is no database at all.
    std::string damaged(8192, '\0');
    for (size_t i = 0; i < damaged.size(); ++i)
        damaged[i] = static_cast<char>((i * 7919 + 13) % 251);
    const std::string save = data.dataHome + "/skyrun/saveDB.sqlite3";
    std::ofstream(save, std::ios::binary) << damaged;

    director->runWithScene(OpenGameLayer::scene());
    MainMenuLayer* menu = waitFor<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    frames(2);
    ASSERT_EQ(notices(menu).size(), 1u);
    // The words are the string table's, not its key.
    const std::string text = DataCenter::getInstance()->getText("tip_string_savedamaged");
    EXPECT_NE(text, "tip_string_savedamaged");
    KTLabelTTF* label = findOnStage<KTLabelTTF>(notices(menu)[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text);

    // Nothing lost: the damaged file stands beside as it was found.
    ASSERT_EQ(keptFiles().size(), 1u);
    EXPECT_EQ(keptFiles()[0], SaveDatabase::getInstance()->getKeptDamagedPath());
    EXPECT_EQ(bytes(keptFiles()[0]), damaged);
    // A new game on a sound save, which this launch writes.
    EXPECT_FALSE(SaveDatabase::getInstance()->hasWriteFailed());
    EXPECT_FALSE(data.rowsOnDisk().empty());

    // The notice goes by itself and is not given again; the log tells it once.
    seconds(3.0f);
    EXPECT_TRUE(notices(menu).empty());
    EXPECT_EQ(count(logSoFar(), "is damaged"), 1) << logSoFar();

    // The next launch finds the fresh save sound: no notice, the kept file still there.
    director->replaceScene(KTScene::create());
    frames(3);
    data.resetSingletons();
    director->replaceScene(OpenGameLayer::scene());
    menu = waitFor<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    seconds(0.5f);
    EXPECT_TRUE(notices(menu).empty());
    ASSERT_EQ(keptFiles().size(), 1u);
    EXPECT_EQ(bytes(keptFiles()[0]), damaged);
    EXPECT_EQ(count(logSoFar(), "is damaged"), 1) << logSoFar();
}

} // namespace
