#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/RobotDomain.h"

// The ranking field: fifty robot opponents with names, head pictures and scores above the
// player, and the player's entry at the bottom. Built once per installation, saved as row 600
// and restored from it on every later start.
class RobotManager {
public:
    static constexpr int kRobotCount = 50;
    static constexpr int kHeadCount = 10;

    static RobotManager* getInstance();
    // Drops the instance so that the next getInstance starts from an empty field.
    static void purgeInstance();
    // Hands row 600 of the start-up read to the manager; call before the read.
    static void registerRowReader();
    // The head picture file names, by head index.
    static const std::vector<std::string>& headImages();

    RobotManager(const RobotManager&) = delete;
    RobotManager& operator=(const RobotManager&) = delete;

    // Builds and saves the field when it is empty; otherwise does nothing.
    void createRobots();
    void generateRobotScores(int base, int count, int step);
    void saveRobots();
    // Appends the entries of the saved text; a text that does not parse restores nothing.
    void restoreRobots();

    const std::vector<std::unique_ptr<RobotDomain>>& getRobots() const { return robots; }
    RobotDomain* getPlayerEntry() const { return playerEntry; }
    const std::string& getSavedText() const { return savedText; }
    void setSavedText(const std::string& text) { savedText = text; }
    const std::vector<std::string>& getNames() const { return names; }
    int getHeadCount() const { return headCount; }

private:
    RobotManager();

    std::vector<std::unique_ptr<RobotDomain>> robots;
    std::string savedText;
    RobotDomain* playerEntry = nullptr;
    std::vector<std::string> names;
    int headCount = kHeadCount;
};

// Removes the element at a position; a position outside the list changes nothing.
void VectorRemove(std::vector<int>& list, int position);
