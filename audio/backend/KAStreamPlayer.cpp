/*
 * Streams one decoded file through its own OpenAL source with four buffers that move between a
 * free stack and a queue of pieces. queueOnePiece decodes into the shared PCM vector and queues
 * the result. update returns processed buffers and tops up, and clearQueue hands everything back
 * after a seek or at the end. Each piece records its first frame, which is how currentTime turns
 * the sample offset into a file position.
 */
#include "audio/backend/KAStreamPlayer.h"

#include "audio/backend/KAStreamDecoder.h"
#include "kite/base/KTLog.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace KiteAudio {

std::unique_ptr<KAStreamPlayer> KAStreamPlayer::open(const std::string& path) {
    // With no current context no AL call can work, so this fails before touching the file.
    if (!alcGetCurrentContext())
        return nullptr;
    std::unique_ptr<KAStreamDecoder> decoder = KAStreamDecoder::open(path);
    if (!decoder)
        return nullptr;
    std::unique_ptr<KAStreamPlayer> p(new KAStreamPlayer());
    alGetError();
    alGenSources(1, &p->m_source);
    if (alGetError() != AL_NO_ERROR) {
        kite::KTLog("audio: no OpenAL source left for %s", path.c_str());
        // Zeroed so the destructor does not delete a source that was never made.
        p->m_source = 0;
        return nullptr;
    }
    alGenBuffers(kBufferCount, p->m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        kite::KTLog("audio: no OpenAL buffers left for %s", path.c_str());
        // Zeroed so the destructor's test on the first buffer skips deleting them.
        std::fill(std::begin(p->m_buffers), std::end(p->m_buffers), 0u);
        return nullptr;
    }
    // Music is not placed in space, and its gain may exceed 1 to make up for the listener gain,
    // which is the effects' volume.
    alSourcei(p->m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(p->m_source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(p->m_source, AL_MAX_GAIN, 1000.0f);
    for (unsigned b : p->m_buffers)
        p->m_free[p->m_freeCount++] = b;
    // A quarter second per piece, at least 1024 frames: 44100 Hz gives 11025, 2000 Hz gives 1024.
    p->m_pieceFrames = std::max(1024, decoder->rate() / 4);
    p->m_pcm.assign(static_cast<size_t>(p->m_pieceFrames) * decoder->channels(), 0);
    p->m_format = decoder->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    p->m_decoder = std::move(decoder);
    p->applyGain();
    return p;
}

KAStreamPlayer::~KAStreamPlayer() {
    if (!alcGetCurrentContext())
        return;
    if (m_source) {
        alSourceStop(m_source);
        // Detaching the queue first lets the buffers be deleted, since OpenAL refuses to delete
        // buffers still queued on a source.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
    }
    if (m_buffers[0])
        alDeleteBuffers(kBufferCount, m_buffers);
    alGetError();
}

bool KAStreamPlayer::queueOnePiece() {
    if (m_freeCount == 0 || m_decoderDone)
        return false;
    long n = m_decoder->read(m_pcm.data(), m_pieceFrames);
    // At the end with loops left, rewinds and reads again; -1 is never counted down, so it loops
    // forever.
    if (n == 0 && m_loopsLeft != 0) {
        if (m_loopsLeft > 0)
            --m_loopsLeft;
        m_decoder->seek(0);
        m_decodePos = 0;
        n = m_decoder->read(m_pcm.data(), m_pieceFrames);
    }
    if (n <= 0) {
        if (n < 0)
            kite::KTLog("audio: the music stream could not be decoded further");
        m_decoderDone = true;
        return false;
    }
    const unsigned b = m_free[--m_freeCount];
    // Bytes are frames times 2 times channels: 11025 stereo frames make 44100 bytes.
    alBufferData(b, m_format, m_pcm.data(), static_cast<ALsizei>(n * 2 * m_decoder->channels()),
                 m_decoder->rate());
    alSourceQueueBuffers(m_source, 1, &b);
    m_queue[m_queued++] = Piece{b, m_decodePos, n};
    m_decodePos += n;
    return true;
}

void KAStreamPlayer::clearQueue() {
    alSourceStop(m_source);
    // Clearing the buffer on a stopped source unqueues every piece, so all of them go back on the
    // free stack.
    alSourcei(m_source, AL_BUFFER, 0);
    alGetError();
    for (int i = 0; i < m_queued; ++i)
        m_free[m_freeCount++] = m_queue[i].buffer;
    m_queued = 0;
}

void KAStreamPlayer::applyGain() {
    ALfloat listener = 1.0f;
    alGetListenerf(AL_GAIN, &listener);
    m_listenerGain = listener;
    // Divides by the listener gain so the music is heard at m_volume whatever the effects volume:
    // 0.5 under a listener gain of 0.25 sets 2.0, and a zero listener gain mutes.
    alSourcef(m_source, AL_GAIN, listener > 0.0f ? m_volume / listener : 0.0f);
}

bool KAStreamPlayer::play() {
    if (!m_playing) {
        m_playing = true;
        // Only the first piece is queued here; update adds the rest.
        if (m_queued == 0)
            queueOnePiece();
    }
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && m_queued > 0)
        alSourcePlay(m_source);
    return alGetError() == AL_NO_ERROR;
}

void KAStreamPlayer::pause() {
    m_playing = false;
    alSourcePause(m_source);
    alGetError();
}

void KAStreamPlayer::stop() {
    pause();
}

double KAStreamPlayer::currentTime() const {
    const int rate = m_decoder->rate();
    if (m_queued == 0)
        return static_cast<double>(m_decodePos) / rate;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    // The offset runs over the whole queue, pieces already played included.
    for (int i = 0; i < m_queued; ++i) {
        // With 11025-frame pieces and an offset of 15000, the answer is the second piece's start
        // plus 3975; the last piece clamps the offset to its own length.
        if (offset < m_queue[i].frames || i == m_queued - 1)
            return static_cast<double>(m_queue[i].start +
                                       std::min<long>(offset, m_queue[i].frames)) /
                   rate;
        offset -= static_cast<ALint>(m_queue[i].frames);
    }
    return 0.0;
}

void KAStreamPlayer::setCurrentTime(double seconds) {
    clearQueue();
    // Negative times seek to 0, and times past a known length seek to its end.
    int64_t frame = static_cast<int64_t>(std::max(0.0, seconds) * m_decoder->rate());
    if (m_decoder->lengthInFrames() >= 0)
        frame = std::min(frame, m_decoder->lengthInFrames());
    m_decoder->seek(frame);
    m_decodePos = frame;
    m_decoderDone = false;
    if (frame == 0)
        m_loopsLeft = m_loops;
    if (m_playing && queueOnePiece())
        alSourcePlay(m_source);
}

double KAStreamPlayer::duration() const {
    const int64_t n = m_decoder->lengthInFrames();
    return n < 0 ? 0.0 : static_cast<double>(n) / m_decoder->rate();
}

void KAStreamPlayer::setVolume(float volume) {
    m_volume = volume;
    applyGain();
}

void KAStreamPlayer::setNumberOfLoops(int loops) {
    m_loops = loops;
    m_loopsLeft = loops;
}

void KAStreamPlayer::update() {
    if (!m_playing)
        return;
    ALfloat listener = 1.0f;
    alGetListenerf(AL_GAIN, &listener);
    if (listener != m_listenerGain)
        applyGain();

    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    // Processed buffers are always the oldest, so the head of m_queue is returned and the rest
    // shift down.
    while (processed-- > 0 && m_queued > 0) {
        unsigned b = 0;
        alSourceUnqueueBuffers(m_source, 1, &b);
        m_free[m_freeCount++] = m_queue[0].buffer;
        for (int i = 1; i < m_queued; ++i)
            m_queue[i - 1] = m_queue[i];
        --m_queued;
    }
    queueOnePiece();

    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        if (m_queued > 0) {
            alSourcePlay(m_source); // first start, or the queue ran dry for a moment
        } else if (m_decoderDone) {
            // The end: back to the start, as a player that finished stands.
            m_playing = false;
            clearQueue();
            m_decoder->seek(0);
            m_decodePos = 0;
            m_decoderDone = false;
            m_loopsLeft = m_loops;
            // The listener is told after the reset, so it may call play again.
            if (m_listener)
                m_listener->streamPlayerDidFinishPlaying(this);
        }
    }
    alGetError();
}

} // namespace KiteAudio
