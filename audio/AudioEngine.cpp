#include "audio/AudioEngine.h"

namespace KiteAudio {

namespace {
AudioEngine* s_sharedEngine = nullptr;
} // namespace

AudioEngine* AudioEngine::sharedEngine() {
    if (!s_sharedEngine)
        s_sharedEngine = new AudioEngine();
    return s_sharedEngine;
}

void AudioEngine::end() {
    delete s_sharedEngine;
    s_sharedEngine = nullptr;
}

void AudioEngine::pauseBackgroundMusic() {
    m_musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    m_musicPaused = false;
}

void AudioEngine::pauseAllEffects() {
    m_effectsPaused = true;
}

void AudioEngine::resumeAllEffects() {
    m_effectsPaused = false;
}

} // namespace KiteAudio
