/*
 * Runs the engine on Linux. One application object launches the game. A loop then pumps SDL events
 * and asks the director caller whether a frame is due; in fixed-step runs it advances the stepped
 * clock instead. It runs one director main loop per frame and stops on a quit event, a stop
 * signal, the frame limit or the director's end. Window visibility events drive a two-state active
 * flag that pauses and resumes the director. run leaves through endDirector on every path, and the
 * language comes from the usual locale environment variables.
 */
#include "kite/platform/linux/KTApplication.h"

#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTPlatform.h"
#include "kite/platform/KTTime.h"
#include "kite/platform/linux/KTDirectorCaller.h"
#include "kite/platform/linux/KTEGLView.h"

#include <SDL.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace kite {

// At most one instance exists: the constructor asserts this is unset before taking it, and the
// destructor asserts it is the instance before clearing it.
KTApplication* KTApplication::sm_pSharedApplication = nullptr;

namespace {

// The director calls this hook with a new interval. It reaches the frame timer through the
// application, which also restarts the timer.
void animationIntervalChanged(double interval) {
    if (KTApplication* app = KTApplication::sharedApplication())
        app->setAnimationInterval(interval);
}

// SIGTERM and SIGINT end the run at the next frame. Installed here rather than left to SDL,
// which keeps a SIGINT its parent ignored (a shell's background job) ignored.
volatile std::sig_atomic_t s_stopRequested = 0;

// Only sets the sig_atomic_t flag. pumpEvents reads it before the next frame.
void onStopSignal(int) {
    s_stopRequested = 1;
}

// Scoped to one run(): it installs the stop handler for both signals and restores the previous
// actions when destroyed, so the process's handlers are as before once run returns.
struct StopSignals {
    struct sigaction oldTerm {};
    struct sigaction oldInt {};
    StopSignals() {
        // Cleared first, so a signal caught during an earlier run does not end this one.
        s_stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &oldTerm);
        sigaction(SIGINT, &action, &oldInt);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// Real monotonic seconds (counter ticks divided by ticks per second). They are read from SDL, not
// from the engine clock, so stepping the engine clock never changes real-time pacing.
double monotonicSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

KTApplication::KTApplication() {
    KTAssert(!sm_pSharedApplication, "! sm_pSharedApplication");
    sm_pSharedApplication = this;
}

KTApplication::~KTApplication() {
    KTAssert(this == sm_pSharedApplication, "this == sm_pSharedApplication");
    sm_pSharedApplication = nullptr;
}

// Asserts that an application exists. The interval hook still tests the result before using it.
KTApplication* KTApplication::sharedApplication() {
    KTAssert(sm_pSharedApplication, "sm_pSharedApplication");
    return sm_pSharedApplication;
}

void KTApplication::setAnimationInterval(double interval) {
    KTDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

// Lower-cases the leading run of letters (at most 7) and looks it up. "zh_CN.UTF-8" gives "zh",
// "pt-BR" gives "pt", and a LANGUAGE list "fr:en" gives "fr". Null, "C", "POSIX" or an unlisted
// code give English.
ktLanguageType KTApplication::languageFromLocale(const char* locale) {
    if (!locale)
        return kLanguageEnglish;
    // The language code is the part before any region, script, encoding or modifier.
    char code[8] = {};
    size_t n = 0;
    while (locale[n] && std::isalpha(static_cast<unsigned char>(locale[n])) &&
           n < sizeof(code) - 1) {
        code[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(locale[n])));
        ++n;
    }
    static const struct {
        const char* code;
        ktLanguageType language;
    } kLanguages[] = {
        {"zh", kLanguageChinese},  {"en", kLanguageEnglish},   {"fr", kLanguageFrench},
        {"it", kLanguageItalian},  {"de", kLanguageGerman},    {"es", kLanguageSpanish},
        {"nl", kLanguageDutch},    {"ru", kLanguageRussian},   {"ko", kLanguageKorean},
        {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese},
        {"ar", kLanguageArabic},
    };
    for (const auto& entry : kLanguages) {
        if (std::strcmp(code, entry.code) == 0)
            return entry.language;
    }
    return kLanguageEnglish;
}

ktLanguageType KTApplication::getCurrentLanguage() {
    // The first preferred language: LANGUAGE is a list, the others one locale.
    if (const char* list = std::getenv("LANGUAGE"); list && *list)
        return languageFromLocale(list);
    // An empty variable counts as unset, and the first non-empty one in this order decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value)
            return languageFromLocale(value);
    }
    return kLanguageEnglish;
}

TargetPlatform KTApplication::getTargetPlatform() {
    // A desktop window is laid out like a phone screen, not a tablet.
    return kTargetIphone;
}

int KTApplication::run() {
    KTDirector::setClock(nullptr); // the engine clock (stepped in headless runs)
    // Set before launch so an interval change made while launching reaches the frame timer, and
    // the stepped clock starts before the game reads time.
    KTDirector::setAnimationIntervalHook(animationIntervalChanged);
    if (m_options.fixedStep)
        KTTime::setStepped(true);

    // Destroyed when run returns, after teardown, so the earlier signal actions come back only
    // then.
    StopSignals stopSignals;
    // Reset so the application can run again after an earlier run quit.
    m_quit = false;
    m_framesRun = 0;
    // A failed launch still tears down whatever launching made, and exits with 0.
    if (!applicationDidFinishLaunching()) {
        endDirector();
        return 0;
    }
    // Arms the timer so the first tickDue fires at once instead of a full interval later.
    KTDirectorCaller::sharedDirectorCaller()->startMainLoop();

    bool screenshotFailed = false;
    while (!m_quit) {
        if (!pumpEvents())
            break;
        KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
        // Headless: the clock moves one frame period and the frame runs with no wait. For example,
        // an interval of 2 advances 2/60 s per frame.
        if (m_options.fixedStep) {
            KTTime::advance(caller->getFrameSeconds());
        } else {
            const double now = monotonicSeconds();
            // Not due: sleep in SDL until an event arrives or the tick is due, then loop back so
            // events are pumped before the frame.
            if (!caller->tickDue(now)) {
                const double wait = caller->secondsUntilNextTick(now);
                // Milliseconds are truncated and one is added, so 0.0123 s waits 13 ms and a
                // fraction of a millisecond never becomes a 0 ms wait that spins.
                SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0) + 1);
                continue;
            }
        }
        // With frames = 3, the frame run while m_framesRun is 2 is the last. frames = 0 never
        // marks one.
        const bool last = m_options.frames > 0 && m_framesRun + 1 >= m_options.frames;
        KTEGLView* view =
            KTEGLView::hasSharedOpenGLView() ? KTEGLView::sharedOpenGLView() : nullptr;
        // Requested before the frame, so that frame's swapBuffers writes the file.
        if (last && view && !m_options.screenshot.empty())
            view->requestScreenshot(m_options.screenshot);
        frame();
        if (!KTDirector::hasSharedDirector()) {
            // The game ended the director; its purge took the view down.
            m_quit = true;
            break;
        }
        if (last) {
            if (view && !m_options.screenshot.empty()) {
                // The view is tested again before use because the frame may have deleted it. The
                // path is printed to stdout only when the file was written.
                if (KTEGLView::hasSharedOpenGLView() && view->lastScreenshotWritten()) {
                    std::printf("%s\n", m_options.screenshot.c_str());
                } else {
                    std::fprintf(stderr, "%s: could not write the screenshot %s\n",
                                 ktApplicationInfo().name.c_str(), m_options.screenshot.c_str());
                    screenshotFailed = true;
                }
            }
            m_quit = true;
        }
    }
    // Reached on every exit from the loop, a quit event or stop signal included. Real time returns
    // for later clock reads once stepping is off.
    endDirector();
    KTTime::setStepped(false);
    return screenshotFailed ? 1 : 0;
}

// One director main loop per frame. m_framesRun counts frames actually run, not waits.
void KTApplication::frame() {
    KTDirectorCaller::sharedDirectorCaller()->doCaller();
    ++m_framesRun;
}

void KTApplication::endDirector() {
    // The director's purge runs at its next main loop: end, then one tick.
    if (KTDirector::hasSharedDirector()) {
        KTDirector::sharedDirector()->end();
        KTDirector::sharedDirector()->mainLoop();
    }
    // Anything the purge did not take down (no director, or a view it never had).
    if (KTEGLView::hasSharedOpenGLView())
        delete KTEGLView::sharedOpenGLView();
    // Destroyed last. A later sharedDirectorCaller makes a fresh caller that is not running until
    // startMainLoop.
    KTDirectorCaller::destroy();
}

bool KTApplication::pumpEvents() {
    if (s_stopRequested)
        m_quit = true;
    SDL_Event event;
    // Once a quit is seen, the rest of the queue is left unhandled.
    while (!m_quit && SDL_PollEvent(&event))
        handleEvent(event);
    return !m_quit;
}

// Quit and close return before the view sees them. Every other event, window events included, also
// goes on to the view.
void KTApplication::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    m_quit = true;
                    return;
                // Only a window the player cannot see goes to the background. Keyboard focus
                // is not visibility: a desktop game keeps running beside other windows, and
                // without a window manager the focus may never come back.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    applicationWillResignActive();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    applicationDidBecomeActive();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (KTEGLView::hasSharedOpenGLView())
        KTEGLView::sharedOpenGLView()->handleEvent(event);
}

// m_active makes repeated hidden or minimised events act once. The director pauses before the game
// hears of the background.
void KTApplication::applicationWillResignActive() {
    if (!m_active)
        return;
    m_active = false;
    if (KTDirector::hasSharedDirector())
        KTDirector::sharedDirector()->pause();
    applicationDidEnterBackground();
}

// The reverse order of resigning: the game hears of the foreground before the director resumes.
void KTApplication::applicationDidBecomeActive() {
    if (m_active)
        return;
    m_active = true;
    applicationWillEnterForeground();
    if (KTDirector::hasSharedDirector())
        KTDirector::sharedDirector()->resume();
}

} // namespace kite
