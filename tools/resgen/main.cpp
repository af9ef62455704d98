// skyrun_resgen: writes the game's resource bundle from the manifests.
//
//   skyrun_resgen [--manifests DIR] --out DIR   generate the bundle
//   skyrun_resgen [--manifests DIR] --list      print every path it writes
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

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

void generate(const resgen::Manifest& m, resgen::Bundle& out) {
    for (const resgen::Entry& e : m.images)
        resgen::writeImage(e, out);
    for (const resgen::Sheet& s : m.sheets)
        resgen::writeSheet(s, out);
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
