/*
 * Builds the path to the sound device. open takes the default device and a context, then tries to
 * set up a loopback device with a stereo float context for the engine to mix into. A worker
 * renders that mix block by block, limits it, converts it to 16-bit and keeps four blocks queued
 * on one source of the real device. If any loopback step fails, the device's own context serves as
 * the mix context, and no worker, limiter or second device exists. Stages with a worker sit in a
 * process-wide list so an exit hook can stop them.
 */
#include "audio/backend/KAOutputStage.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <fcntl.h>
#include <unistd.h>

namespace KiteAudio {

namespace {

// At 44100 Hz a block of 512 frames lasts about 11.6 ms, so four queued blocks hold about 46 ms of
// sound.
constexpr int kChannels = 2;
constexpr int kBlockFrames = 512;
constexpr int kQueuedBlocks = 4;

LPALCLOOPBACKOPENDEVICESOFT s_loopbackOpen = nullptr;
LPALCISRENDERFORMATSUPPORTEDSOFT s_formatSupported = nullptr;
LPALCRENDERSAMPLESSOFT s_render = nullptr;
PFNALCSETTHREADCONTEXTPROC s_setThreadContext = nullptr;

// Both extensions must be present and all four entry points must resolve; otherwise open falls
// back to mixing on the device's context.
bool loadExtensions() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") ||
        !alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context"))
        return false;
    s_loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s_formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    s_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    s_setThreadContext = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(
        alcGetProcAddress(nullptr, "alcSetThreadContext"));
    return s_loopbackOpen && s_formatSupported && s_render && s_setThreadContext;
}

// Opens the default device with the sound libraries' own complaints (a screenful from ALSA on a
// machine without a sound card) kept off stderr: the engine says what matters in one line.
ALCdevice* openQuietly() {
    // Flushed first so text already written reaches the real stderr; if dup or open fails, stderr
    // is left alone and the library's messages show.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (saved >= 0)
        close(saved);
    if (null >= 0)
        close(null);
    return device;
}

// Stages still open when the process exits: their workers must stop before the sound library
// tears itself down. Never destroyed, as engines held by other statics end after them.
std::mutex& liveMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::vector<KAOutputStage*>& liveStages() {
    static auto* stages = new std::vector<KAOutputStage*>();
    return *stages;
}

} // namespace

void KAOutputStage::stopWorkersAtExit() {
    std::lock_guard<std::mutex> lock(liveMutex());
    for (KAOutputStage* stage : liveStages())
        stage->stopWorker();
}

void KAOutputStage::stopWorker() {
    m_stop.store(true, std::memory_order_release);
    if (m_worker.joinable())
        m_worker.join();
}

// Per-frame recovery step: with 0.1 s at 44100 Hz, 1 - exp(-1/4410) ≈ 0.000227, so the gain closes
// about 63% of its gap to 1 in 0.1 s.
KAPeakLimiter::KAPeakLimiter(float ceiling, float releaseSeconds, int rate)
    : m_ceiling(ceiling),
      m_release(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(rate)))) {}

void KAPeakLimiter::process(float* samples, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<ptrdiff_t>(f) * channels;
        float peak = 0.0f;
        bool finite = true;
        for (int c = 0; c < channels; ++c) {
            finite = finite && std::isfinite(frame[c]);
            peak = std::fmax(peak, std::fabs(frame[c]));
        }
        // A sample that is not a number would poison the gain; the frame is silenced instead.
        if (!finite) {
            for (int c = 0; c < channels; ++c)
                frame[c] = 0.0f;
            continue;
        }
        // Recovery first, then the clamp: a frame peaking at 1.5 with gain 1 gets gain 0.89 / 1.5
        // ≈ 0.593, landing exactly on the ceiling. The gain only moves toward 1, so it never
        // amplifies.
        m_gain += (1.0f - m_gain) * m_release;
        if (peak * m_gain > m_ceiling)
            m_gain = m_ceiling / peak;
        for (int c = 0; c < channels; ++c)
            frame[c] *= m_gain;
    }
}

// why is written only on failure and must then be non-null.
KAOutputStage* KAOutputStage::open(const char** why) {
    ALCdevice* device = openQuietly();
    if (!device) {
        *why = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcGetError(device);
        alcCloseDevice(device);
        *why = "the sound device refused a context";
        return nullptr;
    }
    auto* stage = new KAOutputStage();
    stage->m_outDevice = device;
    stage->m_outContext = context;
    // A failed loopback is not a failure of open: the stage mixes directly and limited() answers
    // false.
    if (!stage->startLoopback())
        stage->m_mixContext = context;
    return stage;
}

bool KAOutputStage::startLoopback() {
    if (!loadExtensions())
        return false;
    ALCint rate = 0;
    alcGetIntegerv(m_outDevice, ALC_FREQUENCY, 1, &rate);
    m_rate = rate > 0 ? rate : 44100;
    ALCdevice* mix = s_loopbackOpen(nullptr);
    if (!mix)
        return false;
    // The library's own output limiter is turned off, since KAPeakLimiter does that work; the 0
    // ends the list.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 m_rate,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* mixContext = s_formatSupported(mix, m_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)
                                 ? alcCreateContext(mix, attributes)
                                 : nullptr;
    if (!mixContext) {
        alcCloseDevice(mix);
        return false;
    }
    // The output source and its blocks live in the device's context, used by this thread and
    // the worker alone.
    s_setThreadContext(m_outContext);
    // Clears any earlier error so the check below reflects only these two calls.
    alGetError();
    alGenSources(1, &m_source);
    m_buffers.assign(kQueuedBlocks, 0);
    alGenBuffers(kQueuedBlocks, m_buffers.data());
    const bool ok = alGetError() == AL_NO_ERROR;
    s_setThreadContext(nullptr);
    if (!ok) {
        alcDestroyContext(mixContext);
        alcCloseDevice(mix);
        return false;
    }
    m_mixDevice = mix;
    m_mixContext = mixContext;
    m_mix.assign(static_cast<size_t>(kBlockFrames) * kChannels, 0.0f);
    m_pcm.assign(m_mix.size(), 0);
    m_limiter = new KAPeakLimiter(kCeiling, 0.1f, m_rate);
    // Started only after every member that pump and fill use is set.
    m_worker = std::thread([this] { pump(); });
    std::lock_guard<std::mutex> lock(liveMutex());
    // The static makes the exit hook register once per process, whichever stage starts first.
    static const bool registered = std::atexit(stopWorkersAtExit) == 0;
    (void)registered;
    liveStages().push_back(this);
    return true;
}

void KAOutputStage::fill(ALuint buffer) {
    s_render(m_mixDevice, m_mix.data(), kBlockFrames);
    m_limiter->process(m_mix.data(), kBlockFrames, kChannels);
    for (size_t i = 0; i < m_mix.size(); ++i)
        m_pcm[i] = static_cast<int16_t>(std::lrint(m_mix[i] * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, m_pcm.data(),
                 static_cast<ALsizei>(m_pcm.size() * sizeof(int16_t)), m_rate);
    alSourceQueueBuffers(m_source, 1, &buffer);
}

void KAOutputStage::pump() {
    s_setThreadContext(m_outContext);
    // All four buffers are filled before play, so the source starts with a full queue.
    for (ALuint buffer : m_buffers)
        fill(buffer);
    alSourcePlay(m_source);
    // Wakes a few times per block: the device never waits long for the next one.
    const auto nap = std::chrono::microseconds(kBlockFrames * 1000000LL / m_rate / 4);
    while (!m_stop.load(std::memory_order_acquire)) {
        ALint processed = 0;
        alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            fill(buffer);
        }
        ALint state = AL_PLAYING;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) // ran dry while this thread was late
            alSourcePlay(m_source);
        std::this_thread::sleep_for(nap);
    }
    // Detaching the buffers lets the destructor delete them.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    s_setThreadContext(nullptr);
}

KAOutputStage::~KAOutputStage() {
    if (m_mixContext && alcGetCurrentContext() == m_mixContext)
        alcMakeContextCurrent(nullptr);
    // Only a stage whose loopback started has a worker. It leaves the exit list before the worker
    // is joined, and the worker stops before the mix context it renders from is destroyed.
    if (m_mixDevice) {
        {
            std::lock_guard<std::mutex> lock(liveMutex());
            std::vector<KAOutputStage*>& live = liveStages();
            live.erase(std::remove(live.begin(), live.end(), this), live.end());
        }
        stopWorker();
        alcDestroyContext(m_mixContext);
        alcCloseDevice(m_mixDevice);
        // The source and buffers belong to the output context, so that context is made current on
        // this thread to delete them.
        s_setThreadContext(m_outContext);
        alDeleteSources(1, &m_source);
        alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
        s_setThreadContext(nullptr);
        delete m_limiter;
    }
    // In direct mode the mix context is this same context, so it is destroyed once, here.
    if (alcGetCurrentContext() == m_outContext)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_outContext);
    alcCloseDevice(m_outDevice);
}

} // namespace KiteAudio
