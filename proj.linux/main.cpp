// Entry of the skyrun executable: reads the command line, opens the GL view
// (or falls back to a headless run when there is no display) and runs the
// application.
#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTEGLView.h"
#include "kite/platform/KTPlatform.h"
#include "Classes/data/Store.h"
#include "proj.linux/AppDelegate.h"
#include "proj.linux/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#ifndef SKYRUN_DEFAULT_RESOURCES
// This value serves as the bundle folder and also as the resource root when --resources is not
// given.
#define SKYRUN_DEFAULT_RESOURCES "."
#endif

using namespace kite;

// The one application object; it registers itself as the shared application.
static AppDelegate s_sharedApplication;

namespace {

// Frames of a headless run when no --frames is given: three seconds.
constexpr unsigned int kHeadlessFrames = 180;

} // namespace

int main(int argc, char** argv) {
    SkyrunOptions options;
    std::string error;
    // A bad command line exits with status 2 and sends the error and the usage text to stderr,
    // while --help prints the usage to stdout and exits 0.
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "skyrun: %s\n%s", error.c_str(), usageText(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", usageText(argv[0]).c_str());
        return 0;
    }

    if (options.verbose)
        ktSetLogLevel(KTLogLevel::Debug);

    if (!options.resources.empty()) {
        struct stat st;
        // Checked before any display is opened; a failed stat and a path that is not a folder both
        // exit with status 2.
        if (stat(options.resources.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "skyrun: the resource folder %s does not exist\n",
                         options.resources.c_str());
            return 2;
        }
    }
    KTApplicationInfo app;
    app.name = "skyrun";
    app.title = options.demo ? "Sky Run - Kite engine demo" : "Sky Run";
    app.bundleFolder = SKYRUN_DEFAULT_RESOURCES;
    ktSetApplicationInfo(app);
    ktSetResourceRoot(options.resources.empty() ? SKYRUN_DEFAULT_RESOURCES : options.resources);
    if (!options.dataDir.empty())
        ktSetWritableRoot(options.dataDir);

    KTEGLViewOptions view;
    view.width = options.width;
    view.height = options.height;
    view.fullscreen = options.fullscreen;

    bool headless = options.headless;
    // headless is what the user asked for, while fallback marks a window that was wanted but could
    // not be opened. A fallback also gets a default screenshot below.
    bool fallback = false;
    if (!headless) {
        std::string reason;
        if (!KTEGLView::openNamedDisplay(reason)) {
            std::fprintf(stderr, "skyrun: %s; running headless instead\n", reason.c_str());
            fallback = true;
        } else if (!KTEGLView::createWithOptions(view)) {
            std::fprintf(
                stderr, "skyrun: cannot open a window on this display; running headless instead\n");
            fallback = true;
        }
    }
    if (headless || fallback) {
        // Both headless cases share this setup: offscreen driver, hidden, no vsync, not
        // fullscreen. If even this fails, the program exits 1.
        KTEGLView::useOffscreenDriver();
        view.hidden = true;
        view.vsync = false;
        view.fullscreen = false;
        if (!KTEGLView::createWithOptions(view)) {
            std::fprintf(stderr,
                         "skyrun: no OpenGL ES 2.0 context is available, not even offscreen\n");
            return 1;
        }
    }

    StoreAnswer storeAnswer = StoreAnswer::Success;
    // The parse result is not checked, so storeAnswer keeps Success unless the parse sets another
    // answer.
    parseStoreAnswer(options.storeAnswer, storeAnswer);
    SimulatedStore::getInstance()->setAnswer(storeAnswer);
    SimulatedStore::getInstance()->attachToDirector();

    KTRunOptions run;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.fixedStep = headless || fallback;
    // Fixed-step runs given no --frames stop after kHeadlessFrames, 180 frames.
    if (run.fixedStep && run.frames == 0)
        run.frames = kHeadlessFrames;
    // Only a fallback run gets a default screenshot path in the writable folder; a requested
    // headless run without --screenshot gets none here.
    if (fallback && run.screenshot.empty())
        run.screenshot =
            KTFileUtils::sharedFileUtils()->getWritablePath() + "skyrun-screenshot.png";
    s_sharedApplication.setRunOptions(run);
    s_sharedApplication.setStartInRun(options.run);
    s_sharedApplication.setShowDemo(options.demo);
    s_sharedApplication.setStartScreen(options.screen);
    return s_sharedApplication.run();
}
