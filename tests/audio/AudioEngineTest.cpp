/*
 * Exercises the front-end AudioEngine singleton and several backend pieces on tones that the
 * fixture writes into its temporary directory. It checks that effects get separate sources and
 * missing files stay silent, that end() may be called twice, and that a stopped track is not
 * resumed. Standalone tests cover the interpolation curves and the peak limiter without a fixture.
 * The last test drives faders and a pitch bender directly on a source, the sound engine and the
 * music channel.
 */
#include "kitetest/AudioFixture.h"
#include "audio/AudioEngine.h"
#include "audio/backend/AudioEngine.h"
#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KAFloatInterpolator.h"
#include "audio/backend/KAOutputStage.h"
#include "audio/backend/KASoundEngine.h"
#include "audio/backend/KASoundSource.h"
#include "audio/backend/KAPropertyModifiers.h"

#include <cmath>
#include <vector>

using namespace KiteAudio;
using audiotest::AudioFixture;

namespace {

class AudioEngineTest : public AudioFixture {};

TEST_F(AudioEngineTest, EffectsPlayOnDifferentSourcesAndMissingFilesStaySilent) {
    // Relative names like "click.wav" resolve against the fixture's directory only after this.
    kite::KTFileUtilsLinux::setResourceRoot(dir);
    tone("click.wav", 0.5);
    AudioEngine* engine = AudioEngine::sharedEngine();
    const uint32_t first = engine->playEffect("click.wav");
    const uint32_t second = engine->playEffect("click.wav");
    EXPECT_NE(first, kKASoundSilenced);
    // Two plays of one file land on different sources, so the second does not cut the first.
    EXPECT_NE(KASoundEngine::sourceIdOfHandle(first), KASoundEngine::sourceIdOfHandle(second));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine->playEffect("nothing.wav"), kKASoundSilenced);

    EXPECT_EQ(engine->getClassTypeInfo(), engine->getClassTypeInfo());
    EXPECT_EQ(engine->getClassTypeInfo(), kite::ktTypeIdOf("N9KiteAudio11AudioEngineE"));
    AudioEngine::end();
    // A second end is expected to do no harm, and the engine that sharedEngine returns afterwards
    // must still play.
    AudioEngine::end();
    EXPECT_NE(AudioEngine::sharedEngine()->playEffect("click.wav"), kKASoundSilenced);
}

TEST_F(AudioEngineTest, StoppedMusicStaysStoppedUntilPlayedAgain) {
    kite::KTFileUtilsLinux::setResourceRoot(dir);
    tone("song.wav", 2.0);
    AudioEngine* engine = AudioEngine::sharedEngine();
    backend::AudioEngine* back = backend::AudioEngine::sharedEngine();
    // Runs once with each stop flavour; even with release requested, the player object must
    // remain.
    for (bool release : {false, true}) {
        engine->playBackgroundMusic("song.wav", true);
        EXPECT_TRUE(back->isBackgroundMusicPlaying());
        engine->stopBackgroundMusic(release);
        // Resume only continues a paused track; after a stop it leaves the music silent.
        engine->resumeBackgroundMusic();
        EXPECT_FALSE(back->isBackgroundMusicPlaying());
        EXPECT_NE(back->audioManager()->backgroundMusic()->audioSourcePlayer(), nullptr);
    }
}

TEST(Interpolation, CurvesAndModifiers) {
    struct Case {
        int type;
        float start, end, t, expected;
    } cases[] = {
        {kKAInterpolationLinear, 0, 10, 0.5f, 5.0f},
        {kKAInterpolationSCurve, 0, 10, 0.5f, 5.0f},
        {kKAInterpolationExponential, 0, 10, 0.5f, 10.0f * (std::pow(2.0f, -5.0f) - 0.001f)},
        {kKAInterpolationExponential, 10, 0, 0.0f, 10.0f},
        {kKAInterpolationLinear, 0, 10, 1.0f, 10.0f},
        {kKAInterpolationExponential, 0, 10, 1.5f, 10.0f},
        {7, 0, 10, 1.0f, 10.0f},
        {7, 0, 10, 0.5f, 0.0f},
        {kKAInterpolationLinear, 0, 10, NAN, 10.0f},
    };
    // On failure the message names the type and t, because several cases share a type.
    for (const Case& c : cases)
        EXPECT_NEAR(KAFloatInterpolator(c.type, c.start, c.end).interpolate(c.t), c.expected, 1e-5)
            << c.type << " at " << c.t;
}

TEST(PeakLimiter, HoldsEverySampleUnderTheCeilingAndRecovers) {
    // Every sample must end at or under 0.89 in magnitude.
    KAPeakLimiter limiter(0.89f, 0.1f, 1000);
    // Half a second of a mix far over full scale, then quiet, with a poisoned frame between.
    std::vector<float> loud(1000), quiet(1000);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = (i % 7 == 0 ? 30.0f : 3.0f) * (i % 2 ? 1.0f : -1.0f);
    float nan[2] = {NAN, 1.0f};
    for (size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = 0.25f * (i % 2 ? 1.0f : -1.0f);
    // Each buffer holds 1000 floats, which is 500 interleaved stereo frames.
    limiter.process(loud.data(), 500, 2);
    limiter.process(nan, 1, 2);
    limiter.process(quiet.data(), 500, 2);
    for (float v : loud)
        EXPECT_LE(std::fabs(v), 0.89f);
    // The whole frame is zeroed, including its finite second sample, not just the NaN.
    EXPECT_EQ(nan[0], 0.0f);
    EXPECT_EQ(nan[1], 0.0f);
    // A tenth of a second after the burst the gain is well on its way back; at the end it is
    // back to (almost) one, and the quiet part is passed through untouched.
    EXPECT_GT(std::fabs(quiet[2 * 100]), 0.25f * 0.5f);
    EXPECT_NEAR(std::fabs(quiet.back()), 0.25f, 0.01f);
}

TEST_F(AudioEngineTest, FadersDriveTheirTargetAndStopItAtTheEnd) {
    backend::AudioEngine* back = backend::AudioEngine::sharedEngine();
    KASoundSource* source = back->soundSourceForFile(tone("pad.wav", 2.0));
    ASSERT_NE(source, nullptr);
    source->play();
    {
        // Linear from 1 to 0, so modify(t) sets the gain to 1 - t: at 0.25 the gain is 0.75.
        KASoundSourceFader fader(source, kKAInterpolationLinear, 1.0f, 0.0f);
        fader.setStopTargetWhenComplete(true);
        fader.modify(0.25f);
        EXPECT_NEAR(source->gain(), 0.75f, 1e-6);
        EXPECT_TRUE(source->isPlaying());
        // A changed end value counts at once: at t = 1 the gain lands on 0.1, and the stop flag
        // stops the source.
        fader.setEndValue(0.1f);
        EXPECT_FLOAT_EQ(fader.endValue(), 0.1f);
        fader.modify(1.0f);
        EXPECT_NEAR(source->gain(), 0.1f, 1e-6);
        EXPECT_FALSE(source->isPlaying());
    }
    // The engine fader drives the effects volume: halfway from 1 to 0 gives 0.5.
    KASoundEngineFader master(back->soundEngine(), kKAInterpolationLinear, 1.0f, 0.0f);
    master.modify(0.5f);
    EXPECT_FLOAT_EQ(back->effectsVolume(), 0.5f);

    // Halfway from 1 to 2 gives a pitch of 1.5.
    KASoundSourcePitchBender bender(source, kKAInterpolationLinear, 1.0f, 2.0f);
    bender.modify(0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    back->playBackgroundMusic(tone("song.wav", 2.0), true);
    KALongAudioSource* music = back->audioManager()->backgroundMusic();
    KALongAudioSourceFader musicFader(music, kKAInterpolationLinear, 1.0f, 0.0f);
    musicFader.setStopTargetWhenComplete(true);
    // A time past the end still lands on the end value; the stop flag leaves the long source
    // paused.
    musicFader.modify(2.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(music->paused());
}

} // namespace
