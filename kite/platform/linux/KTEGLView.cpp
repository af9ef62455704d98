/*
 * Owns the one SDL window and OpenGL ES 2.0 context the engine draws in. A file-level pointer
 * holds it; createWithOptions sets that pointer only after initWithOptions succeeds, and the
 * destructor clears it. openNamedDisplay or useOffscreenDriver pick SDL's video driver first.
 * initWithOptions then makes the window and context, decides whether each swap waits for the GPU,
 * and takes the frame size from the drawable. swapBuffers writes a pending screenshot before
 * presenting. handleEvent turns SDL input into single touches on the view protocol and into keypad
 * messages on the director.
 */
#include "kite/platform/linux/KTEGLView.h"

#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTPlatform.h"
#include "kite/platform/linux/KTDirectorCaller.h"
#include "kite/platform/linux/KTImageDecoders.h"
#include "kite/platform/linux/KTTextInput.h"

#include <SDL.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kite {

namespace {

KTEGLView* s_sharedView = nullptr;

enum TouchPhase { kBegan, kMoved, kEnded, kCancelled };

// Wraps one touch in the one-element arrays the protocol's handlers take. Any phase after kEnded
// is sent as a cancel.
void dispatchTouch(KTEGLViewProtocol* view, int phase, int id, float x, float y) {
    int ids[1] = {id};
    float xs[1] = {x};
    float ys[1] = {y};
    switch (phase) {
        case kBegan:
            view->handleTouchesBegin(1, ids, xs, ys);
            break;
        case kMoved:
            view->handleTouchesMove(1, ids, xs, ys);
            break;
        case kEnded:
            view->handleTouchesEnd(1, ids, xs, ys);
            break;
        default:
            view->handleTouchesCancel(1, ids, xs, ys);
            break;
    }
}

// The GL driver (Mesa's software renderer above all) allocates and frees blocks of tens of
// kilobytes for every draw call. With glibc's default thresholds the freed top of the heap goes
// back to the kernel and its pages fault in again at the next draw, which cost more than the
// drawing itself; the heap keeps up to 16 MB of freed memory instead, and blocks below 4 MB come
// from it.
void keepFreedHeapMemory() {
    // Applied once per process, at the first view creation.
    static bool done = false;
    if (done)
        return;
    done = true;
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
}

} // namespace

void KTEGLView::requestGLAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

KTEGLView* KTEGLView::createWithOptions(const KTEGLViewOptions& options) {
    // A second view is refused, not replaced.
    if (s_sharedView) {
        KTLog("a GL view exists already");
        return nullptr;
    }
    keepFreedHeapMemory();
    KTEGLView* view = new KTEGLView();
    // The view becomes shared only after init succeeds, so a failed one is deleted without
    // touching the shared pointer.
    if (!view->initWithOptions(options)) {
        delete view;
        return nullptr;
    }
    s_sharedView = view;
    return view;
}

KTEGLView* KTEGLView::sharedOpenGLView() {
    // Can still return null when creating a view with the default options fails.
    if (!s_sharedView)
        createWithOptions(KTEGLViewOptions());
    return s_sharedView;
}

bool KTEGLView::hasSharedOpenGLView() {
    return s_sharedView != nullptr;
}

void KTEGLView::useOffscreenDriver() {
    // Shutting video down makes the next init choose a driver again. Both the environment variable
    // and an override-priority hint name the offscreen driver.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Replaces a driver openNamedDisplay pinned.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

bool KTEGLView::openNamedDisplay(std::string& reason) {
    // A driver chosen in the environment is left to SDL, and nothing is started here.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen)
        return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool hasWayland = wayland && *wayland;
    const bool hasX11 = x11 && *x11;
    if (!hasWayland && !hasX11) {
        reason = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
    // Video is already up, so the display is already settled.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // With both displays named, SDL is given Wayland first, then X11.
    const char* drivers = hasWayland && hasX11 ? "wayland,x11" : hasWayland ? "wayland" : "x11";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    // With both set, the reason names both, joined by " or ". With X11 alone, only its part
    // appears.
    std::string named = hasWayland ? std::string("Wayland display ") + wayland : "";
    if (hasX11)
        named += std::string(named.empty() ? "" : " or ") + "display " + x11;
    reason = "cannot open " + named + " (" + SDL_GetError() + ")";
    return false;
}

bool KTEGLView::initWithOptions(const KTEGLViewOptions& options) {
    // Starts video itself when neither openNamedDisplay nor an earlier view has.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        KTLog("cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // Touches come from the finger events themselves; no synthetic mouse
    // events for them, and no synthetic touches for the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    // Keep the GL driver loaded for the life of the process: SDL unloads it
    // with the last GL window, and a driver unloaded before exit hides its
    // own allocations from the leak checker's suppressions.
    static bool s_driverHeld = false;
    // Tried once per process until it succeeds. A failed load is tried again by the next view.
    if (!s_driverHeld && SDL_GL_LoadLibrary(nullptr) == 0)
        s_driverHeld = true;

    // Reset first so attributes left by anything earlier do not carry into this context.
    SDL_GL_ResetAttributes();
    requestGLAttributes();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    const KTApplicationInfo& app = ktApplicationInfo();
    // The title comes from the options, then the application's title, then its name.
    const std::string& title = !options.title.empty() ? options.title
                               : !app.title.empty()   ? app.title
                                                      : app.name;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!m_window) {
        KTLog("cannot open a window: %s", SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        KTLog("OpenGL ES 2.0 is required: %s", SDL_GetError());
        destroyWindow();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    // True only when vsync was asked for and SDL accepted the swap interval. A refused interval is
    // logged.
    const bool synced = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    if (!synced && options.vsync)
        KTLog("no vertical sync: %s", SDL_GetError());
    // Mesa's software renderer queues whatever is submitted faster than it draws: without a
    // display to pace the swaps, memory grows and a stop waits for the queue to drain.
    const char* driver = SDL_GetCurrentVideoDriver();
    // glFinish after each swap bounds what the GL queues. The offscreen driver waits even when
    // vsync was accepted.
    m_waitEachFrame = !synced || (driver && std::strcmp(driver, "offscreen") == 0);
    // Extensions are loaded while this context is current. destroyWindow resets them with the
    // context.
    ktGLLoadExtensions();
    // Text input starts off, matching m_keyboardShown; setIMEKeyboardState switches it on.
    ktTextInputStop();

    int w = 0, h = 0;
    // The frame size is the drawable in pixels, which on a high-density screen can exceed the
    // window size.
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    KTLogDebug("surface size: %dx%d", w, h);
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
    glViewport(0, 0, w, h);

    // A GL error here is only logged, and init still succeeds.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        KTLogError("OpenGL error 0x%04X in %s %d", error, __func__, __LINE__);
    return true;
}

KTEGLView::~KTEGLView() {
    // The shared pointer is cleared only when it points at this view.
    destroyWindow();
    if (s_sharedView == this)
        s_sharedView = nullptr;
}

void KTEGLView::destroyWindow() {
    if (m_context) {
        // The context is released from the window before it is deleted. Extension pointers loaded
        // for it are reset.
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
        m_context = nullptr;
        ktGLResetExtensions();
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Touch and mouse state go with the window, so no touch stays held into a later view.
    resetTouchPool();
    m_mouseDown = false;
}

void KTEGLView::end() {
    // Destroys the frame timer, then the view itself, whose destructor clears the shared pointer.
    // Nothing may use this object afterwards.
    KTDirectorCaller::destroy();
    delete this;
}

bool KTEGLView::isOpenGLReady() {
    return m_context != nullptr;
}

void KTEGLView::swapBuffers() {
    if (!m_window)
        return;
    // Read back before the swap, while the back buffer still holds this frame. The request is
    // one-shot, and its result stays in m_screenshotWritten.
    if (!m_pendingScreenshot.empty()) {
        m_screenshotWritten = saveFrameToPNG(m_pendingScreenshot);
        m_pendingScreenshot.clear();
    }
    SDL_GL_SwapWindow(m_window);
    if (m_waitEachFrame)
        glFinish();
}

void KTEGLView::setIMEKeyboardState(bool bOpen) {
    // The desktop keyboard is always there; text input is switched on so
    // typed text arrives as text events. It never blocks touches.
    if (bOpen == m_keyboardShown)
        return;
    m_keyboardShown = bOpen;
    ktTextInputSetKeyboardShown(bOpen);
}

bool KTEGLView::setContentScaleFactor(float contentScaleFactor) {
    // Accepted only while no resolution policy is set, and both scales take the factor.
    KTAssert(m_eResolutionPolicy == kResolutionUnKnown,
             "m_eResolutionPolicy == kResolutionUnKnown");
    m_scaleX = m_scaleY = contentScaleFactor;
    return true;
}

int KTEGLView::getWidth() const {
    return static_cast<int>(m_screenSize.width);
}

int KTEGLView::getHeight() const {
    return static_cast<int>(m_screenSize.height);
}

void KTEGLView::requestScreenshot(const std::string& path) {
    m_pendingScreenshot = path;
    m_screenshotWritten = false;
}

bool KTEGLView::saveFrameToPNG(const std::string& path) {
    const int w = getWidth();
    const int h = getHeight();
    // With no context or an empty drawable it fails without writing anything.
    if (!m_context || w <= 0 || h <= 0)
        return false;
    // Four bytes per pixel: 1136 x 640 gives 2,908,160 bytes. A pack alignment of 1 keeps rows
    // tight, so they fill the buffer exactly.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        KTLog("screenshot: cannot read the frame back");
        return false;
    }
    // The screen shows colour only; blending leaves alpha below 1 in places.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // GL rows run bottom-up.
    return ktWritePNGFile(path, pixels.data(), w, h, true);
}

void KTEGLView::touchFromMouse(int phase, int x, int y) {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    // A 568 x 320 window over a 1136 x 640 drawable scales by 2, so (100, 50) becomes (200, 100).
    // A zero window size leaves coordinates unscaled.
    const float sx = ww > 0 ? m_screenSize.width / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? m_screenSize.height / static_cast<float>(wh) : 1.f;
    dispatchTouch(this, phase, kMouseTouchId, static_cast<float>(x) * sx,
                  static_cast<float>(y) * sy);
}

void KTEGLView::touchFromFinger(int phase, long long touchId, long long fingerId, float nx,
                                float ny) {
    // Non-negative and apart from the mouse's identity.
    const int id =
        static_cast<int>(((fingerId & 0x3FFFFF) | ((touchId & 0xFF) << 22)) & 0x3FFFFFFF);
    dispatchTouch(this, phase, id, nx * m_screenSize.width, ny * m_screenSize.height);
}

void KTEGLView::cancelMouseTouch() {
    // Only a held mouse button is cancelled, at the pointer's current position.
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    touchFromMouse(kCancelled, x, y);
}

void KTEGLView::handleEvent(const SDL_Event& event) {
    // Text input sees each event first and may consume it.
    if (ktTextInputHandleEvent(event, m_keyboardShown))
        return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events SDL makes from touches are skipped, so a finger counts once. Only the
            // left button makes a touch, and a second press while it is held is ignored.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !m_mouseDown) {
                m_mouseDown = true;
                touchFromMouse(kBegan, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown)
                touchFromMouse(kMoved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            // Only the release that matches a tracked press ends the touch.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                m_mouseDown) {
                m_mouseDown = false;
                touchFromMouse(kEnded, event.button.x, event.button.y);
            }
            break;
        // Finger events pass through for every phase, without the single-press tracking the mouse
        // has.
        case SDL_FINGERDOWN:
            touchFromFinger(kBegan, event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x,
                            event.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            touchFromFinger(kMoved, event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x,
                            event.tfinger.y);
            break;
        case SDL_FINGERUP:
            touchFromFinger(kEnded, event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x,
                            event.tfinger.y);
            break;
        case SDL_WINDOWEVENT:
            // A button released outside a window that lost focus never comes back.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                cancelMouseTouch();
            break;
        case SDL_KEYDOWN:
            // A held key sends one message, not one per repeat.
            if (event.key.repeat)
                break;
            // Escape and the back key both send the back message. Without a director these keys
            // are dropped.
            if (event.key.keysym.sym == SDLK_ESCAPE ||
                event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                if (KTDirector::hasSharedDirector())
                    KTDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(
                        kTypeBackClicked);
            } else if (event.key.keysym.sym == SDLK_MENU) {
                if (KTDirector::hasSharedDirector())
                    KTDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(
                        kTypeMenuClicked);
            }
            break;
        default:
            break;
    }
}

} // namespace kite
