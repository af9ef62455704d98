#pragma once

#include <string>

// What the skyrun command line asks for.
struct SkyrunOptions {
    int width = 1136;
    int height = 640;
    bool fullscreen = false;
    std::string resources;
    std::string dataDir;
    bool headless = false;
    unsigned int frames = 0;
    std::string screenshot;
    bool help = false;
    // Start straight into a run.
    bool run = false;
    // The engine demo instead of the game.
    bool demo = false;
    // What the simulated store answers a purchase: "success", "fail" or "cancel".
    std::string storeAnswer = "success";
    // Routine log lines too (warnings and errors are always shown).
    bool verbose = false;
    // A screen the game reaches no other way, shown first (see ScreenScenes.h); "" for none.
    std::string screen;
};

// Parses argv; false with a one-line reason in `error` for an unknown option,
// a missing value or a value out of range.
bool parseCommandLine(int argc, const char* const* argv, SkyrunOptions& options,
                      std::string& error);

// The --help text.
std::string usageText(const char* argv0);
