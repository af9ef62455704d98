#pragma once

#include <string>
#include <vector>

namespace KiteAudio {

// Sample data as OpenAL takes it: interleaved little-endian PCM, an AL_FORMAT_* value and a rate.
// Empty data means the file gave none.
struct KADecodedSound {
    std::vector<unsigned char> data;
    int format = 0;
    int rate = 0;
};

// Wave files (and names without an extension) as stored, other sounds converted to 16 bits.
KADecodedSound KADecodeAudioFile(const std::string& path);
// 8- or 16-bit little-endian PCM, mono or stereo, kept as stored.
KADecodedSound KADecodeWave(const std::string& path);
// MP3 and CAF to 16-bit PCM at the file's rate and channel count.
KADecodedSound KADecodeConverted(const std::string& path);

} // namespace KiteAudio
