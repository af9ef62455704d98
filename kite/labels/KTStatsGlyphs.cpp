#include "kite/labels/KTStatsGlyphs.h"

#include <cstring>
#include <vector>

#include "kite/platform/KTImage.h"

namespace kite {

namespace {

// Seven segments of a digit cell, [x0, x1) x [y0, y1) with y from the top.
struct Segment {
    int x0, y0, x1, y1;
};
const Segment kSegments[7] = {
    {3, 3, 9, 5},    // a: top
    {8, 4, 10, 16},  // b: top right
    {8, 16, 10, 28}, // c: bottom right
    {3, 27, 9, 29},  // d: bottom
    {2, 16, 4, 28},  // e: bottom left
    {2, 4, 4, 16},   // f: top left
    {3, 15, 9, 17},  // g: middle
};
// Bits a..g of the digits 0 to 9.
const unsigned char kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void fill(std::vector<unsigned char>& px, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * kKTStatsImageWidth + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 0xFF;
        }
}

} // namespace

bool ktStatsGlyphImage(KTImage* image) {
    if (!image)
        return false;
    std::vector<unsigned char> px(static_cast<size_t>(kKTStatsImageWidth) * kKTStatsImageHeight * 4,
                                  0);

    // Full stop: a square on the baseline.
    fill(px, 5, 26, 8, 29);
    // Slash: from the top right down to the bottom left, two pixels thick.
    const int cell1 = kKTStatsGlyphWidth;
    for (int y = 3; y < 29; ++y) {
        int x = cell1 + 9 - (y - 3) * 7 / 25;
        fill(px, x - 1, y, x + 1, y + 1);
    }
    for (int digit = 0; digit < 10; ++digit) {
        int origin = (digit + 2) * kKTStatsGlyphWidth;
        for (int s = 0; s < 7; ++s)
            if (kDigits[digit] & (1 << s))
                fill(px, origin + kSegments[s].x0, kSegments[s].y0, origin + kSegments[s].x1,
                     kSegments[s].y1);
    }
    return image->initWithImageData(px.data(), static_cast<int>(px.size()), KTImage::kFmtRawData,
                                    kKTStatsImageWidth, kKTStatsImageHeight, 8);
}

} // namespace kite
