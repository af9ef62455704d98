/*
 * Controls one engine source directly through OpenAL calls, most of them recording the error left
 * behind in m_lastError. init binds the source name and index and retains the engine; the
 * destructor unlocks the index and releases the engine. Mute keeps the pre-mute gain locally and
 * sets the OpenAL gain to 0, so gain and setGain work on the saved value while muted; disabling
 * stops playback and makes play refuse.
 */
#include "audio/backend/KASoundSource.h"

#include "audio/backend/KANotificationCenter.h"
#include "audio/backend/KASoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace KiteAudio {

void KASoundSource::init(uint32_t sourceId, uint32_t sourceIndex, KASoundEngine* engine) {
    m_sourceId = sourceId;
    m_sourceIndex = sourceIndex;
    // Kept alive with the source: a source outliving its engine would act on freed tables.
    m_engine = engine;
    if (m_engine)
        m_engine->retain();
    m_enabled = true;
    m_mute = false;
    ALfloat g = 1.0f;
    alGetSourcef(m_sourceId, AL_GAIN, &g);
    // Seeds the unmute gain with the gain the source already has.
    m_preMuteGain = g;
}

KASoundSource::~KASoundSource() {
    if (m_engine) {
        // Returns the index to the group rotation before the engine reference is dropped.
        m_engine->soundSourcePreRelease(this);
        m_engine->release();
    }
}

float KASoundSource::pitch() {
    ALfloat v = 1.0f;
    alGetSourcef(m_sourceId, AL_PITCH, &v);
    m_lastError = alGetError();
    return v;
}

void KASoundSource::setPitch(float pitch) {
    alSourcef(m_sourceId, AL_PITCH, pitch);
    m_lastError = alGetError();
}

float KASoundSource::gain() {
    if (m_mute)
        return m_preMuteGain;
    ALfloat v = 1.0f;
    alGetSourcef(m_sourceId, AL_GAIN, &v);
    m_lastError = alGetError();
    return v;
}

void KASoundSource::setGain(float gain) {
    // While muted only the saved gain changes; the source stays at 0 until unmute.
    if (m_mute)
        m_preMuteGain = gain;
    else
        alSourcef(m_sourceId, AL_GAIN, gain);
    m_lastError = alGetError();
}

float KASoundSource::pan() {
    ALfloat v[3] = {0, 0, 0};
    alGetSourcefv(m_sourceId, AL_POSITION, v);
    m_lastError = alGetError();
    return v[0];
}

void KASoundSource::setPan(float pan) {
    const ALfloat v[3] = {pan, 0.0f, 0.0f};
    alSourcefv(m_sourceId, AL_POSITION, v);
    m_lastError = alGetError();
}

bool KASoundSource::looping() {
    ALint v = 0;
    alGetSourcei(m_sourceId, AL_LOOPING, &v);
    m_lastError = alGetError();
    return v != 0;
}

void KASoundSource::setLooping(bool looping) {
    alSourcei(m_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    m_lastError = alGetError();
}

bool KASoundSource::isPlaying() {
    ALint state = 0;
    alGetSourcei(m_sourceId, AL_SOURCE_STATE, &state);
    m_lastError = alGetError();
    return state == AL_PLAYING;
}

bool KASoundSource::play() {
    if (!m_enabled)
        return false;
    alGetError();
    alSourcePlay(m_sourceId);
    m_lastError = alGetError();
    if (m_lastError == AL_NO_ERROR)
        return true;
    // A failure with no current context is posted as a bad-context notification.
    if (!alcGetCurrentContext())
        KANotificationCenter::defaultCenter()->post(kKAN_BadAlContext);
    return false;
}

bool KASoundSource::stop() {
    alGetError();
    alSourceStop(m_sourceId);
    m_lastError = alGetError();
    return m_lastError == AL_NO_ERROR;
}

bool KASoundSource::pause() {
    alGetError();
    alSourcePause(m_sourceId);
    m_lastError = alGetError();
    return m_lastError == AL_NO_ERROR;
}

bool KASoundSource::rewind() {
    alGetError();
    alSourceRewind(m_sourceId);
    m_lastError = alGetError();
    return m_lastError == AL_NO_ERROR;
}

void KASoundSource::setSoundId(int soundId) {
    if (m_engine)
        m_engine->soundSourceAttachToBuffer(this, soundId);
}

float KASoundSource::durationInSeconds() const {
    return m_engine ? m_engine->bufferDurationInSeconds(m_soundId) : -1.0f;
}

void KASoundSource::setMute(bool mute) {
    if (mute == m_mute)
        return;
    if (mute) {
        // Read before m_mute is set, so gain() queries OpenAL rather than returning the saved
        // value.
        m_preMuteGain = gain();
        alSourcef(m_sourceId, AL_GAIN, 0.0f);
        m_lastError = alGetError();
        m_mute = true;
    } else {
        // Cleared before setGain so that the saved gain reaches the source.
        m_mute = false;
        setGain(m_preMuteGain);
    }
}

void KASoundSource::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        stop();
}

} // namespace KiteAudio
