#pragma once

#include "kite/platform/KTEGLViewProtocol.h"

#include <string>

struct SDL_Window;
union SDL_Event;

namespace kite {

struct KTEGLViewOptions {
    int width = 1136;
    int height = 640;
    bool fullscreen = false;
    // No visible window (headless runs and tests use the offscreen driver).
    bool hidden = false;
    // Swap interval 1; off for headless runs, which are not paced by a screen.
    bool vsync = true;
    // The application's title (or name) when empty.
    std::string title;
};

// The GL view on Linux: an SDL2 window with an OpenGL ES 2.0 context (RGBA8,
// depth 24, stencil 8). Its drawable size in pixels is the frame size. It
// turns the left mouse button and finger events into touches (pixels, origin
// top left) and Escape / the back key into the keypad's back message.
class KTEGLView : public KTEGLViewProtocol {
public:
    // Makes the window and context and becomes the shared view; null (with a
    // log line) when SDL cannot give a window with a GL ES 2.0 context.
    static KTEGLView* createWithOptions(const KTEGLViewOptions& options);
    // The shared view; one with the default options is made on first use
    // when none exists yet.
    static KTEGLView* sharedOpenGLView();
    static bool hasSharedOpenGLView();
    // Switches SDL to its offscreen video driver (no display needed; Mesa
    // still draws real pixels). Call before creating the view.
    static void useOffscreenDriver();
    // Asks SDL for the context the engine draws on: GL ES 2.0, RGBA8, depth 24, stencil 8,
    // double-buffered. Call after SDL's video is up and before the window is made.
    static void requestGLAttributes();
    // Starts SDL video on the display the environment names (Wayland, then X11), unless
    // SDL_VIDEODRIVER chooses a driver. False with a one-line reason when no display is named
    // or the named one cannot be opened: left alone, SDL would settle on another driver and
    // run with a window nobody sees.
    static bool openNamedDisplay(std::string& reason);

    ~KTEGLView() override;

    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool bOpen) override;
    virtual bool setContentScaleFactor(float contentScaleFactor);

    // Drawable size in pixels.
    int getWidth() const;
    int getHeight() const;

    // Input events (mouse, fingers, keys, focus loss); other events are ignored.
    void handleEvent(const SDL_Event& event);

    // The next swapBuffers first writes the frame it presents to a PNG file.
    void requestScreenshot(const std::string& path);
    // Result of the last requested screenshot: true when written.
    bool lastScreenshotWritten() const { return m_screenshotWritten; }
    // Reads the current frame back from GL and writes it as an RGBA PNG.
    bool saveFrameToPNG(const std::string& path);

    SDL_Window* getWindow() const { return m_window; }
    bool isKeyboardShown() const { return m_keyboardShown; }

    // Platform identity the left mouse button uses as a touch.
    static constexpr int kMouseTouchId = -1;

private:
    KTEGLView() = default;
    bool initWithOptions(const KTEGLViewOptions& options);
    void destroyWindow();
    void touchFromMouse(int phase, int x, int y);
    void touchFromFinger(int phase, long long touchId, long long fingerId, float nx, float ny);
    void cancelMouseTouch();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_mouseDown = false;
    bool m_keyboardShown = false;
    std::string m_pendingScreenshot;
    bool m_screenshotWritten = false;
    // Nothing paces frames without vertical sync (headless runs): the GL would queue them.
    bool m_waitEachFrame = false;
};

} // namespace kite
