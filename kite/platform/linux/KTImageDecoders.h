#pragma once

#include <cstddef>
#include <string>

#include "kite/platform/KTPlatform.h"

namespace kite {

// Each returns false (and logs why) on broken or unsupported data, on sizes
// above 65535 and when memory runs out; nothing is allocated then.
bool ktDecodePNG(const unsigned char* data, size_t length, KTDecodedImage& out);
bool ktDecodeJPEG(const unsigned char* data, size_t length, KTDecodedImage& out);
bool ktDecodeTIFF(const unsigned char* data, size_t length, KTDecodedImage& out);

// Multiplies the colour bytes of RGBA pixels by their alpha (rounded).
void ktPremultiplyRGBA(unsigned char* pixels, size_t pixelCount);

} // namespace kite
