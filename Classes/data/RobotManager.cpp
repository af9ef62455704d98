/*
 * Builds, scores, saves and restores the ranking field of robot opponents plus the player's entry.
 * One manager is created on first use and reads its name list from the DataCenter text when
 * constructed. createRobots draws a distinct name for each robot, scores the robots through
 * generateRobotScores, appends the player's entry last and writes the field as JSON to the robots
 * row. registerRowReader must run before the start-up read so that the saved row's text is stored
 * and restoreRobots rebuilds the field from it.
 */
#include "Classes/data/RobotManager.h"

#include <algorithm>
#include <climits>

#include <json/json.h>

#include "Classes/data/DataCenter.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTLog.h"

namespace {

RobotManager* g_instance = nullptr;

// Scores are worked out in 64 bits and pinned to the int range here, so a large base or step
// saturates instead of wrapping.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

void VectorRemove(std::vector<int>& list, int position) {
    if (position >= 0 && static_cast<size_t>(position) < list.size()) {
        list.erase(list.begin() + position);
    }
}

RobotManager* RobotManager::getInstance() {
    if (!g_instance) {
        g_instance = new RobotManager();
    }
    return g_instance;
}

void RobotManager::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void RobotManager::registerRowReader() {
    // Restoring appends entries, so it expects an empty field; afterwards createRobots finds the
    // field filled and builds nothing.
    SaveDatabase::setRowReader(DB_ROBOTS, [](const std::string& value) {
        RobotManager* manager = getInstance();
        manager->setSavedText(value);
        manager->restoreRobots();
    });
}

const std::vector<std::string>& RobotManager::headImages() {
    static const std::vector<std::string> images = {
        "rank_head_001.png", "rank_head_002.png", "rank_head_003.png", "rank_head_004.png",
        "rank_head_005.png", "rank_head_006.png", "rank_head_007.png", "rank_head_008.png",
        "rank_head_009.png", "rank_head_010.png"};
    return images;
}

RobotManager::RobotManager() {
    // A robot's name value is a position in this comma-split list, not the text itself.
    GameTools::getInstance()->splitString(DataCenter::getInstance()->getText("robotNameList"), ",",
                                          names);
}

void RobotManager::createRobots() {
    if (!robots.empty()) {
        return;
    }
    // Names are drawn without putting back, so a short list gives a smaller field rather than
    // shared names or a draw past its end.
    const int robotCount = std::min<int>(kRobotCount, static_cast<int>(names.size()));
    if (robotCount < kRobotCount) {
        kite::KTLog("robotNameList holds %d names, building %d robots",
                    static_cast<int>(names.size()), robotCount);
    }
    // A pool of name positions; each draw removes its pick, so no two robots share a name.
    std::vector<int> namePositions;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        namePositions.push_back(i);
    }
    GameTools* tools = GameTools::getInstance();
    for (int i = 0; i < robotCount; ++i) {
        auto robot = std::make_unique<RobotDomain>();
        robot->setIndex(i);
        robot->setRank(i + 1);
        robot->setHead(tools->randomInt(0, kHeadCount - 1));
        // Example: pool [0,1,2] and k=1 gives name 1 and leaves [0,2]. robotCount never exceeds
        // the list length, so the pool is never empty here.
        int k = tools->randomInt(0, static_cast<int>(namePositions.size()) - 1);
        robot->setName(namePositions[static_cast<size_t>(k)]);
        VectorRemove(namePositions, k);
        robots.push_back(std::move(robot));
    }
    // count is robotCount+1, so scoring starts at the last robot; the player's entry is not in the
    // field yet.
    generateRobotScores(0, robotCount + 1, 0);

    auto player = std::make_unique<RobotDomain>();
    player->setIndex(robotCount);
    player->setHead(8);
    player->setName(RobotDomain::kPlayerName);
    player->setRank(robotCount + 1);
    player->setScore(0);
    playerEntry = player.get();
    robots.push_back(std::move(player));

    saveRobots();
}

// Scores are filled from the bottom up: each robot below the top three gets 0 to 150 at random,
// plus base, plus (2*step+300) for every place it stands above the bottom.
void RobotManager::generateRobotScores(int base, int count, int step) {
    if (robots.empty() || count < 1 || count > kRobotCount + 1) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    long long prev = 0;
    for (int j = count - 2; j >= 0; --j) {
        long long score;
        if (j == 0) {
            score = prev * 3;
        } else if (j == 1) {
            score = prev * 2;
        } else if (j == 2) {
            // The top three multiply the score just below them. Example with base 0, step 0 and
            // count 51: index 3 gets 14100 plus 0 to 150, so about 14200, then index 2 gets 21300,
            // index 1 gets 42600 and index 0 gets 127800.
            score = static_cast<long long>(static_cast<double>(prev) * 1.5);
        } else {
            score = tools->randomInt(0, 150) + static_cast<long long>(base) +
                    (static_cast<long long>(step) * 2 + 300) * ((count - 1) - j);
        }
        // Positions past a shorter field are skipped and leave prev unchanged.
        if (static_cast<size_t>(j) >= robots.size()) {
            continue;
        }
        robots[static_cast<size_t>(j)]->setScore(clampToInt(score));
        prev = robots[static_cast<size_t>(j)]->getScore();
    }
}

void RobotManager::saveRobots() {
    Json::Value root;
    for (size_t i = 0; i < robots.size(); ++i) {
        // Index 0 of each entry stays null; restoreRobots expects fields 1 to 5 in this order.
        Json::Value& entry = root[static_cast<Json::ArrayIndex>(i)];
        entry[1] = robots[i]->getIndex();
        entry[2] = robots[i]->getHead();
        entry[3] = robots[i]->getName();
        entry[4] = robots[i]->getRank();
        entry[5] = robots[i]->getScore();
    }
    savedText = GameTools::getInstance()->stripWhitespace(root.toStyledString(), 0);
    SaveDatabase::getInstance()->write(DB_ROBOTS, savedText);
}

void RobotManager::restoreRobots() {
    if (savedText.empty()) {
        return;
    }
    Json::Value root;
    if (!parseJsonText(savedText, root)) {
        kite::KTLog("saved robots row is not JSON, nothing restored");
        return;
    }
    if (!root.isArray()) {
        kite::KTLog("saved robots row is not an array, nothing restored");
        return;
    }
    // A malformed element is skipped on its own; the sound ones are still restored.
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const Json::Value& entry = root[i];
        bool sound = entry.isArray() && entry.size() >= 6;
        for (Json::ArrayIndex f = 1; sound && f <= 5; ++f) {
            sound = entry[f].isInt();
        }
        if (!sound) {
            kite::KTLog("saved robots row: element %u is not [null, index, head, name, rank, "
                        "score], skipped",
                        i);
            continue;
        }
        auto robot = std::make_unique<RobotDomain>();
        robot->setIndex(entry[1].asInt());
        robot->setHead(entry[2].asInt());
        robot->setName(entry[3].asInt());
        robot->setRank(entry[4].asInt());
        robot->setScore(entry[5].asInt());
        // The player's entry is found by its name value; without one, playerEntry keeps its
        // earlier value.
        if (robot->getName() == RobotDomain::kPlayerName) {
            playerEntry = robot.get();
        }
        robots.push_back(std::move(robot));
    }
}
