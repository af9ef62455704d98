#pragma once

#include "audio/backend/KAAudioInterruptTarget.h"
#include "kite/base/KTObject.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ALCcontext_struct ALCcontext;

namespace KiteAudio {

class KAAsynchBufferLoader;
class KABufferLoadRequest;
class KASoundSource;
class KAOutputStage;

// Play results that report nothing was started.
inline constexpr uint32_t kKASoundSilenced = 0x0FEEDBAB;
inline constexpr uint32_t kKASoundNoSource = 0x0FEEDFAC;

enum { kKABufferEmpty = 0, kKABufferReady = 1, kKABufferFailed = 2 };

// Short sounds through OpenAL: the device and context, up to 32 sources split into groups that
// hand out their sources in rotation, and a table of buffers indexed by sound id.
//
// A play answers a handle: the OpenAL source name in the low 16 bits and a count of the plays on
// that source above it. Stop, pause and resume refuse a handle whose source has since been given
// to another sound, so a stale handle never acts on someone else's sound.
class KASoundEngine : public kite::KTObject, public KAAudioInterruptTarget {
public:
    static constexpr int kSourceLimit = 32;
    static constexpr int kInitialBuffers = 64;
    static constexpr int kBufferGrowth = 16;

    static void setMixerSampleRate(float rate);
    // The source name inside a play handle.
    static uint32_t sourceIdOfHandle(uint32_t handle) { return handle & 0xFFFFu; }

    KASoundEngine();
    ~KASoundEngine() override;
    // Opens the default device; without one the engine stays, but does not function.
    bool init();

    bool defineSourceGroups(const int* sizes, int total);
    bool defineSourceGroups(const std::vector<int>& sizes);
    unsigned sourceGroupTotal() const { return static_cast<unsigned>(m_groups.size()); }

    uint32_t playSound(int soundId, int groupId, float pitch, float pan, float gain, bool loop);
    void stopSound(uint32_t handle);
    void pauseSound(uint32_t handle);
    void resumeSound(uint32_t handle);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int groupId);
    void setSourceGroupNonInterruptible(int groupId, bool nonInterruptible);
    // true silences the group (and stops it); false lets it play again.
    void setSourceGroupEnabled(int groupId, bool silenced);
    bool sourceGroupEnabled(int groupId) const;

    // An autoreleased source holding one source of the group, or null.
    KASoundSource* soundSourceForSound(int soundId, int groupId);
    bool soundSourceAttachToBuffer(KASoundSource* source, int soundId);
    void soundSourcePreRelease(KASoundSource* source);
    void lockSource(int sourceIndex, bool lock);
    // Index into the source table, or -1 when no source can be taken.
    int getSourceIndexForSourceGroup(int groupId);

    bool loadBufferFromData(int soundId, const void* data, int format, int size, int freq);
    bool loadBuffer(int soundId, const std::string& filePath);
    void loadBuffersAsynchronously(const std::vector<KABufferLoadRequest*>& requests);
    // Waits for the loader started by loadBuffersAsynchronously, if any.
    void joinLoader();
    bool unloadBuffer(int soundId);
    bool resizeBuffers(int increment);
    bool validateBufferId(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;
    int bufferSizeInBytes(int soundId) const;
    int bufferFrequencyInHertz(int soundId) const;
    int bufferTotal() const { return static_cast<int>(m_buffers.size()); }
    // The OpenAL buffer name of a sound id; 0 outside the table.
    uint32_t bufferIdOf(int soundId) const {
        return soundId >= 0 && soundId < bufferTotal() ? m_buffers[soundId].bufferId : 0;
    }

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    bool functioning() const { return m_functioning; }
    int lastErrorCode() const { return m_lastErrorCode; }
    int sourceTotal() const { return m_sourceTotal; }
    bool getGainWorks() const { return m_getGainWorks; }
    ALCcontext* openALContext() const { return m_context; }
    float asynchLoadProgress() const { return m_asynchLoadProgress.load(); }
    void setAsynchLoadProgress(float progress) { m_asynchLoadProgress.store(progress); }

    // The OpenAL name of a table source; 0 outside the table.
    uint32_t sourceIdAt(int sourceIndex) const;

private:
    struct BufferInfo {
        uint32_t bufferId = 0;
        int bufferState = kKABufferEmpty;
        int format = 0;
        int sizeInBytes = 0;
        int frequencyInHertz = 0;
    };
    struct SourceInfo {
        uint32_t sourceId = 0;
        uint32_t attachedBufferId = 0;
        uint32_t plays = 0; // plays started on the source, for the handles
    };
    struct SourceGroup {
        int startIndex = 0;
        int currentIndex = 0;
        int totalSources = 0;
        bool silenced = false;
        bool nonInterruptible = false;
        std::vector<int> sourceStatuses; // source index x 2, plus 1 while locked
    };

    bool initOpenAL();
    bool setUpSourceGroups(const int* sizes, int total);
    bool generateBuffers(int first, int last);
    // Table index of the source a live handle names; -1 for a stale or foreign handle.
    int sourceIndexOfHandle(uint32_t handle) const;
    // Pauses a playing source, or plays a paused one again; other states are left alone.
    void switchSource(int index, bool pause);

    std::vector<BufferInfo> m_buffers;
    SourceInfo m_sources[kSourceLimit];
    std::vector<SourceGroup> m_groups;
    KAOutputStage* m_output = nullptr; // the device and the limiter in front of it
    ALCcontext* m_context = nullptr;
    float m_preMuteGain = 1.0f;
    std::recursive_mutex m_mutexBufferLoad;
    bool m_mute = false;
    bool m_enabled = true;
    int m_lastErrorCode = 0;
    bool m_functioning = false;
    std::atomic<float> m_asynchLoadProgress{0.0f};
    bool m_getGainWorks = false;
    int m_sourceTotal = 0;
    std::thread m_loader;
    KAAsynchBufferLoader* m_loaderObject = nullptr;
};

} // namespace KiteAudio
