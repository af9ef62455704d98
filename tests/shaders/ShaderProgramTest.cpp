/*
 * Exercises KTGLProgram and the shared KTShaderCache against a live GL context. It checks that
 * built-in programs link with fixed attribute indices, and that two of them draw correctly through
 * the matrix stack, verified by reading pixels back. It also covers sources that fail to compile
 * or link, and the per-program uniform cache that uploads only values whose bytes changed. The
 * fixture purges the shader cache after each test, so every test asks for programs afresh.
 */
#include "kitetest/ResourceGLTest.h"
#include "shaders/ShaderTestSupport.h"

#include "kite/math/GL/matrix.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"

#include <cmath>
#include <cstring>

using namespace kite;

namespace {

class ShaderTest : public kitetest::ShaderGLTest {
protected:
    static void setOrtho() { kitetest::setOrtho(); }

    // Starts at -1 so a query that writes nothing does not look like program 0.
    static GLint currentProgram() {
        GLint p = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &p);
        return p;
    }
};

// Up to three attribute names per built-in shader. A nullptr ends the list early, and indices
// holds the expected location at the same position, with -1 where no name is given.
struct BuiltinCase {
    const char* key;
    const char* attributes[3];
    GLint indices[3];
};

TEST_F(ShaderTest, NineBuiltinProgramsLinkWithTheirAttributeIndices) {
    // Locations are fixed per attribute rather than by order: position is 0, colour 1 and texture
    // coordinate 2. So texture-only shaders still put their texture coordinate at 2, and
    // LengthTextureColor looks up its attribute under the lower-case name a_texcoord.
    const BuiltinCase cases[] = {
        {kKTShader_PositionTextureColor, {"a_position", "a_color", "a_texCoord"}, {0, 1, 2}},
        {kKTShader_PositionTextureColorAlphaTest,
         {"a_position", "a_color", "a_texCoord"},
         {0, 1, 2}},
        {kKTShader_PositionColor, {"a_position", "a_color", nullptr}, {0, 1, -1}},
        {kKTShader_PositionTexture, {"a_position", "a_texCoord", nullptr}, {0, 2, -1}},
        {kKTShader_PositionTexture_uColor, {"a_position", "a_texCoord", nullptr}, {0, 2, -1}},
        {kKTShader_PositionTextureA8Color, {"a_position", "a_color", "a_texCoord"}, {0, 1, 2}},
        {kKTShader_Position_uColor, {"a_position", nullptr, nullptr}, {0, -1, -1}},
        {kKTShader_PositionLengthTextureColor, {"a_position", "a_color", "a_texcoord"}, {0, 1, 2}},
        {kKTShader_ControlSwitch, {"a_position", "a_color", "a_texCoord"}, {0, 1, 2}},
    };
    KTShaderCache* cache = KTShaderCache::sharedShaderCache();
    for (const BuiltinCase& c : cases) {
        SCOPED_TRACE(c.key);
        KTGLProgram* program = cache->programForKey(c.key);
        ASSERT_NE(program, nullptr);
        GLint linked = 0;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // Stops at the first nullptr name or after three names.
        for (int i = 0; i < 3 && c.attributes[i]; ++i)
            EXPECT_EQ(glGetAttribLocation(program->getProgram(), c.attributes[i]), c.indices[i])
                << c.attributes[i];
        // Every built-in must expose the MVP uniform, and none of them reads the time uniforms.
        EXPECT_NE(program->getUniformLocation(kKTUniformMVPMatrix), -1);
        EXPECT_FALSE(program->usesTime());
    }
    // Unknown and null keys both give nullptr rather than a program.
    EXPECT_EQ(cache->programForKey("ShaderNoSuchThing"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, PositionColorDrawsThroughTheMatrixStack) {
    setOrtho();
    kitetest::clearColor(0, 0, 0, 1);
    KTGLProgram* program =
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionColor);
    ASSERT_NE(program, nullptr);

    // A square from (100, 50) to (300, 150) in window points, moved by the model-view stack.
    mxGLPushMatrix();
    // The translation moves the square's 0..200 by 0..100 vertices to 100..300 by 50..150 in
    // window points.
    mxGLTranslatef(100, 50, 0);
    const ktVertex2F square[4] = {{0, 0}, {200, 0}, {0, 100}, {200, 100}};
    const ktColor4B colors[4] = {
        {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    program->use();
    program->setUniformsForBuiltins();
    // GL_ONE, GL_ZERO turns blending off, so the red is written exactly and a tolerance of 0
    // works.
    ktGLBlendFunc(GL_ONE, GL_ZERO);
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position | kKTVertexAttribFlag_Color);
    // With no array buffer bound, the pointers below are client memory addresses rather than
    // buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, square);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Pops the translation so later draws are not moved by it.
    mxGLPopMatrix();

    // Two probes fall inside the square. (90, 60) lies left of its x = 100 edge, and (110, 160)
    // lies above its top at y = 150.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(110, 60), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(295, 145), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(90, 60), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(110, 160), {0, 0, 0, 255}, 0));
    ktGLEnableVertexAttribs(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, LengthTextureColorDrawsADiscOfPremultipliedColour) {
    setOrtho();
    kitetest::clearColor(0, 0, 0, 0);
    KTGLProgram* program =
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionLengthTextureColor);
    ASSERT_NE(program, nullptr);
    // A quad of 200 x 200 centred at (400, 240); texture coordinates -1..1 across it.
    const ktVertex2F quad[4] = {{300, 140}, {500, 140}, {300, 340}, {500, 340}};
    // Texture coordinates run from -1 to 1, so the quad's centre maps to (0, 0), the middle of the
    // disc.
    const ktTex2F tex[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const ktColor4B color{255, 255, 255, 128};
    const ktColor4B colors[4] = {color, color, color, color};
    program->use();
    program->setUniformsForBuiltins();
    ktGLBlendFunc(GL_ONE, GL_ZERO);
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, tex);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ktGLEnableVertexAttribs(0);

    // At the centre, white with alpha 128 comes out as 128 in every channel, meaning the colour is
    // premultiplied by its alpha. The tolerance of 2 absorbs rounding.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(400, 240), {128, 128, 128, 128}, 2));
    // A corner of the quad lies outside the unit disc.
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(305, 145), {0, 0, 0, 0}, 0));
}

TEST_F(ShaderTest, BrokenShaderIsRefusedWithItsLog) {
    KTGLProgram* program = new KTGLProgram();
    EXPECT_FALSE(
        program->initWithVertexShaderByteArray("void main() { gl_Position = undefinedThing; }",
                                               "void main() { gl_FragColor = vec4(1.0); }"));
    // Compilation fails on the undeclared identifier, and the compiler's log must be kept and
    // non-empty.
    EXPECT_GT(std::strlen(program->getLastLog()), 0u);
    // A null vertex source with a non-GLSL fragment source is also refused rather than crashing.
    EXPECT_FALSE(program->initWithVertexShaderByteArray(nullptr, "this is not GLSL"));
    program->release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, MismatchedStagesFailToLink) {
    KTGLProgram* program = new KTGLProgram();
    // Each stage compiles on its own; only linking sees that the varying is vec4 in one stage and
    // vec3 in the other.
    ASSERT_TRUE(program->initWithVertexShaderByteArray(
        "varying vec4 v_a; void main() { v_a = vec4(1.0); gl_Position = vec4(0.0); }",
        "varying vec3 v_a; void main() { gl_FragColor = vec4(v_a, 1.0); }"));
    EXPECT_FALSE(program->link());
    program->release();
}

TEST_F(ShaderTest, UniformCacheUploadsOnlyChangedBytes) {
    KTGLProgram* program = new KTGLProgram();
    ASSERT_TRUE(program->initWithVertexShaderByteArray(
        "attribute vec4 a_position; void main() { gl_Position = KT_MVPMatrix * a_position; }",
        "uniform vec4 u_color; void main() { gl_FragColor = u_color; }"));
    // Binds a_position to 0 before link, as addAttribute has to come first to affect the linked
    // program.
    program->addAttribute("a_position", 0);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    const GLint location = program->getUniformLocationForName("u_color");
    ASSERT_NE(location, -1);

    const float a[4] = {1, 2, 3, 4};
    const float b[4] = {1, 2, 3, 5};
    // updateUniformLocation returns true only when it uploaded. Location -1 is refused. A repeat
    // of the same bytes returns false. b differs from a only in its last float, yet it still
    // counts as a change.
    EXPECT_FALSE(program->updateUniformLocation(-1, a, sizeof a));
    EXPECT_TRUE(program->updateUniformLocation(location, a, sizeof a));
    EXPECT_FALSE(program->updateUniformLocation(location, a, sizeof a));
    EXPECT_TRUE(program->updateUniformLocation(location, b, sizeof b));
    EXPECT_FALSE(program->updateUniformLocation(location, b, sizeof b));

    // Built-in matrices: a second call with unchanged stacks uploads nothing,
    // which shows as the value set behind the cache's back surviving.
    setOrtho();
    program->use();
    program->setUniformsForBuiltins();
    const GLint mvp = program->getUniformLocation(kKTUniformMVPMatrix);
    ASSERT_NE(mvp, -1);
    mxMat4 identity;
    mxMat4Identity(&identity);
    // Writes identity behind the cache's back. The next setUniformsForBuiltins sees unchanged
    // stacks and skips the upload, so element 0 stays 1.
    glUniformMatrix4fv(mvp, 1, GL_FALSE, identity.mat);
    program->setUniformsForBuiltins();
    GLfloat read[16];
    glGetUniformfv(program->getProgram(), mvp, read);
    EXPECT_FLOAT_EQ(read[0], 1.f);

    // A changed model-view is uploaded.
    mxGLTranslatef(10, 0, 0);
    program->setUniformsForBuiltins();
    glGetUniformfv(program->getProgram(), mvp, read);
    EXPECT_FLOAT_EQ(read[0], 2.f / kitetest::kGLTestWidth);
    program->release();
}

TEST_F(ShaderTest, RandomUniformIsFreshEachDrawAndTimeIsDetected) {
    KTGLProgram* random = new KTGLProgram();
    ASSERT_TRUE(random->initWithVertexShaderByteArray(
        "attribute vec4 a_position; void main() { gl_Position = KT_MVPMatrix * a_position + "
        "KT_Random01; }",
        "void main() { gl_FragColor = vec4(1.0); }"));
    random->addAttribute("a_position", 0);
    ASSERT_TRUE(random->link());
    random->updateUniforms();
    EXPECT_FALSE(random->usesTime());
    const GLint location = random->getUniformLocation(kKTUniformRandom01);
    ASSERT_NE(location, -1);
    random->use();
    random->setUniformsForBuiltins();
    // Four floats each, since KT_Random01 is added to a vec4 position in the shader.
    GLfloat first[4], second[4];
    glGetUniformfv(random->getProgram(), location, first);
    random->setUniformsForBuiltins();
    glGetUniformfv(random->getProgram(), location, second);
    // Each setUniformsForBuiltins writes a fresh random vector, so two reads in a row differ, and
    // every component lies in [0, 1).
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
    for (float v : second) {
        EXPECT_GE(v, 0.f);
        EXPECT_LT(v, 1.f);
    }
    random->release();

    KTGLProgram* timed = new KTGLProgram();
    ASSERT_TRUE(timed->initWithVertexShaderByteArray(
        "attribute vec4 a_position; void main() { gl_Position = a_position * KT_SinTime.w; }",
        "void main() { gl_FragColor = vec4(1.0); }"));
    timed->addAttribute("a_position", 0);
    ASSERT_TRUE(timed->link());
    timed->updateUniforms();
    // A shader reading KT_SinTime is detected as using time, unlike the one above that reads only
    // KT_Random01.
    EXPECT_TRUE(timed->usesTime());
    timed->release();
}

} // namespace
