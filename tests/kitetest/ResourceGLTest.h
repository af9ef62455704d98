#pragma once

// A GL test whose resource folder is a fresh temporary folder, with the GPU limits probed
// (textures refuse every image until they are) and an autorelease pool of its own.

#include "kitetest/GLTestContext.h"
#include "kitetest/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/math/GL/matrix.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTextureCache.h"

namespace kitetest {

// 2D projection over the whole test window, identity model-view.
inline void setOrtho() {
    using namespace kite;
    mxMat4 ortho;
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLLoadIdentity();
    mxMat4OrthographicProjection(&ortho, 0, kGLTestWidth, 0, kGLTestHeight, -1024, 1024);
    mxGLMultMatrix(&ortho);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLLoadIdentity();
}

class ResourceGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(m_sandbox.open("gltest"));
        m_root = m_sandbox.folder() + "/";
        m_sandbox.setResourceRoot("");
        kite::ktGLInvalidateStateCache();
        kite::KTConfiguration::sharedConfiguration()->gatherGPUInfo();
    }

    // Subclasses purge their own caches first, then call this.
    void TearDown() override {
        m_sandbox.leavePool();
        kite::KTTextureCache::purgeSharedTextureCache();
        kite::KTShaderCache::purgeSharedShaderCache();
        kite::ktGLInvalidateStateCache();
        glUseProgram(0);
        m_sandbox.close();
    }

    Sandbox m_sandbox;
    std::string m_root;
};

} // namespace kitetest
