// skyrun_resgen: writes the game's resource bundle from the manifests.
//
//   skyrun_resgen [--manifests DIR] --out DIR   generate the bundle
//   skyrun_resgen [--manifests DIR] --list      print every path it writes
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/resgen/Art.h"
#include "tools/resgen/Bundle.h"
#include "tools/resgen/Manifest.h"
#include "tools/resgen/Writers.h"

#ifndef SKYRUN_RESGEN_DEFAULT_MANIFESTS
#define SKYRUN_RESGEN_DEFAULT_MANIFESTS "tools/manifests"
#endif

namespace {

void usage(const char* argv0) {
    std::fprintf(stderr,
                 "Usage: %s [--manifests DIR] (--out DIR | --list)\n"
                 "  --manifests DIR  manifest folder (default %s)\n"
                 "  --out DIR        write the bundle into DIR\n"
                 "  --list           print every bundle path, one a line, and write nothing\n",
                 argv0, SKYRUN_RESGEN_DEFAULT_MANIFESTS);
}

// The layout check's list of pictures that carry words or hold a label, one a line:
//   plate file|frame NAME W H              a plate (W x H pixels) that holds labels
//                                          (its own words, if any, follow as text lines)
//   text file|frame NAME W H X Y BW BH [| WORDS]
//                                          words drawn in the box X Y BW BH of the picture, and
//                                          what they say (after " | ", to the end of the line)
//   figure file|frame NAME W H             a picture read without words (a heart, a gauge),
//                                          kept off words and plates as a whole
// Files by bundle path, sheet and armature pictures by frame name. It lives beside the bundle
// (a dot file the game never loads), so every test that finds the bundle finds it.
std::string artMarks(const resgen::Manifest& m) {
    std::string out =
        "# pictures that carry text, hold a label or are read as figures (see tools/README.md)\n";
    auto mark = [&out](const resgen::Entry& e, const char* what, const std::string& name, int index,
                       int count) {
        const std::string role = e.role();
        if (role.empty())
            return;
        cairo_surface_t* s = resgen::drawEntry(e, index, count);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_destroy(s);
        const std::string head =
            std::string(what) + " " + name + " " + std::to_string(w) + " " + std::to_string(h);
        if (role == "figure") { // any mark drawn on it is part of the figure
            out += "figure " + head + "\n";
            return;
        }
        std::vector<resgen::TextBox> boxes = resgen::textBoxesOf(e, index, count);
        if (role == "plate") // a plate may carry words of its own too (a title ribbon)
            out += "plate " + head + "\n";
        else if (boxes.empty()) // words the screen gives it, or a plain title: the whole picture
            boxes.push_back({0, 0, double(w), double(h)});
        for (const resgen::TextBox& b : boxes) {
            char box[96];
            std::snprintf(box, sizeof box, " %.0f %.0f %.0f %.0f", b.x, b.y, b.w, b.h);
            out += "text " + head + box + (b.words.empty() ? "" : " | " + b.words) + "\n";
        }
    };
    for (const resgen::Entry& e : m.images)
        mark(e, "file", e.path, int(e.num("frame", 0)), int(e.num("frames", 1)));
    for (const resgen::Sheet& s : m.sheets)
        for (const resgen::Frame& f : s.frames)
            for (size_t i = 0; i < f.names.size(); ++i)
                mark(f.entry, "frame", f.names[i], int(i), int(f.names.size()));
    for (const resgen::Armature& a : m.armatures)
        for (const resgen::ArmatureBone& b : a.bones)
            mark(b.picture, "frame", b.picture.path, 0, 1);
    return out;
}

// Every sheet, the armatures' too. A sheet with page=PNG lays its frames on the page of the
// sheet (or armature sheet) whose page that is, so sprites of both draw from one texture.
void writeAllSheets(const resgen::Manifest& m, resgen::Bundle& out) {
    std::vector<resgen::Sheet> sheets = m.sheets;
    for (const resgen::Armature& a : m.armatures)
        sheets.push_back(resgen::armatureSheet(a));
    std::map<std::string, std::vector<const resgen::Sheet*>> pages; // page -> its sheets
    std::vector<std::string> order;
    for (const resgen::Sheet& s : sheets) {
        if (!s.entry.key("page").empty())
            continue;
        const std::string page = resgen::pageOf(s.entry.path);
        if (pages.count(page))
            throw std::runtime_error(s.entry.where() + ": a second sheet with the page " + page);
        pages[page].push_back(&s);
        order.push_back(page);
    }
    for (const resgen::Sheet& s : sheets) {
        const std::string page = s.entry.key("page");
        if (page.empty())
            continue;
        auto it = pages.find(page);
        if (it == pages.end())
            throw std::runtime_error(s.entry.where() + ": page=" + page +
                                     " is the page of no sheet");
        it->second.push_back(&s);
    }
    for (const std::string& page : order)
        resgen::writeSheets(pages[page], out);
}

void generate(const resgen::Manifest& m, resgen::Bundle& out) {
    for (const resgen::Entry& e : m.images)
        resgen::writeImage(e, out);
    writeAllSheets(m, out);
    for (const resgen::Entry& e : m.particles)
        resgen::writeParticle(e, out);
    for (const resgen::Entry& e : m.tilemaps)
        resgen::writeTileMap(e, out);
    for (const resgen::Entry& e : m.sounds)
        resgen::writeSound(e, out);
    for (const resgen::Entry& e : m.fonts)
        resgen::writeBitmapFont(e, out);
    resgen::writeStringTable(m, out);
    for (const resgen::Table& t : m.tables)
        resgen::writeTable(t, out);
    for (const resgen::Armature& a : m.armatures)
        resgen::writeArmature(a, out);
    out.write(".art-marks.txt", out.recordOnly() ? std::string() : artMarks(m));
}

} // namespace

int main(int argc, char** argv) {
    std::string manifests = SKYRUN_RESGEN_DEFAULT_MANIFESTS;
    std::string outDir;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--manifests") && i + 1 < argc)
            manifests = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--list"))
            list = true;
        else if (!std::strcmp(argv[i], "--help")) {
            usage(argv[0]);
            return 0;
        } else {
            usage(argv[0]);
            return 2;
        }
    }
    if (list == !outDir.empty()) {
        usage(argv[0]);
        return 2;
    }
    try {
        resgen::Manifest m = resgen::loadManifests(manifests);
        resgen::Bundle bundle(list ? std::string() : outDir);
        generate(m, bundle);
        if (list) {
            std::vector<std::string> paths = bundle.paths();
            std::sort(paths.begin(), paths.end());
            for (const std::string& p : paths)
                std::printf("%s\n", p.c_str());
        } else {
            std::printf("skyrun_resgen: %zu files in %s\n", bundle.paths().size(), outDir.c_str());
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "skyrun_resgen: %s\n", ex.what());
        return 1;
    }
    return 0;
}
