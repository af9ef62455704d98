#pragma once

#include <cstddef>

namespace kite {

// One decoded bitmap: width x height pixels of R, G, B, A bytes, rows top to
// bottom, in a new[] buffer the receiver owns. Opaque images get alpha 255.
struct KTDecodedImage {
    unsigned char* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    bool hasAlpha = false;      // the file carries transparency
    bool premultiplied = false; // colours are multiplied by alpha
};

// Each returns false (and logs why) on broken or unsupported data, on sizes
// above 65535 and when memory runs out; nothing is allocated then.
bool ktDecodePNG(const unsigned char* data, size_t length, KTDecodedImage& out);
bool ktDecodeJPEG(const unsigned char* data, size_t length, KTDecodedImage& out);
bool ktDecodeTIFF(const unsigned char* data, size_t length, KTDecodedImage& out);
// Picks PNG, JPEG or TIFF from the leading bytes.
bool ktDecodeImageBySignature(const unsigned char* data, size_t length, KTDecodedImage& out);

// Multiplies the colour bytes of RGBA pixels by their alpha (rounded).
void ktPremultiplyRGBA(unsigned char* pixels, size_t pixelCount);

} // namespace kite
