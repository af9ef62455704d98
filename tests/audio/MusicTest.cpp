/*
 * Exercises the backend's music channel. It covers play, pause, resume and stop with the playing
 * position, and looping against ending with a completion listener. It also covers the music volume
 * staying apart from the effects, a missing file, streaming one piece per frame, and recovery
 * after an interruption. The frames helper stands in for the main loop by calling the audio
 * manager's frame hook every 10 ms. The helpers read the music through the backend engine, so they
 * follow whichever track was loaded last.
 */
#include "kitetest/AudioFixture.h"
#include "audio/backend/AudioEngine.h"
#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KASoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

using namespace KiteAudio;
using audiotest::AudioFixture;
using audiotest::sleepMs;

namespace {

// Counts completion callbacks from the audio manager.
class CompletionProbe : public kite::KTObject {
public:
    void done() { ++calls; }
    int calls = 0;
};

class MusicTest : public AudioFixture {
protected:
    backend::AudioEngine* back() { return backend::AudioEngine::sharedEngine(); }
    KALongAudioSource* music() { return back()->audioManager()->backgroundMusic(); }
    double position() { return music()->audioSourcePlayer()->currentTime(); }
    // Runs the frame hook for a while, as the main loop would.
    void frames(int ms) {
        // Runs ms / 10 iterations: frames(400) makes 40 frame calls and sleeps for about 400 ms.
        for (int t = 0; t < ms; t += 10) {
            KAAudioManager::frame();
            sleepMs(10);
        }
    }
};

TEST_F(MusicTest, PlaysPausesResumesAndStopsKeepingItsPlace) {
    std::string track = tone("track.wav", 3.0);
    back()->playBackgroundMusic(track, true);
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    frames(400);
    const double played = position();
    EXPECT_GT(played, 0.2);

    back()->pauseBackgroundMusic();
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    frames(200);
    // Allows 0.25 s of drift around the paused position.
    EXPECT_NEAR(position(), played, 0.05 + 0.2); // still where it was paused, give or take
    const double paused = position();
    frames(200);
    // Once paused, further frames must not move the position at all.
    EXPECT_DOUBLE_EQ(position(), paused);
    back()->resumeBackgroundMusic();
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    frames(200);
    EXPECT_GT(position(), paused);

    // Stop keeps the position, but resume does not restart a stopped track.
    back()->stopBackgroundMusic();
    back()->resumeBackgroundMusic();
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    // The stopped track keeps its place, past the 0.3 s it had played.
    EXPECT_GT(position(), 0.3);
    // Playing the same file again starts it from the beginning on the same player.
    KAStreamPlayer* player = music()->audioSourcePlayer();
    back()->playBackgroundMusic(track, true);
    // The same file reuses its player and starts it again from the beginning.
    EXPECT_EQ(music()->audioSourcePlayer(), player);
    EXPECT_LT(position(), 0.05);
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
}

TEST_F(MusicTest, LoopsOrEndsAndTellsTheListener) {
    std::string shortTrack = tone("short.wav", 0.3);
    CompletionProbe probe;
    back()->audioManager()->setBackgroundMusicCompletionListener(
        &probe, static_cast<kite::SEL_CallFunc>(&CompletionProbe::done));
    back()->playBackgroundMusic(shortTrack, true);
    // The 0.3 s track loops through 900 ms, so it is still playing and the listener has not been
    // called.
    frames(900);
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    EXPECT_EQ(probe.calls, 0);

    back()->playBackgroundMusic(shortTrack, false);
    // Without looping the track ends inside the 900 ms, and the listener is called exactly once.
    frames(900);
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    EXPECT_EQ(probe.calls, 1);
    // The probe lives on the stack, so the listener is cleared before the probe goes away.
    back()->audioManager()->setBackgroundMusicCompletionListener(nullptr, nullptr);
}

TEST_F(MusicTest, VolumeIsKeptAcrossLoadsAndApartFromTheEffects) {
    // Set before any track is loaded, the volume must still reach each player that loads later.
    back()->setBackgroundMusicVolume(0.4f);
    back()->playBackgroundMusic(tone("a.wav", 1.0), true);
    back()->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(back()->effectsVolume(), 0.5f);
    KAAudioManager::frame();
    EXPECT_FLOAT_EQ(music()->audioSourcePlayer()->volume(), 0.4f);
    back()->playBackgroundMusic(tone("b.wav", 1.0), true);
    EXPECT_FLOAT_EQ(music()->audioSourcePlayer()->volume(), 0.4f);
    EXPECT_FLOAT_EQ(back()->backgroundMusicVolume(), 0.4f);
}

TEST_F(MusicTest, UnreadableMusicLeavesTheChannelSilent) {
    back()->playBackgroundMusic(dir + "/missing.mp3", true);
    // An unreadable file leaves no player at all.
    EXPECT_EQ(music()->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    // Pause, resume and frames on a channel with no player must pass without effect.
    back()->pauseBackgroundMusic();
    back()->resumeBackgroundMusic();
    frames(20);
    // Another file replaces the missing player.
    back()->playBackgroundMusic(tone("ok.wav", 1.0), true);
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
}

TEST_F(MusicTest, MainLoopReadsAtMostOnePiecePerFrame) {
    // The generator's MP3 track streams: starting it, and each frame, decode one piece at most.
    back()->playBackgroundMusic(audiotest::bundleDir() + "/music/bg_ready.mp3", true);
    KAStreamPlayer* player = music()->audioSourcePlayer();
    ASSERT_NE(player, nullptr);
    // Starting the stream queues one piece, and each frame adds one: after frame n, n + 1 pieces
    // are queued.
    EXPECT_EQ(player->queuedPieces(), 1);
    for (int frame = 1; frame <= 3; ++frame) {
        KAAudioManager::frame();
        EXPECT_EQ(player->queuedPieces(), frame + 1);
    }
    frames(1200);
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    EXPECT_GT(position(), 0.9);
}

TEST_F(MusicTest, AnInterruptionIsRecoveredByTheFirstPlayThatFindsNoContext) {
    const std::string click = tone("click.wav", 0.2);
    back()->preloadEffect(click);
    KAAudioManager* manager = back()->audioManager();
    // The interruption drops the current OpenAL context.
    manager->beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    // The first play after it fails with kKASoundNoSource, but it also ends the interruption and
    // restores a context.
    EXPECT_EQ(back()->playEffect(click, false), kKASoundNoSource);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_LT(back()->playEffect(click, false), kKASoundSilenced);
}

} // namespace
