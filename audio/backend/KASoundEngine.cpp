/*
 * Drives OpenAL for short sounds: init opens the output stage, makes the buffer table and as many
 * sources as the device grants (up to kSourceLimit), then puts every source into one group.
 * playSound takes a free source from a group's rotation, binds the sound's buffer and returns a
 * handle that stop, pause and resume later check against the source's play count. KASoundSource
 * objects lock a source out of its rotation through lockSource while they live. Buffers are filled
 * by loadBufferFromData, directly or from a decoded file, with a separate thread able to run a
 * loader object; gain, mute and enable act on the OpenAL listener.
 */
#include "audio/backend/KASoundEngine.h"

#include "audio/backend/KAAsynchBufferLoader.h"
#include "audio/backend/KAAudioDecoding.h"
#include "audio/backend/KANotificationCenter.h"
#include "audio/backend/KAOutputStage.h"
#include "audio/backend/KASoundSource.h"
#include "audio/backend/KAUtilities.h"
#include "kite/base/KTLog.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace KiteAudio {

namespace {

// Shared by every engine: a rate set before init survives it, otherwise initOpenAL resets it to
// 44100.
bool s_mixerRateSet = false;
float s_mixerRate = 44100.0f;
// Keeps the missing-device message to one log line per process, however many engines fail to open.
bool s_noDeviceLogged = false;

// A handle's play count stays below 0x0FEE so that no handle can equal the two reserved results.
constexpr uint32_t kPlayCountLimit = 0x0FED;

} // namespace

// Takes effect only at the next initOpenAL, and only where the mixer-rate extension is found.
void KASoundEngine::setMixerSampleRate(float rate) {
    s_mixerRateSet = true;
    s_mixerRate = rate;
}

KASoundEngine::KASoundEngine() = default;

// Returns false with an empty buffer table when no device opens; play, stop and load calls then
// refuse because m_functioning stays false.
bool KASoundEngine::init() {
    m_asynchLoadProgress = 0.0f;
    // Sized before initOpenAL because generateBuffers writes into slots 0 to kInitialBuffers - 1.
    m_buffers.assign(kInitialBuffers, BufferInfo());
    if (initOpenAL()) {
        const int all = m_sourceTotal;
        // One group holding every source, so group 0 works for playSound before defineSourceGroups
        // is ever called.
        setUpSourceGroups(&all, 1);
        m_functioning = true;
        // The listener's current gain becomes the value restored on unmute.
        m_preMuteGain = masterGain();
        m_mute = false;
        m_enabled = true;
        // Probes whether reading a source's gain returns what was set: writes 0, then 0.7, and
        // compares the read-back; the source is left at gain 1.
        if (m_sourceTotal > 0) {
            ALuint s = m_sources[0].sourceId;
            alSourcef(s, AL_GAIN, 0.0f);
            alSourcef(s, AL_GAIN, 0.7f);
            ALfloat read = 0.0f;
            alGetSourcef(s, AL_GAIN, &read);
            m_getGainWorks = read == 0.7f;
            alSourcef(s, AL_GAIN, 1.0f);
        }
    } else {
        m_functioning = false;
        m_buffers.clear();
    }
    return m_functioning;
}

bool KASoundEngine::initOpenAL() {
    m_context = nullptr;
    if (!s_mixerRateSet)
        s_mixerRate = 44100.0f;
    // The mixer-rate extension exists only on one platform; elsewhere the step is skipped.
    using MixerRateFn = ALvoid (*)(const ALdouble);
    if (auto fn =
            reinterpret_cast<MixerRateFn>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate")))
        fn(static_cast<ALdouble>(s_mixerRate));

    const char* why = "";
    m_output = KAOutputStage::open(&why);
    if (!m_output) {
        if (!s_noDeviceLogged) {
            s_noDeviceLogged = true;
            kite::KTLog("audio: %s; the game runs silent", why);
        }
        return false;
    }
    m_context = m_output->context();
    // Made current before any buffer or source is generated, since AL calls act on the current
    // context.
    alcMakeContextCurrent(m_context);
    generateBuffers(0, kInitialBuffers);

    m_sourceTotal = 0;
    // Clears any pending error so the first alGenSources check sees only its own.
    alGetError();
    // Generates sources one at a time until the limit or the first error, so m_sourceTotal ends at
    // what the device grants, from 0 to 32; a source that cannot take a null buffer is deleted and
    // ends the loop.
    while (m_sourceTotal < kSourceLimit) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR)
            break;
        alSourcei(s, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &s);
            break;
        }
        m_sources[m_sourceTotal] = SourceInfo{s, 0, 0};
        ++m_sourceTotal;
    }
    m_lastErrorCode = alGetError();
    return true;
}

// Each slot in [first, last) gets a fresh buffer name and reset stats, or Failed when no name
// could be made; m_buffers must already hold at least last slots. Always returns true.
bool KASoundEngine::generateBuffers(int first, int last) {
    for (int i = first; i < last; ++i) {
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        m_buffers[i] = BufferInfo();
        m_buffers[i].bufferId = b;
        m_buffers[i].bufferState = alGetError() == AL_NO_ERROR ? kKABufferEmpty : kKABufferFailed;
    }
    return true;
}

KASoundEngine::~KASoundEngine() {
    // Joins the loader first, so no other thread touches the tables while they are torn down.
    joinLoader();
    // Without a context no device was opened, so there are no sources or buffers to free.
    if (!m_context)
        return;
    stopAllSounds();
    m_groups.clear();
    for (int i = 0; i < m_sourceTotal; ++i) {
        // Detaches the buffer before deleting the source, since OpenAL will not delete a buffer
        // still attached to a source.
        alSourcei(m_sources[i].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &m_sources[i].sourceId);
        m_lastErrorCode = alGetError();
    }
    for (BufferInfo& b : m_buffers)
        if (alIsBuffer(b.bufferId))
            alDeleteBuffers(1, &b.bufferId);
    m_buffers.clear();
    // The context is released before the output stage is deleted, which closes the device under
    // it.
    if (alcGetCurrentContext() == m_context)
        alcMakeContextCurrent(nullptr);
    delete m_output; // closes the device
    m_output = nullptr;
    m_context = nullptr;
}

void KASoundEngine::joinLoader() {
    if (m_loader.joinable())
        m_loader.join();
    if (m_loaderObject) {
        m_loaderObject->release();
        m_loaderObject = nullptr;
    }
}

// --- groups ------------------------------------------------------------------------------------

bool KASoundEngine::defineSourceGroups(const int* sizes, int total) {
    if (!sizes || total < 0)
        return false;
    // Groups take consecutive sources: more than there are would read past the table.
    int sum = 0;
    for (int i = 0; i < total; ++i) {
        if (sizes[i] < 0)
            return false;
        sum += sizes[i];
    }
    if (sum > m_sourceTotal) {
        kite::KTLog("audio: source groups ask for %d sources; there are %d", sum, m_sourceTotal);
        return false;
    }
    // Redefining stops everything first; the new statuses start with every lock bit clear.
    if (!m_groups.empty()) {
        stopAllSounds();
        m_groups.clear();
    }
    return setUpSourceGroups(sizes, total);
}

bool KASoundEngine::defineSourceGroups(const std::vector<int>& sizes) {
    return defineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

// Gives each group the next run of consecutive table indices. Example: sizes {2, 3} give group 0
// statuses {0, 2} (sources 0, 1) and group 1 statuses {4, 6, 8} (sources 2, 3, 4), every rotation
// starting at entry 0. Sizes are not checked here.
bool KASoundEngine::setUpSourceGroups(const int* sizes, int total) {
    m_groups.assign(static_cast<size_t>(total), SourceGroup());
    int sum = 0;
    for (int g = 0; g < total; ++g) {
        SourceGroup& group = m_groups[g];
        group.totalSources = sizes[g];
        group.sourceStatuses.resize(static_cast<size_t>(sizes[g]));
        for (int j = 0; j < sizes[g]; ++j)
            group.sourceStatuses[j] = (sum + j) * 2;
        sum += sizes[g];
    }
    return true;
}

// Walks the group's statuses once from startIndex and takes the first unlocked source, also
// skipping a playing one in a nonInterruptible group; startIndex then moves past it. Example:
// statuses {4, 7, 8} with startIndex 1: entry 1 is source 3, locked; entry 2 gives source 4 and
// startIndex becomes 3, which wraps to 0.
int KASoundEngine::getSourceIndexForSourceGroup(int groupId) {
    if (groupId < 0 || groupId >= static_cast<int>(m_groups.size()))
        return -1;
    SourceGroup& g = m_groups[groupId];
    if (g.totalSources <= 0)
        return -1;
    // startIndex equals totalSources after the last entry was taken, so it wraps here as well.
    if (g.startIndex >= g.totalSources)
        g.startIndex = 0;
    g.currentIndex = g.startIndex;
    int result = -1;
    for (;;) {
        const int status = g.sourceStatuses[g.currentIndex];
        if ((status & 1) == 0) {
            result = status >> 1;
            bool busy = false;
            if (g.nonInterruptible) {
                ALint state = 0;
                alGetSourcei(m_sources[result].sourceId, AL_SOURCE_STATE, &state);
                busy = state == AL_PLAYING;
            }
            if (!busy) {
                g.startIndex = g.currentIndex + 1;
                break;
            }
            result = -1;
        }
        // After one full lap the loop ends with result -1, meaning every entry was locked or busy.
        g.currentIndex = (g.currentIndex + 1) % g.totalSources;
        if (g.currentIndex == g.startIndex)
            break;
    }
    if (g.startIndex >= g.totalSources)
        g.startIndex = 0;
    return result;
}

// Stops every source in the group, locked ones included.
void KASoundEngine::stopSourceGroup(int groupId) {
    if (!m_functioning || groupId < 0 || groupId >= static_cast<int>(m_groups.size()))
        return;
    for (int status : m_groups[groupId].sourceStatuses)
        alSourceStop(m_sources[status >> 1].sourceId);
    alGetError();
}

void KASoundEngine::setSourceGroupNonInterruptible(int groupId, bool nonInterruptible) {
    if (groupId >= 0 && groupId < static_cast<int>(m_groups.size()))
        m_groups[groupId].nonInterruptible = nonInterruptible;
}

void KASoundEngine::setSourceGroupEnabled(int groupId, bool silenced) {
    if (groupId < 0 || groupId >= static_cast<int>(m_groups.size()))
        return;
    m_groups[groupId].silenced = silenced;
    if (silenced)
        stopSourceGroup(groupId);
}

// Returns the stored silenced flag, so true means the group is silenced.
bool KASoundEngine::sourceGroupEnabled(int groupId) const {
    if (groupId < 0 || groupId >= static_cast<int>(m_groups.size()))
        return false;
    return m_groups[groupId].silenced;
}

// Rewrites the first entry naming the source, keeping the index and setting or clearing the low
// bit. Groups cover disjoint index runs, so at most one entry matches; a source outside every
// group is left alone.
void KASoundEngine::lockSource(int sourceIndex, bool lock) {
    for (SourceGroup& g : m_groups)
        for (int& status : g.sourceStatuses)
            if ((status >> 1) == sourceIndex) {
                status = (sourceIndex << 1) | (lock ? 1 : 0);
                return;
            }
}

uint32_t KASoundEngine::sourceIdAt(int sourceIndex) const {
    return sourceIndex >= 0 && sourceIndex < m_sourceTotal ? m_sources[sourceIndex].sourceId : 0;
}

// --- playing -----------------------------------------------------------------------------------

uint32_t KASoundEngine::playSound(int soundId, int groupId, float pitch, float pan, float gain,
                                  bool loop) {
    // A disabled engine, a bad sound id or a buffer not Ready answers kKASoundSilenced; a bad
    // group or no free source answers kKASoundNoSource.
    if (!m_enabled || !m_functioning || soundId < 0 || soundId >= bufferTotal() ||
        m_buffers[soundId].bufferState != kKABufferReady)
        return kKASoundSilenced;
    if (groupId < 0 || groupId >= static_cast<int>(m_groups.size()))
        return kKASoundNoSource;
    if (m_groups[groupId].silenced)
        return kKASoundSilenced;
    const int index = getSourceIndexForSourceGroup(groupId);
    if (index < 0)
        return kKASoundNoSource;
    SourceInfo& src = m_sources[index];
    const ALuint s = src.sourceId;
    alGetError();
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    // OpenAL rejects a new buffer on a playing source, so the rotation cuts off whatever the
    // source was playing.
    if (state == AL_PLAYING)
        alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(m_buffers[soundId].bufferId));
    alSourcef(s, AL_PITCH, pitch);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, gain);
    // Pan is the source's x position; y and z stay 0.
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(s, AL_POSITION, position);
    // Clears errors from the setters so m_lastErrorCode reflects only alSourcePlay.
    alGetError();
    alSourcePlay(s);
    m_lastErrorCode = alGetError();
    if (m_lastErrorCode != AL_NO_ERROR) {
        // A failure with no current context is posted as a bad-context notification.
        if (!alcGetCurrentContext())
            KANotificationCenter::defaultCenter()->post(kKAN_BadAlContext);
        return kKASoundNoSource;
    }
    src.attachedBufferId = m_buffers[soundId].bufferId;
    // The count runs 1 up to kPlayCountLimit and back to 1, so it fits above the name and is never
    // 0 after a play. Example: source name 5 on its third play gives handle 0x00030005.
    src.plays = src.plays % kPlayCountLimit + 1;
    if (s > 0xFFFFu)
        return s; // names this large cannot carry a play count
    return (src.plays << 16) | s;
}

// A handle whose upper bits exceed kPlayCountLimit is taken whole as a name. Otherwise the count
// must equal the source's current plays, so once the source plays again the older handle maps to
// -1. Example: 0x00030005 matches the source named 5 only while its plays is 3.
int KASoundEngine::sourceIndexOfHandle(uint32_t handle) const {
    if (handle == kKASoundSilenced || handle == kKASoundNoSource)
        return -1;
    const uint32_t name =
        handle > 0xFFFFu && (handle >> 16) <= kPlayCountLimit ? sourceIdOfHandle(handle) : handle;
    for (int i = 0; i < m_sourceTotal; ++i) {
        if (m_sources[i].sourceId != name)
            continue;
        if (name > 0xFFFFu)
            return i;
        return (handle >> 16) == m_sources[i].plays ? i : -1;
    }
    return -1;
}

// Stale or reserved handles do nothing; the trailing alGetError discards any error the call left.
void KASoundEngine::stopSound(uint32_t handle) {
    if (!m_functioning)
        return;
    int i = sourceIndexOfHandle(handle);
    if (i >= 0)
        alSourceStop(m_sources[i].sourceId);
    alGetError();
}

void KASoundEngine::pauseSound(uint32_t handle) {
    if (!m_functioning)
        return;
    int i = sourceIndexOfHandle(handle);
    if (i >= 0)
        switchSource(i, true);
    alGetError();
}

void KASoundEngine::resumeSound(uint32_t handle) {
    if (!m_functioning)
        return;
    int i = sourceIndexOfHandle(handle);
    if (i >= 0)
        switchSource(i, false);
    alGetError();
}

void KASoundEngine::switchSource(int index, bool pause) {
    const ALuint s = m_sources[index].sourceId;
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (pause && state == AL_PLAYING)
        alSourcePause(s);
    else if (!pause && state == AL_PAUSED)
        alSourcePlay(s);
}

// Has no m_functioning check, so the destructor and defineSourceGroups can use it; errors are
// cleared only when a context exists.
void KASoundEngine::stopAllSounds() {
    for (int i = 0; i < m_sourceTotal; ++i)
        alSourceStop(m_sources[i].sourceId);
    if (m_context)
        alGetError();
}

void KASoundEngine::pauseAllSounds() {
    if (!m_functioning)
        return;
    for (int i = 0; i < m_sourceTotal; ++i)
        switchSource(i, true);
    alGetError();
}

void KASoundEngine::resumeAllSounds() {
    if (!m_functioning)
        return;
    for (int i = 0; i < m_sourceTotal; ++i)
        switchSource(i, false);
    alGetError();
}

// --- sound sources -----------------------------------------------------------------------------

KASoundSource* KASoundEngine::soundSourceForSound(int soundId, int groupId) {
    // Takes a source from the group's rotation and locks it, so later rotations skip it while the
    // KASoundSource lives.
    if (!m_functioning)
        return nullptr;
    const int index = getSourceIndexForSourceGroup(groupId);
    if (index < 0)
        return nullptr;
    auto* source = new KASoundSource();
    source->init(m_sources[index].sourceId, static_cast<uint32_t>(index), this);
    // Locked before the attach so that a failed attach returns the index through the source's
    // release.
    lockSource(index, true);
    if (!soundSourceAttachToBuffer(source, soundId)) {
        source->release(); // unlocks the index
        return nullptr;
    }
    // Resets the pitch, pan, gain and looping the source kept from earlier plays.
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    // The caller gets an autoreleased object and must retain it to keep holding the source.
    source->autorelease();
    return source;
}

// Stops a playing source before rebinding, then records the buffer on the table entry and the
// sound id on the source. A rejected binding keeps the error and leaves the source's sound id
// unchanged. The buffer state is not checked, so an Empty slot can be attached.
bool KASoundEngine::soundSourceAttachToBuffer(KASoundSource* source, int soundId) {
    if (!source || soundId < 0 || soundId >= bufferTotal())
        return false;
    const int index = static_cast<int>(source->sourceIndex());
    if (index < 0 || index >= m_sourceTotal)
        return false;
    const ALuint s = m_sources[index].sourceId;
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourceStop(s);
    alGetError();
    alSourcei(s, AL_BUFFER, static_cast<ALint>(m_buffers[soundId].bufferId));
    ALenum err = alGetError();
    if (err != AL_NO_ERROR) {
        m_lastErrorCode = err;
        return false;
    }
    m_sources[index].attachedBufferId = m_buffers[soundId].bufferId;
    source->recordSoundId(soundId);
    return true;
}

// Called from the source's destructor to return its index to the rotation.
void KASoundEngine::soundSourcePreRelease(KASoundSource* source) {
    lockSource(static_cast<int>(source->sourceIndex()), false);
}

// --- buffers -----------------------------------------------------------------------------------

bool KASoundEngine::resizeBuffers(int increment) {
    // New slots are appended and given buffer names; existing slots keep theirs.
    if (increment <= 0)
        return false;
    const int first = bufferTotal();
    m_buffers.resize(static_cast<size_t>(first + increment));
    return generateBuffers(first, first + increment);
}

bool KASoundEngine::loadBufferFromData(int soundId, const void* data, int format, int size,
                                       int freq) {
    // Recursive because this method calls unloadBuffer, which takes the same lock.
    std::lock_guard<std::recursive_mutex> lock(m_mutexBufferLoad);
    if (!m_functioning || soundId < 0)
        return false;
    // Grows in steps of kBufferGrowth until soundId fits. Example: 64 slots and soundId 90: 80 is
    // too few, 96 is enough, so 32 slots are added.
    if (soundId >= bufferTotal()) {
        int increment = kBufferGrowth;
        while (bufferTotal() + increment <= soundId)
            increment += kBufferGrowth;
        if (!resizeBuffers(increment))
            return false;
    }
    BufferInfo& b = m_buffers[soundId];
    // Missing data marks the slot Failed, after the table may already have grown.
    if (!data || size <= 0) {
        b.bufferState = kKABufferFailed;
        return false;
    }
    // A Ready or Failed slot is emptied first, which also detaches it from sources and gives it a
    // fresh name.
    if (b.bufferState != kKABufferEmpty && !unloadBuffer(soundId))
        return false;
    alGetError();
    alBufferData(b.bufferId, format, data, size, freq);
    m_lastErrorCode = alGetError();
    if (m_lastErrorCode != AL_NO_ERROR) {
        b.bufferState = kKABufferFailed;
        return false;
    }
    b.format = format;
    b.sizeInBytes = size;
    b.frequencyInHertz = freq;
    b.bufferState = kKABufferReady;
    return true;
}

bool KASoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    if (!m_functioning || soundId < 0)
        return false;
    const std::string path = KAUtilities::fullPathFromRelativePath(filePath);
    if (path.empty())
        return false;
    KADecodedSound sound = KADecodeAudioFile(path);
    // Empty decoded data is passed as null, which marks the slot Failed.
    return loadBufferFromData(soundId, sound.data.empty() ? nullptr : sound.data.data(),
                              sound.format, static_cast<int>(sound.data.size()), sound.rate);
}

void KASoundEngine::loadBuffersAsynchronously(const std::vector<KABufferLoadRequest*>& requests) {
    // One loader at a time; the one before may still hold the buffer-load lock.
    joinLoader();
    // Progress restarts at 0 for each batch.
    setAsynchLoadProgress(0.0f);
    // Created and released on the main thread; only main() runs on the loader's.
    m_loaderObject = new KAAsynchBufferLoader(requests, this);
    KAAsynchBufferLoader* loader = m_loaderObject;
    // The thread holds the raw pointer; m_loaderObject is released only by joinLoader after the
    // join.
    m_loader = std::thread([loader] { loader->main(); });
}

// Detaches the buffer from each source holding it, deletes it, then gives the slot a new empty
// buffer name; returns true only when the slot ends Empty.
bool KASoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(m_mutexBufferLoad);
    if (soundId < 0 || soundId >= bufferTotal())
        return false;
    BufferInfo& b = m_buffers[soundId];
    for (int i = 0; i < m_sourceTotal; ++i) {
        if (m_sources[i].attachedBufferId != b.bufferId)
            continue;
        alGetError();
        alSourceStop(m_sources[i].sourceId);
        // OpenAL will not delete a buffer still attached to a source, so each holder is stopped
        // and cleared first.
        alSourcei(m_sources[i].sourceId, AL_BUFFER, 0);
        m_lastErrorCode = alGetError();
        if (m_lastErrorCode == AL_NO_ERROR)
            m_sources[i].attachedBufferId = 0;
    }
    alGetError();
    alDeleteBuffers(1, &b.bufferId);
    m_lastErrorCode = alGetError();
    if (m_lastErrorCode != AL_NO_ERROR) {
        b.bufferState = kKABufferFailed;
        return false;
    }
    generateBuffers(soundId, soundId + 1);
    return m_buffers[soundId].bufferState == kKABufferEmpty;
}

// Only Ready slots count, so Empty and Failed ones make the queries below answer -1.
bool KASoundEngine::validateBufferId(int soundId) const {
    return soundId >= 0 && soundId < bufferTotal() &&
           m_buffers[soundId].bufferState == kKABufferReady;
}

float KASoundEngine::bufferDurationInSeconds(int soundId) const {
    if (!validateBufferId(soundId))
        return -1.0f;
    const BufferInfo& b = m_buffers[soundId];
    float factor = 0.0f;
    switch (b.format) {
        case AL_FORMAT_MONO8:
            factor = 1.0f;
            break;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8:
            factor = 0.5f;
            break;
        case AL_FORMAT_STEREO16:
            factor = 0.25f;
            break;
        default:
            break;
    }
    // sizeInBytes over frequency is the length if each frame were one byte; the factor divides by
    // 1, 2 or 4 bytes per frame. Example: 88200 bytes of MONO16 at 44100 Hz give 2 x 0.5 = 1 s.
    // Unknown formats give 0.
    return static_cast<float>(b.sizeInBytes) / static_cast<float>(b.frequencyInHertz) * factor;
}

int KASoundEngine::bufferSizeInBytes(int soundId) const {
    return validateBufferId(soundId) ? m_buffers[soundId].sizeInBytes : -1;
}

int KASoundEngine::bufferFrequencyInHertz(int soundId) const {
    return validateBufferId(soundId) ? m_buffers[soundId].frequencyInHertz : -1;
}

// --- gain, mute, enable ------------------------------------------------------------------------

float KASoundEngine::masterGain() const {
    // While muted the listener sits at 0, so the saved gain is reported; without a context it is
    // the only record.
    if (m_mute)
        return m_preMuteGain;
    if (!m_context)
        return m_preMuteGain;
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

// Muted or without a context, the gain is only saved and applied on unmute.
void KASoundEngine::setMasterGain(float gain) {
    if (m_mute || !m_context) {
        m_preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
}

void KASoundEngine::setMute(bool mute) {
    if (mute == m_mute)
        return;
    if (mute) {
        // Saved before m_mute is set, since masterGain returns the saved value once muted.
        m_preMuteGain = masterGain();
        m_mute = true;
        if (m_context)
            alListenerf(AL_GAIN, 0.0f);
    } else {
        m_mute = false;
        if (m_context)
            alListenerf(AL_GAIN, m_preMuteGain);
    }
}

// Disabling stops all sounds and makes playSound refuse; enabling restarts nothing.
void KASoundEngine::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        stopAllSounds();
}

} // namespace KiteAudio
