#pragma once

// A GL test whose resource folder is a fresh temporary folder, with the GPU limits probed
// (textures refuse every image until they are) and an autorelease pool of its own.

#include "kitetest/GLTestContext.h"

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
        char pattern[] = "/tmp/skyrun-gltest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = std::string(pattern) + "/";
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot(m_root);
        kite::ktGLInvalidateStateCache();
        kite::KTPoolManager::sharedPoolManager()->push();
        kite::KTConfiguration::sharedConfiguration()->gatherGPUInfo();
    }

    // Subclasses purge their own caches first, then call this.
    void TearDown() override {
        kite::KTPoolManager::sharedPoolManager()->pop();
        kite::KTTextureCache::purgeSharedTextureCache();
        kite::KTShaderCache::purgeSharedShaderCache();
        kite::ktGLInvalidateStateCache();
        glUseProgram(0);
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string m_root;
};

} // namespace kitetest
