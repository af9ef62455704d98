// Effect storm: 100 effect plays per frame for 600 frames over the generator's effects, with the
// music streaming, on whatever device OpenAL opens (ALSOFT_DRIVERS=null for none). Prints one
// line:
//   plays=P frames=F us_per_play=X allocations_after_first_frame=A
// Usage: bench_audio [--frames F] [--per-frame N] [--resources DIR]
#include "audio/AudioEngine.h"
#include "audio/backend/KAAudioManager.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kitetest/AllocationCounter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kEffects[] = {
    "music/eft_jump.mp3",      "music/eft_getcoin.mp3",  "music/eft_bigCoin.mp3",
    "music/eft_hurt.mp3",      "music/eft_clickBtn.mp3", "music/eft_leftStep.mp3",
    "music/eft_rightStep.mp3", "music/eft_drag.mp3",
};
constexpr int kEffectCount = sizeof(kEffects) / sizeof(kEffects[0]);

} // namespace

int main(int argc, char** argv) {
    int frames = 600, perFrame = 100;
    std::string resources = SKYRUN_DEFAULT_RESOURCES;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames"))
            frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--per-frame"))
            perFrame = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--resources"))
            resources = argv[i + 1];
    }
    kite::KTFileUtilsLinux::setResourceRoot(resources);
    KiteAudio::AudioEngine* audio = KiteAudio::AudioEngine::sharedEngine();
    audio->playBackgroundMusic("music/bg_gaming_city.mp3", true);

    // The first frame plays each file once: that decodes it and remembers its path.
    long allocations = 0;
    double seconds = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == 1)
            kitetest::g_counting = true;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perFrame; ++i)
            audio->playEffect(kEffects[i % kEffectCount]);
        KiteAudio::KAAudioManager::frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    kitetest::g_counting = false;
    allocations = kitetest::g_allocations;
    const long plays = static_cast<long>(frames) * perFrame;
    std::printf("plays=%ld frames=%d us_per_play=%.3f allocations_after_first_frame=%ld\n", plays,
                frames, seconds * 1e6 / plays, allocations);
    KiteAudio::AudioEngine::end();
    return allocations == 0 ? 0 : 1;
}
