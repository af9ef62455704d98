#pragma once

#include <cstdint>
#include <map>
#include <string>

// The game's background tracks.
enum MUSIC_BG_ID {
    BG_READY = 2,
    BG_GAMING_CITY = 3,
    BG_GAMING_HILL = 4,
    BG_GAMING_SEA = 5,
};

// The game's effects; 0 and 17 have no file.
enum MUSIC_EFT_ID {
    EFT_JUMP = 1,
    EFT_HURT = 2,
    EFT_GET_PROP = 3,
    EFT_GET_PROP_SHIELD = 4,
    EFT_GET_PROP_MAGNET = 5,
    EFT_GET_PROP_POWER = 6,
    EFT_SHOP = 7,
    EFT_PURCHASE_SUCCEED_1 = 8,
    EFT_PURCHASE_SUCCEED_2 = 9,
    EFT_PURCHASE_SUCCEED_3 = 10,
    EFT_BIG_COIN = 11,
    EFT_GETCOIN = 12,
    EFT_FALL_DOWN = 13,
    EFT_STAMPEDE_1 = 14,
    EFT_STAMPEDE_2 = 15,
    EFT_CHEER = 16,
    EFT_MAJOR_IN_READY = 18,
    EFT_CLICK_START_GAME_1 = 19,
    EFT_CLICK_START_GAME_2 = 20,
    EFT_DRAG = 21,
    EFT_AFTER_DEATH_1 = 22,
    EFT_AFTER_DEATH_2 = 23,
    EFT_LEFT_STEP = 24,
    EFT_RIGHT_STEP = 25,
    EFT_GREENMAN_STEP = 26,
    EFT_STREAKING = 27,
    EFT_CATCH_SUPERMAN = 28,
    EFT_HIT_SUPERMAN = 29,
    EFT_SUPERMAN_HITED = 30,
    EFT_FINAL_BLOW_BOSS = 31,
    EFT_LITTLE_EXPLO_DEFEAT_BOSS = 32,
    EFT_BIG_EXPLO_DEFEAT_BOSS = 33,
    EFT_TEASE_SUPERMAN = 34,
    EFT_CLICK_BTN = 35,
    EFT_JUMP_COIN = 36,
    EFT_FAIL_SKY_BOSS = 37,
    EFT_FLY_PIG = 38,
    EFT_APPEAR_MANGO = 39,
};

// The game's one entry to sound: tracks and effects by id, mapped to files under "music/" and
// played only as the player's music and sound switches allow. Effects play once, tracks loop.
class AudioManager {
public:
    static AudioManager* getInstance();
    // Drops the instance so that the next getInstance builds (and preloads) afresh.
    static void purgeInstance();

    // What the sound engine answered, or 0 when nothing was asked of it.
    uint32_t playEffect(MUSIC_EFT_ID id, bool loop = false);
    void playBackgroundMusic(MUSIC_BG_ID id, bool loop = true);
    void pauseBackgroundMusic();
    void stopAllEffects();

    void addBackgroundMusic(int id, const std::string& fileName);
    void addEffect(int id, const std::string& fileName);
    void preloadEffect(const std::string& path);

    // The path an id maps to; empty when it has none.
    std::string effectPath(int id) const;
    std::string backgroundPath(int id) const;

private:
    AudioManager();
    void initTables();

    std::map<int, std::string> m_effects;
    std::map<int, std::string> m_backgrounds;
};
