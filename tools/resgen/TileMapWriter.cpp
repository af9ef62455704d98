// Tile maps: a small orthogonal TMX map with one CSV layer over a strip of four tiles (sky
// is left empty; grass on top of dirt, with stones and a pond), and the strip beside it.
#include <cairo.h>

#include <stdexcept>
#include <string>

#include "tools/resgen/Png.h"
#include "tools/resgen/Writers.h"

namespace resgen {

namespace {

constexpr int kTileKinds = 4; // 1 grass, 2 dirt, 3 stone, 4 water

// The cell at (x, y), y from the top: ground in the lower half, a pond and scattered stones.
int cellAt(int x, int y, int w, int h) {
    int ground = h / 2;
    if (y < ground)
        return 0;
    if (y == ground)
        return (x % 7 == 3 || x % 7 == 4) ? 4 : 1;
    return ((x * 5 + y * 3) % 11 == 0) ? 3 : 2;
}

std::vector<uint8_t> drawStrip(int tile) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile * kTileKinds, tile);
    cairo_t* cr = cairo_create(s);
    const double fills[kTileKinds][3] = {
        {0.36, 0.72, 0.26}, {0.55, 0.38, 0.22}, {0.55, 0.55, 0.58}, {0.20, 0.50, 0.85}};
    for (int i = 0; i < kTileKinds; ++i) {
        cairo_rectangle(cr, i * tile, 0, tile, tile);
        cairo_set_source_rgb(cr, fills[i][0], fills[i][1], fills[i][2]);
        cairo_fill(cr);
        // A darker rim and a light mark, so neighbouring tiles read apart.
        cairo_rectangle(cr, i * tile + 1, 1, tile - 2, tile - 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, i * tile + tile * 0.3, tile * 0.3, tile * 0.08, 0, 6.2832);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<uint8_t> png = encodePng(s);
    cairo_surface_destroy(s);
    return png;
}

} // namespace

void writeTileMap(const Entry& e, Bundle& out) {
    std::string pngPath = e.path.substr(0, e.path.rfind('.')) + ".png";
    if (out.recordOnly()) {
        out.write(e.path, std::string());
        out.write(pngPath, std::string());
        return;
    }
    int w = 0, h = 0;
    if (e.words.empty())
        throw std::runtime_error(e.where() + ": tilemap needs a size in tiles");
    parseSize(e.words[0], w, h);
    const int tile = static_cast<int>(e.num("tile", 32));
    if (tile <= 0)
        throw std::runtime_error(e.where() + ": tile= must be positive");

    std::string image = pngPath.substr(pngPath.rfind('/') + 1);
    std::string t = std::to_string(tile);
    std::string tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
                      std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
                      t + "\" tileheight=\"" + t +
                      "\">\n <tileset firstgid=\"1\" name=\"ground\" " + "tilewidth=\"" + t +
                      "\" tileheight=\"" + t + "\">\n  <image source=\"" + image + "\" width=\"" +
                      std::to_string(tile * kTileKinds) + "\" height=\"" + t +
                      "\"/>\n </tileset>\n <layer name=\"ground\" width=\"" + std::to_string(w) +
                      "\" height=\"" + std::to_string(h) + "\">\n  <data encoding=\"csv\">\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            tmx += std::to_string(cellAt(x, y, w, h));
            if (x + 1 < w || y + 1 < h)
                tmx += ',';
        }
        tmx += '\n';
    }
    tmx += "  </data>\n </layer>\n</map>\n";
    out.write(e.path, tmx);
    out.write(pngPath, drawStrip(tile));
}

} // namespace resgen
