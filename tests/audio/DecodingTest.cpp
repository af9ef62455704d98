/*
 * Checks KADecodeAudioFile on tones that the fixture writes in chosen formats. 8- and 16-bit wave
 * files come back in their stored format, rate and bytes. CAF and MP3 files become 16-bit at the
 * file's own rate. Every other format, and any missing or junk file, yields empty data.
 */
#include "kitetest/AudioFixture.h"
#include "audio/backend/KAAudioDecoding.h"

#include <AL/al.h>

#include <fstream>

using namespace KiteAudio;
using audiotest::AudioFixture;

namespace {

class DecodingTest : public AudioFixture {};

TEST_F(DecodingTest, WaveFilesAreKeptAsStored) {
    struct Case {
        int subtype, channels, rate, format, bytesPerFrame;
    } cases[] = {
        {SF_FORMAT_PCM_U8, 1, 11025, AL_FORMAT_MONO8, 1},
        {SF_FORMAT_PCM_U8, 2, 22050, AL_FORMAT_STEREO8, 2},
        {SF_FORMAT_PCM_16, 1, 44100, AL_FORMAT_MONO16, 2},
        {SF_FORMAT_PCM_16, 2, 22050, AL_FORMAT_STEREO16, 4},
    };
    for (const Case& c : cases) {
        std::string path = tone("t.wav", 0.1, SF_FORMAT_WAV | c.subtype, c.channels, c.rate);
        KADecodedSound s = KADecodeAudioFile(path);
        // The frame count is truncated: 0.1 s at 44100 Hz is 4410 frames, 8820 bytes in mono
        // 16-bit.
        const int frames = static_cast<int>(0.1 * c.rate);
        EXPECT_EQ(s.format, c.format) << c.subtype << "/" << c.channels;
        EXPECT_EQ(s.rate, c.rate);
        ASSERT_EQ(s.data.size(), static_cast<size_t>(frames * c.bytesPerFrame));
        // The bytes are the file's own: 8-bit silence sits at 128, the tone swings around it.
        if (c.subtype == SF_FORMAT_PCM_U8) {
            EXPECT_EQ(s.data[0], 128);
        }
    }
    // A name without an extension is read as a wave file.
    std::string bare = tone("bare", 0.1);
    EXPECT_EQ(KADecodeAudioFile(bare).format, AL_FORMAT_MONO16);
}

TEST_F(DecodingTest, CafAndMp3BecomeSixteenBitAtTheFilesRate) {
    std::string caf = tone("t.caf", 0.25, SF_FORMAT_CAF | SF_FORMAT_PCM_24, 2, 32000);
    KADecodedSound s = KADecodeAudioFile(caf);
    EXPECT_EQ(s.format, AL_FORMAT_STEREO16);
    EXPECT_EQ(s.rate, 32000);
    // 0.25 s at 32000 Hz is 8000 frames, times 4 bytes per stereo 16-bit frame.
    EXPECT_EQ(s.data.size(), 8000u * 4);

    // The generator's fallback sound and one of its MP3 effects (0.22 s at 22050 Hz, mono).
    KADecodedSound error = KADecodeAudioFile(audiotest::bundleDir() + "/music/error.caf");
    EXPECT_EQ(error.format, AL_FORMAT_MONO16);
    EXPECT_EQ(error.rate, 22050);
    KADecodedSound mp3 = KADecodeAudioFile(audiotest::bundleDir() + "/music/eft_jump.mp3");
    EXPECT_EQ(mp3.format, AL_FORMAT_MONO16);
    EXPECT_EQ(mp3.rate, 22050);
    // Half the byte count is the sample count, expected near 0.22 × 22050 = 4851, within 1152
    // samples.
    EXPECT_NEAR(static_cast<double>(mp3.data.size()) / 2, 0.22 * 22050, 1152);
}

TEST_F(DecodingTest, EverythingElseIsRefused) {
    // 24-bit and float wave data are refused. So are AIFF contents, six channels, a wave body
    // under an .ogg name, and missing files.
    std::vector<std::string> refused = {
        tone("deep.wav", 0.1, SF_FORMAT_WAV | SF_FORMAT_PCM_24),
        tone("float.wav", 0.1, SF_FORMAT_WAV | SF_FORMAT_FLOAT),
        tone("big.wav", 0.1, SF_FORMAT_AIFF | SF_FORMAT_PCM_16), // big-endian under a wave name
        tone("six.wav", 0.1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6),
        tone("t.ogg", 0.1, SF_FORMAT_WAV | SF_FORMAT_PCM_16),
        dir + "/missing.wav",
        dir + "/missing.mp3",
    };
    // Text files with sound extensions must be refused as well.
    std::ofstream(dir + "/junk.mp3") << "not a sound at all";
    std::ofstream(dir + "/junk.caf") << "not a sound at all";
    refused.push_back(dir + "/junk.mp3");
    refused.push_back(dir + "/junk.caf");
    for (const std::string& path : refused) {
        KADecodedSound s = KADecodeAudioFile(path);
        EXPECT_TRUE(s.data.empty()) << path;
    }
}

} // namespace
