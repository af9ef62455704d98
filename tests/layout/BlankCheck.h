#pragma once

// The blank check of a screenshot: no region of the game view larger than a share of it (5%
// by default) is one flat colour, unless it lies in a place the screen paints flat on purpose
// (a fade, a dim layer), given as allowed rectangles. A region is a 4-connected run of pixels
// within 1 of its first pixel in every channel, so gradients, pictures and text break it up.
// Plain functions over RGBA rows (top row first), usable on any test's screenshots.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

namespace blankcheck {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, top row first
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0; // pixels, from the top left
    bool contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
    }
};

// A place the screen paints flat on purpose: any flat region inside it is excused, or, with a
// brightest-allowed channel, only regions at least that dark: what a dim layer leaves of a
// picture under it. Black is never excused by a dim (nothing was drawn under it).
struct Allowance {
    Rect area;
    int maxChannel = 255;
    Allowance(Rect a, int max = 255) : area(a), maxChannel(max) {}
    bool excuses(const Rect& bounds, int r, int g, int b) const {
        if (!area.contains(bounds) || r > maxChannel || g > maxChannel || b > maxChannel)
            return false;
        return maxChannel >= 255 || std::max({r, g, b}) > 3;
    }
};

struct FlatRegion {
    Rect bounds;
    double share = 0; // of the view's area
    uint8_t r = 0, g = 0, b = 0;
    std::string describe() const {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "flat #%02x%02x%02x over %.1f%% of the view, in (%d,%d %dx%d)", r, g, b,
                      share * 100, bounds.x, bounds.y, bounds.w, bounds.h);
        return buf;
    }
};

// Reads an 8-bit PNG as RGBA; false when it cannot.
inline bool readPng(const std::string& path, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Every flat region inside view (the whole image when view is empty) larger than maxShare of
// the view, except those wholly inside an allowed rectangle; the largest first.
inline std::vector<FlatRegion> flatRegions(const Image& img, double maxShare = 0.05,
                                           const std::vector<Allowance>& allowed = {},
                                           Rect view = {}) {
    if (view.w <= 0 || view.h <= 0)
        view = Rect{0, 0, img.width, img.height};
    std::vector<FlatRegion> found;
    const long area = long(view.w) * view.h;
    if (area <= 0 || img.rgba.size() < size_t(img.width) * img.height * 4)
        return found;
    std::vector<uint8_t> seen(size_t(view.w) * view.h, 0);
    std::vector<int> stack;
    auto px = [&](int x, int y) { return &img.rgba[(size_t(y) * img.width + x) * 4]; };
    for (int sy = 0; sy < view.h; ++sy) {
        for (int sx = 0; sx < view.w; ++sx) {
            if (seen[size_t(sy) * view.w + sx])
                continue;
            const uint8_t* seed = px(view.x + sx, view.y + sy);
            const uint8_t r = seed[0], g = seed[1], b = seed[2];
            auto near = [&](const uint8_t* p) {
                return std::abs(p[0] - r) <= 1 && std::abs(p[1] - g) <= 1 &&
                       std::abs(p[2] - b) <= 1;
            };
            long count = 0;
            int x0 = sx, y0 = sy, x1 = sx, y1 = sy;
            stack.assign(1, sy * view.w + sx);
            seen[size_t(sy) * view.w + sx] = 1;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int x = at % view.w, y = at / view.w;
                ++count;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= view.w || n[1] >= view.h)
                        continue;
                    const size_t k = size_t(n[1]) * view.w + n[0];
                    if (!seen[k] && near(px(view.x + n[0], view.y + n[1]))) {
                        seen[k] = 1;
                        stack.push_back(n[1] * view.w + n[0]);
                    }
                }
            }
            if (double(count) / area <= maxShare)
                continue;
            FlatRegion region;
            region.bounds = Rect{view.x + x0, view.y + y0, x1 - x0 + 1, y1 - y0 + 1};
            region.share = double(count) / area;
            region.r = r;
            region.g = g;
            region.b = b;
            bool excused = false;
            for (const Allowance& a : allowed)
                excused = excused || a.excuses(region.bounds, r, g, b);
            if (!excused)
                found.push_back(region);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const FlatRegion& a, const FlatRegion& b) { return a.share > b.share; });
    return found;
}

} // namespace blankcheck
