/*
 * Maps background-track ids and effect ids to sound paths under the music folder. The tables are
 * filled once when the singleton is built, and every effect is preloaded at that point. Play calls
 * look ids up through pathOf, check the player's switches in SoundSettings and pass the path to
 * the shared audio engine; unknown ids and ids with an empty path are ignored. purgeInstance
 * deletes the singleton so that the next getInstance rebuilds the tables.
 */
#include "Classes/toolkit/AudioManager.h"

#include "Classes/toolkit/ResourceUtil.h"
#include "Classes/toolkit/SoundSettings.h"
#include "audio/AudioEngine.h"

namespace {

AudioManager* s_instance = nullptr;

const char* const kMusicFolder = "music/";

// One table row holds an enum value and its file name inside the music folder.
struct Row {
    int id;
    const char* file;
};

const Row kBackgrounds[] = {
    {BG_READY, "bg_ready.mp3"},
    {BG_GAMING_CITY, "bg_gaming_city.mp3"},
    {BG_GAMING_HILL, "bg_gaming_hill.mp3"},
    {BG_GAMING_SEA, "bg_gaming_sea.mp3"},
};

const Row kEffects[] = {
    {EFT_JUMP, "eft_jump.mp3"},
    {EFT_HURT, "eft_hurt.mp3"},
    {EFT_GET_PROP, "eft_getProp.mp3"},
    {EFT_GET_PROP_SHIELD, "eft_getPropShield.mp3"},
    {EFT_GET_PROP_MAGNET, "eft_getPropMagnet.mp3"},
    {EFT_GET_PROP_POWER, "eft_getPropPower.mp3"},
    {EFT_SHOP, "eft_shop.mp3"},
    {EFT_PURCHASE_SUCCEED_1, "eft_purchaseSucceed_1.mp3"},
    {EFT_PURCHASE_SUCCEED_2, "eft_purchaseSucceed_2.mp3"},
    {EFT_PURCHASE_SUCCEED_3, "eft_purchaseSucceed_3.mp3"},
    {EFT_BIG_COIN, "eft_bigCoin.mp3"},
    {EFT_GETCOIN, "eft_getcoin.mp3"},
    {EFT_FALL_DOWN, "eft_fallDown.mp3"},
    {EFT_STAMPEDE_1, "eft_stampede1.mp3"},
    {EFT_STAMPEDE_2, "eft_stampede2.mp3"},
    {EFT_CHEER, "eft_cheer.mp3"},
    {EFT_MAJOR_IN_READY, "eft_majorInReady.mp3"},
    {EFT_CLICK_START_GAME_1, "eft_clickStartGame_1.mp3"},
    {EFT_CLICK_START_GAME_2, "eft_clickStartGame_2.mp3"},
    {EFT_DRAG, "eft_drag.mp3"},
    {EFT_AFTER_DEATH_1, "eft_afterDeath_1.mp3"},
    {EFT_AFTER_DEATH_2, "eft_afterDeath_2.mp3"},
    {EFT_LEFT_STEP, "eft_leftStep.mp3"},
    {EFT_RIGHT_STEP, "eft_rightStep.mp3"},
    {EFT_GREENMAN_STEP, "eft_greenmanStep.mp3"},
    {EFT_STREAKING, "eft_streaking.mp3"},
    {EFT_CATCH_SUPERMAN, "eft_catchSuperman.mp3"},
    {EFT_HIT_SUPERMAN, "eft_hitSuperman.mp3"},
    {EFT_SUPERMAN_HITED, "eft_supermanHited.mp3"},
    {EFT_FINAL_BLOW_BOSS, "eft_finalBlowBoss.mp3"},
    {EFT_LITTLE_EXPLO_DEFEAT_BOSS, "eft_littleExploDefeatBoss.mp3"},
    {EFT_BIG_EXPLO_DEFEAT_BOSS, "eft_bigExploDefeatBoss.mp3"},
    {EFT_TEASE_SUPERMAN, "eft_tease_superman.mp3"},
    {EFT_CLICK_BTN, "eft_clickBtn.mp3"},
    {EFT_JUMP_COIN, "eft_jumpCoin.mp3"},
    {EFT_FAIL_SKY_BOSS, "eft_failSkyBoss.mp3"},
    {EFT_FLY_PIG, "eft_flyPig.mp3"},
    {EFT_APPEAR_MANGO, "eft_appearMango.mp3"},
};

// Returns null both for an id with no entry and for one whose path came back empty, so callers
// treat the two alike.
const std::string* pathOf(const std::map<int, std::string>& table, int id) {
    auto found = table.find(id);
    return found == table.end() || found->second.empty() ? nullptr : &found->second;
}

} // namespace

AudioManager* AudioManager::getInstance() {
    if (!s_instance)
        s_instance = new AudioManager();
    return s_instance;
}

void AudioManager::purgeInstance() {
    delete s_instance;
    s_instance = nullptr;
}

AudioManager::AudioManager() {
    initTables();
}

void AudioManager::initTables() {
    for (const Row& row : kBackgrounds)
        addBackgroundMusic(row.id, row.file);
    for (const Row& row : kEffects)
        addEffect(row.id, row.file);
}

void AudioManager::addBackgroundMusic(int id, const std::string& fileName) {
    // emplace leaves an existing id's path unchanged, so the first file added for an id wins.
    m_backgrounds.emplace(id, ResourceUtil::getInstance()->getSoundPath(kMusicFolder, fileName));
}

void AudioManager::addEffect(int id, const std::string& fileName) {
    auto [entry, added] =
        m_effects.emplace(id, ResourceUtil::getInstance()->getSoundPath(kMusicFolder, fileName));
    // This preloads whatever path the id holds, which is the earlier one when the id was already
    // present.
    preloadEffect(entry->second);
}

void AudioManager::preloadEffect(const std::string& path) {
    KiteAudio::AudioEngine::sharedEngine()->preloadEffect(path.c_str());
}

uint32_t AudioManager::playEffect(MUSIC_EFT_ID id, bool loop) {
    // With sound off, nothing reaches the engine and 0 is returned; an unmapped id also returns 0.
    if (!SoundSettings::get()->getIsSoundOn())
        return 0;
    const std::string* path = pathOf(m_effects, id);
    if (!path)
        return 0;
    return KiteAudio::AudioEngine::sharedEngine()->playEffect(path->c_str(), loop);
}

void AudioManager::playBackgroundMusic(MUSIC_BG_ID id, bool loop) {
    const std::string* path = pathOf(m_backgrounds, id);
    if (!path)
        return;
    SoundSettings* settings = SoundSettings::get();
    // The id is stored before the music switch is checked, so it is recorded even when nothing
    // plays; an unmapped id returns earlier and leaves the stored id as it was.
    settings->setCurBgMusicId(id);
    if (!settings->getIsMusicOn())
        return;
    KiteAudio::AudioEngine::sharedEngine()->playBackgroundMusic(path->c_str(), loop);
}

void AudioManager::pauseBackgroundMusic() {
    // Pausing music and stopping effects ignore the player's switches.
    KiteAudio::AudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AudioManager::stopAllEffects() {
    KiteAudio::AudioEngine::sharedEngine()->stopAllEffects();
}

std::string AudioManager::effectPath(int id) const {
    const std::string* path = pathOf(m_effects, id);
    // Returns a copy of the path, empty for an unmapped id.
    return path ? *path : std::string();
}

std::string AudioManager::backgroundPath(int id) const {
    const std::string* path = pathOf(m_backgrounds, id);
    return path ? *path : std::string();
}
