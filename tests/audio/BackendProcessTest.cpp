// OpenAL Soft reads its driver list once per process: these run in a child of their own.
#include "kitetest/AudioFixture.h"
#include "kitetest/LogCapture.h"
#include "audio/AudioEngine.h"
#include "audio/backend/AudioEngine.h"
#include "audio/backend/KASoundEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

using namespace KiteAudio;
using audiotest::AudioFixture;

namespace {

class BackendProcessTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The threadsafe style re-runs the test binary for each death test, so every child reads
        // the OpenAL Soft settings fresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// Without a device: one log line for the whole process, failure values, no crash.
void runWithoutDevice(const std::string& dir) {
    // No driver of that name exists, so no device can open.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // Capture starts before the engine is first built, so the first device message is counted too.
    kitetest::captureLog();
    kite::KTFileUtilsLinux::setResourceRoot(dir);
    kitetest::writeTone(dir + "/e.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.2);
    bool ok = true;
    // Two rounds with end() between them. The count must still be one, so a rebuilt engine must
    // not log the missing device again.
    for (int round = 0; round < 2; ++round) {
        AudioEngine* engine = AudioEngine::sharedEngine();
        engine->preloadEffect("e.wav");
        ok &= engine->playEffect("e.wav") == kKASoundSilenced;
        engine->playBackgroundMusic("e.wav", true);
        engine->pauseBackgroundMusic();
        engine->resumeBackgroundMusic();
        engine->pauseAllEffects();
        engine->resumeAllEffects();
        engine->stopAllEffects();
        ok &= !backend::AudioEngine::sharedEngine()->isBackgroundMusicPlaying();
        ok &= backend::AudioEngine::sharedEngine()->soundSourceForFile("e.wav") == nullptr;
        AudioEngine::end();
    }
    const std::string s = kitetest::capturedLog();
    size_t count = 0;
    for (size_t at = s.find("no sound device"); at != std::string::npos;
         at = s.find("no sound device", at + 1))
        ++count;
    // EXPECT_EXIT matches its pattern against the child's stderr, so the verdict is printed there.
    std::fprintf(stderr, "ok=%d lines=%zu\n", ok, count);
    // _Exit skips destructors and exit handlers, and the exit code carries the verdict.
    std::_Exit(ok && count == 1 ? 0 : 1);
}

TEST_F(BackendProcessTest, WithoutADeviceEverythingIsASilentNoOp) {
    EXPECT_EXIT(runWithoutDevice(dir), ::testing::ExitedWithCode(0), "ok=1 lines=1");
}

// OpenAL Soft writes what it plays into DIR/out.wav (22050 Hz, stereo, 16-bit); returns that path.
std::string useWaveBackend(const std::string& dir) {
    const std::string out = dir + "/out.wav", conf = dir + "/alsoft.conf";
    // The settings file selects the wave writer and fixes its rate, channels and sample type,
    // which the reader below relies on.
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 22050\nchannels = stereo\n"
                           "sample-type = int16\n[wave]\nfile = "
                        << out << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    // Both variables must be set before the first device opens, which is why each test runs in its
    // own child.
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    return out;
}

// Through the wave-file backend: the written file holds the tone, for as long as it lasts.
void renderToWaveFile(const std::string& dir) {
    const std::string out = useWaveBackend(dir);
    const double seconds = 0.5;
    const std::string effect = dir + "/tone.wav";
    kitetest::writeTone(effect, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, seconds, 1000.0, 0.8);
    {
        auto* engine = new KASoundEngine();
        // Exit codes 2, 3 and 4 tell which step failed; only 0 passes.
        if (!engine->init() || !engine->loadBuffer(0, effect))
            std::_Exit(2);
        audiotest::sleepMs(200);
        if (engine->playSound(0, 0, 1, 0, 1, false) >= kKASoundSilenced)
            std::_Exit(3);
        // Waits a full second, twice the tone's length, so the whole tone is played before the
        // device closes.
        audiotest::sleepMs(1000);
        engine->release(); // closes the device, which finishes the file
    }
    SF_INFO info = {};
    SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
    if (!f)
        std::_Exit(4);
    std::vector<float> pcm(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, pcm.data(), info.frames);
    sf_close(f);
    long first = -1, last = -1;
    double energy = 0;
    for (long i = 0; i < info.frames; ++i) {
        // Only the first channel of each frame is examined.
        const float v = pcm[i * info.channels];
        // Samples above 0.05 in magnitude count as heard; the first and last of them bound the
        // span.
        if (std::fabs(v) > 0.05f) {
            if (first < 0)
                first = i;
            last = i;
        }
        energy += v * v;
    }
    // The span in frames divided by the rate: a 0.5 s tone at 22050 Hz spans about 11025 frames,
    // and it must be within 0.02 s.
    const double heard = first < 0 ? 0 : double(last - first + 1) / info.samplerate;
    // The energy sums every frame but is divided by the span only; frames outside the span are all
    // under 0.05.
    const double rms = first < 0 ? 0 : std::sqrt(energy / double(last - first + 1));
    std::fprintf(stderr, "heard=%.3f rms=%.3f rate=%d\n", heard, rms, info.samplerate);
    std::_Exit(std::fabs(heard - seconds) < 0.02 && rms > 0.1 ? 0 : 1);
}

TEST_F(BackendProcessTest, TheWaveBackendWritesThePlayedSoundAtItsLength) {
    EXPECT_EXIT(renderToWaveFile(dir), ::testing::ExitedWithCode(0), "heard=");
}

// Music and a crowd of loud effects together: the written mix stays under full scale.
void mixManyEffectsOverMusic(const std::string& dir) {
    const std::string out = useWaveBackend(dir);
    kite::KTFileUtilsLinux::setResourceRoot(dir);
    const int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    kitetest::writeTone(dir + "/music.wav", format, 2, 22050, 2.0, 220.0, 0.9);
    for (int i = 0; i < 4; ++i)
        kitetest::writeTone(dir + "/e" + std::to_string(i) + ".wav", format, 1, 22050, 0.6,
                            330.0 + 110.0 * i, 0.95);
    {
        AudioEngine* engine = AudioEngine::sharedEngine();
        engine->playBackgroundMusic("music.wav", true);
        audiotest::sleepMs(200);
        // Twenty-four effects, 10 ms apart, cycle through the four loud tones while the music
        // plays.
        for (int i = 0; i < 24; ++i) {
            if (engine->playEffect(("e" + std::to_string(i % 4) + ".wav").c_str()) >=
                kKASoundSilenced)
                std::_Exit(3);
            audiotest::sleepMs(10);
        }
        // Waits 800 ms so the last 0.6 s effects finish before the device closes.
        audiotest::sleepMs(800);
        AudioEngine::end(); // closes the device, which finishes the file
    }
    SF_INFO info = {};
    SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
    if (!f)
        std::_Exit(4);
    std::vector<short> pcm(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(f, pcm.data(), info.frames);
    sf_close(f);
    int loudest = 0;
    long atFullScale = 0;
    for (short v : pcm) {
        loudest = std::max(loudest, std::abs(int(v)));
        // Counts samples at either 16-bit limit; a single one fails the run.
        atFullScale += v >= 32767 || v <= -32768;
    }
    std::fprintf(stderr, "loudest=%d full=%ld\n", loudest, atFullScale);
    // Loud, so the crowd was heard, and never at the converter's limits.
    std::_Exit(atFullScale == 0 && loudest > 20000 ? 0 : 1);
}

TEST_F(BackendProcessTest, ManyEffectsOverMusicNeverReachFullScale) {
    EXPECT_EXIT(mixManyEffectsOverMusic(dir), ::testing::ExitedWithCode(0), "loudest=");
}

} // namespace
