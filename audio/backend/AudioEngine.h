#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KiteAudio {

class KAAudioManager;
class KABufferManager;
class KASoundEngine;
class KASoundSource;

namespace backend {

// Carries out the simple audio interface's calls: music on the audio manager's music channel,
// effects on the sound engine's group 0, file names turned into sound ids by a buffer manager.
class AudioEngine {
public:
    static AudioEngine* sharedEngine();
    static void end();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file) { playBackgroundMusic(file, true); }
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;

    uint32_t playEffect(std::string_view file, bool loop);
    uint32_t playEffect(std::string_view file, bool loop, float pitch, float pan, float gain);
    void stopEffect(uint32_t effectId);
    void pauseEffect(uint32_t effectId);
    void resumeEffect(uint32_t effectId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(std::string_view file);
    void unloadEffect(std::string_view file);
    // An autoreleased source holding the file's sound, or null.
    KASoundSource* soundSourceForFile(std::string_view file);

    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    KAAudioManager* audioManager() const { return m_audioManager; }
    KASoundEngine* soundEngine() const { return m_soundEngine; }
    KABufferManager* bufferManager() const { return m_bufferManager; }

private:
    AudioEngine();
    ~AudioEngine();

    KAAudioManager* m_audioManager = nullptr;
    KASoundEngine* m_soundEngine = nullptr;
    KABufferManager* m_bufferManager = nullptr;
    bool m_mute = false;
    bool m_enabled = true;
};

} // namespace backend
} // namespace KiteAudio
