#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using AchieveType = int32_t;

// One achievement: its table values and the two saved numbers.
struct AchieveDomain {
    int32_t id = -1;
    AchieveType type = -1;
    int32_t state = 0;
    int32_t target = 0;
    int32_t reward = 0;
    std::string description;
    std::string secondText;
    int32_t progress = 0;
};

// The achievements of "achieveData.dat", grouped by category, with their progress and state
// saved as row 100.
class AchieveManager {
public:
    static AchieveManager* getInstance();
    static void purgeInstance();
    // Hands row 100 of the start-up read to the manager; call before the read.
    static void registerRowReader();

    AchieveManager(const AchieveManager&) = delete;
    AchieveManager& operator=(const AchieveManager&) = delete;

    void saveAchieveProgress();
    void restoreAchieveProgress();
    // The achievement of an id, or null.
    AchieveDomain* getAchieveById(int32_t id) const;

    const std::map<AchieveType, std::vector<AchieveDomain*>>& getByType() const { return byType; }
    const std::map<int32_t, std::unique_ptr<AchieveDomain>>& getById() const { return byId; }
    const std::string& getSavedText() const { return savedText; }
    void setSavedText(const std::string& text) { savedText = text; }

private:
    AchieveManager();
    void loadAchieveData();
    static std::unique_ptr<AchieveDomain> readAchieveDomain(class GameDataReader& reader);

    std::string savedText;
    std::map<AchieveType, std::vector<AchieveDomain*>> byType;
    std::map<int32_t, std::unique_ptr<AchieveDomain>> byId;
};
