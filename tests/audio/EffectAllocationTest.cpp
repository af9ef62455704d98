/*
 * Counts heap allocations through the kitetest counter while 6000 effect plays and 60 audio
 * manager frames run. Pause-all and resume-all run inside the same window. The first play of each
 * file happens before counting starts, so the loading it does is excluded. The test needs
 * SKYRUN_BUNDLE_DIR to point at a generated bundle.
 */
#include "audio/AudioEngine.h"
#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KASoundEngine.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kitetest/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using kitetest::g_allocations;
using kitetest::g_counting;

// After the first play of each file, playing effects and feeding the music allocate nothing.
TEST(EffectAllocation, PlaysAfterTheFirstOfEachFileAllocateNothing) {
    const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
    ASSERT_NE(bundle, nullptr);
    kite::KTFileUtilsLinux::setResourceRoot(bundle);
    KiteAudio::AudioEngine* audio = KiteAudio::AudioEngine::sharedEngine();
    const char* files[] = {"music/eft_jump.mp3", "music/eft_getcoin.mp3", "music/error.caf"};
    // The music starts before the counting window, so its setup allocations are excluded.
    audio->playBackgroundMusic("music/bg_ready.mp3", true);
    // One play of each file first, so any loading happens outside the count.
    for (const char* f : files)
        ASSERT_LT(audio->playEffect(f), KiteAudio::kKASoundSilenced) << f;

    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 60; ++frame) {
        // A hundred plays per frame, cycling through the three files.
        for (int i = 0; i < 100; ++i)
            audio->playEffect(files[i % 3]);
        KiteAudio::KAAudioManager::frame();
    }
    // Pause and resume of all effects fall inside the counted window as well.
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    KiteAudio::AudioEngine::end();
    kite::KTFileUtilsLinux::setResourceRoot("");
}

} // namespace
