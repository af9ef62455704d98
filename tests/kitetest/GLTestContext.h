#pragma once

// One offscreen GL ES 2.0 context per test binary: an 800x480 SDL window on
// the offscreen driver (Mesa llvmpipe draws real pixels), RGBA8, depth 24,
// stencil 8. Tests derive from kitetest::GLTest, or call kitetest::ensureGL()
// themselves, and read pixels back with readPixel / readPixels.
//
// Pixel coordinates are GL's: origin at the bottom left of the window.

#include "kite/platform/KTEGLViewProtocol.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/linux/KTEGLView.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kitetest {

inline constexpr int kGLTestWidth = 800;
inline constexpr int kGLTestHeight = 480;

class GLTestContext {
public:
    static GLTestContext& instance() {
        static GLTestContext context;
        return context;
    }

    bool ok() const { return m_context != nullptr; }
    SDL_Window* window() const { return m_window; }
    SDL_GLContext context() const { return m_context; }
    const char* error() const { return m_error; }

    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

private:
    GLTestContext() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            fail();
            return;
        }
        kite::KTEGLView::requestGLAttributes();
        m_window = SDL_CreateWindow("kite tests", 0, 0, kGLTestWidth, kGLTestHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window) {
            fail();
            return;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            fail();
            return;
        }
        SDL_GL_MakeCurrent(m_window, m_context);
        kite::ktGLLoadExtensions();
        glViewport(0, 0, kGLTestWidth, kGLTestHeight);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // Lives until the process ends and is never torn down: unloading the GL
    // driver at exit hides its own allocations from the leak checker's
    // suppressions (their frames lose their library names).
    ~GLTestContext() = default;

    void fail() {
        std::snprintf(m_error, sizeof m_error, "%s", SDL_GetError());
        std::fprintf(stderr, "GL test context: %s\n", m_error);
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    char m_error[256] = {};
};

// Creates the context on first call and makes sure it is current.
inline bool ensureGL() {
    GLTestContext& ctx = GLTestContext::instance();
    if (!ctx.ok())
        return false;
    if (SDL_GL_GetCurrentContext() != ctx.context()) {
        SDL_GL_MakeCurrent(ctx.window(), ctx.context());
        kite::ktGLLoadExtensions();
    }
    return true;
}

// A GL view for the director over the test context: frame and design size
// 800x480, and a swap that presents nothing, so a frame drawn by the director
// stays in the buffer for readPixel. Give it to the director with
// KTDirector::sharedDirector()->setOpenGLView(new kitetest::TestGLView());
// the director owns it from then on (its purge calls end, which deletes it).
class TestGLView : public kite::KTEGLViewProtocol {
public:
    TestGLView() {
        setFrameSize(static_cast<float>(kGLTestWidth), static_cast<float>(kGLTestHeight));
    }
    void end() override { delete this; }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { ++swaps; }
    void setIMEKeyboardState(bool) override {}
    int swaps = 0;
};

// The colour at (x, y), origin bottom left.
// Quads still queued in the renderer are drawn first, as the end of a frame would.
inline kite::ktColor4B readPixel(int x, int y) {
    kite::ktFlushQuads();
    kite::ktColor4B c{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

// w x h colours row by row from the bottom row up.
inline std::vector<kite::ktColor4B> readPixels(int x, int y, int w, int h) {
    kite::ktFlushQuads();
    std::vector<kite::ktColor4B> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

inline void clearColor(float r, float g, float b, float a) {
    kite::ktFlushQuads();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Channel-wise comparison with a tolerance (blending and rasterisation round).
inline ::testing::AssertionResult colorNear(const kite::ktColor4B& actual,
                                            const kite::ktColor4B& expected, int tolerance = 2) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g)
               << ", " << int(expected.b) << ", " << int(expected.a) << ") +-" << tolerance;
    }
    return ::testing::AssertionSuccess();
}

// Base for GL tests: skips nothing, fails loudly when no context can be made.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGL()) << GLTestContext::instance().error();
        glViewport(0, 0, kGLTestWidth, kGLTestHeight);
    }
};

} // namespace kitetest
