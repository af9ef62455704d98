/*
 * Renders every picture the resource generator emits, using cairo on ARGB32 image surfaces and
 * pango for text. drawEntry parses an entry's size and colour, derives a frame phase and a seeded
 * random generator from the path and frame index, and dispatches on the entry's kind to one of the
 * draw routines, optionally inside an area of the picture. It then adds decorations, slots and
 * placed words. Most kinds share drawText, which shrinks text to fit and picks its colours by
 * contrast against what is already drawn beneath. textBoxesOf reruns drawEntry with a file-level
 * pointer set, so drawText reports where each text landed.
 */
#include "tools/resgen/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <pango/pangocairo.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace resgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A factor up to 1 darkens by scaling each channel; above 1 the colour blends toward white by f -
// 1, capped at full white: 0.4 shaded by 1.25 gives 0.4 + 0.6 × 0.25 = 0.55. Alpha is kept.
Rgb shade(const Rgb& c, double f) {
    if (f <= 1)
        return {c.r * f, c.g * f, c.b * f, c.a};
    double t = std::min(1.0, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// alpha multiplies the colour's own alpha rather than replacing it.
void setRgb(cairo_t* cr, const Rgb& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void addStop(cairo_pattern_t* p, double at, const Rgb& c, double alpha = 1) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * alpha);
}

// The radius is clamped to half the shorter side, so a 40 by 10 box asked for 18 gets 5 and its
// ends become half circles; a negative radius becomes 0. Starting a new sub path keeps the shape
// apart from any open path.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Small deterministic generator seeded from a name.
struct Rng {
    uint32_t s;
    // Each byte of the seed is mixed in by xor and then a multiply; a zero state is replaced by 1,
    // because the shift-xor steps in next would keep zero at zero forever.
    explicit Rng(const std::string& seed) : s(2166136261u) {
        for (unsigned char ch : seed)
            s = (s ^ ch) * 16777619u;
        if (s == 0)
            s = 1;
    }
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps the low 24 bits, which gives a value in [0, 1) in steps of 2^-24.
        return (s & 0xffffff) / double(0x1000000);
    }
    // Gives a value in [a, b); with a > b it still works, landing in (b, a].
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double channelLum(double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) {
    return 0.2126 * channelLum(c.r) + 0.7152 * channelLum(c.g) + 0.0722 * channelLum(c.b);
}

// The order of the arguments does not matter; the result runs from 1 for equal luminances to 21
// for black against white.
double contrast(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The dark alternative drawText switches to when a fill or outline lacks contrast.
const Rgb kDarkInk{0.1, 0.08, 0.14, 1};

// Set while textBoxesOf draws: drawText adds the box of its words here.
std::vector<TextBox>* g_textBoxes = nullptr;

// The luminances of the opaque pixels already drawn under a box of the picture; empty when
// the text sits on a mostly transparent area (its outline is then its background).
std::vector<double> backgroundUnder(cairo_t* cr, double x0, double y0, double x1, double y1) {
    std::vector<double> lum;
    cairo_surface_t* s = cairo_get_target(cr);
    // A target that is not an image has no pixels to read, and this counts as a transparent
    // background.
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        return lum;
    // The flush puts pending drawing into the data before it is read.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The box comes in user space and is mapped to device pixels, so translations from area= and
    // decorations are honoured; it is then clamped to the surface.
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const int ax = std::clamp(int(std::min(x0, x1)), 0, w),
              bx = std::clamp(int(std::max(x0, x1)), 0, w);
    const int ay = std::clamp(int(std::min(y0, y1)), 0, h),
              by = std::clamp(int(std::max(y0, y1)), 0, h);
    int total = 0;
    for (int y = ay; y < by; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = ax; x < bx; ++x) {
            ++total;
            const uint32_t p = row[x];
            // Pixels are premultiplied ARGB32 with alpha in the top byte; dividing each channel by
            // alpha recovers the colour. Pixels under 0.6 alpha are skipped, which also keeps the
            // division well away from zero.
            const double a = (p >> 24) / 255.0;
            if (a < 0.6)
                continue;
            lum.push_back(luminance(Rgb{((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a,
                                        (p & 255) / 255.0 / a, 1}));
        }
    }
    // If fewer than half of the box's pixels are opaque enough, the result is empty: in a 10 by 10
    // box, 49 counted pixels give empty and 50 keep the list.
    if (total == 0 || lum.size() * 2 < size_t(total))
        lum.clear();
    return lum;
}

// The worst contrast of a colour against the bulk of a background (its 5th to 95th percentile).
double worstContrast(const Rgb& c, std::vector<double>& bg) {
    // Sorts bg in place and needs it non-empty. With 100 values, lo is bg[5] and hi is bg[94];
    // with fewer than 20, size/20 is 0, so lo and hi are the minimum and maximum.
    std::sort(bg.begin(), bg.end());
    const double lo = bg[bg.size() / 20], hi = bg[bg.size() - 1 - bg.size() / 20];
    const double l = luminance(c);
    return std::min(contrast(l, lo), contrast(l, hi));
}

// Centres text in a box, shrinking it to fit; outlined. The fill keeps a contrast of at least
// 4.5:1 against the picture drawn under it: the asked colour when it does, else white or dark
// ink, whichever reads better; on a transparent area the outline is its background.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              Rgb fill, Rgb outline, double outlineWidth = -1) {
    // Empty text, or a box under 2 pixels in either direction, draws nothing and reports no box.
    if (text.empty() || maxW < 2 || maxH < 2)
        return;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font =
        pango_font_description_from_string("WenQuanYi Micro Hei, DejaVu Sans Bold");
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    // Starts at 72% of the box height and retries up to 12 times; the height may run 15% over the
    // box.
    double px = maxH * 0.72;
    int tw = 0, th = 0;
    for (int tries = 0; tries < 12; ++tries) {
        pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, text.c_str(), -1);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        tw = logical.width;
        th = logical.height;
        if (tw <= maxW && th <= maxH * 1.15)
            break;
        // Each retry scales by the tighter of the two fit ratios, at most 0.95 so each try
        // shrinks, and never below 4 pixels: text 200 wide for a 100-wide box at px 30 goes to 15
        // on the next try.
        double f = std::min(maxW / std::max(1, tw), maxH * 1.15 / std::max(1, th));
        px = std::max(4.0, px * std::min(0.95, f));
    }
    // The logical extents are centred on (cx, cy).
    double x = cx - tw / 2.0, y = cy - th / 2.0;
    if (g_textBoxes) {
        // The reported box is in device pixels, so it matches the picture whatever transform is in
        // force.
        double bx0 = x, by0 = y, bx1 = x + tw, by1 = y + th;
        cairo_user_to_device(cr, &bx0, &by0);
        cairo_user_to_device(cr, &bx1, &by1);
        g_textBoxes->push_back({std::min(bx0, bx1), std::min(by0, by1), std::abs(bx1 - bx0),
                                std::abs(by1 - by0), text});
    }
    // Samples the middle 70% of the text's height, leaving out the top and bottom 15% of its
    // logical box.
    std::vector<double> bg = backgroundUnder(cr, x, y + th * 0.15, x + tw, y + th * 0.85);
    if (!bg.empty()) {
        if (worstContrast(fill, bg) < 4.5) {
            const Rgb light{1, 1, 1, 1};
            fill = worstContrast(light, bg) >= worstContrast(kDarkInk, bg) ? light : kDarkInk;
        }
        // The outline is then moved to the other side of luminance 0.4 from the fill, so the two
        // never both read light or both read dark.
        const bool lightFill = luminance(fill) > 0.4;
        if (lightFill == (luminance(outline) > 0.4))
            outline = lightFill ? kDarkInk : Rgb{1, 1, 1, 1};
    } else if (contrast(luminance(fill), luminance(outline)) < 4.5) {
        outline = luminance(fill) > 0.18 ? kDarkInk : Rgb{1, 1, 1, 1};
    }
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    // A negative width asks for one seventh of the font size, at least 1.5; a width of 0 draws no
    // outline.
    double ow = outlineWidth >= 0 ? outlineWidth : std::max(1.5, px / 7);
    if (!bg.empty()) // on a plate the fill carries the contrast: a thin halo is enough
        ow = std::min(ow, std::max(1.0, px / 14));
    if (ow > 0) {
        setRgb(cr, outline);
        cairo_set_line_width(cr, ow);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline is stroked first and the path kept, so the fill laid on top afterwards
        // covers the inner half of the stroke.
        cairo_stroke_preserve(cr);
    }
    setRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    // The font description and layout are created and freed on each call.
    pango_font_description_free(font);
    g_object_unref(layout);
}

// Alternates the outer radius r1 and the inner r2 every π/points, giving 2 × points vertices; the
// default rotation points the first tip straight up.
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points,
          double rot = -kPi / 2) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2) ? r2 : r1;
        double a = rot + i * kPi / points;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Three circles and a rounded base, each its own sub path in the same direction, so filling with
// cairo's default winding rule merges the overlaps into one shape.
void cloud(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w * 0.25, y + h * 0.62, h * 0.36, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w * 0.48, y + h * 0.45, h * 0.44, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w * 0.72, y + h * 0.6, h * 0.36, 0, 2 * kPi);
    roundRect(cr, x + w * 0.12, y + h * 0.55, w * 0.76, h * 0.43, h * 0.2);
}

// Two curves run from the bottom tip at cy + 0.45s up to the notch at cy - 0.3s, one on each side.
void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

// Fills while keeping the path, then strokes it; the line width stays set on cr afterwards.
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& line, double width) {
    setRgb(cr, fill);
    cairo_fill_preserve(cr);
    setRgb(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A vertical gradient from a lighter to a darker tone of c over [y0, y1].
cairo_pattern_t* vgrad(const Rgb& top, const Rgb& bottom, double y0, double y1) {
    // The top colour sits at y0 and the bottom at y1; the caller owns the pattern, and fillPattern
    // destroys it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    return p;
}

// Takes ownership of p and destroys it after the fill, so each vgrad result is used exactly once.
void fillPattern(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// An entry counts as pressed when it has state=down or its path contains "_down" or "_unchoose".
bool pressedName(const Entry& e) {
    return e.key("state") == "down" || e.path.find("_down") != std::string::npos ||
           e.path.find("_unchoose") != std::string::npos;
}

const Rgb kInk{0.12, 0.1, 0.16, 1};
const Rgb kWhite{1, 1, 1, 1};

void drawButton(cairo_t* cr, int w, int h, const Rgb& c, const std::string& label, bool down) {
    // Corner radius is 0.32 of the height up to 18, and the lip is at least 3: for h = 60 the
    // radius is 18 (19.2 capped) and the lip 4.8.
    const double r = std::min(h * 0.32, 18.0);
    const double lip = std::max(3.0, h * 0.08);
    const double x = 2, bw = w - 4;
    if (!down) {
        // Raised: a dark lip below a bright, glossy face.
        roundRect(cr, x, 2 + lip, bw, h - 4 - lip, r);
        setRgb(cr, shade(c, 0.45));
        cairo_fill(cr);
        roundRect(cr, x, 2, bw, h - 4 - lip, r);
        // A gentle gloss: the words must read on the face from top to bottom.
        fillPattern(cr, vgrad(shade(c, 1.25), c, 2, h - lip), true);
        setRgb(cr, shade(c, 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        roundRect(cr, x + 6, 4, bw - 12, (h - lip) * 0.14, r * 0.4);
        setRgb(cr, kWhite, 0.3);
        cairo_fill(cr);
        // The label gets the face's width less both corners, and a band 62% of the face's height,
        // centred a pixel below the face's middle.
        drawText(cr, label, w / 2.0, (h - lip) / 2.0 + 1, bw - 2 * r - 4, (h - lip) * 0.62, kWhite,
                 shade(c, 0.3));
    } else {
        // Pressed: pushed down onto its lip, darker, with an inner shadow.
        roundRect(cr, x, 2 + lip, bw, h - 4 - lip, r);
        fillPattern(cr, vgrad(shade(c, 0.55), shade(c, 0.8), 2 + lip, h - 2), true);
        setRgb(cr, shade(c, 0.25));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        roundRect(cr, x + 3, 4 + lip, bw - 6, (h - lip) * 0.25, r * 0.6);
        setRgb(cr, kInk, 0.25);
        cairo_fill(cr);
        // The pressed label asks for a pale yellow fill; drawText can still swap it for white or
        // dark ink for contrast.
        drawText(cr, label, w / 2.0, lip + (h - lip) / 2.0, bw - 2 * r - 4, (h - lip) * 0.58,
                 Rgb{1, 0.93, 0.6, 1}, shade(c, 0.2));
    }
}

void drawBadge(cairo_t* cr, int w, int h, const Rgb& c, const std::string& label, bool down) {
    // rad leaves a 2-pixel margin; a dark disc 2 pixels lower gives a drop shadow, then come the
    // gold ring and an inner disc of 80% radius lit from its upper left.
    double cx = w / 2.0, cy = h / 2.0, rad = std::min(w, h) / 2.0 - 2;
    Rgb base = down ? shade(c, 0.65) : c;
    cairo_arc(cr, cx, cy + 2, rad - 1, 0, 2 * kPi);
    setRgb(cr, kInk, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, rad - 1, 0, 2 * kPi);
    fillPattern(cr, vgrad(Rgb{1, 0.9, 0.45, 1}, Rgb{0.8, 0.5, 0.1, 1}, cy - rad, cy + rad), false);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - rad * 0.3, cy - rad * 0.3, rad * 0.1, cx, cy, rad * 0.8);
    addStop(p, 0, shade(base, 1.5));
    addStop(p, 1, base);
    cairo_arc(cr, cx, cy, rad * 0.8, 0, 2 * kPi);
    fillPattern(cr, p, true);
    setRgb(cr, shade(base, 0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // An empty label or "*" draws a five-point star instead of text.
    if (label.empty() || label == "*") {
        star(cr, cx, cy, rad * 0.5, rad * 0.22, 5);
        fillStroke(cr, Rgb{1, 0.95, 0.5, 1}, shade(base, 0.3), 1.2);
    } else {
        drawText(cr, label, cx, cy, rad * 1.4, rad * 0.9, kWhite, shade(base, 0.25));
    }
}

void drawScene(cairo_t* cr, int w, int h, const Rgb& c, const std::string& style, Rng& rng) {
    Rgb skyTop{0.2, 0.5, 0.92, 1}, skyLow{0.82, 0.94, 1, 1};
    // Only night and sunset change the sky colours; every other style keeps the daytime blue.
    if (style == "night") {
        skyTop = {0.05, 0.08, 0.25, 1};
        skyLow = {0.25, 0.2, 0.45, 1};
    } else if (style == "sunset") {
        skyTop = {0.95, 0.55, 0.35, 1};
        skyLow = {1, 0.85, 0.55, 1};
    }
    cairo_rectangle(cr, 0, 0, w, h);
    fillPattern(cr, vgrad(skyTop, skyLow, 0, h), false);
    // A room covers the sky completely and returns before any clouds, hills or ground are drawn.
    if (style == "room") {
        cairo_rectangle(cr, 0, 0, w, h);
        fillPattern(cr, vgrad(shade(c, 1.3), shade(c, 0.8), 0, h), false);
        for (int i = 0; i < 6; ++i) {
            roundRect(cr, w * (0.05 + i * 0.16), h * 0.15, w * 0.12, h * 0.3, 6);
            setRgb(cr, kWhite, 0.18);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
        fillPattern(cr, vgrad(shade(c, 0.7), shade(c, 0.4), h * 0.72, h), false);
        // The boards start at -h so the slanted lines also reach the left edge.
        for (double x = -h; x < w; x += 36) { // floor boards
            cairo_move_to(cr, x + h * 0.3, h * 0.72);
            cairo_line_to(cr, x, h);
        }
        setRgb(cr, kInk, 0.15);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Stage curtains at both sides and a pelmet across the top.
        for (int side = 0; side < 2; ++side) {
            // dir mirrors the right curtain, so both curtains bulge inwards from their edges.
            double x0 = side == 0 ? 0 : w, dir = side == 0 ? 1 : -1;
            cairo_move_to(cr, x0, 0);
            cairo_line_to(cr, x0 + dir * w * 0.16, 0);
            cairo_curve_to(cr, x0 + dir * w * 0.1, h * 0.4, x0 + dir * w * 0.14, h * 0.7,
                           x0 + dir * w * 0.06, h);
            cairo_line_to(cr, x0, h);
            cairo_close_path(cr);
            fillPattern(cr, vgrad(Rgb{0.85, 0.15, 0.2, 1}, Rgb{0.5, 0.05, 0.1, 1}, 0, h), false);
        }
        // The pelmet hangs in folds, lit from above.
        cairo_rectangle(cr, 0, 0, w, h * 0.08);
        fillPattern(cr, vgrad(Rgb{0.8, 0.13, 0.18, 1}, Rgb{0.55, 0.07, 0.11, 1}, 0, h * 0.08),
                    false);
        for (double x = 20; x < w; x += 40) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h * 0.08);
        }
        setRgb(cr, kInk, 0.2);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    // Sky and night stop after their seven clouds, with no sun, hills or ground.
    if (style == "sky" || style == "night") {
        for (int i = 0; i < 7; ++i) {
            double cw = rng.range(w * 0.12, w * 0.3);
            // Clouds stay inside the picture so strips of it tile without seams.
            cloud(cr, rng.range(0, w - cw), rng.range(h * 0.05, h * 0.8), cw, cw * 0.45);
            setRgb(cr, kWhite, style == "night" ? 0.25 : 0.85);
            cairo_fill(cr);
        }
        return;
    }
    // Every other style, including the default hill, gets a sun, three clouds, two rows of hills
    // and the ground.
    cairo_arc(cr, w * rng.range(0.6, 0.85), h * 0.2, std::min(w, h) * 0.08, 0, 2 * kPi);
    setRgb(cr, Rgb{1, 0.92, 0.4, 1});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        double cw = rng.range(w * 0.1, w * 0.2);
        cloud(cr, rng.range(0, w - cw), rng.range(h * 0.05, h * 0.3), cw, cw * 0.45);
        setRgb(cr, kWhite, 0.9);
        cairo_fill(cr);
    }
    // Two rows of hills (or waves) in the scene colour, the front one darker.
    for (int layer = 0; layer < 2; ++layer) {
        // The back row sits at 62% of the height and the front one at 75%; sea uses 12 bumps,
        // other styles 4 and then 6.
        double base = h * (layer == 0 ? 0.62 : 0.75);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        int bumps = style == "sea" ? 12 : 4 + layer * 2;
        for (int i = 0; i < bumps; ++i) {
            double x0 = w * i / double(bumps), x1 = w * (i + 1) / double(bumps);
            // For sea the range runs from 4% down to 3% of the height, so every wave peaks between
            // 3% and 4% above its base; other styles peak between 4% and 18%.
            double peak = base - rng.range(h * 0.04, h * (style == "sea" ? 0.03 : 0.18));
            cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, peak, x0 + (x1 - x0) * 0.7, peak, x1, base);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        const Rgb hill = shade(c, layer == 0 ? 1.25 : 0.85);
        // The back row is lighter (1.25) and the front darker (0.85), each shaded from top to
        // bottom.
        fillPattern(cr, vgrad(shade(hill, 1.2), shade(hill, 0.75), base - h * 0.18, h), false);
    }
    if (style == "city") {
        for (int i = 0; i < 9; ++i) {
            double bw = rng.range(w * 0.05, w * 0.09), bh = rng.range(h * 0.15, h * 0.35);
            double bx = rng.range(0, w - bw);
            cairo_rectangle(cr, bx, h * 0.8 - bh, bw, bh);
            setRgb(cr, shade(c, 0.6), 0.9);
            cairo_fill(cr);
            // Lit windows every 12 by 10 pixels, kept inside the building's outline.
            for (double wy = h * 0.8 - bh + 6; wy < h * 0.8 - 8; wy += 12)
                for (double wx = bx + 4; wx < bx + bw - 6; wx += 10) {
                    cairo_rectangle(cr, wx, wy, 5, 6);
                    setRgb(cr, Rgb{1, 0.95, 0.6, 1}, 0.8);
                    cairo_fill(cr);
                }
        }
    }
    // The ground: darker downwards, with tufts so it never lies flat.
    cairo_rectangle(cr, 0, h * 0.85, w, h * 0.15);
    fillPattern(cr, vgrad(shade(c, 0.7), shade(c, 0.45), h * 0.85, h), false);
    // Both the tuft spacing (14 to 30) and the heights come from the same generator, so the ground
    // depends on the path and the frame index.
    for (double x = rng.range(0, 12); x < w; x += rng.range(14, 30)) {
        const double y = rng.range(h * 0.87, h * 0.98);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 4, y - 7);
        cairo_line_to(cr, x + 8, y);
    }
    setRgb(cr, shade(c, 1.2), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawBoard(cairo_t* cr, int w, int h, const Rgb& c, const std::string& label, double radius,
               double border, bool texture = true) {
    // The outline is inset by half the border so the thick stroke stays inside the picture.
    roundRect(cr, border / 2 + 1, border / 2 + 1, w - border - 2, h - border - 2, radius);
    fillPattern(cr, vgrad(shade(c, 1.35), shade(c, 1.1), 0, h), true);
    cairo_set_line_width(cr, border);
    cairo_pattern_t* rim = vgrad(shade(c, 0.6), shade(c, 0.3), 0, h);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    // A thin light line just inside the rim gives the board an inner highlight.
    roundRect(cr, border + 3, border + 3, w - 2 * border - 6, h - 2 * border - 6,
              std::max(2.0, radius - border));
    setRgb(cr, kWhite, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (texture) {
        // Soft diagonal stripes: a large board never reads as one flat colour.
        cairo_save(cr);
        roundRect(cr, border + 3, border + 3, w - 2 * border - 6, h - 2 * border - 6,
                  std::max(2.0, radius - border));
        cairo_clip(cr);
        // Stripes are dark on a light board and light on a dark one, both faint.
        if (luminance(c) > 0.5)
            setRgb(cr, kInk, 0.05);
        else
            setRgb(cr, kWhite, 0.09);
        cairo_set_line_width(cr, 7);
        // 45-degree lines every 22 pixels, started at -h so the lower left corner is covered; the
        // clip keeps them inside the inner outline.
        for (double d = -h; d < w + h; d += 22) {
            cairo_move_to(cr, d, 0);
            cairo_line_to(cr, d + h, h);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (!label.empty()) {
        // The label plate is up to 44 high or a fifth of the board's height, across the middle 60%
        // of its width.
        double bh = std::min(44.0, h * 0.2);
        roundRect(cr, w * 0.2, border + 4, w * 0.6, bh, bh / 2);
        setRgb(cr, shade(c, 0.6));
        cairo_fill(cr);
        drawText(cr, label, w / 2.0, border + 4 + bh / 2, w * 0.55, bh * 0.8, kWhite,
                 shade(c, 0.3));
    }
}

// A figure seen from the side. A walking one (the frames of a series) takes one step over the
// series: from the legs passing each other to the stride and back to passing, with the other leg
// ahead, which looks like the first frame, so the loop closes. A two-frame walk is then legs
// together and legs apart. The small lead keeps any two frames of a series from matching.
void drawPerson(cairo_t* cr, int w, int h, const Rgb& c, double phase, const std::string& pose,
                bool walking = false) {
    // s is the figure's height: the picture height, unless the width is under 0.6 of it, so a 30
    // by 100 picture gives s = 50.
    double s = std::min(w / 0.6, double(h));
    double cx = w / 2.0, top = (h - s) / 2.0 + s * 0.04;
    // At phase 0 the swing is about 0.04 and at phase 0.5 about 0.5; a figure that is not walking
    // stands with its legs together.
    double swing = walking ? std::sin(phase * kPi + 0.08) * 0.5 : 0;
    // The fall pose fixes the swing at 0.9 whatever the phase.
    if (pose == "fall")
        swing = 0.9;
    Rgb skin{1, 0.85, 0.7, 1};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angle 0 points straight down; a darker stroke 2 pixels wider goes underneath as an outline.
    auto limb = [&](double x0, double y0, double len, double ang, const Rgb& col, double width) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + std::sin(ang) * len, y0 + std::cos(ang) * len);
        setRgb(cr, shade(col, 0.5));
        cairo_set_line_width(cr, width + 2);
        cairo_stroke_preserve(cr);
        setRgb(cr, col);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    double hipY = top + s * 0.62, shoulderY = top + s * 0.32, lw = std::max(2.0, s * 0.07);
    limb(cx, hipY, s * 0.32, swing, shade(c, 0.6), lw);
    limb(cx, hipY, s * 0.32, -swing, shade(c, 0.7), lw);
    roundRect(cr, cx - s * 0.13, shoulderY - s * 0.03, s * 0.26, s * 0.36, s * 0.08);
    fillStroke(cr, c, shade(c, 0.4), 1.5);
    // The arms swing against the legs, each offset by 0.3 so they hang slightly apart.
    limb(cx, shoulderY + s * 0.03, s * 0.26, -swing * 1.2 + 0.3, skin, lw * 0.8);
    limb(cx, shoulderY + s * 0.03, s * 0.26, swing * 1.2 - 0.3, skin, lw * 0.8);
    cairo_arc(cr, cx, top + s * 0.16, s * 0.13, 0, 2 * kPi);
    fillStroke(cr, skin, shade(skin, 0.5), 1.5);
    // The arc from π to 2π is the upper half of the head, which is the hair.
    cairo_arc(cr, cx, top + s * 0.12, s * 0.135, kPi, 2 * kPi);
    setRgb(cr, shade(c, 0.4));
    cairo_fill(cr);
    // The eye sits right of centre, so the figure faces right.
    cairo_arc(cr, cx + s * 0.05, top + s * 0.17, s * 0.018, 0, 2 * kPi);
    setRgb(cr, kInk);
    cairo_fill(cr);
}

// A side-view propeller aeroplane, nose to the right (the way the sky map flies it). The
// two-bladed propeller turns half a revolution over the series, so the loop closes.
void drawPlane(cairo_t* cr, int w, int h, const Rgb& c, double phase) {
    const Rgb line = shade(c, 0.4), wing = shade(c, 0.8), accent{0.85, 0.25, 0.2, 1};
    // Points are given as fractions of the picture's width and height.
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts) {
        bool first = true;
        for (auto [x, y] : pts) {
            if (first)
                cairo_move_to(cr, w * x, h * y);
            else
                cairo_line_to(cr, w * x, h * y);
            first = false;
        }
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The far wing and the fin sit behind the fuselage.
    poly({{0.46, 0.46}, {0.6, 0.46}, {0.46, 0.12}, {0.38, 0.12}});
    fillStroke(cr, shade(c, 0.65), line, 2);
    poly({{0.3, 0.42}, {0.15, 0.07}, {0.06, 0.07}, {0.06, 0.42}});
    fillPattern(cr, vgrad(shade(c, 1.2), wing, 0, h * 0.42), true);
    setRgb(cr, line);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Fuselage: an upswept tail, a round nose.
    auto fuselage = [&] {
        cairo_move_to(cr, w * 0.05, h * 0.36);
        cairo_curve_to(cr, w * 0.15, h * 0.38, w * 0.22, h * 0.4, w * 0.32, h * 0.4);
        cairo_line_to(cr, w * 0.7, h * 0.4);
        cairo_curve_to(cr, w * 0.8, h * 0.4, w * 0.87, h * 0.48, w * 0.87, h * 0.56);
        cairo_curve_to(cr, w * 0.87, h * 0.66, w * 0.8, h * 0.72, w * 0.7, h * 0.72);
        cairo_line_to(cr, w * 0.32, h * 0.72);
        cairo_curve_to(cr, w * 0.2, h * 0.72, w * 0.1, h * 0.56, w * 0.05, h * 0.46);
        cairo_close_path(cr);
    };
    // The fuselage path is rebuilt three times because each fill or clip uses it up: once for the
    // gradient, once to clip the stripe, once for the outline.
    fuselage();
    fillPattern(cr, vgrad(shade(c, 1.45), shade(c, 0.85), h * 0.4, h * 0.72), false);
    cairo_save(cr);
    fuselage();
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.045);
    setRgb(cr, accent);
    cairo_fill(cr);
    cairo_restore(cr);
    fuselage();
    setRgb(cr, line);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Cockpit and cabin windows.
    cairo_move_to(cr, w * 0.7, h * 0.43);
    cairo_curve_to(cr, w * 0.76, h * 0.43, w * 0.8, h * 0.46, w * 0.82, h * 0.52);
    cairo_line_to(cr, w * 0.7, h * 0.52);
    cairo_close_path(cr);
    fillStroke(cr, Rgb{0.7, 0.9, 1, 1}, line, 1.5);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, w * (0.31 + 0.075 * i), h * 0.5, h * 0.04, 0, 2 * kPi);
        fillStroke(cr, Rgb{0.7, 0.9, 1, 1}, line, 1.5);
    }
    // Near wing and tailplane, in front.
    poly({{0.44, 0.62}, {0.62, 0.62}, {0.44, 0.95}, {0.35, 0.95}});
    fillPattern(cr, vgrad(shade(c, 1.25), wing, h * 0.62, h * 0.95), true);
    setRgb(cr, line);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    poly({{0.08, 0.47}, {0.22, 0.5}, {0.2, 0.56}, {0.05, 0.56}});
    fillStroke(cr, wing, line, 1.5);
    // Propeller: a faint disc for the spin, two blades at this frame's angle, a spinner.
    const double px = w * 0.9, py = h * 0.56, rx = w * 0.045, ry = h * 0.37;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    // Scaling a circle inside save and restore makes an ellipse; the path keeps the squashed shape
    // after restore, but the line settings are not scaled.
    cairo_scale(cr, rx / ry, 1);
    cairo_arc(cr, 0, 0, ry, 0, 2 * kPi);
    cairo_restore(cr);
    setRgb(cr, kWhite, 0.3);
    cairo_fill(cr);
    // The blades turn by π × phase; a two-bladed propeller looks the same after half a turn, so
    // phase 0 and phase 1 match.
    const double a = phase * kPi;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each blade is a wide dark stroke with a narrower grey stroke on top.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, px + rx * std::sin(a), py - ry * std::cos(a));
        cairo_line_to(cr, px - rx * std::sin(a), py + ry * std::cos(a));
        setRgb(cr, pass == 0 ? kInk : Rgb{0.45, 0.42, 0.4, 1});
        cairo_set_line_width(cr, pass == 0 ? 6 : 3);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_scale(cr, 0.8, 1);
    cairo_arc(cr, 0, 0, h * 0.08, 0, 2 * kPi);
    cairo_restore(cr);
    fillStroke(cr, accent, shade(accent, 0.5), 1.5);
}

// The hero standing, seen from the front, in an outfit: each bone of the run's hero (hair, cloth,
// body, shorts, arms, legs, shoes and shoulder pieces) in the colour the outfit gives it; a bone
// left out of the outfit is not drawn. The bones whose names begin with zuo (left) stand on the
// picture's left, as they do in the armature.
void drawOutfit(cairo_t* cr, int w, int h, const std::map<std::string, std::string>& bones) {
    // Drawn in a centred square of side s, with coordinates given as fractions of it; X and Y map
    // them to pixels.
    const double s = std::min(w, h), ox = (w - s) / 2.0, oy = (h - s) / 2.0;
    const double line = std::max(1.0, s / 60);
    auto X = [&](double u) { return ox + u * s; };
    auto Y = [&](double v) { return oy + v * s; };
    // Returns false for a bone missing from the map, and the shape helpers then skip it; a colour
    // that does not parse falls back to grey.
    auto colour = [&](const char* bone, Rgb& out) {
        auto it = bones.find(bone);
        if (it == bones.end())
            return false;
        out = parseColour(it->second, Rgb{0.6, 0.6, 0.6, 1});
        return true;
    };
    auto shadeFill = [&](const Rgb& c, double v0, double v1) {
        fillPattern(cr, vgrad(shade(c, 1.25), c, Y(v0), Y(v1)), true);
        setRgb(cr, shade(c, 0.45));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    };
    // A limb from one joint to the next: a round-capped stroke, outlined.
    auto limb = [&](const char* bone, double u0, double v0, double u1, double v1, double width) {
        Rgb c;
        if (!colour(bone, c))
            return;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, X(u0), Y(v0));
            cairo_line_to(cr, X(u1), Y(v1));
            setRgb(cr, pass == 0 ? shade(c, 0.45) : c);
            // The first pass is 2 × line wider and darker, forming the outline under the second.
            cairo_set_line_width(cr, width * s + (pass == 0 ? 2 * line : 0));
            cairo_stroke(cr);
        }
    };
    auto box = [&](const char* bone, double u0, double v0, double u1, double v1, double r) {
        Rgb c;
        if (!colour(bone, c))
            return;
        roundRect(cr, X(u0), Y(v0), (u1 - u0) * s, (v1 - v0) * s, r * s);
        shadeFill(c, v0, v1);
    };
    auto oval = [&](const char* bone, double u, double v, double ru, double rv) {
        Rgb c;
        if (!colour(bone, c))
            return;
        cairo_save(cr);
        cairo_translate(cr, X(u), Y(v));
        // The oval is a circle of radius rv stretched horizontally by ru / rv.
        cairo_scale(cr, ru / rv, 1);
        cairo_arc(cr, 0, 0, rv * s, 0, 2 * kPi);
        cairo_restore(cr);
        shadeFill(c, v - rv, v + rv);
    };
    const Rgb skin{1, 0.85, 0.7, 1};
    // Legs, shorts and body behind the arms and the shirt.
    limb("zuodatui", 0.43, 0.68, 0.43, 0.81, 0.1);
    limb("youdatui", 0.57, 0.68, 0.57, 0.81, 0.1);
    limb("zuojiaowan", 0.43, 0.81, 0.425, 0.9, 0.085);
    limb("youjiaowan", 0.57, 0.81, 0.575, 0.9, 0.085);
    box("zuojiao", 0.34, 0.895, 0.47, 0.97, 0.03);
    box("youjiao", 0.53, 0.895, 0.66, 0.97, 0.03);
    box("body", 0.365, 0.36, 0.635, 0.64, 0.04); // shows between the shirt and the shorts
    box("kuzi1", 0.355, 0.64, 0.5, 0.75, 0.02);
    box("kuzi2", 0.5, 0.64, 0.645, 0.75, 0.02);
    box("kuzi0", 0.35, 0.605, 0.65, 0.67, 0.02);
    // Arms hang from the shoulders: upper arm, forearm, hand.
    limb("zuobi", 0.33, 0.41, 0.27, 0.52, 0.075);
    limb("youbi", 0.67, 0.41, 0.73, 0.52, 0.075);
    limb("zuosouwan", 0.27, 0.52, 0.255, 0.61, 0.065);
    limb("yousouwan", 0.73, 0.52, 0.745, 0.61, 0.065);
    oval("zuosou", 0.25, 0.64, 0.04, 0.04);
    oval("yousou", 0.75, 0.64, 0.04, 0.04);
    // Neck, then the shirt over the body with its sleeves, then the shoulder pieces.
    cairo_rectangle(cr, X(0.47), Y(0.32), 0.06 * s, 0.06 * s);
    fillStroke(cr, skin, shade(skin, 0.55), line);
    Rgb cloth;
    if (colour("cloth", cloth)) {
        // The path starts with line_to on an empty path, which cairo treats as a move to the first
        // point.
        const double pts[][2] = {{0.42, 0.355}, {0.58, 0.355}, {0.7, 0.39},   {0.73, 0.47},
                                 {0.645, 0.49}, {0.645, 0.55}, {0.355, 0.55}, {0.355, 0.49},
                                 {0.27, 0.47},  {0.3, 0.39}};
        for (const auto& p : pts)
            cairo_line_to(cr, X(p[0]), Y(p[1]));
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        shadeFill(cloth, 0.355, 0.55);
        cairo_move_to(cr, X(0.44), Y(0.357));
        cairo_curve_to(cr, X(0.46), Y(0.4), X(0.54), Y(0.4), X(0.56), Y(0.357));
        setRgb(cr, shade(cloth, 0.45));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    oval("zuojian", 0.31, 0.41, 0.065, 0.055);
    oval("youjian", 0.69, 0.41, 0.065, 0.055);
    // The head: the hair all round a face, and the tuft on top.
    oval("hair", 0.5, 0.19, 0.155, 0.15);
    cairo_save(cr);
    cairo_translate(cr, X(0.5), Y(0.245));
    cairo_scale(cr, 1.15, 1);
    cairo_arc(cr, 0, 0, 0.09 * s, 0, 2 * kPi);
    cairo_restore(cr);
    fillStroke(cr, skin, shade(skin, 0.55), line);
    for (double u : {0.46, 0.54}) {
        cairo_arc(cr, X(u), Y(0.24), std::max(1.0, 0.013 * s), 0, 2 * kPi);
        setRgb(cr, kInk);
        cairo_fill(cr);
    }
    oval("hair1", 0.53, 0.055, 0.085, 0.04);
}

// A pile of coins for an amount: one coin for up to 100 and one more for each doubling, up to
// ten, heaped in rows of four, three, two and one; the amount written on a plate under it. Bigger
// packs show bigger piles.
void drawCoinPile(cairo_t* cr, int w, int h, const std::string& amount) {
    std::string digits;
    // Only the digits count: "1,600" reads as 1600.
    for (char ch : amount)
        if (ch >= '0' && ch <= '9')
            digits += ch;
    const double value = digits.empty() ? 0 : std::stod(digits);
    // 1 + floor(log2(value / 100)) coins, capped at 10: 100 or less gives 1, 400 gives 3 and 1600
    // gives 5.
    const int coins = value > 100 ? std::min(10, 1 + int(std::floor(std::log2(value / 100)))) : 1;
    // The rows from the bottom: the widest row that the coins fill, then narrower ones above.
    int bottom = 1;
    // Finds the smallest bottom row whose triangle of rows holds all the coins: 5 coins give 3,
    // since 3 + 2 + 1 = 6.
    while (bottom * (bottom + 1) / 2 < coins)
        ++bottom;
    std::vector<int> rows;
    // Rows fill from the bottom, each one coin narrower: 5 coins give rows of 3 and 2, and 10 give
    // 4, 3, 2 and 1.
    for (int left = coins, width = bottom; left > 0; --width) {
        rows.push_back(std::min(left, width));
        left -= rows.back();
    }
    const double textH = amount.empty() ? 0 : h * 0.27;
    // Four rows stand 5.75 radii tall, four coins 6.8 wide, with room for their outlines.
    const double r = std::min((w - 3) / 6.8, (h - textH - 3) / 5.75);
    const double base = h - textH - r - 1.5;
    // Upper rows first: the rows below lie over them.
    for (int row = int(rows.size()) - 1; row >= 0; --row) {
        const int n = rows[row];
        for (int i = 0; i < n; ++i) {
            // Coins sit 1.6 radii apart and each row 1.25 radii above the last, so neighbours
            // overlap.
            const double x = w / 2.0 + (i - (n - 1) / 2.0) * r * 1.6, y = base - row * r * 1.25;
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            fillPattern(cr, vgrad(Rgb{1, 0.95, 0.5, 1}, Rgb{0.9, 0.6, 0.1, 1}, y - r, y + r), true);
            setRgb(cr, Rgb{0.6, 0.35, 0, 1});
            cairo_set_line_width(cr, std::max(1.0, r / 7));
            cairo_stroke(cr);
            cairo_arc(cr, x, y, r * 0.62, 0, 2 * kPi);
            setRgb(cr, Rgb{0.75, 0.5, 0.05, 1});
            cairo_set_line_width(cr, std::max(1.0, r / 9));
            cairo_stroke(cr);
        }
    }
    if (amount.empty())
        return;
    // On a dark plate, so the amount reads on the shop's light cell and on its pressed one.
    roundRect(cr, 3, h - textH, w - 6, textH - 1, textH / 2);
    setRgb(cr, kInk, 0.75);
    cairo_fill(cr);
    drawText(cr, amount, w / 2.0, h - textH / 2 - 0.5, w - 12, textH - 2, Rgb{1, 0.92, 0.45, 1},
             kInk);
}

// Props: small pictures in one of a few shapes, optionally labelled.
void drawProp(cairo_t* cr, int w, int h, const Rgb& c, const std::string& shape,
              const std::string& label, Rng& rng, double phase) {
    // m is half the shorter side less 2, the radius most shapes are sized by.
    const double cx = w / 2.0, cy = h / 2.0, m = std::min(w, h) / 2.0 - 2;
    const Rgb line = shade(c, 0.4);
    if (shape == "ellipse" || shape == "ball") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A circle of radius m scaled to w/2 - 2 by h/2 - 2, so an oval fills a non-square
        // picture.
        cairo_scale(cr, (w / 2.0 - 2) / m, (h / 2.0 - 2) / m);
        cairo_arc(cr, 0, 0, m, 0, 2 * kPi);
        cairo_restore(cr);
        fillPattern(cr, vgrad(shade(c, 1.4), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (shape == "band") {
        // Edge to edge, for strips laid end to end: no margin or corner for the view to show
        // through at a join.
        cairo_rectangle(cr, 0, 0, w, h);
        fillPattern(cr, vgrad(shade(c, 1.3), c, 0, h), false);
        cairo_rectangle(cr, 0, 0, w, std::max(2.0, h * 0.06));
        setRgb(cr, line);
        cairo_fill(cr);
    } else if (shape == "rect" || shape == "box") {
        roundRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.12);
        fillPattern(cr, vgrad(shade(c, 1.3), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (shape == "box") {
            cairo_rectangle(cr, cx - w * 0.06, 2, w * 0.12, h - 4);
            cairo_rectangle(cr, 2, cy - h * 0.06, w - 4, h * 0.12);
            setRgb(cr, Rgb{1, 0.85, 0.3, 1});
            cairo_fill(cr);
        }
    } else if (shape == "star") {
        // The rotation advances by up to 2π/5 over the series; a five-point star looks the same
        // after that turn, so the loop closes.
        star(cr, cx, cy + m * 0.05, m, m * 0.45, 5, -kPi / 2 + phase * 2 * kPi / 5);
        fillPattern(cr, vgrad(shade(c, 1.5), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (shape == "burst") {
        // Grows and fades over its series, so an explosion reads as one.
        const double r = m * (0.45 + 0.55 * phase), fade = 1 - 0.55 * phase;
        star(cr, cx, cy, r, r * 0.5, 10, phase * kPi);
        setRgb(cr, c, fade);
        cairo_fill_preserve(cr);
        setRgb(cr, shade(c, 1.5), fade);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        star(cr, cx, cy, r * 0.55, r * 0.3, 8, phase * kPi + 0.3);
        setRgb(cr, Rgb{1, 0.97, 0.7, 1}, fade);
        cairo_fill(cr);
    } else if (shape == "cloud") {
        cloud(cr, 2, 2, w - 4, h - 4);
        // Lit from above: clouds that fill a sky shade rather than lie in one flat colour.
        fillPattern(cr, vgrad(shade(c, 1.1), shade(c, 0.88), 0, h), false);
    } else if (shape == "coin") {
        // The width follows |cos(π × phase)|, from full down to a quarter at phase 0.5 when the
        // coin is edge-on; the label only shows while the width is over 0.6.
        double sx = 0.25 + 0.75 * std::fabs(std::cos(phase * kPi));
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, sx, 1);
        cairo_arc(cr, 0, 0, m, 0, 2 * kPi);
        cairo_restore(cr);
        fillPattern(cr, vgrad(Rgb{1, 0.95, 0.5, 1}, Rgb{0.9, 0.6, 0.1, 1}, 0, h), true);
        setRgb(cr, Rgb{0.6, 0.35, 0, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (sx > 0.6)
            drawText(cr, label.empty() ? "$" : label, cx, cy, m * sx, m * 1.1, Rgb{1, 0.98, 0.7, 1},
                     Rgb{0.65, 0.4, 0, 1});
        return;
    } else if (shape == "coins") {
        drawCoinPile(cr, w, h, label);
        return;
    } else if (shape == "heart") {
        heart(cr, cx, cy + m * 0.1, m * 1.1);
        fillStroke(cr, c, line, 2);
    } else if (shape == "diamond") {
        cairo_move_to(cr, cx, 2);
        cairo_line_to(cr, w - 2, cy);
        cairo_line_to(cr, cx, h - 2);
        cairo_line_to(cr, 2, cy);
        cairo_close_path(cr);
        fillPattern(cr, vgrad(shade(c, 1.5), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (shape == "arrow") {
        // Mirroring translates by w and flips x, so the same path points left.
        bool left = label == "<" || phase < 0;
        cairo_save(cr);
        if (left) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 4, cy - h * 0.18);
        cairo_line_to(cr, w * 0.55, cy - h * 0.18);
        cairo_line_to(cr, w * 0.55, 4);
        cairo_line_to(cr, w - 4, cy);
        cairo_line_to(cr, w * 0.55, h - 4);
        cairo_line_to(cr, w * 0.55, cy + h * 0.18);
        cairo_line_to(cr, 4, cy + h * 0.18);
        cairo_close_path(cr);
        cairo_restore(cr);
        fillStroke(cr, c, line, 2);
        return;
    } else if (shape == "house") {
        cairo_rectangle(cr, w * 0.12, h * 0.42, w * 0.76, h * 0.56);
        fillStroke(cr, c, line, 2);
        cairo_move_to(cr, 2, h * 0.45);
        cairo_line_to(cr, cx, 3);
        cairo_line_to(cr, w - 2, h * 0.45);
        cairo_close_path(cr);
        fillStroke(cr, Rgb{0.75, 0.25, 0.2, 1}, line, 2);
        for (int i = 0; i < 2; ++i) {
            cairo_rectangle(cr, w * (0.22 + 0.36 * i), h * 0.55, w * 0.2, h * 0.16);
            fillStroke(cr, Rgb{0.7, 0.9, 1, 1}, line, 1.5);
        }
        cairo_rectangle(cr, cx - w * 0.08, h * 0.74, w * 0.16, h * 0.24);
        fillStroke(cr, shade(c, 0.6), line, 1.5);
    } else if (shape == "mountain") {
        cairo_move_to(cr, 0, h);
        // Two or three peaks, chosen by the generator.
        int peaks = 2 + int(rng.next() * 2);
        for (int i = 0; i < peaks; ++i) {
            double x0 = w * i / double(peaks), x1 = w * (i + 1) / double(peaks);
            cairo_line_to(cr, (x0 + x1) / 2, rng.range(h * 0.05, h * 0.4));
            cairo_line_to(cr, x1, h * 0.8);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fillPattern(cr, vgrad(shade(c, 1.3), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else if (shape == "tree") {
        cairo_rectangle(cr, cx - w * 0.07, h * 0.6, w * 0.14, h * 0.4 - 2);
        fillStroke(cr, Rgb{0.5, 0.3, 0.15, 1}, line, 1.5);
        cairo_arc(cr, cx, h * 0.38, std::min(w * 0.45, h * 0.36), 0, 2 * kPi);
        fillStroke(cr, c, line, 2);
    } else if (shape == "road") {
        cairo_rectangle(cr, 0, h * 0.15, w, h * 0.85);
        fillPattern(cr, vgrad(shade(c, 1.2), shade(c, 0.7), 0, h), false);
        cairo_rectangle(cr, 0, 0, w, h * 0.18);
        fillPattern(cr, vgrad(Rgb{0.5, 0.82, 0.32, 1}, Rgb{0.22, 0.5, 0.15, 1}, 0, h * 0.18),
                    false);
        // A whole number of dashes, so strips of road tile without seams.
        const int dashes = std::max(1, int(std::lround(w / 60.0)));
        const double period = w / double(dashes);
        for (int i = 0; i < dashes; ++i) {
            cairo_rectangle(cr, i * period + period / 4, h * 0.5, period / 2,
                            std::max(2.0, h * 0.05));
            setRgb(cr, kWhite, 0.7);
            cairo_fill(cr);
        }
    } else if (shape == "glow") {
        // Glow, rays, coin, coins, arrow and bubble return early and skip the generic label at the
        // end.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, m);
        addStop(p, 0, kWhite, 1);
        addStop(p, 0.35, shade(c, 1.3), 0.8);
        addStop(p, 1, c, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        fillPattern(cr, p, false);
        return;
    } else if (shape == "rays") {
        for (int i = 0; i < 12; ++i) {
            // Twelve wedges π/14 wide, one every π/6, all turned by phase radians.
            double a = i * kPi / 6 + phase;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, m, a, a + kPi / 14);
            cairo_close_path(cr);
        }
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, m);
        addStop(p, 0, shade(c, 1.5), 0.95);
        addStop(p, 1, c, 0);
        fillPattern(cr, p, false);
        return;
    } else if (shape == "car") {
        roundRect(cr, 2, h * 0.35, w - 4, h * 0.4, h * 0.1);
        fillStroke(cr, c, line, 2);
        roundRect(cr, w * 0.22, h * 0.08, w * 0.5, h * 0.32, h * 0.1);
        fillStroke(cr, shade(c, 1.3), line, 2);
        for (int i = 0; i < 2; ++i) {
            cairo_arc(cr, w * (0.25 + 0.5 * i), h * 0.78, h * 0.18, 0, 2 * kPi);
            fillStroke(cr, kInk, Rgb{0.5, 0.5, 0.5, 1}, 2);
        }
    } else if (shape == "boat") {
        cairo_move_to(cr, 2, h * 0.55);
        cairo_line_to(cr, w - 2, h * 0.55);
        cairo_line_to(cr, w * 0.82, h - 2);
        cairo_line_to(cr, w * 0.18, h - 2);
        cairo_close_path(cr);
        fillStroke(cr, c, line, 2);
        cairo_move_to(cr, cx, h * 0.52);
        cairo_line_to(cr, cx, 3);
        cairo_line_to(cr, w * 0.85, h * 0.48);
        cairo_close_path(cr);
        fillStroke(cr, kWhite, line, 1.5);
    } else if (shape == "plane") {
        drawPlane(cr, w, h, c, phase);
    } else if (shape == "wave") {
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, h * 0.4);
        // A crest every 40 pixels; the last curve may end past w, and line_to(w, h) closes the
        // shape from wherever it stopped.
        for (double x = 0; x < w; x += 40)
            cairo_curve_to(cr, x + 10, h * (0.25 + 0.1 * std::sin(phase * 6.28)), x + 30, h * 0.55,
                           x + 40, h * 0.4);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fillPattern(cr, vgrad(shade(c, 1.3), shade(c, 0.7), 0, h), false);
    } else if (shape == "shield") {
        cairo_move_to(cr, cx, 2);
        cairo_curve_to(cr, cx + m * 0.6, h * 0.12, w - 3, h * 0.1, w - 3, h * 0.2);
        cairo_curve_to(cr, w - 3, h * 0.65, cx + m * 0.3, h * 0.85, cx, h - 2);
        cairo_curve_to(cr, cx - m * 0.3, h * 0.85, 3, h * 0.65, 3, h * 0.2);
        cairo_curve_to(cr, 3, h * 0.1, cx - m * 0.6, h * 0.12, cx, 2);
        cairo_close_path(cr);
        fillPattern(cr, vgrad(shade(c, 1.4), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (shape == "magnet") {
        cairo_set_line_width(cr, m * 0.45);
        cairo_arc(cr, cx, cy, m * 0.6, 0, kPi);
        cairo_move_to(cr, cx + m * 0.6, cy);
        cairo_line_to(cr, cx + m * 0.6, 4);
        cairo_move_to(cr, cx - m * 0.6, cy);
        cairo_line_to(cr, cx - m * 0.6, 4);
        setRgb(cr, c);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - m * 0.83, 2, m * 0.46, m * 0.3);
        cairo_rectangle(cr, cx + m * 0.37, 2, m * 0.46, m * 0.3);
        setRgb(cr, Rgb{0.85, 0.85, 0.9, 1});
        cairo_fill(cr);
    } else if (shape == "bolt") {
        cairo_move_to(cr, w * 0.6, 2);
        cairo_line_to(cr, w * 0.2, h * 0.55);
        cairo_line_to(cr, w * 0.48, h * 0.55);
        cairo_line_to(cr, w * 0.35, h - 2);
        cairo_line_to(cr, w * 0.82, h * 0.42);
        cairo_line_to(cr, w * 0.52, h * 0.42);
        cairo_close_path(cr);
        fillStroke(cr, c, line, 2);
    } else if (shape == "pig") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + h * 0.05);
        cairo_scale(cr, 1, 0.8);
        cairo_arc(cr, 0, 0, m * 0.85, 0, 2 * kPi);
        cairo_restore(cr);
        fillStroke(cr, c, line, 2);
        cairo_save(cr);
        cairo_translate(cr, cx + m * 0.55, cy + h * 0.08);
        cairo_scale(cr, 0.7, 1);
        cairo_arc(cr, 0, 0, m * 0.28, 0, 2 * kPi);
        cairo_restore(cr);
        fillStroke(cr, shade(c, 1.2), line, 1.5);
        cairo_arc(cr, cx + m * 0.2, cy - m * 0.15, m * 0.08, 0, 2 * kPi);
        setRgb(cr, kInk);
        cairo_fill(cr);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, cx - m * (0.3 - i * 0.5), cy - m * 0.5);
            cairo_line_to(cr, cx - m * (0.45 - i * 0.5), cy - m * 0.85);
            cairo_line_to(cr, cx - m * (0.1 - i * 0.5), cy - m * 0.6);
            cairo_close_path(cr);
            fillStroke(cr, shade(c, 0.9), line, 1.5);
        }
    } else if (shape == "finger") {
        double dy = phase * h * 0.12;
        roundRect(cr, cx - w * 0.12, 4 + dy, w * 0.24, h * 0.55, w * 0.12);
        fillStroke(cr, Rgb{1, 0.85, 0.7, 1}, Rgb{0.5, 0.35, 0.25, 1}, 2);
        roundRect(cr, cx - w * 0.3, h * 0.45 + dy, w * 0.6, h * 0.45, w * 0.15);
        fillStroke(cr, Rgb{1, 0.85, 0.7, 1}, Rgb{0.5, 0.35, 0.25, 1}, 2);
    } else if (shape == "bubble") {
        roundRect(cr, 2, 2, w - 4, h * 0.75, std::min(w, h) * 0.2);
        cairo_move_to(cr, w * 0.3, h * 0.75);
        cairo_line_to(cr, w * 0.2, h - 2);
        cairo_line_to(cr, w * 0.45, h * 0.75);
        fillPattern(cr, vgrad(c, shade(c, 0.88), 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // An outline width of 0 draws no outline, so the text is plain ink on the bubble.
        drawText(cr, label, cx, h * 0.39, w * 0.8, h * 0.5, kInk, kWhite, 0);
        return;
    } else if (shape == "bottle") {
        roundRect(cr, cx - w * 0.1, 2, w * 0.2, h * 0.3, 3);
        fillStroke(cr, shade(c, 0.8), line, 1.5);
        roundRect(cr, cx - w * 0.35, h * 0.28, w * 0.7, h * 0.7, w * 0.2);
        fillPattern(cr, vgrad(shade(c, 1.5), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (shape == "forbid") {
        // The "switched off" sign: a ring with a bar across it.
        cairo_arc(cr, cx, cy, m * 0.8, 0, 2 * kPi);
        cairo_move_to(cr, cx - m * 0.56, cy - m * 0.56);
        cairo_line_to(cr, cx + m * 0.56, cy + m * 0.56);
        setRgb(cr, c);
        cairo_set_line_width(cr, m * 0.22);
        cairo_stroke(cr);
    } else if (shape == "frame") {
        // A glowing rounded frame, to mark a card.
        for (int pass = 0; pass < 2; ++pass) {
            roundRect(cr, 4, 4, w - 8, h - 8, std::min(w, h) * 0.14);
            setRgb(cr, pass == 0 ? shade(c, 1.4) : c, pass == 0 ? 0.45 : 1);
            cairo_set_line_width(cr, pass == 0 ? 8 : 4);
            cairo_stroke(cr);
        }
    } else if (shape == "ring") {
        cairo_arc(cr, cx, cy, m * 0.8, 0, 2 * kPi);
        setRgb(cr, c);
        cairo_set_line_width(cr, m * 0.3);
        cairo_stroke(cr);
    } else if (shape == "cloth") {
        cairo_move_to(cr, w * 0.3, 3);
        cairo_line_to(cr, w * 0.7, 3);
        cairo_line_to(cr, w - 3, h * 0.3);
        cairo_line_to(cr, w * 0.8, h * 0.42);
        cairo_line_to(cr, w * 0.75, h - 3);
        cairo_line_to(cr, w * 0.25, h - 3);
        cairo_line_to(cr, w * 0.2, h * 0.42);
        cairo_line_to(cr, 3, h * 0.3);
        cairo_close_path(cr);
        fillPattern(cr, vgrad(shade(c, 1.3), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (shape == "limb") {
        // A costume part: a rounded capsule, tilted by the frame.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The tilt runs from -0.3 to +0.3 radians over the series; the path built under the
        // rotation keeps that rotation after restore.
        cairo_rotate(cr, (phase - 0.5) * 0.6);
        roundRect(cr, -w / 2.0 + 2, -h / 2.0 + 2, w - 4, h - 4, std::min(w, h) * 0.45);
        cairo_restore(cr);
        fillPattern(cr, vgrad(shade(c, 1.3), c, 0, h), true);
        setRgb(cr, line);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        throw std::runtime_error("unknown shape '" + shape + "'");
    }
    // Shapes that do not return early get their label centred in white, in a box 85% of the width
    // and 45% of the height.
    if (!label.empty())
        drawText(cr, label, cx, cy, w * 0.85, h * 0.45, kWhite, line);
}

void drawDigits(cairo_t* cr, int cw, int ch, const Rgb& c, const std::string& chars) {
    // Each character gets its own cell cw wide, in the order of chars; the height allowed is 1.35
    // times the cell's.
    for (size_t i = 0; i < chars.size(); ++i) {
        std::string one(1, chars[i]);
        drawText(cr, one, cw * (i + 0.5), ch / 2.0, cw * 0.92, ch * 1.35, c, shade(c, 0.3),
                 std::max(1.0, ch / 14.0));
    }
}

} // namespace

Rgb parseColour(const std::string& text, const Rgb& fallback) {
    unsigned v = 0;
    // Seven characters are read as #RRGGBB with alpha 1, nine as #RRGGBBAA; any other length gives
    // the fallback. "#ff8000" gives (1, 0.502, 0, 1).
    if (text.size() == 7 && text[0] == '#' && std::sscanf(text.c_str() + 1, "%6x", &v) == 1)
        return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1};
    if (text.size() == 9 && text[0] == '#' && std::sscanf(text.c_str() + 1, "%8x", &v) == 1)
        return {((v >> 24) & 255) / 255.0, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                (v & 255) / 255.0};
    return fallback;
}

std::string labelOf(const Entry& e) {
    if (e.hasLabel)
        return e.label;
    return "";
}

std::vector<TextBox> textBoxesOf(const Entry& e, int index, int count) {
    std::vector<TextBox> boxes;
    // Every drawText call during this render appends to boxes; the pointer is reset whether
    // drawing succeeds or throws.
    g_textBoxes = &boxes;
    cairo_surface_t* s = nullptr;
    try {
        s = drawEntry(e, index, count);
    } catch (...) {
        g_textBoxes = nullptr;
        throw;
    }
    g_textBoxes = nullptr;
    // Only the picture's size is kept, for clamping; the surface itself is thrown away.
    const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_destroy(s);
    for (TextBox& b : boxes) {
        // Clamped to the picture: words shrunk to fit never reach past it.
        const double x1 = std::min(w, b.x + b.w), y1 = std::min(h, b.y + b.h);
        b.x = std::max(0.0, b.x);
        b.y = std::max(0.0, b.y);
        b.w = std::max(0.0, x1 - b.x);
        b.h = std::max(0.0, y1 - b.y);
    }
    return boxes;
}

namespace {

// "x,y,w,h;x,y,w,h" in picture pixels from the top left.
std::vector<TextBox> parseBoxes(const Entry& e, const std::string& key) {
    std::vector<TextBox> boxes;
    const std::string text = e.key(key);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        // An empty key gives no boxes, and a trailing ';' ends the loop without adding an empty
        // entry.
        const std::string one = text.substr(start, end == std::string::npos ? end : end - start);
        TextBox b;
        char tail = 0;
        // The trailing %c catches extra characters: "1,2,3,4x" fills five fields and is rejected;
        // so is a width or height of 0 or less.
        if (std::sscanf(one.c_str(), "%lf,%lf,%lf,%lf%c", &b.x, &b.y, &b.w, &b.h, &tail) != 4 ||
            b.w <= 0 || b.h <= 0)
            throw std::runtime_error(key + "=" + text + ": expected x,y,w,h[;x,y,w,h...]");
        boxes.push_back(b);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return boxes;
}

// Always returns at least one part: "" gives one empty part, and "a||b" gives "a", "" and "b".
std::vector<std::string> splitLabel(const std::string& label) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t bar = label.find('|', start);
        parts.push_back(label.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// Decorations: "SHAPE:X,Y,W,H:#COLOUR;..." props (or "person") drawn into the picture after its
// kind, so a board can show a figure or an item beside its words.
void drawDecorations(cairo_t* cr, const Entry& e, Rng& rng, double phase) {
    const std::string text = e.key("deco");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        const std::string one = text.substr(start, end == std::string::npos ? end : end - start);
        // The shape ends at the first colon and the colour starts after the last, so the box is
        // the text between them.
        const size_t a = one.find(':'), b = one.rfind(':');
        TextBox box;
        char tail = 0;
        if (a == std::string::npos || b == a ||
            std::sscanf(one.substr(a + 1, b - a - 1).c_str(), "%lf,%lf,%lf,%lf%c", &box.x, &box.y,
                        &box.w, &box.h, &tail) != 4 ||
            box.w < 1 || box.h < 1)
            throw std::runtime_error("deco=" + one + ": expected SHAPE:X,Y,W,H:#COLOUR");
        const std::string shape = one.substr(0, a);
        // A missing or unreadable colour gives white.
        const Rgb colour = parseColour(one.substr(b + 1), Rgb{1, 1, 1, 1});
        cairo_save(cr);
        // The prop draws at its box's corner with the box's width and height cut to whole pixels;
        // it shares the entry's generator, so it advances the same sequence.
        cairo_translate(cr, box.x, box.y);
        if (shape == "person")
            drawPerson(cr, int(box.w), int(box.h), colour, phase, "");
        else
            drawProp(cr, int(box.w), int(box.h), colour, shape, "", rng, phase);
        cairo_restore(cr);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// Slots: dark rounded plates where the screen puts its own labels (numbers, names); words:
// the label's parts ("a|b|c") each in its own box instead of where the kind puts its label.
void drawSlotsAndWords(cairo_t* cr, const Entry& e, const Rgb& c, const std::string& label) {
    for (const TextBox& b : parseBoxes(e, "slot")) {
        // Slot corners are half the slot's height, up to 10.
        roundRect(cr, b.x, b.y, b.w, b.h, std::min(b.h / 2, 10.0));
        setRgb(cr, kInk, 0.62);
        cairo_fill_preserve(cr);
        setRgb(cr, kWhite, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    const std::vector<TextBox> boxes = parseBoxes(e, "textbox");
    if (boxes.empty())
        return;
    const std::vector<std::string> words = splitLabel(label);
    // The label must have exactly one part per text box, or the entry fails.
    if (words.size() != boxes.size())
        throw std::runtime_error("the label has " + std::to_string(words.size()) + " parts for " +
                                 std::to_string(boxes.size()) + " text boxes");
    for (size_t i = 0; i < boxes.size(); ++i)
        drawText(cr, words[i], boxes[i].x + boxes[i].w / 2, boxes[i].y + boxes[i].h / 2, boxes[i].w,
                 boxes[i].h * 0.8, kWhite, shade(c, 0.3));
}

// A fine weave of lighter and darker pixels, amp levels either way, over the opaque pixels:
// a nine-slice's middle, stretched and filtered, then shades smoothly instead of lying flat.
void addGrain(cairo_surface_t* s, double amp) {
    // An amp of 0 or less leaves the picture untouched.
    if (amp <= 0)
        return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // Only fully opaque pixels change, so the premultiplied channels stay within their
            // alpha after the offset.
            if ((p >> 24) != 255)
                continue;
            // (x × 3 + y × 5) mod 4 cycles through four levels of -1.5 to 1.5, scaled so the
            // extremes are ±amp: amp 3 gives -3, -1, 1 and 3.
            const int off = int(std::lround((((x * 3 + y * 5) % 4) - 1.5) * amp / 1.5));
            uint32_t out = p & 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(std::clamp(int((p >> shift) & 255) + off, 0, 255)) << shift;
            row[x] = out;
        }
    }
    // Marked dirty because the pixels were changed behind cairo's back.
    cairo_surface_mark_dirty(s);
}

} // namespace

cairo_surface_t* drawEntry(const Entry& e, int index, int count) {
    int w = 0, h = 0;
    std::string chars = e.key("chars", "0123456789");
    try {
        // A bad size is rethrown with the entry's place and path.
        parseSize(e.word(0), w, h);
    } catch (const std::exception& ex) {
        throw std::runtime_error(e.where() + ": " + e.path + ": " + ex.what());
    }
    int cellW = w;
    // A digits strip is one cell per character: a 20-wide cell with the default ten digits makes a
    // 200-wide picture.
    if (e.kind == "digits")
        w = cellW * int(chars.size());
    Rgb c = parseColour(e.word(1), Rgb{0.3, 0.6, 0.9, 1});
    // Frame 2 of 4 gives phase 0.5; a single picture gives 0.
    const double phase = count > 1 ? index / double(count) : 0;
    // Seeded by path and frame index, so a rerun such as textBoxesOf draws the same picture.
    Rng rng(e.path + "#" + std::to_string(index));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // With text boxes the words go there, not where the kind puts its label.
    const std::string ownLabel = labelOf(e);
    const bool placedWords = !e.key("textbox").empty();
    const std::string label = placedWords ? std::string() : ownLabel;
    const bool down = pressedName(e);
    // Pictures used as pressed states of plain props read darker.
    if (down && (e.kind == "prop" || e.kind == "person" || e.kind == "board"))
        c = shade(c, 0.6);
    // area=X,Y,W,H draws the kind inside that part of the picture (a small badge in a large
    // touch area); decorations, slots and placed words still use the whole picture.
    const std::string area = e.key("area");
    const int fullW = w, fullH = h;
    // The area must be exactly one box inside the full picture; drawing is then shifted to its
    // corner and w and h narrowed to it, until the restore below.
    if (!area.empty()) {
        const std::vector<TextBox> boxes = parseBoxes(e, "area");
        if (boxes.size() != 1 || boxes[0].x < 0 || boxes[0].y < 0 || boxes[0].x + boxes[0].w > w ||
            boxes[0].y + boxes[0].h > h)
            throw std::runtime_error(e.where() + ": area=" + area + " must lie inside the picture");
        cairo_save(cr);
        cairo_translate(cr, boxes[0].x, boxes[0].y);
        w = int(boxes[0].w);
        h = int(boxes[0].h);
    }
    try {
        if (e.kind == "button")
            drawButton(cr, w, h, c, label, down);
        else if (e.kind == "icon")
            drawBadge(cr, w, h, c, label, down);
        else if (e.kind == "scene") {
            drawScene(cr, w, h, c, e.word(2, "hill"), rng);
            // A tall gradient steps in bands of one colour: the grain breaks them up.
            addGrain(s, e.num("grain", 0));
        } else if (e.kind == "board")
            drawBoard(cr, w, h, c, label, std::min(24.0, std::min(w, h) * 0.15),
                      std::max(3.0, std::min(w, h) * 0.03));
        else if (e.kind == "nine") {
            // Corners and edges live in the cap insets; the middle is flat so it stretches cleanly.
            double cap = e.num("cap", std::min(w, h) / 3.0);
            drawBoard(cr, w, h, c, "", std::max(2.0, cap * 0.6),
                      std::max(2.0, std::min(6.0, cap * 0.3)), false);
            addGrain(s, e.num("grain", 0));
        } else if (e.kind == "title" || e.kind == "text") {
            Rgb outline = parseColour(e.key("outline"), shade(c, 0.3));
            drawText(cr, label, w / 2.0, h / 2.0, w - 4, h - 2, c, outline,
                     e.kind == "text" ? 0 : -1);
        } else if (e.kind == "digits")
            drawDigits(cr, cellW, h, c, chars);
        else if (e.kind == "bar") {
            // A bar is drawn as a trough when its path contains "bg" or style=trough is set.
            bool trough = e.path.find("bg") != std::string::npos || e.key("style") == "trough";
            roundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
            if (trough) {
                setRgb(cr, kInk, 0.55);
                cairo_fill_preserve(cr);
                setRgb(cr, shade(c, 1.4));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            } else {
                fillPattern(cr, vgrad(shade(c, 1.5), shade(c, 0.85), 0, h), true);
                setRgb(cr, shade(c, 0.5));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        } else if (e.kind == "person")
            drawPerson(cr, w, h, c, phase, e.word(2), count > 1);
        else if (e.kind == "outfit")
            drawOutfit(cr, w, h, e.bones);
        else if (e.kind == "prop")
            drawProp(cr, w, h, c, e.word(2, "ellipse"), label, rng, phase);
        else if (e.kind == "shade") {
            // A flat translucent fill (dimming layers, masks).
            cairo_rectangle(cr, 0, 0, w, h);
            setRgb(cr, c);
            cairo_fill(cr);
        } else
            throw std::runtime_error("unknown kind '" + e.kind + "'");
        // The transform and the full size are restored before decorations, slots and placed words,
        // which use the whole picture.
        if (!area.empty()) {
            cairo_restore(cr);
            w = fullW;
            h = fullH;
        }
        drawDecorations(cr, e, rng, phase);
        drawSlotsAndWords(cr, e, c, placedWords ? ownLabel : std::string());
    } catch (const std::exception& ex) {
        // On failure, the context and surface are freed and the error rethrown with the entry's
        // place.
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        throw std::runtime_error(e.where() + ": " + e.path + ": " + ex.what());
    }
    // The caller owns the returned surface.
    cairo_destroy(cr);
    return s;
}

} // namespace resgen
