#pragma once

namespace kite {

// The few values of the running frame that render code below the director needs. The director
// writes them; textures, sprites, labels and shaders read them without reaching up to it.
struct KTFrameState {
    // Pixels per point.
    float contentScaleFactor = 1.0f;
    // Frames drawn since the director started.
    unsigned int totalFrames = 0;
    // Seconds between frames.
    double animationInterval = 1.0 / 60;
};

extern KTFrameState g_frameState;

// Draw calls of the current frame; every draw call adds 1.
extern unsigned int g_uNumberOfDraws;

} // namespace kite
