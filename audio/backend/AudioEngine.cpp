/*
 * Back-end singleton that the front audio engine forwards to. Construction fetches or creates the
 * audio manager, takes its sound engine and builds a buffer manager on it. Music calls go to the
 * manager; effect calls turn a file into a sound id through the buffer manager, then act on the
 * sound engine. Creation and end() are serialised by a class mutex.
 */
#include "audio/backend/AudioEngine.h"

#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KABufferManager.h"
#include "audio/backend/KASoundEngine.h"

#include <mutex>

namespace KiteAudio::backend {

namespace {

std::mutex s_classLock;
AudioEngine* s_shared = nullptr;

} // namespace

AudioEngine* AudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(s_classLock);
    if (!s_shared)
        s_shared = new AudioEngine();
    return s_shared;
}

// The buffer manager, built on the manager's sound engine, is deleted with this object before the
// audio manager is ended.
void AudioEngine::end() {
    std::lock_guard<std::mutex> lock(s_classLock);
    delete s_shared;
    s_shared = nullptr;
    KAAudioManager::end();
}

AudioEngine::AudioEngine() {
    m_audioManager = KAAudioManager::sharedManager();
    m_soundEngine = m_audioManager->soundEngine();
    m_bufferManager = new KABufferManager(m_soundEngine);
}

// Only the buffer manager is owned here; the audio manager and the sound engine are let go through
// KAAudioManager::end().
AudioEngine::~AudioEngine() {
    m_audioManager = nullptr;
    delete m_bufferManager;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    m_audioManager->preloadBackgroundMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    m_audioManager->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    m_audioManager->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    m_audioManager->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    m_audioManager->resumeBackgroundMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    m_audioManager->rewindBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_audioManager->isBackgroundMusicPlaying();
}

bool AudioEngine::willPlayBackgroundMusic() const {
    return m_audioManager->willPlayBackgroundMusic();
}

// Plays at neutral settings: pitch 1, pan 0, gain 1.
uint32_t AudioEngine::playEffect(std::string_view file, bool loop) {
    return playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// A file that yields no buffer returns kKASoundSilenced instead of playing. Otherwise the sound
// engine plays the id in source group 0, and its return value is the effect handle.
uint32_t AudioEngine::playEffect(std::string_view file, bool loop, float pitch, float pan,
                                 float gain) {
    const int soundId = m_bufferManager->bufferForFile(file, true);
    if (soundId == kKABufferNone)
        return kKASoundSilenced;
    return m_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void AudioEngine::stopEffect(uint32_t effectId) {
    m_soundEngine->stopSound(effectId);
}

void AudioEngine::pauseEffect(uint32_t effectId) {
    m_soundEngine->pauseSound(effectId);
}

void AudioEngine::resumeEffect(uint32_t effectId) {
    m_soundEngine->resumeSound(effectId);
}

void AudioEngine::stopAllEffects() {
    m_soundEngine->stopAllSounds();
}

void AudioEngine::pauseAllEffects() {
    m_soundEngine->pauseAllSounds();
}

void AudioEngine::resumeAllEffects() {
    m_soundEngine->resumeAllSounds();
}

void AudioEngine::preloadEffect(std::string_view file) {
    m_bufferManager->bufferForFile(file, true);
}

void AudioEngine::unloadEffect(std::string_view file) {
    m_bufferManager->releaseBufferForFile(file);
}

KASoundSource* AudioEngine::soundSourceForFile(std::string_view file) {
    const int soundId = m_bufferManager->bufferForFile(file, true);
    if (soundId == kKABufferNone)
        return nullptr;
    return m_soundEngine->soundSourceForSound(soundId, 0);
}

// Repeating the current value does nothing, so the manager is told only on a change; setEnabled
// follows the same rule.
void AudioEngine::setMute(bool mute) {
    if (mute == m_mute)
        return;
    m_mute = mute;
    m_audioManager->setMute(mute);
}

void AudioEngine::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_audioManager->setEnabled(enabled);
}

float AudioEngine::backgroundMusicVolume() const {
    return m_audioManager->backgroundMusic()->volume();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_audioManager->backgroundMusic()->setVolume(volume);
}

// The effects volume is the sound engine's master gain, kept apart from the music source's volume.
float AudioEngine::effectsVolume() const {
    return m_soundEngine->masterGain();
}

void AudioEngine::setEffectsVolume(float volume) {
    m_soundEngine->setMasterGain(volume);
}

} // namespace KiteAudio::backend
