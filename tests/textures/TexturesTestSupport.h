#ifndef SKYRUN_TESTS_TEXTURES_TEXTURESTESTSUPPORT_H
#define SKYRUN_TESTS_TEXTURES_TEXTURESTESTSUPPORT_H

// GL tests of textures: the shared offscreen context, a clean GL state cache,
// shader cache and texture cache, a pool, and a resource folder in /tmp.

#include "support/GLTestContext.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/math/GL/matrix.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTImage.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace texturestest {

namespace fs = std::filesystem;

class TextureGLTest : public kitetest::GLTest {
protected:
    void SetUp() override
    {
        kitetest::GLTest::SetUp();
        char pattern[] = "/tmp/skyrun-textures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = std::string(pattern) + "/";
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot(m_root);
        kite::ktGLInvalidateStateCache();
        kite::KTPoolManager::sharedPoolManager()->push();
        kite::KTConfiguration::sharedConfiguration()->gatherGPUInfo();
    }

    void TearDown() override
    {
        kite::KTPoolManager::sharedPoolManager()->pop();
        kite::KTTextureCache::purgeSharedTextureCache();
        kite::KTShaderCache::purgeSharedShaderCache();
        kite::KTTexture2D::setDefaultAlphaPixelFormat(kite::kKTTexture2DPixelFormat_Default);
        kite::ktGLInvalidateStateCache();
        glUseProgram(0);
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot("");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // 2D projection over the whole test window, identity model-view.
    static void setOrtho()
    {
        using namespace kite;
        mxMat4 ortho;
        mxGLMatrixMode(MX_GL_PROJECTION);
        mxGLLoadIdentity();
        mxMat4OrthographicProjection(&ortho, 0, kitetest::kGLTestWidth, 0, kitetest::kGLTestHeight, -1024, 1024);
        mxGLMultMatrix(&ortho);
        mxGLMatrixMode(MX_GL_MODELVIEW);
        mxGLLoadIdentity();
    }

    // A w x h image of RGBA bytes, owned by the caller.
    static kite::KTImage* rawImage(int w, int h, const std::vector<unsigned char>& rgba)
    {
        kite::KTImage* image = new kite::KTImage();
        image->initWithImageData(const_cast<unsigned char*>(rgba.data()), int(rgba.size()),
                                 kite::KTImage::kFmtRawData, w, h, 8);
        return image;
    }

    std::string m_root;
};

} // namespace texturestest

#endif
