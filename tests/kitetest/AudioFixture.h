/*
 * A gtest fixture that gives each test a fresh folder under /tmp for generated sound files. tone
 * writes a sine file there through writeTone and returns its path. TearDown ends the audio engine,
 * pops an autorelease pool, resets the resource root and deletes the folder.
 */
#pragma once

#include "audio/AudioEngine.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kitetest/SoundFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace audiotest {

// A temporary folder for sound fixtures; the audio engine ends after each test.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skyrun-audio-XXXXXX";
        // mkdtemp replaces the XXXXXX in pattern in place, so dir receives the made name. If it
        // fails, ASSERT_NE ends SetUp.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        KiteAudio::AudioEngine::end();
        kite::KTPoolManager::sharedPoolManager()->pop();
        kite::KTFileUtilsLinux::setResourceRoot("");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // A 16-bit mono tone at 22050 Hz in the fixture folder.
    std::string tone(const std::string& name, double seconds,
                     int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int channels = 1,
                     int rate = 22050) {
        std::string path = dir + "/" + name;
        // A failed write is recorded with its path, but the path is still returned and the test
        // goes on.
        EXPECT_TRUE(kitetest::writeTone(path, format, channels, rate, seconds)) << path;
        return path;
    }
    std::string dir;
};

inline std::string bundleDir() {
    const char* b = std::getenv("SKYRUN_BUNDLE_DIR");
    // When SKYRUN_BUNDLE_DIR is unset, this returns an empty string.
    return b ? b : "";
}

inline void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace audiotest
