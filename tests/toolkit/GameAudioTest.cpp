/*
 * Runs the game's audio layer (AudioManager, SoundGroupManager and the sound settings) against the
 * real audio backend, using a per-test copy of the bundled music folder. SetUp only copies the
 * files and sets the writable root. Each test then calls useResources before its first
 * AudioManager::getInstance, so effect and background paths resolve inside the copy; the first
 * test deletes files before that call. TearDown purges the three singletons and clears the
 * writable root, so the next test builds them fresh.
 */
#include "kitetest/AudioFixture.h"
#include "Classes/data/DataCenter.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/SoundGroupManager.h"
#include "Classes/toolkit/SoundSettings.h"
#include "audio/backend/AudioEngine.h"
#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KABufferManager.h"
#include "audio/backend/KASoundEngine.h"

#include <AL/al.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace KiteAudio;
using audiotest::AudioFixture;
namespace fs = std::filesystem;

namespace {

// The game's sound over a copy of the generator's music folder, with the writable folder in the
// fixture's temporary folder.
class GameAudioTest : public AudioFixture {
protected:
    // Copies every file of the bundle's music folder into dir/res/music, so a test can delete
    // effects without touching the shared bundle.
    void SetUp() override {
        AudioFixture::SetUp();
        fs::create_directories(dir + "/res/music");
        for (const auto& e : fs::directory_iterator(audiotest::bundleDir() + "/music"))
            fs::copy_file(e.path(), dir + "/res/music/" + e.path().filename().string());
        kite::KTFileUtilsLinux::setWritableRoot(dir);
    }
    void TearDown() override {
        // The group manager, the audio manager and the data center are purged in this order. The
        // writable root is cleared before the base fixture tears down the temporary folder.
        SoundGroupManager::purgeInstance();
        AudioManager::purgeInstance();
        DataCenter::purgeInstance();
        kite::KTFileUtilsLinux::setWritableRoot("");
        AudioFixture::TearDown();
    }
    // Kept out of SetUp so a test can change the copied folder before any path is resolved through
    // the resource root.
    void useResources() { kite::KTFileUtilsLinux::setResourceRoot(dir + "/res"); }
    SettingDomain& settings() { return DataCenter::getInstance()->getSettingDomain(); }
    backend::AudioEngine* back() { return backend::AudioEngine::sharedEngine(); }
    // Resolves the path the same way the game does and returns the buffer id the backend holds for
    // that file. Tests use it to check that an effect was decoded, and that two paths share one
    // buffer.
    int soundIdOf(const std::string& path) {
        return back()->bufferManager()->bufferForFile(
            kite::KTFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str()), false);
    }
};

// Both deleted effects report the error sound's path, while files that still exist keep their own
// music/ paths.
TEST_F(GameAudioTest, EffectsArePreloadedOnceAndMissingOnesShareTheErrorSound) {
    fs::remove(dir + "/res/music/eft_jump.mp3");
    fs::remove(dir + "/res/music/eft_hurt.mp3");
    useResources();
    AudioManager* audio = AudioManager::getInstance();
    EXPECT_EQ(audio->effectPath(EFT_JUMP), "music/error.caf");
    EXPECT_EQ(audio->effectPath(EFT_HURT), "music/error.caf");
    EXPECT_EQ(audio->effectPath(EFT_CLICK_BTN), "music/eft_clickBtn.mp3");
    EXPECT_EQ(audio->backgroundPath(BG_GAMING_SEA), "music/bg_gaming_sea.mp3");
    // 36 effect files and the error sound: 37 buffers, the error sound decoded once.
    const int errorId = soundIdOf("music/error.caf");
    ASSERT_NE(errorId, kKABufferNone);
    EXPECT_EQ(soundIdOf(audio->effectPath(EFT_APPEAR_MANGO)), 36);
    // A return of 0 means nothing was started for that id.
    for (int id : {0, 17, 40})
        EXPECT_EQ(audio->playEffect(static_cast<MUSIC_EFT_ID>(id)), 0u) << id;
    // A missing effect still plays: it plays the error sound and gets a real sound id below
    // kKASoundSilenced.
    const uint32_t played = audio->playEffect(EFT_JUMP);
    EXPECT_NE(played, 0u);
    EXPECT_LT(played, kKASoundSilenced);
    // Playing the fallback decodes nothing new; the error sound keeps the buffer it had before.
    EXPECT_EQ(soundIdOf("music/error.caf"), errorId);
}

TEST_F(GameAudioTest, SwitchesDecideWhatPlays) {
    useResources();
    AudioManager* audio = AudioManager::getInstance();
    // With the sound switch off, effects return 0. Once it is back on, the same effect gets a
    // playing id.
    settings().setIsSoundOn(false);
    EXPECT_EQ(audio->playEffect(EFT_CLICK_BTN), 0u);
    settings().setIsSoundOn(true);
    EXPECT_LT(audio->playEffect(EFT_CLICK_BTN), kKASoundSilenced);

    // Before any background request, the recorded id reads -10.
    EXPECT_EQ(settings().getCurBgMusicId(), -10);
    // With music off, the request is still recorded as the current track, but the backend starts
    // nothing.
    settings().setIsMusicOn(false);
    audio->playBackgroundMusic(BG_GAMING_SEA);
    EXPECT_EQ(settings().getCurBgMusicId(), BG_GAMING_SEA);
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    // Id 1 requested while music is off leaves the recorded id at BG_GAMING_SEA.
    audio->playBackgroundMusic(static_cast<MUSIC_BG_ID>(1));
    EXPECT_EQ(settings().getCurBgMusicId(), BG_GAMING_SEA);

    // Turning music on and replaying the recorded id starts the sea track in the backend.
    settings().setIsMusicOn(true);
    audio->playBackgroundMusic(static_cast<MUSIC_BG_ID>(settings().getCurBgMusicId()));
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    EXPECT_NE(
        back()->audioManager()->backgroundMusic()->audioSourceFilePath().find("bg_gaming_sea.mp3"),
        std::string::npos);
    // Pausing makes the backend report no background music playing.
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
}

// The in-turn mode uses one turn counter shared by all groups. When the counter passes the group's
// size, it wraps back to the group's first member.
TEST_F(GameAudioTest, GroupsPlayInTurnOrAtRandom) {
    useResources();
    AudioManager* audio = AudioManager::getInstance();
    SoundGroupManager* groups = SoundGroupManager::getInstance();
    // Which effect a group played: all else is stopped first, so one source plays.
    auto play = [&](int mode, int group) -> int {
        audio->stopAllEffects();
        groups->playGroupEffect(mode, group);
        KASoundEngine* engine = back()->soundEngine();
        // Walks every backend source and skips those not playing. For a playing one, it matches
        // the source's OpenAL buffer against the buffer of each effect id from 1 to 39. It returns
        // 0 when no source plays a known effect.
        for (int i = 0; i < engine->sourceTotal(); ++i) {
            ALint state = 0, buffer = 0;
            alGetSourcei(engine->sourceIdAt(i), AL_SOURCE_STATE, &state);
            alGetSourcei(engine->sourceIdAt(i), AL_BUFFER, &buffer);
            if (state != AL_PLAYING)
                continue;
            for (int id = 1; id <= 39; ++id)
                if (static_cast<ALint>(engine->bufferIdOf(soundIdOf(audio->effectPath(id)))) ==
                    buffer)
                    return id;
        }
        return 0;
    };

    // With sound off, the group plays nothing and the shared turn does not advance from 0.
    settings().setIsSoundOn(false);
    EXPECT_EQ(play(SoundGroupManager::kModeInTurn, GROUP_PURCHASE_SUCCEED), 0);
    EXPECT_EQ(groups->turn(), 0);
    settings().setIsSoundOn(true);
    // Purchase has three members, 8 to 10. Turns 1, 2 and 3 play them, and the fourth turn wraps
    // to 8, leaving the turn at 1.
    for (int expected : {8, 9, 10, 8})
        EXPECT_EQ(play(SoundGroupManager::kModeInTurn, GROUP_PURCHASE_SUCCEED), expected);
    // Stampede has two members, 14 and 15. The shared turn is now 2, so it plays its second
    // member.
    EXPECT_EQ(play(SoundGroupManager::kModeInTurn, GROUP_STAMPEDE), 15); // turn 2
    // Turn 3 gives purchase its third member, 10.
    EXPECT_EQ(play(SoundGroupManager::kModeInTurn, GROUP_PURCHASE_SUCCEED), 10);
    EXPECT_EQ(play(SoundGroupManager::kModeInTurn, GROUP_STAMPEDE), 14); // 4 > 2: back to 1
    // Groups 1, 2 and 6 and mode 7 all play nothing. The turn stays at the 1 set by the stampede
    // wrap.
    for (int g : {1, 2, 6})
        EXPECT_EQ(play(SoundGroupManager::kModeInTurn, g), 0);
    EXPECT_EQ(play(7, GROUP_STAMPEDE), 0);
    EXPECT_EQ(groups->turn(), 1);

    // Random members come from the seeded random source; both show up.
    std::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i)
        seen.insert(play(SoundGroupManager::kModeRandom, GROUP_AFTER_DEATH));
    EXPECT_EQ(seen, (std::set<int>{22, 23}));
}

// Checks what SoundSettings::get reports when no DataCenter exists, while one lives, and after it
// is purged.
TEST_F(GameAudioTest, SettingsRecordTakesOverTheSwitchesWhileItLives) {
    useResources();
    DataCenter::purgeInstance();
    // Background music plays and is recorded even though the data center was purged just before.
    AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_HILL);
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    EXPECT_EQ(SoundSettings::get()->getCurBgMusicId(), BG_GAMING_HILL);
    // While the data center lives, SoundSettings::get is its settings domain, so the switch below
    // silences effects.
    EXPECT_EQ(SoundSettings::get(), &settings());
    settings().setIsSoundOn(false);
    EXPECT_EQ(AudioManager::getInstance()->playEffect(EFT_JUMP), 0u);
    // Once the data center is purged again, get() no longer reports the sound switch as off.
    DataCenter::purgeInstance();
    EXPECT_TRUE(SoundSettings::get()->getIsSoundOn());
}

} // namespace
