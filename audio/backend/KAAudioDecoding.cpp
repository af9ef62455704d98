/*
 * Decodes a sound file into one in-memory block ready for an OpenAL buffer. Wave-named files are
 * read with libsndfile and keep their stored sample layout; other files go through a streaming
 * decoder and come out as 16-bit samples. Each failure is logged and returns an empty result, and
 * anything over 64 MiB of sample data is refused.
 */
#include "audio/backend/KAAudioDecoding.h"

#include "audio/backend/KAStreamDecoder.h"
#include "kite/base/KTLog.h"

#include <AL/al.h>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <strings.h>

namespace KiteAudio {

namespace {

// Decides by the last dot after the last slash, ignoring case: "a/b.WAV" is a wave file; "a.d/b"
// and "b" have no extension and count as wave; "b.mp3" does not.
bool hasWaveName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return true; // no extension: read as a wave file
    return strcasecmp(path.c_str() + dot + 1, "wav") == 0;
}

// Longest effect decoded whole; anything longer is music and should stream.
constexpr int64_t kMaxEffectBytes = 64 << 20;

} // namespace

KADecodedSound KADecodeAudioFile(const std::string& path) {
    return hasWaveName(path) ? KADecodeWave(path) : KADecodeConverted(path);
}

KADecodedSound KADecodeWave(const std::string& path) {
    KADecodedSound out;
    SF_INFO info = {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        kite::KTLog("audio: cannot read %s: %s", path.c_str(), sf_strerror(nullptr));
        return out;
    }
    // Only 16-bit and signed or unsigned 8-bit PCM give a nonzero width. Any other subformat, such
    // as 24-bit or float, leaves 0 and is refused below.
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const int bits = sub == SF_FORMAT_PCM_16                                ? 16
                     : (sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8) ? 8
                                                                            : 0;
    // Raw bytes that would need swapping are big-endian on this little-endian machine.
    const bool bigEndian = bits == 16 && sf_command(f, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0);
    if (info.channels < 1 || info.channels > 2 || bits == 0 || bigEndian) {
        kite::KTLog("audio: %s is not 8- or 16-bit little-endian PCM in one or two channels",
                    path.c_str());
        sf_close(f);
        return out;
    }
    // Bytes are frames times channels times sample width: 10 s of 44100 Hz 16-bit stereo is 441000
    // × 2 × 2 = 1,764,000 bytes.
    const int64_t bytes = static_cast<int64_t>(info.frames) * info.channels * (bits / 8);
    if (bytes <= 0 || bytes > kMaxEffectBytes) {
        kite::KTLog("audio: %s holds no sound data it can load", path.c_str());
        sf_close(f);
        return out;
    }
    out.data.assign(static_cast<size_t>(bytes), 0);
    sf_count_t got = sf_read_raw(f, out.data.data(), bytes);
    sf_close(f);
    if (got != bytes) {
        kite::KTLog("audio: %s ends before its data does", path.c_str());
        out.data.clear();
        return out;
    }
    // OpenAL's 8-bit samples are unsigned.
    if (sub == SF_FORMAT_PCM_S8)
        for (unsigned char& b : out.data)
            b ^= 0x80;
    const bool stereo = info.channels == 2;
    out.format = bits == 16 ? (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16)
                            : (stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8);
    out.rate = info.samplerate;
    return out;
}

KADecodedSound KADecodeConverted(const std::string& path) {
    KADecodedSound out;
    std::unique_ptr<KAStreamDecoder> d = KAStreamDecoder::open(path);
    if (!d)
        return out;
    // The decoder's output is 16-bit, so each frame takes two bytes per channel.
    const size_t bytesPerFrame = 2 * static_cast<size_t>(d->channels());
    int64_t frames = d->lengthInFrames();
    if (frames > 0 && static_cast<int64_t>(frames * bytesPerFrame) > kMaxEffectBytes) {
        kite::KTLog("audio: %s is too long to load whole", path.c_str());
        return out;
    }
    // Known length: one block. Unknown: grow as the decoder goes.
    std::vector<int16_t> pcm;
    const long chunk = 4096;
    size_t have = 0;
    if (frames > 0)
        pcm.assign(static_cast<size_t>(frames) * d->channels(), 0);
    // Counts here are in frames. With an unknown length, the buffer grows before each read to
    // leave 4096 frames of room: in stereo, after a first read of 3000 frames it grows from 4096
    // to 7096 frames. With a known length, the loop ends when the preallocated block is full.
    for (;;) {
        if (frames <= 0 && pcm.size() < (have + chunk) * d->channels())
            pcm.resize((have + chunk) * d->channels());
        long room = static_cast<long>(pcm.size() / d->channels() - have);
        if (room <= 0)
            break;
        long n = d->read(pcm.data() + have * d->channels(), room);
        // A negative read is a decode error and discards everything; a zero read ends the stream.
        if (n < 0) {
            kite::KTLog("audio: %s cannot be decoded", path.c_str());
            return out;
        }
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
        if (static_cast<int64_t>(have * bytesPerFrame) > kMaxEffectBytes) {
            kite::KTLog("audio: %s is too long to load whole", path.c_str());
            return out;
        }
    }
    // Trims the growth slack so that only decoded frames remain.
    if (frames <= 0)
        pcm.resize(have * d->channels());
    if (pcm.empty()) {
        kite::KTLog("audio: %s holds no sound", path.c_str());
        return out;
    }
    // Copies the 16-bit samples out as bytes, two per sample, in the machine's own byte order.
    out.data.resize(pcm.size() * 2);
    std::memcpy(out.data.data(), pcm.data(), out.data.size());
    out.format = d->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    out.rate = d->rate();
    return out;
}

} // namespace KiteAudio
