// Sounds made in code: tones, sweeps and noise for the effects, a short
// looping tune for the tracks. MP3 through libmp3lame; CAF and WAV as 16-bit PCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <lame/lame.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/resgen/Writers.h"

namespace resgen {

namespace {

// The one sample rate for every sound, so a time in seconds becomes a buffer index as seconds *
// kRate.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A repeatable generator: the seed string is hashed with FNV-1a into xorshift state, and a zero
// state is replaced by 7 because xorshift never leaves zero.
struct Noise {
    uint32_t s;
    explicit Noise(const std::string& seed) : s(2166136261u) {
        for (unsigned char c : seed)
            s = (s ^ c) * 16777619u;
        if (!s)
            s = 7;
    }
    double next() // -1 .. 1
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits divided by 0x800000 span 0 to just under 2, so subtracting 1 gives -1 up
        // to just below 1.
        return (s & 0xffffff) / double(0x800000) - 1.0;
    }
};

// Equal temperament: -9 gives 440 * 2^(-0.75), about 261.6 Hz.
double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Adds a decaying note to the buffer. With wrap, what runs past the end
// continues at the start, so a track loops without a seam.
void addNote(std::vector<float>& buf, double start, double len, double hz, double amp,
             bool square = false, bool wrap = false) {
    size_t a = size_t(start * kRate), n = size_t(len * kRate);
    // With wrap the note is cut to one buffer length so it never laps onto itself; without wrap
    // the loop stops at the buffer's end.
    if (wrap)
        n = std::min(n, buf.size());
    double ph = 0;
    for (size_t i = 0; i < n && (wrap || a + i < buf.size()); ++i) {
        double t = i / double(kRate);
        // A 5 ms linear attack (t*200 reaches 1 at t=0.005), then an exponential decay down to
        // e^-3, about 5%, by len.
        double env = std::min(1.0, t * 200) * std::exp(-3.0 * t / len);
        ph += 2 * kPi * hz / kRate;
        double v = square ? (std::sin(ph) > 0 ? 0.6 : -0.6) : std::sin(ph) + 0.3 * std::sin(2 * ph);
        // The modulo only changes the index when wrap lets a + i run past the end.
        buf[(a + i) % buf.size()] += float(amp * env * v);
    }
}

void addNoise(std::vector<float>& buf, double start, double len, double amp, double smooth,
              Noise& rng, bool wrap = false) {
    size_t a = size_t(start * kRate), n = size_t(len * kRate);
    if (wrap)
        n = std::min(n, buf.size());
    double lp = 0;
    for (size_t i = 0; i < n && (wrap || a + i < buf.size()); ++i) {
        double t = i / double(kRate);
        // A one-pole low-pass: smooth near 1 keeps the raw hiss, while a small value such as 0.08
        // leaves a low rumble.
        lp += (rng.next() - lp) * smooth;
        buf[(a + i) % buf.size()] += float(amp * std::exp(-4.0 * t / len) * lp);
    }
}

std::vector<float> makeEffect(const Entry& e) {
    // Word 0 is the length in seconds, clamped to 0.05–5 s; std::stod throws if it is not a
    // number. f2 defaults to one octave above f.
    const double len = std::clamp(std::stod(e.word(0, "0.3")), 0.05, 5.0);
    const std::string shape = e.word(1, "tone");
    const double f = e.num("f", 660), f2 = e.num("f2", f * 2);
    std::vector<float> buf(size_t(len * kRate));
    // Seeded from the path, so each noisy shape comes out the same on every run.
    Noise rng(e.path);
    if (shape == "tone") {
        addNote(buf, 0, len, f, 0.6);
    } else if (shape == "sweep") {
        double ph = 0;
        for (size_t i = 0; i < buf.size(); ++i) {
            double t = i / double(buf.size());
            // An exponential glide from f at the start to f2 at the end; the envelope ramps in
            // over 200 samples and falls linearly to zero.
            double hz = f * std::pow(f2 / f, t);
            ph += 2 * kPi * hz / kRate;
            double env = std::min(1.0, i / 200.0) * (1 - t);
            buf[i] =
                float(0.5 * env * (std::sin(ph) > 0 ? 1 : -1) * 0.7 + 0.2 * env * std::sin(ph));
        }
    } else if (shape == "coin") {
        // Two square notes, the second a fifth higher (×1.5), starting at 30% so it overlaps the
        // first.
        addNote(buf, 0, len * 0.35, f, 0.5, true);
        addNote(buf, len * 0.3, len * 0.7, f * 1.5, 0.5, true);
    } else if (shape == "chord") {
        // Root, major third, fifth and octave, each entering 18% later and running to the buffer's
        // end.
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i)
            addNote(buf, len * 0.18 * i, len * (1 - 0.18 * i), f * std::pow(2.0, steps[i] / 12.0),
                    0.35);
    } else if (shape == "sad") {
        // Falls a minor third, then a fifth, each step 30% of the length later.
        const int steps[] = {0, -3, -7};
        for (int i = 0; i < 3; ++i)
            addNote(buf, len * 0.3 * i, len * 0.4, f * std::pow(2.0, steps[i] / 12.0), 0.45, true);
    } else if (shape == "noise") {
        addNoise(buf, 0, len, 0.8, e.num("smooth", 0.5), rng);
    } else if (shape == "boom") {
        addNoise(buf, 0, len, 1.0, 0.08, rng);
        double ph = 0;
        for (size_t i = 0; i < buf.size(); ++i) {
            double t = i / double(kRate);
            // A sine whose pitch drops from f by e^-4t, mixed over the low-passed noise.
            ph += 2 * kPi * (f * std::exp(-t * 4)) / kRate;
            buf[i] += float(0.6 * std::exp(-t * 5 / len) * std::sin(ph));
        }
    } else if (shape == "step") {
        addNoise(buf, 0, std::min(len, 0.08), 0.6, 0.3, rng);
        addNote(buf, 0, len, f, 0.5);
    } else if (shape == "cheer") {
        // Six noise layers, each starting 20 ms later and getting brighter as smooth rises from
        // 0.25 to 0.5.
        for (int v = 0; v < 6; ++v)
            addNoise(buf, 0.02 * v, len - 0.02 * v, 0.25, 0.25 + 0.05 * v, rng);
        addNote(buf, 0, len, f, 0.2);
    } else {
        throw std::runtime_error(e.where() + ": unknown sound shape '" + shape + "'");
    }
    return buf;
}

// A few bars of melody, bass and drums; a whole number of bars so it loops.
std::vector<float> makeTrack(const Entry& e) {
    // Defaults: 4 bars at 120 bpm give a 0.5 s beat and 8 s, which is 176400 samples.
    const int bars = int(e.num("bars", 4));
    const double bpm = e.num("tempo", 120);
    const int root = int(e.num("root", -9)); // semitones from A4
    const double beat = 60.0 / bpm;
    const double len = bars * 4 * beat;
    std::vector<float> buf(size_t(len * kRate));
    Noise rng(e.path);
    // The pentatonic major steps over two octaves; prev is an index into this scale and starts at
    // its third entry.
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    int prev = 2;
    for (int b = 0; b < bars * 4; ++b) {
        double t = b * beat;
        // bass on root or fifth, kick on 1 and 3, hat every half beat
        int bassStep = (b / 4) % 2 ? 7 : 0;
        // The bass sits an octave below root and switches between root and fifth every bar; every
        // track note wraps, so tails carry over to the start.
        addNote(buf, t, beat * 1.2, noteHz(root - 12 + bassStep), 0.28, false, true);
        if (b % 2 == 0)
            addNote(buf, t, 0.12, 60, 0.5, false, true);
        addNoise(buf, t, 0.05, 0.12, 0.9, rng, true);
        addNoise(buf, t + beat / 2, 0.05, 0.08, 0.9, rng, true);
        for (int half = 0; half < 2; ++half) {
            // rng.next() falls below -0.5 about a quarter of the time, which makes that half beat
            // a rest.
            if (rng.next() < -0.5)
                continue;
            // The melody moves -2 to +2 scale steps and is clamped to the eight scale entries.
            int move = int(std::lround(rng.next() * 2));
            prev = std::clamp(prev + move, 0, 7);
            addNote(buf, t + half * beat / 2, beat * 0.6, noteHz(root + scale[prev]), 0.22,
                    e.key("lead") == "square", true);
        }
    }
    return buf;
}

std::vector<int16_t> toPcm(const std::vector<float>& buf) {
    // The 0.01 floor keeps an all-silent buffer from dividing by zero; gain only lowers the level,
    // bringing a loud peak to 0.9, and 32000 leaves headroom below 32767.
    float peak = 0.01f;
    for (float v : buf)
        peak = std::max(peak, std::fabs(v));
    float gain = std::min(1.0f, 0.9f / peak);
    std::vector<int16_t> pcm(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(buf[i] * gain, -1.0f, 1.0f) * 32000));
    return pcm;
}

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf)
        throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // The Info tag carries the encoder delay and padding, so decoders that
    // honour it (mpg123 does) play the exact samples and tracks loop cleanly.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_init_params failed");
    }
    // lame's worst-case bound of 1.25 × samples + 7200 bytes, plus extra room for the flush.
    std::vector<uint8_t> out(pcm.size() * 5 / 4 + 7200 + 16384);
    std::vector<int16_t> copy = pcm; // lame takes non-const buffers
    // Mono input, so the same samples are passed as left and right; n is the number of bytes
    // written.
    int n = lame_encode_buffer(gf, copy.data(), copy.data(), int(copy.size()), out.data(),
                               int(out.size()));
    if (n < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_encode_buffer failed");
    }
    // The flush appends the final frames right after the first n bytes.
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    if (m < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_encode_flush failed");
    }
    out.resize(size_t(n + m));
    // The first frame was left empty for the tag; fill it in now.
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    lame_close(gf);
    // The tag overwrites the reserved first frame only if it fits inside the output.
    if (tagSize > 0 && tagSize <= out.size())
        std::memcpy(out.data(), tag, tagSize);
    return out;
}

// Appends the low `bytes` bytes of x, most significant first.
void putBE(std::vector<uint8_t>& v, uint64_t x, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        v.push_back(uint8_t(x >> (8 * i)));
}

// Appends the low `bytes` bytes of x, least significant first.
void putLE(std::vector<uint8_t>& v, uint64_t x, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

// Core Audio Format: 'caff' header, 'desc' (16-bit little-endian LPCM), 'data'.
std::vector<uint8_t> encodeCaf(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> v;
    v.insert(v.end(), {'c', 'a', 'f', 'f'});
    // CAF file version 1 with flags 0.
    putBE(v, 1, 2);
    putBE(v, 0, 2);
    v.insert(v.end(), {'d', 'e', 's', 'c'});
    // The desc chunk is 32 bytes: an 8-byte rate, a 4-byte format id and five 4-byte fields.
    putBE(v, 32, 8);
    double rate = kRate;
    uint64_t bits;
    // The sample rate is stored as the big-endian bit pattern of an IEEE double.
    std::memcpy(&bits, &rate, 8);
    putBE(v, bits, 8);
    v.insert(v.end(), {'l', 'p', 'c', 'm'});
    putBE(v, 2, 4); // little-endian integer samples
    putBE(v, 2, 4); // bytes per packet
    putBE(v, 1, 4); // frames per packet
    putBE(v, 1, 4); // channels
    // Bits per channel.
    putBE(v, 16, 4);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    // The data size includes the 4-byte edit count that comes before the samples.
    putBE(v, 4 + pcm.size() * 2, 8);
    putBE(v, 0, 4); // edit count
    for (int16_t s : pcm)
        putLE(v, uint16_t(s), 2);
    return v;
}

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after these first 8 bytes: 36 header bytes plus the samples.
    putLE(v, 36 + dataBytes, 4);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // fmt chunk of 16 bytes, format 1 (PCM), 1 channel.
    putLE(v, 16, 4);
    putLE(v, 1, 2);
    putLE(v, 1, 2);
    putLE(v, kRate, 4);
    // Byte rate is the rate × 2 for mono 16-bit; block align is 2 and bits per sample is 16.
    putLE(v, kRate * 2, 4);
    putLE(v, 2, 2);
    putLE(v, 16, 2);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    putLE(v, dataBytes, 4);
    for (int16_t s : pcm)
        putLE(v, uint16_t(s), 2);
    return v;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

void writeSound(const Entry& e, Bundle& out) {
    // In record-only mode the path is written with empty content and no audio is made.
    if (out.recordOnly()) {
        out.write(e.path, std::string());
        return;
    }
    // Only kind "music" becomes a looping track; every other kind is an effect.
    std::vector<float> buf = e.kind == "music" ? makeTrack(e) : makeEffect(e);
    std::vector<int16_t> pcm = toPcm(buf);
    if (endsWith(e.path, ".mp3"))
        // 64 kbit/s is the lowest rate at 22050 Hz whose frame holds the Info tag.
        out.write(e.path, encodeMp3(pcm, 64));
    else if (endsWith(e.path, ".caf"))
        out.write(e.path, encodeCaf(pcm));
    else if (endsWith(e.path, ".wav"))
        out.write(e.path, encodeWav(pcm));
    else
        throw std::runtime_error(e.where() + ": unknown sound format for " + e.path);
}

} // namespace resgen
