#pragma once

#include "audio/TypeInfo.h"

#include <cstdint>

namespace KiteAudio {

// The one door through which the engine and the game reach sound: music and effects by file
// name, resolved through the engine's file utilities. Without a sound device every call is a
// silent no-op; effects then answer kKASoundSilenced.
class AudioEngine final : public TypeInfo {
public:
    static AudioEngine* sharedEngine();
    // Deletes the engine and ends the back end; harmless when there is none.
    static void end();

    uint32_t getClassTypeInfo() override;

    void preloadBackgroundMusic(const char* path);
    void playBackgroundMusic(const char* path, bool loop = false);
    // The flag changes nothing: the music stays loaded.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // The handle of the playing effect, or kKASoundSilenced / kKASoundNoSource.
    uint32_t playEffect(const char* path, bool loop = false);
    void preloadEffect(const char* path);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

private:
    AudioEngine() = default;
    ~AudioEngine() = default;
};

} // namespace KiteAudio
