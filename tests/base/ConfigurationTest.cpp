/*
 * Exercises the shared configuration object: its built-in keys and defaults, how each typed getter
 * treats values of every stored type, and what the GPU probe fills in under a GL test fixture. A
 * last test checks the camera's eye, dirty flag and look-at matrix on the mx GL matrix stack. The
 * configuration and the pool manager are process-wide singletons, so both fixtures purge them in
 * TearDown and each test starts from fresh defaults.
 */
#include "kitetest/GLTestContext.h"

#include "kite/base/KTBool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/base/KTDouble.h"
#include "kite/base/KTInteger.h"
#include "kite/base/KTString.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTCamera.h"

#include <cfloat>
#include <cstring>

using namespace kite;

namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    // Purging drops the singleton, so keys set by one test do not leak into the next, and the pool
    // manager is reset along with it.
    void TearDown() override {
        KTConfiguration::purgeConfiguration();
        KTPoolManager::purgePoolManager();
    }
};

TEST_F(ConfigurationTest, BuildValuesAndDefaults) {
    KTConfiguration* conf = KTConfiguration::sharedConfiguration();
    EXPECT_STREQ(conf->getCString("kite.version"), "2.2.3");
    EXPECT_TRUE(conf->getBool("kite.compiled_with_gl_state_cache"));
    EXPECT_FALSE(conf->getBool("kite.compiled_with_profiler", true));
    EXPECT_DOUBLE_EQ(conf->getNumber("kite.fps", 60), 60);
    EXPECT_STREQ(conf->getCString("kite.gl.projection", "3d"), "3d");
    // A value of another type than asked gives the default.
    EXPECT_STREQ(conf->getCString("kite.compiled_with_profiler", "dflt"), "dflt");
    EXPECT_FALSE(conf->checkForGLExtension("GL_OES_vertex_array_object")); // no probe yet
    // The max texture size reads 0 here because gatherGPUInfo has not run.
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
}

TEST_F(ConfigurationTest, TypedLookupsAcceptTheirTypesInOrder) {
    KTConfiguration* conf = KTConfiguration::sharedConfiguration();
    struct NumberCase {
        KTObject* value;
        double expected;
    } numbers[] = {
        {KTString::create("30"), 30},
        {KTInteger::create(24), 24},
        {KTDouble::create(12.5), 12.5},
        {KTBool::create(true), 60}, // not a number: the default
    };
    // Each pass overwrites kite.fps: a string is parsed as a number, integer and double values are
    // taken as they are, and a bool yields the default 60.
    for (const NumberCase& c : numbers) {
        conf->setObject("kite.fps", c.value);
        EXPECT_DOUBLE_EQ(conf->getNumber("kite.fps", 60), c.expected);
    }
    struct BoolCase {
        const char* text;
        bool expected;
    } bools[] = {{"false", false}, {"0", false}, {"", false}, {"no", true}, {"1", true}};
    for (const BoolCase& c : bools) {
        conf->setObject("kite.display_fps", KTString::create(c.text));
        EXPECT_EQ(conf->getBool("kite.display_fps", true), c.expected) << '"' << c.text << '"';
    }
    // An integer is not a string, so getBool returns whichever default the caller passes.
    conf->setObject("kite.display_fps", KTInteger::create(1));
    EXPECT_TRUE(conf->getBool("kite.display_fps", true)); // another type: the default
    EXPECT_FALSE(conf->getBool("kite.display_fps", false));

    // After a purge the next sharedConfiguration call builds a fresh object, so the fps set above
    // is gone and the default returns.
    KTConfiguration::purgeConfiguration();
    EXPECT_DOUBLE_EQ(KTConfiguration::sharedConfiguration()->getNumber("kite.fps", 60), 60);
}

class ConfigurationGPUTest : public kitetest::GLTest {
protected:
    void TearDown() override {
        KTConfiguration::purgeConfiguration();
        KTPoolManager::purgePoolManager();
    }
};

TEST_F(ConfigurationGPUTest, ProbeFillsValuesAndLeavesNoGLError) {
    // Drains errors left by earlier GL calls, so the check after gatherGPUInfo sees only errors
    // the probe itself raised.
    while (glGetError() != GL_NO_ERROR) {
    }
    KTConfiguration* conf = KTConfiguration::sharedConfiguration();
    conf->gatherGPUInfo();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_GE(conf->getMaxTextureSize(), 2048);
    EXPECT_DOUBLE_EQ(conf->getNumber("gl.max_texture_size"), conf->getMaxTextureSize());
    EXPECT_GT(conf->getNumber("gl.max_texture_units"), 0);
    EXPECT_TRUE(conf->supportsNPOT());
    EXPECT_TRUE(conf->getBool("gl.supports_NPOT"));
    EXPECT_NE(std::strstr(conf->getCString("gl.version", ""), "OpenGL ES"), nullptr);
    EXPECT_GT(std::strlen(conf->getCString("gl.vendor", "")), 0u);
    // Mesa has the vertex-array-object extension; the plain substring test finds it.
    EXPECT_TRUE(conf->supportsShareableVAO());
    EXPECT_TRUE(conf->getBool("gl.supports_vertex_array_object"));
    EXPECT_FALSE(conf->supportsPVRTC());
    EXPECT_FALSE(conf->checkForGLExtension("GL_NO_such_extension"));
    // The sample limit is only asked for where the extension exists.
    if (!conf->checkForGLExtension("GL_APPLE_framebuffer_multisample") &&
        !conf->checkForGLExtension("GL_EXT_multisampled_render_to_texture") &&
        !conf->checkForGLExtension("GL_ANGLE_framebuffer_multisample")) {
        // With none of the three multisample extensions present, the limit stays 0.
        EXPECT_EQ(conf->getMaxSamplesAllowed(), 0);
    }
}

TEST(CameraTest, LocateRebuildsTheLookAtOnlyAfterTheEyeMoves) {
    KTCamera* camera = new KTCamera();
    float x, y, z;
    camera->getEye(&x, &y, &z);
    // A new camera sits FLT_EPSILON in front of the centre, matching getZEye, has its up vector
    // along +y, and starts clean.
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_EQ(KTCamera::getZEye(), FLT_EPSILON);
    camera->getUp(&x, &y, &z);
    EXPECT_EQ(y, 1.f);
    EXPECT_FALSE(camera->isDirty());

    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLLoadIdentity();
    camera->locate(); // identity after construction
    mxMat4 top;
    mxGLGetMatrix(MX_GL_MODELVIEW, &top);
    mxMat4 identity;
    mxMat4Identity(&identity);
    EXPECT_EQ(std::memcmp(top.mat, identity.mat, sizeof top.mat), 0);

    // Moving the eye marks the camera dirty; the next locate rebuilds the look-at, leaves it on
    // the modelview top and clears the flag.
    camera->setEye(0, 0, 10);
    EXPECT_TRUE(camera->isDirty());
    mxGLLoadIdentity();
    camera->locate();
    EXPECT_FALSE(camera->isDirty());
    mxGLGetMatrix(MX_GL_MODELVIEW, &top);
    EXPECT_FLOAT_EQ(top.mat[14], -10.f); // the eye 10 units in front of the centre

    // restore brings back the identity look-at and leaves nothing dirty.
    camera->restore();
    EXPECT_FALSE(camera->isDirty());
    EXPECT_EQ(std::memcmp(camera->getLookupMatrix().mat, identity.mat, sizeof identity.mat), 0);
    camera->release();
    mxGLFreeAll();
}

} // namespace
