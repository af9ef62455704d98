#pragma once

// GL tests of sprites, sheets and batches: the shared offscreen context, a 2D director over the
// whole test window, a resource folder in /tmp and clean caches around every test.

#include "kitetest/ResourceGLTest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTConfiguration.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/platform/KTPlatform.h"
#include "kite/platform/linux/KTImageDecoders.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace spritestest {

namespace fs = std::filesystem;

struct RGBA {
    unsigned char r, g, b, a;
};

// Writes an 8-bit RGBA PNG; pixels row by row from the top.
inline bool writePNG(const std::string& path, int w, int h, const std::vector<RGBA>& pixels) {
    return kite::ktWritePNGFile(path, reinterpret_cast<const unsigned char*>(pixels.data()), w, h,
                                false);
}

// An image of w x h filled by a function of (x, y), y from the top.
template <typename Fill>
inline bool writePNG(const std::string& path, int w, int h, Fill fill) {
    std::vector<RGBA> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = fill(x, y);
    return writePNG(path, w, h, pixels);
}

inline void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A property list around the given body of a root dictionary.
inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

class SpritesGLTest : public kitetest::ResourceGLTest {
protected:
    void SetUp() override {
        kitetest::ResourceGLTest::SetUp();
        director = kite::KTDirector::sharedDirector();
        director->setContentScaleFactor(1.0f);
        director->setWinSize(kite::KTSize(kitetest::kGLTestWidth, kitetest::kGLTestHeight));
        director->setGLDefaultValues();
        director->setProjection(kite::kKTDirectorProjection2D);
        kitetest::clearColor(0, 0, 0, 1);
    }

    void TearDown() override {
        kite::KTAnimationCache::purgeSharedAnimationCache();
        kite::KTSpriteFrameCache::purgeSharedSpriteFrameCache();
        kitetest::ResourceGLTest::TearDown();
    }

    std::string path(const std::string& name) const { return m_root + name; }

    kite::KTDirector* director = nullptr;
};

} // namespace spritestest
