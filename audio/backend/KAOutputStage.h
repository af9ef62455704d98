#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace KiteAudio {

// Keeps interleaved float frames within a ceiling below full scale: the gain drops at once to
// what the loudest sample of a frame allows and recovers smoothly, so music and any number of
// effects together never reach the converter's limits.
class KAPeakLimiter {
public:
    KAPeakLimiter(float ceiling, float releaseSeconds, int rate);
    void process(float* samples, int frames, int channels);
    float gain() const { return m_gain; }

private:
    float m_ceiling;
    float m_release;
    float m_gain = 1.0f;
};

// The last stage before the sound device. The engine's sources are mixed on a loopback device
// whose context the engine makes current; a worker renders that mix in short blocks, passes it
// through the limiter and queues it on one source of the real device. Without the loopback
// extension the device's own context is used as it is.
class KAOutputStage {
public:
    // Ceiling of the mixed output, a little under full scale (-1 dBFS).
    static constexpr float kCeiling = 0.89f;

    // Null when no device can be opened or it refuses a context; the reason is in *why.
    static KAOutputStage* open(const char** why);
    ~KAOutputStage();
    KAOutputStage(const KAOutputStage&) = delete;
    KAOutputStage& operator=(const KAOutputStage&) = delete;

    // The context the engine's sources live in.
    ALCcontext* context() const { return m_mixContext; }
    bool limited() const { return m_mixDevice != nullptr; }

private:
    KAOutputStage() = default;
    bool startLoopback();
    void pump();
    void stopWorker();
    static void stopWorkersAtExit();
    void fill(ALuint buffer);

    ALCdevice* m_outDevice = nullptr;
    ALCcontext* m_outContext = nullptr;
    ALCdevice* m_mixDevice = nullptr; // the loopback device; null when mixing directly
    ALCcontext* m_mixContext = nullptr;
    ALuint m_source = 0;
    std::vector<ALuint> m_buffers;
    int m_rate = 44100;
    std::vector<float> m_mix;
    std::vector<int16_t> m_pcm;
    KAPeakLimiter* m_limiter = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

} // namespace KiteAudio
