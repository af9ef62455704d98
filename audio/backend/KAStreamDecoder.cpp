/*
 * Opens a sound file by its extension and reads it as 16-bit interleaved frames. An mp3 file goes
 * to an mpg123 handle; wav, caf or no extension goes to libsndfile; anything else is refused.
 * After a successful open exactly one of the two handles is set, and read, seek and the destructor
 * branch on which one. open records rate, channels and length once.
 */
#include "audio/backend/KAStreamDecoder.h"

#include "kite/base/KTLog.h"

#include <mpg123.h>
#include <sndfile.h>

#include <cstdio>
#include <strings.h>

namespace KiteAudio {

namespace {

// Text after the last dot, or empty when there is none or the dot sits in a directory name:
// "sfx/hit.WAV" gives "WAV", "a.b/track" gives empty.
std::string extensionOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

} // namespace

std::unique_ptr<KAStreamDecoder> KAStreamDecoder::open(const std::string& path) {
    std::unique_ptr<KAStreamDecoder> d(new KAStreamDecoder());
    const std::string ext = extensionOf(path);
    if (strcasecmp(ext.c_str(), "mp3") == 0) {
        int err = MPG123_OK;
        d->m_mpg = mpg123_new(nullptr, &err);
        if (!d->m_mpg) {
            kite::KTLog("audio: cannot start the MP3 decoder for %s", path.c_str());
            return nullptr;
        }
        // Keeps mpg123 from printing its own messages; failures are reported through KTLog
        // instead.
        mpg123_param(d->m_mpg, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_open(d->m_mpg, path.c_str()) != MPG123_OK ||
            mpg123_getformat(d->m_mpg, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
            kite::KTLog("audio: cannot read %s as MP3", path.c_str());
            // Returning null destroys d, so the destructor releases the handle already made.
            return nullptr;
        }
        if (channels > 2) {
            kite::KTLog("audio: %s has %d channels; at most 2 play", path.c_str(), channels);
            return nullptr;
        }
        // Keep the file's rate and channels; only the sample type changes.
        mpg123_format_none(d->m_mpg);
        mpg123_format(d->m_mpg, rate, channels, MPG123_ENC_SIGNED_16);
        d->m_rate = static_cast<int>(rate);
        d->m_channels = channels;
        off_t length = mpg123_length(d->m_mpg);
        d->m_length = length >= 0 ? static_cast<int64_t>(length) : -1;
        return d;
    }
    // A file with no extension falls through to libsndfile, which tells the format from the file's
    // contents.
    if (!ext.empty() && strcasecmp(ext.c_str(), "caf") != 0 &&
        strcasecmp(ext.c_str(), "wav") != 0) {
        kite::KTLog("audio: %s is neither WAV, CAF nor MP3", path.c_str());
        return nullptr;
    }
    SF_INFO info = {};
    d->m_snd = sf_open(path.c_str(), SFM_READ, &info);
    if (!d->m_snd) {
        kite::KTLog("audio: cannot read %s: %s", path.c_str(), sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        kite::KTLog("audio: %s has %d channels; at most 2 play", path.c_str(), info.channels);
        return nullptr;
    }
    d->m_rate = info.samplerate;
    d->m_channels = info.channels;
    d->m_length = info.frames;
    return d;
}

KAStreamDecoder::~KAStreamDecoder() {
    if (m_mpg) {
        mpg123_close(m_mpg);
        mpg123_delete(m_mpg);
    }
    if (m_snd)
        sf_close(m_snd);
}

long KAStreamDecoder::read(int16_t* out, long maxFrames) {
    // A request of zero or fewer frames answers 0, which reads the same as the end of the file.
    if (maxFrames <= 0)
        return 0;
    if (m_snd) {
        sf_count_t n = sf_readf_short(m_snd, out, maxFrames);
        return n < 0 ? -1 : static_cast<long>(n);
    }
    // Two bytes per 16-bit sample: a stereo request of 1024 frames asks for 4096 bytes.
    const size_t bytesPerFrame = 2 * static_cast<size_t>(m_channels);
    size_t want = static_cast<size_t>(maxFrames) * bytesPerFrame;
    size_t total = 0;
    // mpg123 hands out at most one MP3 frame's worth per call.
    while (total < want) {
        size_t done = 0;
        int err =
            mpg123_read(m_mpg, reinterpret_cast<unsigned char*>(out) + total, want - total, &done);
        total += done;
        if (err == MPG123_DONE)
            break;
        if (err == MPG123_NEW_FORMAT || err == MPG123_OK) {
            // An OK that produced nothing would loop forever, so it ends the read.
            if (done == 0 && err == MPG123_OK)
                break;
            continue;
        }
        // An error after some output returns those frames; only an error before any output gives
        // -1.
        if (total == 0)
            return -1;
        break;
    }
    return static_cast<long>(total / bytesPerFrame);
}

bool KAStreamDecoder::seek(int64_t frame) {
    if (m_snd)
        return sf_seek(m_snd, frame, SEEK_SET) >= 0;
    return mpg123_seek(m_mpg, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

} // namespace KiteAudio
