// PVR (versions 2 and 3), gzip- and KTZ-wrapped textures and the zlib helpers, over fixtures
// written by the tests; every length a file declares is checked against the data it has.

#include "TexturesTestSupport.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "kite/support/ZipUtils.h"
#include "kite/textures/KTTexturePVR.h"

using namespace kite;
using texturestest::drawFullWindow;
using texturestest::TextureGLTest;

namespace {

using Bytes = std::vector<unsigned char>;

// Stores v little-endian at byte offset at; b must already hold at + 4 bytes. For example,
// 0x01020304 becomes 04 03 02 01.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
// Big-endian counterpart, used for the KTZ length field: 0x01020304 becomes 01 02 03 04.
void put32BE(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<unsigned char>(v >> (8 * (3 - i)));
}

// Version 2 header of an RGBA8888 file, followed by the level data.
Bytes pvr2(uint32_t w, uint32_t h, const Bytes& levels, uint32_t declaredLength) {
    // A 52-byte header that stays zero except for the fields set below: header size, height,
    // width, a format word, the declared data length, 32 at offset 24, a mask at offset 40 and the
    // signature word at offset 44.
    Bytes b(52, 0);
    put32(b, 0, 52);
    put32(b, 4, h);
    put32(b, 8, w);
    put32(b, 16, 0x12);
    // declaredLength is written as given, so a case can claim more or less data than follows the
    // header.
    put32(b, 20, declaredLength);
    put32(b, 24, 32);
    put32(b, 40, 0xFF000000);
    put32(b, 44, 0x21525650);
    b.insert(b.end(), levels.begin(), levels.end());
    return b;
}

// Version 3 header: channels "rgba" 8-8-8-8 unless a code is given.
Bytes pvr3(uint32_t w, uint32_t h, uint32_t mipmaps, uint32_t metadata, const Bytes& levels,
           uint64_t format = 0x0808080861626772ull) {
    // metadata zero bytes follow the 52-byte header, so the first level starts at 52 + metadata,
    // which is 67 for metadata 15.
    Bytes b(52 + metadata, 0);
    put32(b, 0, 0x03525650);
    put32(b, 4, 2);
    // The 64-bit format code is split into its low word at offset 8 and its high word at offset
    // 12.
    put32(b, 8, static_cast<uint32_t>(format));
    put32(b, 12, static_cast<uint32_t>(format >> 32));
    put32(b, 24, h);
    put32(b, 28, w);
    put32(b, 44, mipmaps);
    put32(b, 48, metadata);
    b.insert(b.end(), levels.begin(), levels.end());
    return b;
}

// Returns pixels opaque texels of one colour at 4 bytes each, so solid(21, ...) gives 84 bytes.
Bytes solid(size_t pixels, unsigned char r, unsigned char g, unsigned char b) {
    Bytes out;
    for (size_t i = 0; i < pixels; i++)
        out.insert(out.end(), {r, g, b, 255});
    return out;
}

Bytes zlibBytes(const Bytes& data) {
    // compressBound gives the worst-case size; compress lowers size to the real length, and the
    // resize keeps that.
    uLongf size = compressBound(data.size());
    Bytes out(size);
    compress(out.data(), &size, data.data(), data.size());
    out.resize(size);
    return out;
}

Bytes ktz(const Bytes& payload, const char* signature = "KTZ!", uint16_t version = 1,
          uint32_t declared = 0) {
    // A 16-byte header: 4-byte signature, big-endian version in bytes 6-7 and big-endian
    // uncompressed length in bytes 12-15, followed by the zlib stream.
    Bytes b(16, 0);
    memcpy(b.data(), signature, 4);
    b[6] = static_cast<unsigned char>(version >> 8);
    b[7] = static_cast<unsigned char>(version);
    // declared 0 stands for the real payload size, so this helper cannot write a declared length
    // of zero.
    put32BE(b, 12, declared ? declared : static_cast<uint32_t>(payload.size()));
    Bytes z = zlibBytes(payload);
    b.insert(b.end(), z.begin(), z.end());
    return b;
}

Bytes cut(const Bytes& b, size_t n) {
    // Keeps the first n bytes; n must not be larger than b.size().
    return Bytes(b.begin(), b.begin() + static_cast<long>(n));
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeGzip(const std::string& path, const Bytes& bytes) {
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(f);
}

class CompressedTextureTest : public TextureGLTest {
protected:
    // The PVR key is global state in ZipUtils, so it is cleared after each test and later tests do
    // not start with it.
    void TearDown() override {
        ZipUtils::clearPvrEncryptionKey();
        TextureGLTest::TearDown();
    }
    // The texture the cache makes of a file written into the resource folder, or null.
    KTTexture2D* load(const std::string& name, const Bytes& bytes, bool gzip = false) {
        // The bytes are written under m_root, and the cache is asked for the bare name.
        if (gzip)
            writeGzip(m_root + name, bytes);
        else
            writeFile(m_root + name, bytes);
        return KTTextureCache::sharedTextureCache()->addImage(name.c_str());
    }
    ktColor4B drawn(KTTexture2D* texture) {
        setOrtho();
        kitetest::clearColor(0, 0, 0, 1);
        drawFullWindow(texture);
        // The texture is drawn over the whole window on a black clear and the centre is read, so a
        // missing upload reads black.
        return kitetest::readPixel(400, 240);
    }
};

TEST_F(CompressedTextureTest, Version2LevelsAreCutToTheDataAndUpload) {
    // 21 texels = 16 + 4 + 1, exactly a 4x4, a 2x2 and a 1x1 level; at 4 bytes each that is the
    // declared 84 bytes.
    Bytes levels = solid(16 + 4 + 1, 255, 0, 0);
    Bytes file = pvr2(4, 4, levels, 84);
    KTTexturePVR* pvr = new KTTexturePVR();
    ASSERT_TRUE(pvr->unpackPVRv2Data(file.data(), unsigned(file.size())));
    // The levels take 4*4*4 = 64, then 16, then 4 bytes, which uses up all 84 declared bytes, so
    // there are three levels.
    ASSERT_EQ(pvr->getNumberOfMipmaps(), 3u);
    EXPECT_EQ(pvr->getMipmap(0).len, 64u);
    EXPECT_EQ(pvr->getMipmap(1).len, 16u);
    EXPECT_EQ(pvr->getMipmap(2).len, 4u);
    EXPECT_TRUE(pvr->hasAlpha());
    pvr->release();

    // The same bytes loaded through the texture cache must give a 4-wide texture with mipmaps that
    // draws red.
    KTTexture2D* texture = load("red.pvr", file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_TRUE(kitetest::colorNear(drawn(texture), ktColor4B{255, 0, 0, 255}));
}

TEST_F(CompressedTextureTest, Version3ReadsLevelsAfterTheMetadata) {
    // 15 metadata bytes put the pixel data at 52 + 15 = 67, which the address check below
    // confirms.
    Bytes file = pvr3(2, 2, 1, 15, solid(4, 0, 0, 255));
    KTTexturePVR* pvr = new KTTexturePVR();
    ASSERT_TRUE(pvr->unpackPVRv3Data(file.data(), unsigned(file.size())));
    EXPECT_EQ(pvr->getMipmap(0).address, file.data() + 67);
    EXPECT_TRUE(pvr->hasPremultipliedAlpha());
    EXPECT_TRUE(pvr->isForcePremultipliedAlpha());
    pvr->release();

    // RGB565 still reports format 0.
    Bytes rgb565 = pvr3(2, 2, 1, 0, Bytes(8, 0xFF), 0x0005060500626772ull);
    // 8 bytes of 0xFF cover 2x2 texels at 2 bytes each; the texture must report RGBA8888 and draw
    // white within a tolerance of 3.
    KTTexture2D* texture = load("white.pvr", rgb565);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), kKTTexture2DPixelFormat_RGBA8888);
    EXPECT_TRUE(kitetest::colorNear(drawn(texture), ktColor4B{255, 255, 255, 255}, 3));
}

TEST_F(CompressedTextureTest, LengthsPastTheDataAreRefused) {
    // Every case claims more than its bytes hold, and load must return null for each. For example,
    // a 64x64 level needs 64*64*4 = 16384 bytes, but that case supplies 16.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"v2 data length past the file", pvr2(4, 4, solid(16, 1, 2, 3), 1000)},
        {"v2 header cut short", cut(pvr2(4, 4, {}, 0), 40)},
        {"v2 level smaller than its size", pvr2(64, 64, solid(4, 1, 2, 3), 16)},
        {"v2 more than 16 levels", pvr2(1, 1, solid(17 * 4, 1, 2, 3), 17 * 16)},
        {"v3 17 mipmaps", pvr3(2, 2, 17, 0, solid(64, 1, 2, 3))},
        {"v3 metadata past the file", pvr3(2, 2, 1, 0, solid(4, 1, 2, 3))},
        {"v3 fewer levels than declared", pvr3(2, 2, 3, 0, solid(4, 1, 2, 3))},
        {"v3 huge size, tiny data", pvr3(1u << 30, 1u << 30, 1, 0, solid(4, 1, 2, 3))},
        {"unknown v3 layout", pvr3(2, 2, 1, 0, solid(4, 1, 2, 3), 0x0808080878787878ull)},
    };
    // Case 5 is built with no metadata and then patched to claim 1000 metadata bytes, far more
    // than the 16 data bytes after the header.
    put32(cases[5].file, 48, 1000);
    int i = 0;
    for (const Case& c : cases) {
        // A different file name for each case keeps each load separate from the ones before it.
        std::string name = "bad" + std::to_string(i++) + ".pvr";
        EXPECT_EQ(load(name, c.file), nullptr) << c.what;
    }
}

TEST_F(CompressedTextureTest, GzipAndKTZWrappedFilesLoad) {
    // A 2x2 green version 2 file: 4 texels of 4 bytes, declared length 16.
    Bytes file = pvr2(2, 2, solid(4, 0, 255, 0), 16);
    // gzip = true writes the file through gzwrite, so the loader must unwrap the gzip layer.
    KTTexture2D* gz = load("hero.pvr.gz", file, true);
    ASSERT_NE(gz, nullptr);
    EXPECT_TRUE(kitetest::colorNear(drawn(gz), ktColor4B{0, 255, 0, 255}));

    // The same file in a KTZ wrapper with version 1 and the true length.
    KTTexture2D* plain = load("hero.pvr.ktz", ktz(file));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(kitetest::colorNear(drawn(plain), ktColor4B{0, 255, 0, 255}));
}

TEST_F(CompressedTextureTest, BrokenKTZFilesAreRefused) {
    Bytes file = pvr2(2, 2, solid(4, 0, 255, 0), 16);
    // The declared lengths are one byte short, eight bytes too long, and 0x7FFFFFFF.
    Bytes shortLength = ktz(file, "KTZ!", 1, uint32_t(file.size() - 1));
    Bytes longLength = ktz(file, "KTZ!", 1, uint32_t(file.size() + 8));
    Bytes huge = ktz(file, "KTZ!", 1, 0x7FFFFFFF);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"version 3", ktz(file, "KTZ!", 3)},
        {"shorter than its header", cut(ktz(file), 10)},
        {"declared length too short", shortLength},
        {"declared length too long", longLength},
        {"declared length above the cap", huge},
        {"other signature", ktz(file, "KTZx")},
        {"scrambled without a key", ktz(file, "KTZp", 0)},
    };
    int i = 0;
    for (const Case& c : cases) {
        unsigned char* out = nullptr;
        // A copy is inflated, so c.bytes stays unchanged for the load below.
        Bytes copy = c.bytes;
        // Each case must be refused in both places: the direct call returns -1 with out left null,
        // and the cache returns no texture.
        EXPECT_EQ(ZipUtils::ktInflateKTZData(copy.data(), copy.size(), &out), -1) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        std::string name = "bad" + std::to_string(i++) + ".pvr.ktz";
        EXPECT_EQ(load(name, c.bytes), nullptr) << c.what;
    }
}

TEST_F(CompressedTextureTest, ScrambledKTZLoadsWithTheKeyFromTheHost) {
    Bytes file = pvr2(2, 2, solid(4, 0, 0, 255), 16);
    // The KTZp signature with version 0 is the scrambled form; the bytes stay plain until they are
    // scrambled below.
    Bytes scrambled = ktz(file, "KTZp", 0);
    ZipUtils::setPvrEncryptionKey(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
    // The XOR is its own inverse: scramble the words from offset 12 on.
    size_t words = (scrambled.size() - 12) / 4;
    std::vector<unsigned int> w(words);
    memcpy(w.data(), scrambled.data() + 12, words * 4);
    // Run on plain words with the key set above, the decode scrambles them; the loader's decode
    // then restores them.
    ZipUtils::ktDecodeEncodedPvr(w.data(), int(words));
    memcpy(scrambled.data() + 12, w.data(), words * 4);

    KTTexture2D* texture = load("secret.pvr.ktz", scrambled);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(kitetest::colorNear(drawn(texture), ktColor4B{0, 0, 255, 255}));

    // With a different key the loader's decode does not restore the original bytes, so the load
    // under a new name must fail.
    ZipUtils::setPvrEncryptionKey(1, 2, 3, 4);
    EXPECT_EQ(load("secret2.pvr.ktz", scrambled), nullptr);
}

TEST(ZipUtils, InflatesPastTheFirstBufferAndRefusesBrokenStreams) {
    // 700 KiB of a pattern that varies across the buffer, so the inflated output is larger than
    // the first buffer and the inflater must grow it.
    Bytes payload(700 * 1024);
    for (size_t i = 0; i < payload.size(); i++)
        payload[i] = static_cast<unsigned char>((i * 7919) >> 5);
    Bytes z = zlibBytes(payload);
    unsigned char* out = nullptr;
    // Returns the inflated length and a buffer the caller releases with free.
    int n = ZipUtils::ktInflateMemory(z.data(), unsigned(z.size()), &out);
    ASSERT_EQ(n, int(payload.size()));
    EXPECT_EQ(memcmp(out, payload.data(), payload.size()), 0);
    free(out);

    // Cut short, or not zlib at all: nothing, and no buffer.
    EXPECT_EQ(ZipUtils::ktInflateMemory(z.data(), unsigned(z.size() / 2), &out), 0);
    EXPECT_EQ(out, nullptr);
    const unsigned char junk[] = "not a zlib stream at all";
    EXPECT_EQ(ZipUtils::ktInflateMemory(junk, sizeof junk, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtils, RefusesDataThatInflatesPastTheCap) {
    // 65 MiB of zeros squeezes into a small stream.
    Bytes zeros(65u * 1024 * 1024, 0);
    // The zeros are compressed and then freed, so only the small stream stays in memory; the 65
    // MiB they inflate to must hit the cap, giving 0 and no buffer.
    Bytes z = zlibBytes(zeros);
    zeros.clear();
    zeros.shrink_to_fit();
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::ktInflateMemory(z.data(), unsigned(z.size()), &out), 0);
    EXPECT_EQ(out, nullptr);
}

} // namespace
