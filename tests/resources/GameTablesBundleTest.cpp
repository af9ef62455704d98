// The game's own tables in the generated bundle: a start-up over the bundle reads every one of
// them without a log line, and their contents make a playable game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kitetest/LogCapture.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/RankDomain.h"
#include "data/DataTestSupport.h"
#include "layout/LayoutCheck.h"
#include "resources/BundleReaders.h"

namespace {

// Each test starts the game over the bundle with the log captured. Later checks then read the
// manager singletons as that start-up filled them.
class GameTablesBundle : public datatest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
        ASSERT_TRUE(bundle) << "SKYRUN_BUNDLE_DIR not set";
        // The trailing slash lets paths be joined by plain concatenation.
        bundleDir = std::string(bundle) + "/";
        datatest::useResourceFolder(bundleDir);
        // Capture starts just before startUp and is read right after it, so log holds only
        // start-up output.
        kitetest::captureLog();
        startUp();
        log = kitetest::capturedLog();
    }
    bool inBundle(const std::string& path) const {
        return std::filesystem::exists(bundleDir + path);
    }

    // A row of the shop's goods table.
    struct ShopRow {
        int id = 0;
        int category = 0;
        std::string image;
        std::string price;
        int reward = 0;
    };
    // Every row, read to the table's end (a failure when it ends elsewhere).
    std::vector<ShopRow> shopRows() const {
        GameDataReader shop(bundleDir + "data/db/shopDate.dat", true);
        std::vector<ShopRow> rows;
        // The first short is the row count. Each row holds id, category, two skipped shorts, the
        // image string, a short, the price string, a short and the reward as an int.
        for (int n = shop.readShort(), i = 0; i < n; ++i) {
            ShopRow row;
            row.id = shop.readShort();
            row.category = shop.readShort();
            shop.readShort();
            shop.readShort();
            row.image = shop.readString();
            shop.readShort();
            row.price = shop.readString();
            shop.readShort();
            row.reward = shop.readInt();
            rows.push_back(row);
        }
        // Ending exactly at the file's size shows the row layout above matches the file; a missing
        // or extra field moves the cursor.
        EXPECT_EQ(shop.getCursor(), static_cast<int32_t>(shop.getSize()));
        return rows;
    }

    std::string bundleDir;
    std::string log;
};

TEST_F(GameTablesBundle, StartUpReadsEveryTableWithoutALogLine) {
    // The save database reports its reads and writes; anything else is a table problem.
    std::stringstream lines(log);
    // Every captured line must be one of the save database's two messages.
    for (std::string line; std::getline(lines, line);) {
        bool save = line.find("readAllDataFromDB") != std::string::npos ||
                    line.find("insert ok. id:") != std::string::npos;
        EXPECT_TRUE(save) << line;
    }
    // Any hook call starting with "Show_Toast:" counts as a table problem shown to the player.
    for (const std::string& c : hooks.calls)
        EXPECT_NE(c.rfind("Show_Toast:", 0), 0u) << c;
}

TEST_F(GameTablesBundle, LevelAndShapesFitTogether) {
    RankDomain* rank = DataCenter::getInstance()->getCurRankData();
    ASSERT_NE(rank, nullptr);
    // at throws when the rank has no entry for index 6.
    EXPECT_EQ(rank->itemRates.at(6).sectionEnd, 100);
    EXPECT_GT(rank->shapeGapEndMin, rank->shapeGapStartMin); // shapes thin out as the run goes
    EXPECT_LT(rank->heroStartSpeed, rank->heroMaxSpeed);
    ItemShapeManager* shapes = ItemShapeManager::getInstance();
    // Fixed ids, then 100 to 106, then every id from the rank's four lists. An id listed twice is
    // simply checked twice.
    std::vector<int32_t> ids = {1, 107, 199, 11, 12, 1, 2, 3, 4, 5, 6, 7, 9, 10};
    for (int id = 100; id <= 106; ++id)
        ids.push_back(id);
    for (const auto* list : {&rank->normalShapeIdsA, &rank->normalShapeIdsB, &rank->powerShapeIds,
                             &rank->rewardShapeIds})
        ids.insert(ids.end(), list->begin(), list->end());
    for (int32_t id : ids) {
        ItemShape* shape = shapes->getItemShape(id);
        ASSERT_NE(shape, nullptr) << id;
        EXPECT_FALSE(shape->slots.empty()) << id;
        for (const auto& slot : shape->slots)
            EXPECT_TRUE(slot->defaultKind >= 0 && slot->defaultKind <= 11) << id;
    }
}

TEST_F(GameTablesBundle, ManagersHoldEveryRecordTheGameAsksFor) {
    TaskManager* tasks = TaskManager::getInstance();
    // The range is inclusive, so kLastTaskId itself must have a task.
    for (int id = 0; id <= TaskManager::kLastTaskId; ++id) {
        const TaskDomain* task = tasks->getTaskById(id);
        ASSERT_NE(task, nullptr) << id;
        EXPECT_FALSE(task->description.empty()) << id;
        EXPECT_FALSE(task->shortDescription.empty()) << id;
        EXPECT_GT(task->target, 0) << id;
        EXPECT_GT(task->reward, 0) << id;
        // Icon paths are relative to the bundle folder.
        EXPECT_TRUE(inBundle(task->secondIcon)) << task->secondIcon;
    }
    DailyLogManager* daily = DailyLogManager::getInstance();
    ASSERT_EQ(daily->getDays().size(), 7u);
    std::set<int> rewardTypes;
    for (const auto& day : daily->getDays()) {
        rewardTypes.insert(day->rewardType);
        EXPECT_TRUE(inBundle(day->image)) << day->image;
        EXPECT_GT(day->rewardAmount, 0);
    }
    // The seven days together must use each reward type from 0 to 4, and no other.
    EXPECT_EQ(rewardTypes, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(AchieveManager::getInstance()->getById().empty());
    const auto& prizes = LotteryManager::getInstance()->getPrizes();
    ASSERT_FALSE(prizes.empty());
    // The last prize's band must end at 100.
    EXPECT_EQ(prizes.back()->tableBand.end, 100);
    for (const auto& prize : prizes)
        EXPECT_TRUE(inBundle(prize->image)) << prize->image;
    EXPECT_EQ(LotteryManager::getInstance()->getRates().size(), 3u);
}

// Every task's two texts say what its type counts (the run's reports of each type), how many and,
// the long one, the reward; never a move the game does not have.
TEST_F(GameTablesBundle, EveryTaskSaysWhatItsTypeCounts) {
    struct Meaning {
        const char* counts;
        std::vector<std::string> words;
        // Counted in map units and told in metres (40 units a metre).
        bool metres;
    };
    // Keyed by task type. Each entry holds the words both texts must contain and whether the
    // target is given in metres.
    const std::map<int, Meaning> meanings = {
        {0, {"the run's distance", {"跑出"}, true}},
        {1, {"the distance rushed", {"冲刺"}, true}},
        {2, {"coins picked up", {"收集", "金币"}}},
        {3, {"obstacles run into", {"撞", "障碍"}}},
        {4, {"falls after running into a character or a pig", {"撞", "倒下"}}},
        {5, {"coins picked up in the boss chase", {"追", "金币"}}},
        {6, {"magnets picked up", {"磁铁"}}},
        {7, {"shields picked up", {"护盾"}}},
        {8, {"characters stomped in one jump", {"跳", "踩倒"}}},
        {9, {"characters stomped in one jump of a vehicle", {"驾车", "跳", "踩倒"}}},
        {10, {"sky duels won", {"赢", "空中对决"}}},
        {11, {"sky duels won", {"赢", "空中对决"}}},
        {12, {"the distance glided", {"滑翔"}, true}},
        {13, {"the distance run as a giant", {"巨人"}, true}},
    };
    TaskManager* tasks = TaskManager::getInstance();
    for (int id = 0; id <= TaskManager::kLastTaskId; ++id) {
        const TaskDomain* task = tasks->getTaskById(id);
        ASSERT_NE(task, nullptr) << id;
        ASSERT_EQ(meanings.count(task->type), 1u) << "task " << id << " of type " << task->type;
        const Meaning& meaning = meanings.at(task->type);
        // Metre targets are divided by 40 with integer division. For example, a target of 40000 is
        // written as 1000 followed by the metre suffix, and 1020 becomes 25.
        const std::string amount =
            std::to_string(meaning.metres ? task->target / 40 : task->target) +
            (meaning.metres ? "米" : "");
        const std::string reward = std::to_string(task->reward) + "金币";
        // Both the short and the long text must hold every word and the amount, and none of the
        // listed moves.
        for (const std::string* text : {&task->shortDescription, &task->description}) {
            SCOPED_TRACE("task " + std::to_string(id) + " (" + meaning.counts + "): " + *text);
            for (const std::string& word : meaning.words)
                EXPECT_NE(text->find(word), std::string::npos) << "says no " << word;
            EXPECT_NE(text->find(amount), std::string::npos) << "says no " << amount;
            for (const char* move : {"下滑", "滑动", "滑铲", "二段跳"})
                EXPECT_EQ(text->find(move), std::string::npos) << "names " << move;
        }
        // Only the long description has to name the reward: the reward number followed by its
        // suffix.
        EXPECT_NE(task->description.find(reward), std::string::npos)
            << "task " << id << ": " << task->description << " says no " << reward;
    }
}

TEST_F(GameTablesBundle, ItemAndShopTablesHoldTheirKindsAndGoods) {
    GameDataReader items(bundleDir + "data/db/itemData.dat", true);
    std::set<int> kinds;
    // A count short, then for each row a kind short, an image string and two skipped shorts.
    for (int n = items.readShort(), i = 0; i < n; ++i) {
        kinds.insert(items.readShort());
        std::string image = items.readString();
        EXPECT_TRUE(inBundle("images/Scene/MainGame/item/" + image)) << image;
        items.readShort();
        items.readShort();
    }
    EXPECT_FALSE(items.isFailed());
    EXPECT_EQ(items.getCursor(), static_cast<int32_t>(items.getSize()));
    // Twelve distinct kinds with 11 the largest pins the set to 0 through 11, provided no kind is
    // negative.
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_EQ(*kinds.rbegin(), 11);

    std::map<int, std::set<int>> byCategory;
    DataCenter* dc = DataCenter::getInstance();
    for (const ShopRow& row : shopRows()) {
        byCategory[row.category].insert(row.id);
        EXPECT_TRUE(inBundle("images/Scene/Shop/" + row.image)) << row.image;
        EXPECT_FALSE(row.price.empty()) << row.id;
        char key[32];
        // Zero-padded to three digits; for example, id 7 gives "goodsDesc_007".
        std::snprintf(key, sizeof key, "goodsDesc_%03d", row.id);
        EXPECT_FALSE(dc->getText(key).empty()) << key;
        if (row.category == 0) {
            // 19 commas separate 20 prices.
            EXPECT_EQ(std::count(row.price.begin(), row.price.end(), ','), 19)
                << row.id; // 20 steps
        }
    }
    EXPECT_EQ(byCategory[0], (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Fourteen distinct ids from 9 to 22 means every id in that range.
    EXPECT_EQ(byCategory[1].size(), 14u);
    EXPECT_EQ(*byCategory[1].begin(), 9);
    EXPECT_EQ(*byCategory[1].rbegin(), 22);
    EXPECT_EQ(byCategory[2], (std::set<int>{23, 24, 25, 26, 27}));
    EXPECT_EQ(byCategory[3], (std::set<int>{28, 29, 30}));
}

TEST_F(GameTablesBundle, CoinPackPicturesShowTheirCoinsOnAPileThatGrowsWithThem) {
    // The words drawn on each picture are listed beside the bundle for the layout check.
    const std::vector<layoutcheck::Mark> marks =
        layoutcheck::readMarks(bundleDir + ".art-marks.txt");
    // Keyed by coin count, so iteration goes from the smallest pack up. Two packs with the same
    // reward would merge and fail the size check.
    std::map<int, std::string> packs; // coins -> picture
    for (const ShopRow& row : shopRows())
        if (row.category == 2)
            packs[row.reward] = row.image;
    ASSERT_EQ(packs.size(), 5u);
    size_t lastInk = 0;
    for (const auto& [coins, image] : packs) {
        const std::string path = "images/Scene/Shop/" + image;
        std::string words;
        // Only whole-image marks count, not frame marks; the last matching mark wins.
        for (const layoutcheck::Mark& mark : marks)
            if (!mark.frame && mark.name == path && !mark.words.empty())
                words = mark.words;
        EXPECT_EQ(words, std::to_string(coins)) << image;
        bundletest::Image picture;
        std::string err;
        ASSERT_TRUE(bundletest::readImage(bundleDir + path, picture, err)) << image << ": " << err;
        size_t ink = 0;
        // Counts pixels with alpha above 128. Each pack must show strictly more of them than the
        // pack before it.
        for (size_t at = 3; at < picture.rgba.size(); at += 4)
            ink += picture.rgba[at] > 128;
        EXPECT_GT(ink, lastInk) << image << " holds more coins than the pack before it";
        lastInk = ink;
    }
}

} // namespace
