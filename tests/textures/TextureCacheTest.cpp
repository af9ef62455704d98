#include "kitetest/LogCapture.h"
#include "TexturesTestSupport.h"

#include <zlib.h>

#include "kite/base/KTLog.h"

using namespace kite;
using texturestest::TextureGLTest;
namespace fs = std::filesystem;

namespace {

std::string be32(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}

std::string chunk(const char* type, const std::string& body) {
    std::string typed = std::string(type, 4) + body;
    uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return be32(static_cast<uint32_t>(body.size())) + typed + be32(crc);
}

// A 1 x 1 opaque PNG of one colour.
std::string onePixelPng(unsigned char r, unsigned char g, unsigned char b) {
    unsigned char raw[] = {0, r, g, b};
    uLongf size = compressBound(sizeof(raw));
    std::string z(size, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size, raw, sizeof(raw));
    z.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(1) + be32(1) + std::string("\x08\x02\0\0\0", 5)) + chunk("IDAT", z) +
           chunk("IEND", "");
}

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

TEST_F(TextureGLTest, CacheSharesOneTexturePerFullPath) {
    KTTextureCache* cache = KTTextureCache::sharedTextureCache();
    writeFile(m_root + "images/coin.png", onePixelPng(255, 200, 0));
    KTTexture2D* first = cache->addImage("images/coin.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->retainCount(), 1u); // the cache is the only owner
    EXPECT_EQ(first->getPixelsWide(), 1u);

    // A name through other folders is the same file: a sheet names its page from its own folder.
    fs::create_directories(m_root + "images/sheets/deep");
    for (const char* spelling : {"images/./coin.png", "images//coin.png",
                                 "images/sheets/../coin.png", "images/sheets/deep/../../coin.png"})
        EXPECT_EQ(cache->addImage(spelling), first) << spelling;
    EXPECT_EQ(cache->textureForKey((m_root + "images/sheets/../coin.png").c_str()), first);

    // Another spelling of the same full path, even with the file gone, is the same texture.
    fs::remove(m_root + "images/coin.png");
    EXPECT_EQ(cache->addImage((m_root + "images/coin.png").c_str()), first);
    EXPECT_EQ(cache->textureForKey("images/coin.png"), first);
    EXPECT_EQ(cache->count(), 1u);

    // The kind comes from the lower-cased path; the key keeps its case.
    writeFile(m_root + "images/BIG.PNG", onePixelPng(0, 0, 255));
    KTTexture2D* upper = cache->addImage("images/BIG.PNG");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(cache->textureForKey((m_root + "images/BIG.PNG").c_str()), upper);
    EXPECT_EQ(cache->textureForKey((m_root + "images/big.png").c_str()), nullptr);

    // Missing or undecodable files give null and are not cached; a later file is found.
    kitetest::captureLog();
    EXPECT_EQ(cache->addImage("images/late.png"), nullptr);
    writeFile(m_root + "images/broken.png", "not a png");
    EXPECT_EQ(cache->addImage("images/broken.png"), nullptr);
    // ".pvr" anywhere in the path routes to the PVR loader, which has nothing to offer here.
    writeFile(m_root + "textures.pvr/hero.png", onePixelPng(1, 2, 3));
    EXPECT_EQ(cache->addImage("textures.pvr/hero.png"), nullptr);
    EXPECT_EQ(cache->addImage("images/a.pkm"), nullptr);
    EXPECT_EQ(cache->addImage(nullptr), nullptr);
    kitetest::capturedLog();
    EXPECT_EQ(cache->count(), 2u);
    writeFile(m_root + "images/late.png", onePixelPng(0, 255, 0));
    EXPECT_NE(cache->addImage("images/late.png"), nullptr);

    // Removal by any name that resolves to the key.
    cache->removeTextureForKey("images/unknown.png");
    cache->removeTextureForKey(nullptr);
    EXPECT_EQ(cache->count(), 3u);
    first->retain();
    cache->removeTextureForKey("images/coin.png");
    EXPECT_EQ(cache->count(), 2u);
    EXPECT_EQ(first->retainCount(), 1u);
    first->release();

    // Purging the cache releases what only it holds.
    upper->retain();
    KTTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(upper->retainCount(), 1u);
    upper->release();
    EXPECT_EQ(KTTextureCache::sharedTextureCache()->count(), 0u);
}

TEST_F(TextureGLTest, CacheTakesDecodedImagesWithOrWithoutKey) {
    KTTextureCache* cache = KTTextureCache::sharedTextureCache();
    KTImage* image = rawImage(2, 2, std::vector<unsigned char>(16, 200));
    KTTexture2D* a = cache->addUIImage(image, nullptr);
    KTTexture2D* b = cache->addUIImage(image, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->retainCount(), 1u); // owned by the caller
    EXPECT_EQ(cache->count(), 0u);
    a->release();
    b->release();

    KTTexture2D* keyed = cache->addUIImage(image, "generated/stats");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache->addUIImage(image, "generated/stats"), keyed);
    EXPECT_EQ(cache->textureForKey("generated/stats"), keyed);
    EXPECT_EQ(cache->count(), 1u);
    image->release();
}

TEST_F(TextureGLTest, CacheSharesTexturesOfPathsLongerThanTheKeyLimit) {
    // A full path above the dictionary's 256-character key limit still maps to one texture.
    std::string name = std::string(120, 'd') + "/" + std::string(120, 'e') + "/coin.png";
    writeFile(m_root + name, onePixelPng(10, 20, 30));
    ASSERT_GT((m_root + name).size(), 256u);
    KTTextureCache* cache = KTTextureCache::sharedTextureCache();
    KTTexture2D* first = cache->addImage(name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage(name.c_str()), first);
    EXPECT_EQ(cache->textureForKey(name.c_str()), first);
    EXPECT_EQ(cache->count(), 1u);
    cache->removeTextureForKey(name.c_str());
    EXPECT_EQ(cache->count(), 0u);
}
