#pragma once

#include <cstdint>
#include <memory>
#include <string>

typedef struct mpg123_handle_struct mpg123_handle;
typedef struct sf_private_tag SNDFILE;

namespace KiteAudio {

// Reads a compressed or PCM file as 16-bit native-endian interleaved PCM at the file's rate and
// channel count (at most 2), a piece at a time: MP3 through mpg123, CAF and WAV through
// libsndfile; other kinds are refused. Music streams through it; effects decode whole.
class KAStreamDecoder {
public:
    // Null, with a log line, when the file cannot be opened or is not a sound it reads.
    static std::unique_ptr<KAStreamDecoder> open(const std::string& path);
    ~KAStreamDecoder();

    KAStreamDecoder(const KAStreamDecoder&) = delete;
    KAStreamDecoder& operator=(const KAStreamDecoder&) = delete;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Length in frames, or -1 when the file does not say.
    int64_t lengthInFrames() const { return m_length; }
    // Reads up to maxFrames frames into out (maxFrames x channels samples); answers the frames
    // read: 0 at the end of the file, -1 on a decoding error.
    long read(int16_t* out, long maxFrames);
    bool seek(int64_t frame);

private:
    KAStreamDecoder() = default;

    mpg123_handle* m_mpg = nullptr;
    SNDFILE* m_snd = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_length = -1;
};

} // namespace KiteAudio
