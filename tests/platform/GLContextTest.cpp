/*
 * Checks the offscreen OpenGL ES context that kitetest::GLTest provides: its colour, depth and
 * stencil bit depths, its version string, and where reads land relative to the framebuffer
 * corners. Also checks how the vertex-array-object and map-buffer entry points behave, first with
 * the driver's extensions loaded and then after they are reset.
 */
#include "kitetest/GLTestContext.h"

#include "kite/platform/KTGL.h"

#include <cstring>

namespace {

class GLContextTest : public kitetest::GLTest {};

TEST_F(GLContextTest, ContextHasRequestedBuffers) {
    GLint depth = 0, stencil = 0, red = 0, alpha = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    // Depth needs at least 24 bits, while stencil and each colour channel must be exactly 8.
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(alpha, 8);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version, "OpenGL ES", 9), 0) << version;
}

TEST_F(GLContextTest, ClearReadsBackAtBothCorners) {
    kitetest::clearColor(0.f, 1.f, 0.f, 1.f);
    // A tolerance of 0 requires an exact match at both opposite corners.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(0, 0), kite::ktColor4B{0, 255, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(
        kitetest::readPixel(kitetest::kGLTestWidth - 1, kitetest::kGLTestHeight - 1),
        kite::ktColor4B{0, 255, 0, 255}, 0));

    // A scissored clear shows where the origin is: bottom left.
    glEnable(GL_SCISSOR_TEST);
    // The scissored clear covers only a 10 x 10 box at the origin. Pixel (5, 5) turns red while
    // (5, height - 5) stays green, which places row 0 at the bottom.
    glScissor(0, 0, 10, 10);
    kitetest::clearColor(1.f, 0.f, 0.f, 1.f);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(5, 5), kite::ktColor4B{255, 0, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(5, kitetest::kGLTestHeight - 5),
                                    kite::ktColor4B{0, 255, 0, 255}, 0));
}

TEST_F(GLContextTest, ExtensionFunctionsAreLoadedFromTheDriver) {
    // Mesa has both extensions; the real functions hand out names.
    ASSERT_TRUE(kite::ktGLHasVertexArrayObjects());
    ASSERT_TRUE(kite::ktGLHasMapBuffer());
    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);
    EXPECT_NE(vao, 0u);
    glBindVertexArrayOES(vao);
    EXPECT_EQ(glIsVertexArrayOES(vao), GL_TRUE);
    glBindVertexArrayOES(0);
    glDeleteVertexArraysOES(1, &vao);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STREAM_DRAW);
    void* mapped = glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    EXPECT_NE(mapped, nullptr);
    if (mapped) {
        EXPECT_EQ(glUnmapBufferOES(GL_ARRAY_BUFFER), GL_TRUE);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, FallbacksStandInWhenExtensionsAreMissing) {
    // After the reset, the fallbacks are in place: VAO generation writes 0 into every slot,
    // binding does nothing and mapping returns null, all without raising a GL error.
    kite::ktGLResetExtensions();
    EXPECT_FALSE(kite::ktGLHasVertexArrayObjects());
    GLuint vaos[2] = {7, 7};
    glGenVertexArraysOES(2, vaos);
    EXPECT_EQ(vaos[0], 0u);
    EXPECT_EQ(vaos[1], 0u);
    glBindVertexArrayOES(3); // no-op, no crash
    EXPECT_EQ(glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Loading the extensions again must report success.
    EXPECT_TRUE(kite::ktGLLoadExtensions());
}

} // namespace
