/*
 * writeTone fills an interleaved buffer of doubles with one sine sample per frame, copied to every
 * channel. It writes the whole buffer in a single libsndfile call. It returns true only when the
 * file opens and every frame is written.
 */
#pragma once

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace kitetest {

// Writes a sine tone through libsndfile: format is a SF_FORMAT_* major | subtype pair.
inline bool writeTone(const std::string& path, int format, int channels, int rate, double seconds,
                      double hz = 440.0, double amplitude = 0.5) {
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    // The frame count truncates; for example, 0.5 s at 22050 Hz gives 11025 frames.
    const sf_count_t frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<double> pcm(static_cast<size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = amplitude * std::sin(2 * M_PI * hz * i / rate);
    const sf_count_t written = sf_writef_double(f, pcm.data(), frames);
    sf_close(f);
    return written == frames;
}

} // namespace kitetest
