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
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace texturestest {

namespace fs = std::filesystem;

// Draws the texture over the whole test window (2D projection set), blending off.
inline void drawFullWindow(kite::KTTexture2D* texture) {
    using namespace kite;
    KTGLProgram* program = texture->getShaderProgram();
    ASSERT_NE(program, nullptr);
    program->use();
    program->setUniformsForBuiltins();
    ktGLBlendFunc(GL_ONE, GL_ZERO);
    ktGLBindTexture2D(texture->getName());
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position | kKTVertexAttribFlag_TexCoords);
    float w = kitetest::kGLTestWidth, h = kitetest::kGLTestHeight;
    GLfloat vertices[] = {0, 0, w, 0, 0, h, w, h};
    GLfloat coords[] = {0, 1, 1, 1, 0, 0, 1, 0}; // image rows run top down
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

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
