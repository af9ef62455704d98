/*
 * Loads PVR texture files, plain or inflated from gzip or KTZ, into up to kMaxMipmaps levels and
 * uploads them as one GL texture. initWithContentsOfFile reads the bytes, tries the version 2
 * header and then the version 3 header, and then calls createGLTexture. Each parser picks a row of
 * kFormatTable through findFormat, stores it in m_formatRow and m_pixelFormatInfo, and calls
 * readLevels, which records where each level starts inside the caller's buffer and how long it is.
 * createGLTexture checks those levels against the image size and hands them to GL, so the buffer
 * must still be alive when it runs.
 */
#include "kite/textures/KTTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kite/base/KTConfiguration.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/support/ZipUtils.h"

namespace kite {

namespace {

// Format values that the GL headers in use may not name; they are used as table entries below.
constexpr GLenum kGLBGRA = 0x80E1;
constexpr GLenum kGLRGB_PVRTC_2BPP = 0x8C01;
constexpr GLenum kGLRGBA_PVRTC_2BPP = 0x8C03;
constexpr GLenum kGLRGB_PVRTC_4BPP = 0x8C00;
constexpr GLenum kGLRGBA_PVRTC_4BPP = 0x8C02;

// Row numbers into kFormatTable, so their order must match the table's entries one for one;
// readLevels switches on them to choose block rules.
enum FormatRow {
    kBGRA8888 = 0,
    kRGBA8888,
    kRGBA4444,
    kRGBA5551,
    kRGB565,
    kRGB888,
    kA8,
    kI8,
    kAI88,
    kPVRTC2RGB,
    kPVRTC2RGBA,
    kPVRTC4RGB,
    kPVRTC4RGBA,
};

// Each row gives internal format, pixel format, pixel type, bits per pixel, whether compressed,
// whether it has alpha, and the engine format. Compressed rows carry 0xFFFFFFFF for format and
// type because glCompressedTexImage2D takes only the internal format. The first row uploads BGRA
// bytes into an RGBA texture.
const ktPVRTexturePixelFormatInfo kFormatTable[] = {
    {GL_RGBA, kGLBGRA, GL_UNSIGNED_BYTE, 32, false, true, kKTTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kKTTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true,
     kKTTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kKTTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kKTTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kKTTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kKTTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kKTTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true,
     kKTTexture2DPixelFormat_AI88},
    {kGLRGB_PVRTC_2BPP, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, false, kKTTexture2DPixelFormat_PVRTC2},
    {kGLRGBA_PVRTC_2BPP, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, true, kKTTexture2DPixelFormat_PVRTC2},
    {kGLRGB_PVRTC_4BPP, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, false, kKTTexture2DPixelFormat_PVRTC4},
    {kGLRGBA_PVRTC_4BPP, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, true, kKTTexture2DPixelFormat_PVRTC4},
};

// A file's pixel-format code and the table row it picks; PVRTC rows only where the GPU has it.
template <typename Code>
struct FormatCode {
    Code code;
    int row;
    bool pvrtc;
};

using V2Type = FormatCode<uint32_t>;
// Version 2 codes, matched against the low byte of the header flags word; only the alpha PVRTC
// variants appear here.
const V2Type kV2Types[] = {
    {0x1A, kBGRA8888, false},  {0x12, kRGBA8888, false},  {0x10, kRGBA4444, false},
    {0x11, kRGBA5551, false},  {0x13, kRGB565, false},    {0x15, kRGB888, false},
    {0x1B, kA8, false},        {0x16, kI8, false},        {0x17, kAI88, false},
    {0x18, kPVRTC2RGBA, true}, {0x19, kPVRTC4RGBA, true},
};

// Packs up to four channel letters into the low 32 bits and their bit counts into the high 32
// bits, one byte per channel in order, stopping at the end of the string. Example: "a" with k8
// gives low 0x61 and high 8, so the code is 0x0000000800000061.
constexpr uint64_t v3Code(const char* channels, const uint8_t* bits) {
    uint64_t low = 0, high = 0;
    for (int i = 0; i < 4 && channels[i]; i++) {
        low |= static_cast<uint64_t>(static_cast<uint8_t>(channels[i])) << (8 * i);
        high |= static_cast<uint64_t>(bits[i]) << (8 * i);
    }
    return low | (high << 32);
}

constexpr uint8_t k8888[] = {8, 8, 8, 8};
constexpr uint8_t k4444[] = {4, 4, 4, 4};
constexpr uint8_t k5551[] = {5, 5, 5, 1};
constexpr uint8_t k565[] = {5, 6, 5, 0};
constexpr uint8_t k888[] = {8, 8, 8, 0};
constexpr uint8_t k8[] = {8, 0, 0, 0};
constexpr uint8_t k88[] = {8, 8, 0, 0};

using V3Type = FormatCode<uint64_t>;
// Version 3 format codes, read as one 64-bit value from the header. The PVRTC entries use the
// plain numbers 0 to 3, which cannot equal a packed code here because every packed code has a
// nonzero high half.
const V3Type kV3Types[] = {
    {v3Code("bgra", k8888), kBGRA8888, false},
    {v3Code("rgba", k8888), kRGBA8888, false},
    {v3Code("rgba", k4444), kRGBA4444, false},
    {v3Code("rgba", k5551), kRGBA5551, false},
    {v3Code("rgb", k565), kRGB565, false},
    {v3Code("rgb", k888), kRGB888, false},
    {v3Code("a", k8), kA8, false},
    {v3Code("l", k8), kI8, false},
    {v3Code("la", k88), kAI88, false},
    {0, kPVRTC2RGB, true},
    {1, kPVRTC2RGBA, true},
    {2, kPVRTC4RGB, true},
    {3, kPVRTC4RGBA, true},
};

// Both header layouts are read within the first 52 bytes, so each parser refuses shorter data
// before reading any field.
constexpr unsigned int kHeaderLength = 52;
constexpr uint32_t kV2Tag = 0x21525650;     // "PVR!"
constexpr uint32_t kV3Version = 0x03525650; // "PVR\3"

// Assembles the value byte by byte, so the file's little-endian order reads the same on any host
// and no unaligned load happens.
uint32_t readLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t readLE64(const unsigned char* p) {
    return static_cast<uint64_t>(readLE32(p)) | (static_cast<uint64_t>(readLE32(p + 4)) << 32);
}

bool supportsPVRTC() {
    return KTConfiguration::sharedConfiguration()->supportsPVRTC();
}

// Returns the first entry whose code matches, skipping PVRTC entries when the GPU lacks PVRTC, so
// such a file fails with no format instead of reaching GL; null when nothing matches.
template <typename Code, size_t N>
const FormatCode<Code>* findFormat(const FormatCode<Code> (&codes)[N], Code code) {
    for (const FormatCode<Code>& c : codes) {
        if (c.code == code && (!c.pvrtc || supportsPVRTC()))
            return &c;
    }
    return nullptr;
}

} // namespace

// m_formatRow starts at -1, which matches no case in readLevels until a parser sets it.
KTTexturePVR::KTTexturePVR()
    : m_asMipmaps(), m_numberOfMipmaps(0), m_width(0), m_height(0), m_name(0), m_hasAlpha(false),
      m_hasPremultipliedAlpha(false), m_forcePremultipliedAlpha(false), m_retainName(false),
      m_format(kKTTexture2DPixelFormat_RGBA8888), m_pixelFormatInfo(nullptr), m_formatRow(-1) {}

// A retained name belongs to whoever took it over, so it is deleted here only when not retained.
KTTexturePVR::~KTTexturePVR() {
    if (m_name != 0 && !m_retainName)
        ktGLDeleteTexture(m_name);
}

// Walks levels from offset, halving width and height each time with a floor of 1, until levelLimit
// levels are read or end is reached. PVRTC sizes count blocks of 4x4 pixels at 4 bpp and 8x4 at 2
// bpp, at least two blocks each way. Example: a 64x64 PVRTC4 level is 16*16 blocks of 16*4/8 = 8
// bytes, 2048 bytes; at 4x4 the counts rise to 2, giving 32 bytes. The last level is cut to what
// is left before end.
bool KTTexturePVR::readLevels(const unsigned char* data, unsigned int offset, unsigned int end,
                              unsigned int levelLimit) {
    uint32_t width = m_width;
    uint32_t height = m_height;
    const uint32_t bpp = m_pixelFormatInfo->bpp;
    for (unsigned int level = 0; level < levelLimit && offset < end; level++) {
        // Checked before writing so m_asMipmaps never overflows; a version 2 file whose data spans
        // more levels than this fails outright.
        if (m_numberOfMipmaps >= kMaxMipmaps) {
            KTLog("PVR data holds more than %u mipmap levels", kMaxMipmaps);
            return false;
        }
        uint64_t blockSize = 1, widthBlocks = width, heightBlocks = height;
        switch (m_formatRow) {
            case kBGRA8888:
                // BGRA data is refused when the GPU cannot take it, even though its table row
                // exists.
                if (!KTConfiguration::sharedConfiguration()->supportsBGRA8888())
                    return false;
                break;
            case kPVRTC4RGB:
            case kPVRTC4RGBA:
                blockSize = 4 * 4;
                widthBlocks = width / 4;
                heightBlocks = height / 4;
                break;
            case kPVRTC2RGB:
            case kPVRTC2RGBA:
                blockSize = 8 * 4;
                widthBlocks = width / 8;
                heightBlocks = height / 4;
                break;
            default:
                break;
        }
        widthBlocks = std::max<uint64_t>(widthBlocks, 2);
        heightBlocks = std::max<uint64_t>(heightBlocks, 2);
        uint64_t size = widthBlocks * heightBlocks * ((blockSize * bpp) / 8);
        // offset < end holds here, so remaining is at least 1 and every recorded level has some
        // bytes.
        uint64_t remaining = end - offset;
        if (size > remaining)
            size = remaining;
        m_asMipmaps[m_numberOfMipmaps].address = data + offset;
        m_asMipmaps[m_numberOfMipmaps].len = static_cast<unsigned int>(size);
        m_numberOfMipmaps++;
        offset += static_cast<unsigned int>(size);
        width = std::max<uint32_t>(width >> 1, 1);
        height = std::max<uint32_t>(height >> 1, 1);
    }
    return true;
}

// Version 2 reads the tag at 44, height at 4, width at 8, flags at 16, data length at 20 and the
// alpha word at 40. No level count is read, so levels are taken until the declared data runs out.
bool KTTexturePVR::unpackPVRv2Data(const unsigned char* data, unsigned int length) {
    if (!data || length < kHeaderLength || readLE32(data + 44) != kV2Tag)
        return false;
    uint32_t height = readLE32(data + 4);
    uint32_t width = readLE32(data + 8);
    KTConfiguration* config = KTConfiguration::sharedConfiguration();
    // Without NPOT support both sides must already be powers of two; ktNextPOT leaves such values
    // unchanged.
    if (!config->supportsNPOT() && (width != ktNextPOT(width) || height != ktNextPOT(height)))
        return false;
    uint32_t type = readLE32(data + 16) & 0xFF;
    const V2Type* found = findFormat(kV2Types, type);
    if (!found)
        return false;
    uint32_t dataLength = readLE32(data + 20);
    // length is at least kHeaderLength here, so the subtraction cannot wrap, and header plus data
    // stays inside the buffer.
    if (dataLength > length - kHeaderLength) {
        KTLog("PVR data length %u runs past the %u bytes of the file", dataLength, length);
        return false;
    }
    m_formatRow = found->row;
    m_pixelFormatInfo = &kFormatTable[found->row];
    m_width = width;
    m_height = height;
    m_hasAlpha = readLE32(data + 40) != 0;
    m_format = m_pixelFormatInfo->ktPixelFormat;
    m_numberOfMipmaps = 0;
    return readLevels(data, kHeaderLength, kHeaderLength + dataLength, ~0u);
}

// Version 3 reads flags at 4, the 64-bit pixel format at 8, height at 24, width at 28, the level
// count at 44 and the metadata length at 48; level data follows the metadata.
bool KTTexturePVR::unpackPVRv3Data(const unsigned char* data, unsigned int length) {
    if (!data || length < kHeaderLength || readLE32(data) != kV3Version)
        return false;
    uint64_t code = readLE64(data + 8);
    const V3Type* found = findFormat(kV3Types, code);
    if (!found)
        return false;
    m_formatRow = found->row;
    m_pixelFormatInfo = &kFormatTable[found->row];
    m_hasAlpha = m_pixelFormatInfo->alpha;
    // Version 3 always sets the force flag, whatever the premultiplied flag value 2 says.
    m_forcePremultipliedAlpha = true;
    m_hasPremultipliedAlpha = (readLE32(data + 4) & 2) != 0;
    m_height = readLE32(data + 24);
    m_width = readLE32(data + 28);
    uint32_t mipmaps = readLE32(data + 44);
    uint32_t metadataLength = readLE32(data + 48);
    m_numberOfMipmaps = 0;
    // A file with no levels parses successfully with nothing recorded, and createGLTexture then
    // makes no texture.
    if (mipmaps == 0)
        return true;
    if (mipmaps > kMaxMipmaps) {
        KTLog("PVR file declares %u mipmap levels, more than %u", mipmaps, kMaxMipmaps);
        return false;
    }
    // The same wrap-free bound as version 2, keeping the start of the level data inside the
    // buffer.
    if (metadataLength > length - kHeaderLength) {
        KTLog("PVR metadata length %u runs past the %u bytes of the file", metadataLength, length);
        return false;
    }
    unsigned int start = kHeaderLength + metadataLength;
    if (!readLevels(data, start, length, mipmaps))
        return false;
    // readLevels stops early at the buffer end, so a short file would otherwise pass with fewer
    // levels than it declares.
    if (m_numberOfMipmaps < mipmaps) {
        KTLog("PVR file declares %u levels but holds data for %u", mipmaps, m_numberOfMipmaps);
        return false;
    }
    return true;
}

// Refuses sizes GL cannot hold and checks every level before touching GL, then creates a fresh
// name and uploads each level at halving sizes; returns true with no texture when there are no
// levels.
bool KTTexturePVR::createGLTexture() {
    if (m_numberOfMipmaps == 0)
        return true;
    const uint32_t maxSize =
        static_cast<uint32_t>(KTConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (m_width == 0 || m_height == 0 || m_width > maxSize || m_height > maxSize) {
        KTLog("PVR texture of %u x %u pixels refused (most is %u)", m_width, m_height, maxSize);
        return false;
    }
    uint32_t width = m_width;
    uint32_t height = m_height;
    // An uncompressed level must hold every pixel GL will read from it.
    for (unsigned int i = 0; i < m_numberOfMipmaps; i++) {
        // Example: a 3x3 RGB888 level needs 3*3*24/8 = 27 bytes; the product is taken in 64 bits
        // so large sizes do not wrap. Compressed levels are not size-checked, only refused without
        // PVRTC.
        if (!m_pixelFormatInfo->compressed) {
            uint64_t needed = static_cast<uint64_t>(width) * height * m_pixelFormatInfo->bpp / 8;
            if (m_asMipmaps[i].len < needed) {
                KTLog("PVR level %u holds %u bytes of the %llu its size needs", i,
                      m_asMipmaps[i].len, static_cast<unsigned long long>(needed));
                return false;
            }
        } else if (!supportsPVRTC()) {
            return false;
        }
        width = std::max<uint32_t>(width >> 1, 1);
        height = std::max<uint32_t>(height >> 1, 1);
    }

    // An earlier name from this object is deleted so creating again does not leave it behind.
    if (m_name != 0)
        ktGLDeleteTexture(m_name);
    // Rows are packed with no padding, e.g. a 3-pixel RGB888 row is 9 bytes, which the default
    // 4-byte alignment would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_name);
    ktGLBindTexture2D(m_name);
    // Mipmap filtering only when more than one level was recorded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_numberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Clears errors left by earlier GL calls so the check after each upload sees only that
    // upload's error.
    while (glGetError() != GL_NO_ERROR) {
    }

    width = m_width;
    height = m_height;
    for (unsigned int i = 0; i < m_numberOfMipmaps; i++) {
        const ktPVRMipmap& level = m_asMipmaps[i];
        if (m_pixelFormatInfo->compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i),
                                   m_pixelFormatInfo->internalFormat, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height), 0, static_cast<GLsizei>(level.len),
                                   level.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i),
                         static_cast<GLint>(m_pixelFormatInfo->internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                         m_pixelFormatInfo->format, m_pixelFormatInfo->type, level.address);
        }
        // On an upload error the name stays set; the destructor or the next call deletes it unless
        // retained.
        if (glGetError() != GL_NO_ERROR)
            return false;
        width = std::max<uint32_t>(width >> 1, 1);
        height = std::max<uint32_t>(height >> 1, 1);
    }
    return true;
}

// Lowercases the path only to test for ".ktz" or ".gz" anywhere in it; the path as given is what
// gets opened. On any failure the buffer is freed and the object releases itself.
bool KTTexturePVR::initWithContentsOfFile(const char* path) {
    std::string lower = path ? path : "";
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    unsigned char* data = nullptr;
    long length = 0;
    // Inflated buffers are freed with free and file-utility buffers with delete[], so the flag
    // must follow the source.
    bool mallocked = true;
    if (lower.find(".ktz") != std::string::npos) {
        length = ZipUtils::ktInflateKTZFile(path, &data);
    } else if (lower.find(".gz") != std::string::npos) {
        length = ZipUtils::ktInflateGZipFile(path, &data);
    } else {
        unsigned long size = 0;
        data = KTFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        length = data ? static_cast<long>(size) : -1;
        mallocked = false;
    }
    auto freeData = [&]() {
        if (mallocked)
            free(data);
        else
            delete[] data;
    };
    if (length < 0 || !data) {
        freeData();
        release();
        return false;
    }

    // Resets the parsed state so no values from an earlier load survive into this parse.
    m_numberOfMipmaps = 0;
    m_width = m_height = 0;
    m_name = 0;
    m_hasAlpha = m_hasPremultipliedAlpha = m_forcePremultipliedAlpha = false;
    m_retainName = false;
    m_pixelFormatInfo = nullptr;

    unsigned int size = static_cast<unsigned int>(length);
    // Version 2 is tried first; its tag test fails on version 3 data, which then gets its own
    // parse. The && keeps createGLTexture from running unless a parser succeeded.
    bool ok = (unpackPVRv2Data(data, size) || unpackPVRv3Data(data, size)) && createGLTexture();
    // The buffer is freed once GL has its copy, so the level addresses recorded by the parsers
    // must not be read after this.
    freeData();
    if (!ok) {
        release();
        return false;
    }
    return true;
}

} // namespace kite
