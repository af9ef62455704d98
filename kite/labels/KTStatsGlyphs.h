#pragma once

namespace kite {

class KTImage;

// The statistics glyph strip: 256 x 32 RGBA, twelve glyphs of 12 x 32 left to right (full stop,
// slash, digits 0 to 9), white on transparent; glyph i covers x from 12 i. Drawn here in code.
inline constexpr int kKTStatsGlyphWidth = 12;
inline constexpr int kKTStatsGlyphHeight = 32;
inline constexpr int kKTStatsImageWidth = 256;
inline constexpr int kKTStatsImageHeight = 32;
// Texture-cache key of the strip.
inline constexpr const char* kKTStatsTextureKey = "kt_fps_images";

// Fills the image with the strip; false when the image refuses the pixels.
bool ktStatsGlyphImage(KTImage* image);

} // namespace kite
