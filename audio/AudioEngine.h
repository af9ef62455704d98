#pragma once

namespace KiteAudio {

// The audio engine as far as the application lifecycle needs it: pausing and
// resuming music and effects. Silent until the engine proper plays sound.
class AudioEngine {
public:
    static AudioEngine* sharedEngine();
    static void end();

    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void pauseAllEffects();
    void resumeAllEffects();

    bool isBackgroundMusicPaused() const { return m_musicPaused; }
    bool areEffectsPaused() const { return m_effectsPaused; }

private:
    AudioEngine() = default;

    bool m_musicPaused = false;
    bool m_effectsPaused = false;
};

} // namespace KiteAudio
