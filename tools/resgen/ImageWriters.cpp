/*
 * Writes image resources: single PNGs, sprite sheets that share one packed page with a frame plist
 * per sheet, particle plists with a drawn texture, and an XML string table. Each writer first
 * checks the bundle's record-only mode and then writes the same paths empty, so a listing names
 * the same files as a real run. Pictures come from drawEntry, and surfaces are held in unique_ptrs
 * whose deleter destroys them. Names and file names in XML pass through xmlEscape.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tools/resgen/Art.h"
#include "tools/resgen/Png.h"
#include "tools/resgen/Writers.h"

namespace resgen {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::string plistHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string fileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withPng(const std::string& path) {
    size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".png";
}

// The bundle path `target` as named from the folder of the bundle file `from`.
std::string relativePath(const std::string& target, const std::string& from) {
    // Names a target relative to the folder of `from`: "art/ui.png" seen from
    // "art/sheets/ui.plist" becomes "../ui.png".
    return std::filesystem::path(target)
        .lexically_relative(std::filesystem::path(from).parent_path())
        .generic_string();
}

std::string num(double v) {
    char buf[64];
    // %.6g keeps at most six significant digits and drops trailing zeros, so 0.5 prints "0.5" and
    // 120 prints "120".
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

} // namespace

// Escapes the four characters that can break element text or a double-quoted attribute;
// apostrophes pass through unchanged.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

void writeImage(const Entry& e, Bundle& out) {
    if (out.recordOnly()) {
        out.write(e.path, std::string());
        return;
    }
    // The frame and frames keys place the picture within its animation and default to frame 0 of
    // 1.
    Surface s(drawEntry(e, int(e.num("frame", 0)), int(e.num("frames", 1))));
    out.write(e.path, encodePng(s.get()));
}

std::string pageOf(const std::string& plistPath) {
    return withPng(plistPath);
}

void writeSheets(const std::vector<const Sheet*>& sheets, Bundle& out) {
    // The first sheet owns the shared page: its plist path, with .png in place of the extension,
    // names the one PNG that every listed sheet draws into, so the list must not be empty.
    const Sheet& owner = *sheets.front();
    const std::string pagePath = withPng(owner.entry.path);
    if (out.recordOnly()) {
        for (const Sheet* s : sheets)
            out.write(s->entry.path, std::string());
        out.write(pagePath, std::string());
        return;
    }
    struct Cell {
        size_t sheet = 0; // index into sheets
        std::string name;
        Surface surface;
        int w = 0, h = 0, x = 0, y = 0;
    };
    std::vector<Cell> cells;
    bool extrude = false;
    for (size_t si = 0; si < sheets.size(); ++si) {
        const Sheet& sheet = *sheets[si];
        const size_t first = cells.size();
        for (const Frame& f : sheet.frames) {
            // Once any frame of any sheet is packed, extrusion applies to every cell on the page.
            extrude = extrude || f.packed;
            for (size_t i = 0; i < f.names.size(); ++i) {
                Cell c;
                c.sheet = si;
                c.name = f.names[i];
                // A packed frame draws its entry once per name using the entry's own frame keys;
                // otherwise each name is a step of the series, so names a, b and c draw as index
                // 0, 1 and 2 of 3.
                if (f.packed)
                    c.surface.reset(drawEntry(f.entry, int(f.entry.num("frame", 0)),
                                              int(f.entry.num("frames", 1))));
                else
                    c.surface.reset(drawEntry(f.entry, int(i), int(f.names.size())));
                c.w = cairo_image_surface_get_width(c.surface.get());
                c.h = cairo_image_surface_get_height(c.surface.get());
                cells.push_back(std::move(c));
            }
        }
        // Duplicates are checked only among this sheet's cells, starting at first; the same name
        // in two sheets is allowed, since each sheet has its own plist.
        for (size_t i = first; i < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j)
                if (cells[i].name == cells[j].name)
                    throw std::runtime_error(sheet.entry.where() + ": frame " + cells[i].name +
                                             " twice in " + sheet.entry.path);
    }

    // Shelf packing in manifest order, 2 pixels apart so filtering never bleeds. Packed files
    // (strips that tile, scaled scenery) get their edge pixels repeated into that gap, so a
    // filtered edge reads the picture's own edge as it does from the file.
    const int pad = 2;
    // An inset of 1 moves each cell one pixel into its 2-pixel gap, which leaves room for one
    // extruded pixel on every side.
    const int inset = extrude ? 1 : 0;
    // Packed files come in any sizes: tallest first fills the shelves far better.
    if (extrude)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.h > b.h; });
    int maxW = 0;
    long area = 0;
    for (const Cell& c : cells) {
        maxW = std::max(maxW, c.w + pad);
        area += long(c.w + pad) * (c.h + pad);
    }
    // The width is the smallest power of two from 64 that fits the widest padded cell and whose
    // square covers the total padded area: for a padded area of 10000 with the widest cell at 70,
    // 64 fails and 128 (16384) fits.
    int pageW = 64;
    while (pageW < maxW || long(pageW) * pageW < area)
        pageW *= 2;
    int x = 0, y = 0, shelf = 0;
    for (Cell& c : cells) {
        // A cell that would cross the right edge starts a new shelf, placed below the tallest cell
        // of the current one.
        if (x + c.w + pad > pageW) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        c.x = x + inset;
        c.y = y + inset;
        x += c.w + pad;
        shelf = std::max(shelf, c.h + pad);
    }
    // Only the width is a power of two; the height is the shelves actually used, at least 1 when
    // there are no cells.
    int pageH = std::max(1, y + shelf);
    Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH));
    cairo_t* cr = cairo_create(page.get());
    for (const Cell& c : cells) {
        cairo_set_source_surface(cr, c.surface.get(), c.x, c.y);
        if (extrude) {
            // PAD extends the cell's edge pixels over a rectangle one pixel larger on each side,
            // and SOURCE replaces the page pixels instead of blending with them.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, c.x - inset, c.y - inset, c.w + 2 * inset, c.h + 2 * inset);
            cairo_fill(cr);
        } else {
            cairo_paint(cr);
        }
    }
    cairo_destroy(cr);

    for (size_t si = 0; si < sheets.size(); ++si) {
        const std::string plistPath = sheets[si]->entry.path;
        // The page named from the plist's own folder, as the sheet reader takes it.
        const std::string texture = relativePath(pagePath, plistPath);
        std::ostringstream p;
        p << plistHeader() << "<dict>\n    <key>frames</key>\n    <dict>\n";
        for (const Cell& c : cells) {
            // Each plist lists only its own sheet's cells, though every plist names the same page.
            if (c.sheet != si)
                continue;
            // The frame rectangle gives the cell's place on the page; offsets are zero, cells are
            // never rotated, and the source rect is the whole cell, so nothing is trimmed.
            p << "        <key>" << xmlEscape(c.name) << "</key>\n        <dict>\n"
              << "            <key>frame</key>\n            <string>{{" << c.x << "," << c.y
              << "},{" << c.w << "," << c.h << "}}</string>\n"
              << "            <key>offset</key>\n            <string>{0,0}</string>\n"
              << "            <key>rotated</key>\n            <false/>\n"
              << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << c.w
              << "," << c.h << "}}</string>\n"
              << "            <key>sourceSize</key>\n            <string>{" << c.w << "," << c.h
              << "}</string>\n"
              << "        </dict>\n";
        }
        p << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
          << "        <key>format</key>\n        <integer>2</integer>\n"
          << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(texture)
          << "</string>\n"
          << "        <key>size</key>\n        <string>{" << pageW << "," << pageH << "}</string>\n"
          << "        <key>textureFileName</key>\n        <string>" << xmlEscape(texture)
          << "</string>\n"
          << "    </dict>\n</dict>\n</plist>\n";
        out.write(plistPath, p.str());
    }
    // The page is written after all the plists that name it.
    out.write(pagePath, encodePng(page.get()));
}

void writeParticle(const Entry& e, Bundle& out) {
    const std::string texPath = withPng(e.path);
    if (out.recordOnly()) {
        out.write(e.path, std::string());
        out.write(texPath, std::string());
        return;
    }
    Rgb start = parseColour(e.key("start", "#ffffff"), Rgb{});
    // The end colour falls back to the start colour, then to white.
    Rgb end = parseColour(e.key("end", e.key("start", "#ffffff")), Rgb{});
    const double duration = e.num("duration", 0.5);
    // -1 is the only non-positive duration allowed; NaN also fails, since !(NaN > 0) holds.
    if (!(duration > 0) && duration != -1)
        throw std::runtime_error(e.where() + ": duration must be positive or -1");
    const double life = e.num("life", 0.6);
    const double count = e.num("count", 40);
    // Only "radius" selects emitter type 1; any other word gives 0.
    const int mode = e.key("mode", "gravity") == "radius" ? 1 : 0;
    const bool additive = e.key("blend", "add") == "add";

    std::vector<std::pair<std::string, std::string>> kv; // key, typed XML value
    auto real = [&](const std::string& k, double v) {
        kv.emplace_back(k, "<real>" + num(v) + "</real>");
    };
    auto integer = [&](const std::string& k, long v) {
        kv.emplace_back(k, "<integer>" + std::to_string(v) + "</integer>");
    };
    integer("maxParticles", long(count));
    real("angle", e.num("angle", 90));
    real("angleVariance", e.num("angleVar", 180));
    real("duration", duration);
    integer("blendFuncSource", 770);
    integer("blendFuncDestination", additive ? 1 : 771);
    real("startColorRed", start.r);
    real("startColorGreen", start.g);
    real("startColorBlue", start.b);
    real("startColorAlpha", e.num("startAlpha", 1));
    real("startColorVarianceRed", 0.1);
    real("startColorVarianceGreen", 0.1);
    real("startColorVarianceBlue", 0.1);
    real("startColorVarianceAlpha", 0);
    real("finishColorRed", end.r);
    real("finishColorGreen", end.g);
    real("finishColorBlue", end.b);
    real("finishColorAlpha", e.num("endAlpha", 0));
    real("finishColorVarianceRed", 0);
    real("finishColorVarianceGreen", 0);
    real("finishColorVarianceBlue", 0);
    real("finishColorVarianceAlpha", 0);
    real("startParticleSize", e.num("size", 24));
    // Several variances follow from their base value: size varies by 30%, speed by 40% and life by
    // 30%.
    real("startParticleSizeVariance", e.num("size", 24) * 0.3);
    real("finishParticleSize", e.num("endSize", 6));
    real("finishParticleSizeVariance", 2);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("sourcePositionVariancex", e.num("spreadX", 8));
    real("sourcePositionVariancey", e.num("spreadY", 8));
    real("rotationStart", 0);
    real("rotationStartVariance", 90);
    real("rotationEnd", e.num("spin", 180));
    real("rotationEndVariance", 90);
    integer("emitterType", mode);
    real("gravityx", e.num("gravityX", 0));
    real("gravityy", e.num("gravityY", -150));
    real("speed", e.num("speed", 120));
    real("speedVariance", e.num("speed", 120) * 0.4);
    real("radialAcceleration", 0);
    real("radialAccelVariance", 0);
    real("tangentialAcceleration", 0);
    real("tangentialAccelVariance", 0);
    kv.emplace_back("rotationIsDir", "<false/>");
    real("maxRadius", e.num("radius", 60));
    real("maxRadiusVariance", 10);
    real("minRadius", e.num("minRadius", 0));
    real("rotatePerSecond", e.num("rotate", 180));
    real("rotatePerSecondVariance", 30);
    real("particleLifespan", life);
    real("particleLifespanVariance", life * 0.3);
    kv.emplace_back("textureFileName", "<string>" + xmlEscape(fileName(texPath)) + "</string>");

    // Sorting the pairs writes the keys in alphabetical order, independent of the order they were
    // added in.
    std::sort(kv.begin(), kv.end());
    std::ostringstream p;
    p << plistHeader() << "<dict>\n";
    for (const auto& [k, v] : kv)
        p << "    <key>" << k << "</key>\n    " << v << "\n";
    p << "</dict>\n</plist>\n";
    out.write(e.path, p.str());

    // The texture is a copy of the entry drawn as a prop, with words for size, colour and shape
    // and its label cleared so that no text is drawn.
    Entry tex = e;
    tex.kind = "prop";
    tex.words = {e.key("texsize", "32x32"), e.key("start", "#ffffff"), e.key("shape", "glow")};
    tex.hasLabel = false;
    Surface s(drawEntry(tex, 0, 1));
    out.write(texPath, encodePng(s.get()));
}

void writeStringTable(const Manifest& m, Bundle& out) {
    if (m.stringTablePath.empty())
        return;
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
    for (const auto& [k, v] : m.strings)
        x << "    <string name=\"" << xmlEscape(k) << "\">" << xmlEscape(v) << "</string>\n";
    x << "</resources>\n";
    // Record-only mode still records the table's path, with empty contents.
    out.write(m.stringTablePath, out.recordOnly() ? std::string() : x.str());
}

} // namespace resgen
