/*
 * Checks how RobotManager builds, saves and restores its robot field. Tests drive whole launches
 * through DataFixture's startUp, and read or plant row 600 of the save directly with rowsOnDisk
 * and execOnDisk. A fresh-build test writes a name list with writeRobotNames and starts up. A
 * restore test keeps or plants row 600 and calls resetSingletons before startUp, so the launch
 * finds existing files. The last test covers GameTools::splitString on its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "kitetest/LogCapture.h"
#include "Classes/toolkit/GameTools.h"
#include "DataTestSupport.h"

using datatest::DataFixture;

namespace {

class RobotManagerTest : public DataFixture {
protected:
    // Drops the singletons but keeps the files: the next startUp is a later start.
    void restart() {
        resetSingletons();
        startUp();
    }

    // Starts up on a save file that holds the given robots row.
    std::string startWithRobotsRow(const std::string& row) {
        // The row text goes inside single quotes in the SQL, so a row passed here must hold none;
        // 600 is the id the robot field is read from.
        execOnDisk("insert into db_sheet values(600, '" + row + "')");
        ::kitetest::captureLog();
        startUp();
        return ::kitetest::capturedLog();
    }
};

TEST_F(RobotManagerTest, FreshBuildRanksFiftyNamedRobotsAboveThePlayer) {
    writeRobotNames(60);
    startUp();
    RobotManager* manager = RobotManager::getInstance();
    const auto& robots = manager->getRobots();
    // Fifty robots plus the player entry make 51, even though 60 names were offered.
    ASSERT_EQ(robots.size(), 51u);
    std::set<int> names;
    for (int i = 0; i < 50; ++i) {
        const RobotDomain& robot = *robots[static_cast<size_t>(i)];
        EXPECT_EQ(robot.getIndex(), i);
        EXPECT_EQ(robot.getRank(), i + 1);
        EXPECT_GE(robot.getHead(), 0);
        EXPECT_LE(robot.getHead(), 9);
        EXPECT_GE(robot.getName(), 0);
        EXPECT_LT(robot.getName(), 60);
        names.insert(robot.getName());
        if (robot.getRank() >= 4) {
            // Ranks 4 and up each sit in a 150-wide band starting at 300 per place below 51: rank
            // 4 must score from 14100 to 14250, rank 50 from 300 to 450.
            int floor = 300 * (51 - robot.getRank());
            EXPECT_GE(robot.getScore(), floor) << "rank " << robot.getRank();
            EXPECT_LE(robot.getScore(), floor + 150) << "rank " << robot.getRank();
        }
        if (i > 0) {
            EXPECT_GT(robots[static_cast<size_t>(i - 1)]->getScore(), robot.getScore())
                << "rank " << robot.getRank();
        }
    }
    EXPECT_EQ(names.size(), 50u);
    // The top three are scaled from rank 4 rather than banded: if robots[3] scored 14200,
    // robots[2] gets 21300, robots[1] 42600 and robots[0] 127800.
    EXPECT_EQ(robots[2]->getScore(), static_cast<int>(robots[3]->getScore() * 1.5));
    EXPECT_EQ(robots[1]->getScore(), robots[2]->getScore() * 2);
    EXPECT_EQ(robots[0]->getScore(), robots[1]->getScore() * 3);

    ASSERT_EQ(manager->getPlayerEntry(), robots[50].get());
    const std::string text = manager->getSavedText();
    // The saved text must end with the player entry [null, 50, 8, 999, 51, 0] closing the array;
    // that suffix is 22 characters long.
    EXPECT_EQ(text.rfind(",[null,50,8,999,51,0]]"), text.size() - 22) << text;
    EXPECT_EQ(text.find_first_of(" \n\t\r"), std::string::npos);
    EXPECT_EQ(*rowsOnDisk()[600], text);

    // Out-of-range counts leave the scores alone.
    int top = robots[0]->getScore();
    manager->generateRobotScores(0, 0, 0);
    manager->generateRobotScores(0, 52, 0);
    EXPECT_EQ(robots[0]->getScore(), top);
}

TEST_F(RobotManagerTest, LaterStartRestoresTheFieldAndNeverRebuildsIt) {
    writeRobotNames(50);
    startUp();
    const std::string built = *rowsOnDisk()[600];
    // A second createRobots call leaves the field at 51 entries instead of adding to it.
    RobotManager::getInstance()->createRobots();
    EXPECT_EQ(RobotManager::getInstance()->getRobots().size(), 51u);

    ::kitetest::captureLog();
    restart();
    std::string log = ::kitetest::capturedLog();
    RobotManager* manager = RobotManager::getInstance();
    ASSERT_EQ(manager->getRobots().size(), 51u);
    ASSERT_NE(manager->getPlayerEntry(), nullptr);
    EXPECT_EQ(manager->getPlayerEntry()->getIndex(), 50);
    // The restart read row 600 but wrote nothing back to it.
    EXPECT_EQ(log.find("insert ok. id:600"), std::string::npos) << log;
    EXPECT_EQ(*rowsOnDisk()[600], built);

    manager->saveRobots();
    // Saving the restored field again gives exactly the text first built.
    EXPECT_EQ(manager->getSavedText(), built);
    EXPECT_EQ(*rowsOnDisk()[600], built);
}

struct BadRowCase {
    const char* row;
    size_t kept; // entries restored from the row; 0 means the field is built afresh
    const char* logged;
};

TEST_F(RobotManagerTest, BadRowsAreSkippedWithALogLine) {
    const BadRowCase cases[] = {
        {"not json", 0, "saved robots row is not JSON"},
        {"{\"a\":1}", 0, "saved robots row is not an array"},
        {"[1,[null,1,2],[null,\"x\",1,2,3,4]]", 0,
         "element 0 is not [null, index, head, name, rank, score]"},
        {"[[null,0,1,2,1,500],[null,1,2,3,2,2.5],7,[null,50,8,999,51,0]]", 2, "element 1 is not"},
    };
    for (const BadRowCase& c : cases) {
        SCOPED_TRACE(c.row);
        resetSingletons();
        // Removing the save makes each case start on a file holding only its planted row.
        std::filesystem::remove(savePath());
        writeRobotNames(50);
        std::string log = startWithRobotsRow(c.row);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        RobotManager* manager = RobotManager::getInstance();
        if (c.kept == 0) {
            // Nothing usable: the loading step builds a new field and saves it over the bad row.
            EXPECT_EQ(manager->getRobots().size(), 51u);
            EXPECT_EQ(*rowsOnDisk()[600], manager->getSavedText());
        } else {
            EXPECT_EQ(manager->getRobots().size(), c.kept);
            ASSERT_NE(manager->getPlayerEntry(), nullptr);
            EXPECT_EQ(manager->getPlayerEntry()->getRank(), 51);
            EXPECT_EQ(*rowsOnDisk()[600], c.row);
        }
    }
}

TEST_F(RobotManagerTest, ShortNameListBuildsASmallerFieldWithoutSharedNames) {
    // With 0 names the field is the player alone at rank 1; with 3 names the robots take names 0,
    // 1 and 2 once each and the player ranks 4.
    for (int count : {0, 3}) {
        SCOPED_TRACE(count);
        resetSingletons();
        std::filesystem::remove(savePath());
        writeRobotNames(count);
        ::kitetest::captureLog();
        startUp();
        ::kitetest::capturedLog();
        const auto& robots = RobotManager::getInstance()->getRobots();
        ASSERT_EQ(robots.size(), static_cast<size_t>(count + 1));
        std::set<int> names;
        for (int i = 0; i < count; ++i)
            names.insert(robots[static_cast<size_t>(i)]->getName());
        EXPECT_EQ(names.size(), static_cast<size_t>(count));
        if (count > 0) {
            // The largest name used is below the list size, so every name came from the list.
            EXPECT_LT(*names.rbegin(), count);
        }
        EXPECT_EQ(robots.back()->getName(), RobotDomain::kPlayerName);
        EXPECT_EQ(robots.back()->getRank(), count + 1);
        EXPECT_TRUE(rowsOnDisk().count(600));
    }
}

// A trailing separator adds no empty piece while a leading or doubled one does, and an empty text
// gives no pieces.
TEST(GameToolsSplitTest, SplitsAtEverySeparator) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a,b,c", {"a", "b", "c"}}, {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b"}},
        {",a", {"", "a"}},          {"abc", {"abc"}},         {"", {}},
    };
    // out starts with a stale entry and is reused across cases, so each case also checks that
    // splitString replaces what out held rather than appending.
    std::vector<std::string> out{"stale"};
    for (const auto& [text, pieces] : cases) {
        GameTools::getInstance()->splitString(text, ",", out);
        EXPECT_EQ(out, pieces) << text;
    }
}

} // namespace
