// PNG encoding of cairo surfaces, byte-for-byte repeatable (no time chunk).
#pragma once

#include <cairo.h>
#include <cstdint>
#include <vector>

namespace resgen {

// Encodes an ARGB32 surface as 8-bit RGBA PNG (alpha un-premultiplied).
std::vector<uint8_t> encodePng(cairo_surface_t* surface);

} // namespace resgen
