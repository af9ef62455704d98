/*
 * Tests that the kt GL state cache wrappers leave out calls that would set a value they already
 * set, and that they reach GL again after the cache is invalidated or a tracked object is deleted.
 * Each case first changes GL with a raw gl call the cache cannot see. It then calls the cached
 * wrapper and reads the state back from GL. If the raw change survives, the wrapper issued
 * nothing. The ShaderGLTest fixture invalidates the cache before and after each test, so the first
 * wrapper call in a test always reaches GL.
 */
#include "shaders/ShaderTestSupport.h"

#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/shaders/KTGLProgram.h"

using namespace kite;

// Each case changes GL behind the cache's back: when the cache drops a
// redundant call the change survives, when it reaches GL the change is undone.
namespace {

class GLStateCacheTest : public kitetest::ShaderGLTest {
protected:
    // Starts at -1 so that a query which writes nothing cannot pass for a real name or enum such
    // as 0.
    static GLint integer(GLenum name) {
        GLint v = -1;
        glGetIntegerv(name, &v);
        return v;
    }
    // Same -1 default as integer(), so an unset answer never reads as GL_FALSE.
    static GLint attribEnabled(GLuint index) {
        GLint v = -1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
        return v;
    }
};

TEST_F(GLStateCacheTest, UseProgramSkipsTheSameProgramAndForgetsADeletedOne) {
    KTShaderCache* cache = KTShaderCache::sharedShaderCache();
    // The two programs must differ so that GL_CURRENT_PROGRAM shows which call actually landed.
    const GLuint a = cache->programForKey(kKTShader_PositionColor)->getProgram();
    const GLuint b = cache->programForKey(kKTShader_PositionTexture)->getProgram();

    ktGLUseProgram(a);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(a));
    // The cache still believes a is current, so the next ktGLUseProgram(a) is treated as
    // redundant.
    glUseProgram(b);
    ktGLUseProgram(a); // dropped
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(b));

    ktGLInvalidateStateCache();
    ktGLUseProgram(a); // reaches GL again
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(a));

    // Deleting the current program makes the next use reach GL.
    KTGLProgram* temp = new KTGLProgram();
    ASSERT_TRUE(
        temp->initWithVertexShaderByteArray("attribute vec4 p; void main() { gl_Position = p; }",
                                            "void main() { gl_FragColor = vec4(1.0); }"));
    ASSERT_TRUE(temp->link());
    // use() goes through the cache, so temp becomes its remembered program. The expectation below
    // requires the ktGLUseProgram(a) after the raw switch to b to be issued, leaving a current
    // rather than b.
    temp->use();
    temp->release(); // ktGLDeleteProgram
    glUseProgram(b);
    ktGLUseProgram(a);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(a));
}

// The expectations show that the pair GL_ONE, GL_ZERO turns GL_BLEND off instead of only setting
// factors. So a raw glEnable surviving the second identical call proves that call issued nothing.
TEST_F(GLStateCacheTest, BlendOneZeroDisablesBlendingOnce) {
    glEnable(GL_BLEND);
    ktGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_BLEND);
    ktGLBlendFunc(GL_ONE, GL_ZERO); // same pair: nothing issued
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // A different pair enables blending again and sets both factors, which the RGB queries
    // confirm.
    ktGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    // After the reset only these two readbacks are checked: the source factor reads GL_ONE and the
    // destination keeps GL_ONE_MINUS_SRC_ALPHA.
    ktGLBlendResetToCache();
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLStateCacheTest, TextureBindingsPerUnitAndAfterInvalidateOrDelete) {
    GLuint textures[2];
    glGenTextures(2, textures);
    // This reaches GL because SetUp invalidated the cache.
    ktGLBindTexture2D(textures[0]);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    ktGLBindTexture2D(textures[0]); // dropped
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));

    ktGLInvalidateStateCache();
    ktGLBindTexture2D(textures[0]); // same texture as before, but the cache forgot
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));

    // The expectations show the wrapper switches the active unit to GL_TEXTURE1 and leaves it
    // there, so the binding query below reads unit 1.
    ktGLBindTexture2DN(1, textures[1]);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));

    // A texture deleted while bound on unit 1: a new texture may get its
    // name back, and binding that must reach GL.
    ktGLDeleteTexture(textures[1]);
    GLuint again = 0;
    glGenTextures(1, &again);
    ktGLBindTexture2DN(1, again);
    // The unit is selected explicitly so the query reads unit 1 whatever the wrapper left active.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(again));
    // Puts GL back on unit 0 behind the cache's back before the remaining deletes.
    glActiveTexture(GL_TEXTURE0);
    ktGLDeleteTexture(again);
    ktGLDeleteTexture(textures[0]);
    // The whole sequence of binds, raw unit switches and deletes must leave no GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The mask uses one bit per attribute index. PosColorTex (7) turns on arrays 0, 1 and 2.
TEST_F(GLStateCacheTest, EnableVertexAttribsTogglesOnlyWhatChanges) {
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    EXPECT_EQ(attribEnabled(0), GL_TRUE);
    EXPECT_EQ(attribEnabled(1), GL_TRUE);
    EXPECT_EQ(attribEnabled(2), GL_TRUE);

    glDisableVertexAttribArray(0); // behind the back: position stays as GL has it
    // The cache still thinks array 0 is on, so the Position-only mask issues no enable for it. It
    // disables only 1 and 2, and array 0 stays off as the raw call left it.
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position);
    EXPECT_EQ(attribEnabled(0), GL_FALSE);
    EXPECT_EQ(attribEnabled(1), GL_FALSE);
    EXPECT_EQ(attribEnabled(2), GL_FALSE);
    glEnableVertexAttribArray(0);
    // The cache believes array 0 is on, so an empty mask disables it and that call reaches GL,
    // undoing the raw enable.
    ktGLEnableVertexAttribs(0);
    EXPECT_EQ(attribEnabled(0), GL_FALSE);
}

TEST_F(GLStateCacheTest, EnableVertexAttribsUnbindsAVertexArrayObject) {
    // Needs the OES vertex array object extension, because the raw glGenVertexArraysOES calls
    // below use it.
    ASSERT_TRUE(ktGLHasVertexArrayObjects());
    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);
    ktGLBindVAO(vao);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(vao));
    // Enabling attributes through the cache is expected to unbind the VAO, so the arrays change
    // the default vertex state rather than the VAO's.
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);
    glDeleteVertexArraysOES(1, &vao);
    // Leaves no attribute array enabled for the next test.
    ktGLEnableVertexAttribs(0);
}

} // namespace
