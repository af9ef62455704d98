// Bitmap fonts: each character of the entry's label drawn with pango into one row of a page
// image, described by a BMFont text file (.fnt) beside it.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tools/resgen/Art.h"
#include "tools/resgen/Png.h"
#include "tools/resgen/Writers.h"

namespace resgen {

namespace {

std::string withPng(const std::string& path) {
    size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".png";
}

std::string fileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The label's characters, one UTF-8 sequence each.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, else four; "é" (0xC3 0xA9) becomes one two-byte string.
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

unsigned codeOf(const std::string& ch) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(ch.data());
    if (ch.size() == 1)
        return s[0];
    // Keeps the payload bits of the lead byte, then appends six bits from each continuation byte;
    // for 0xC3 0xA9 that is (0x03 << 6) | 0x29 = 0xE9.
    unsigned v = s[0] & (ch.size() == 2 ? 0x1F : ch.size() == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < ch.size(); ++k)
        v = (v << 6) | (s[k] & 0x3F);
    return v;
}

struct Glyph {
    unsigned code;
    std::string text;
    // Left edge of this glyph's cell in the page, in pixels.
    int x = 0;
    int width = 0;   // image width
    int advance = 0; // logical width
};

} // namespace

void writeBitmapFont(const Entry& e, Bundle& out) {
    const std::string pagePath = withPng(e.path);
    // size is the cell height in pixels; every glyph cell and the page share it.
    const int height = int(e.num("size", 32));
    if (height < 8 || height > 256)
        throw std::runtime_error(e.where() + ": " + e.path + ": size out of range");
    // Record-only mode still writes both paths, empty, so the listing names the .fnt and its page.
    if (out.recordOnly()) {
        out.write(e.path, std::string());
        out.write(pagePath, std::string());
        return;
    }
    std::vector<std::string> chars = characters(e.label);
    if (chars.empty())
        throw std::runtime_error(e.where() + ": " + e.path + ": no characters");
    Rgb fill = parseColour(e.word(0), Rgb{1, 1, 1, 1});
    Rgb outline = parseColour(e.key("outline"), Rgb{0.1, 0.1, 0.1, 1});

    // Measure every character at one pixel size; cells are its ink plus the outline.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* pcr = cairo_create(probe);
    PangoLayout* layout = pango_cairo_create_layout(pcr);
    PangoFontDescription* font =
        pango_font_description_from_string("WenQuanYi Micro Hei, DejaVu Sans Bold");
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    // The absolute size is 70% of the cell height in Pango units: size 32 draws at about 22.4
    // pixels.
    pango_font_description_set_absolute_size(font, height * 0.7 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // pad is the outline's reach beyond the letter: height / 16, at least 1, so size 32 gives 2.
    const int pad = std::max(1, height / 16);
    std::vector<Glyph> glyphs;
    int x = 0;
    for (const std::string& ch : chars) {
        pango_layout_set_text(layout, ch.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        Glyph g{codeOf(ch), ch};
        g.advance = logical.width;
        // Each cell adds pad on both sides for the outline, and x steps one pixel more so cells
        // never touch: with pad 2, a 10-pixel letter takes 14 pixels and the next cell starts 15
        // further on.
        g.width = logical.width + 2 * pad;
        g.x = x;
        x += g.width + 1;
        glyphs.push_back(g);
    }
    // The width is the sum of the cells plus one gap per glyph, the last gap included.
    const int pageW = x;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, height);
    cairo_t* cr = cairo_create(page);
    PangoLayout* draw = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(draw, font);
    for (const Glyph& g : glyphs) {
        pango_layout_set_text(draw, g.text.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(draw, nullptr, &logical);
        cairo_save(cr);
        // Each letter is centred vertically in the cell and inset by pad from the cell's left
        // edge.
        cairo_move_to(cr, g.x + pad, (height - logical.height) / 2.0);
        pango_cairo_layout_path(cr, draw);
        cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
        // A stroke of twice pad reaches pad beyond the path; the fill drawn after stroke_preserve
        // covers the stroke's inner half, leaving an outline of width pad.
        cairo_set_line_width(cr, pad * 2.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    g_object_unref(draw);
    cairo_destroy(cr);
    g_object_unref(layout);
    pango_font_description_free(font);
    cairo_destroy(pcr);
    cairo_surface_destroy(probe);

    std::ostringstream fnt;
    fnt << "info face=\"Sky Run " << fileName(e.path) << "\" size=" << height
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
           " spacing=1,1\n";
    // base is 80% of the height, truncated: size 32 gives 25.
    fnt << "common lineHeight=" << height << " base=" << int(height * 0.8) << " scaleW=" << pageW
        << " scaleH=" << height << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << fileName(pagePath) << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        fnt << "char id=" << g.code << " x=" << g.x << " y=0 width=" << g.width
            << " height=" << height << " xoffset=" << -pad << " yoffset=0 xadvance=" << g.advance
            << " page=0 chnl=15\n";
    fnt << "kernings count=0\n";
    out.write(e.path, fnt.str());
    out.write(pagePath, encodePng(page));
    cairo_surface_destroy(page);
}

} // namespace resgen
