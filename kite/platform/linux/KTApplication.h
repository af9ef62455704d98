#pragma once

#include "kite/platform/KTApplicationProtocol.h"

#include <string>

union SDL_Event;

namespace kite {

// How the loop of run() behaves.
struct KTRunOptions {
    // Stop after this many frames; 0 runs until the window closes.
    unsigned int frames = 0;
    // When set, the last frame (the one at the frame limit) is written there as a PNG.
    std::string screenshot;
    // Headless runs: a stepped clock that moves one frame interval per frame,
    // and no waiting between frames.
    bool fixedStep = false;
};

// The engine's application object on Linux. The game's delegate derives from
// it and supplies launch and the two lifecycle steps. run() launches, then
// drives the frame timer from an SDL event loop until the window closes or
// the frame limit is reached, and ends the director cleanly.
class KTApplication : public KTApplicationProtocol {
public:
    KTApplication();
    ~KTApplication() override;

    static KTApplication* sharedApplication();

    // Launches and runs the loop; returns the process exit code (0 normally,
    // 1 when a requested screenshot could not be written).
    int run();

    void setAnimationInterval(double interval) override;
    ktLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override;

    // The language code of a locale name such as "zh_CN.UTF-8" or "pt-BR".
    static ktLanguageType languageFromLocale(const char* locale);

    void setRunOptions(const KTRunOptions& options) { m_options = options; }
    const KTRunOptions& getRunOptions() const { return m_options; }

    // Ends the loop after the current frame.
    void quit() { m_quit = true; }
    bool isQuitting() const { return m_quit; }
    unsigned int getFramesRun() const { return m_framesRun; }

    // Handles everything SDL has queued: input goes to the GL view, window
    // events become the lifecycle, a close request quits. False once quitting.
    bool pumpEvents();
    void handleEvent(const SDL_Event& event);

    // Lifecycle as the window reports it: hidden or minimised is resign-active
    // then background; shown or restored is foreground then become-active. Focus
    // changes are no part of it.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    bool isActive() const { return m_active; }

protected:
    static KTApplication* sm_pSharedApplication;

private:
    void frame();
    void endDirector();

    KTRunOptions m_options;
    bool m_quit = false;
    bool m_active = true;
    unsigned int m_framesRun = 0;
};

} // namespace kite
