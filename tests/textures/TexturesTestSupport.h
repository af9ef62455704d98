#pragma once

// GL tests of textures: the shared offscreen context, a clean GL state cache,
// shader cache and texture cache, a pool, and a resource folder in /tmp.

#include "kitetest/ResourceGLTest.h"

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

class TextureGLTest : public kitetest::ResourceGLTest {
protected:
    void TearDown() override {
        kite::KTTexture2D::setDefaultAlphaPixelFormat(kite::kKTTexture2DPixelFormat_Default);
        kitetest::ResourceGLTest::TearDown();
    }

    static void setOrtho() { kitetest::setOrtho(); }

    // A w x h image of RGBA bytes, owned by the caller.
    static kite::KTImage* rawImage(int w, int h, const std::vector<unsigned char>& rgba) {
        kite::KTImage* image = new kite::KTImage();
        image->initWithImageData(const_cast<unsigned char*>(rgba.data()), int(rgba.size()),
                                 kite::KTImage::kFmtRawData, w, h, 8);
        return image;
    }
};

} // namespace texturestest
