#pragma once

#include <map>
#include <vector>

// Events that sound a little different each time.
enum MUSIC_GROUP_ID {
    GROUP_STAMPEDE = 0,
    GROUP_AFTER_DEATH = 3,
    GROUP_CLICK_START_GAME = 4,
    GROUP_PURCHASE_SUCCEED = 5,
};

// Ends the effect lists given to addGroup; never an effect id.
inline constexpr int kSoundGroupEnd = -10;

// Groups of alternative effects, one of which plays per request through AudioManager.
class SoundGroupManager {
public:
    enum { kModeRandom = 0, kModeInTurn = 1 };

    static SoundGroupManager* getInstance();
    static void purgeInstance();

    void initGroups();
    // The effect ids before the first kSoundGroupEnd; a group already present keeps its list.
    void addGroup(int group, std::initializer_list<int> effects);
    // Mode kModeRandom picks a member at random, kModeInTurn the next of one counter shared by
    // every group; any other mode plays nothing.
    void playGroupEffect(int mode, int group);

    int turn() const { return m_turn; }

private:
    SoundGroupManager();

    std::map<int, std::vector<int>> m_groups;
    int m_turn = 0;
};
