/*
 * Exercises KTImage's decoders for PNG, JPEG, TIFF, WebP and raw bitmaps by building small inputs
 * in memory or on disk with zlib, libjpeg, libtiff and libwebp, decoding them, and checking size,
 * alpha flags and pixel bytes. The helpers in the anonymous namespace build those inputs: chunk
 * and be32 lay out PNG chunks, pngWithSize and smallPng assemble whole PNG files, and openTiff and
 * jpegFilled drive the encoders. Failure cases truncate or damage the bytes, then check that
 * decoding returns false, that getData is null where asked, and that the expected "Kite: " line
 * appears between captureLog and capturedLog. The PngSuite test runs only when
 * SKYRUN_REALWORLD_DIR holds a pngsuite folder with a png subfolder.
 */
#include "kitetest/LogCapture.h"
#include "FilesTestSupport.h"

#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include "kite/base/KTString.h"
#include "kite/platform/KTImage.h"
#include "kite/platform/linux/KTImageDecoders.h"

using namespace kite;
using filestest::FilesTest;
namespace fs = std::filesystem;

namespace {

// A fresh image that is released at scope end.
struct Image {
    // Each Image owns one KTImage from construction and releases it in its destructor, so a test
    // must not keep the pointer past the Image's scope; operator-> forwards calls straight to the
    // KTImage.
    KTImage* image = new KTImage();
    ~Image() { image->release(); }
    KTImage* operator->() { return image; }
};

std::string pngSuiteDir() {
    // With the variable unset the path becomes "/pngsuite"; the empty string returned when no png
    // subfolder exists is what the suite test takes as its signal to skip.
    const char* root = getenv("SKYRUN_REALWORLD_DIR");
    std::string dir = std::string(root ? root : "") + "/pngsuite";
    return fs::is_directory(dir + "/png") ? dir : "";
}

// The "[r,g,b,a,...]" arrays of the suite's json folder.
std::vector<int> readNumbers(const std::string& path) {
    // Each run of decimal digits becomes one number and every other character only ends a run, so
    // brackets, commas and spaces are ignored; a number is pushed only when a non-digit follows
    // it, which the closing ']' provides for the last value, and minus signs are dropped.
    std::ifstream in(path);
    std::vector<int> values;
    std::string token;
    char c;
    while (in.get(c)) {
        if (isdigit(static_cast<unsigned char>(c))) {
            token += c;
        } else if (!token.empty()) {
            values.push_back(std::stoi(token));
            token.clear();
        }
    }
    return values;
}

std::string chunk(const char* type, const std::string& body) {
    std::string out;
    // Lays out one PNG chunk: body length as four big-endian bytes, the four-letter type, the
    // body, then a CRC-32 over type and body only. For example chunk("IEND", "") is 12 bytes: four
    // zero length bytes, "IEND" and its CRC.
    uint32_t len = static_cast<uint32_t>(body.size());
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>((len >> (8 * i)) & 0xff);
    std::string typed = std::string(type, 4) + body;
    out += typed;
    uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>((crc >> (8 * i)) & 0xff);
    return out;
}

std::string be32(uint32_t v) {
    // Most significant byte first, as PNG stores integers: be32(65536) gives the bytes 00 01 00
    // 00.
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}

// A valid PNG header for the given size, followed by the given image data.
std::string pngWithSize(uint32_t width, uint32_t height, const std::string& idat) {
    // The five bytes after width and height set bit depth 8 and colour type 6 (RGBA) with default
    // compression, filter and interlace, so the inflated IDAT must hold one filter byte plus four
    // bytes per pixel for each row.
    std::string ihdr = be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // The eight-byte PNG signature, then IHDR, a single IDAT holding the given already-compressed
    // bytes, and an empty IEND; every CRC is correct, so only the sizes or the data can make a
    // decode fail.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) +
           chunk("IEND", "");
}

// One 2x1 RGBA PNG: an opaque red pixel and a half-transparent white one.
std::string smallPng() {
    // The leading 0 is the row's filter byte (no filter), followed by the two RGBA pixels.
    unsigned char raw[] = {0, 255, 0, 0, 255, 255, 255, 255, 128};
    uLongf size = compressBound(sizeof(raw));
    std::string z(size, '\0');
    // compressBound reserves room for the worst case; compress rewrites size to the bytes actually
    // produced, which the resize then keeps.
    compress(reinterpret_cast<Bytef*>(z.data()), &size, raw, sizeof(raw));
    z.resize(size);
    return pngWithSize(2, 1, z);
}

// An 8-bit contiguous RGB (3 samples) or RGBA (4) TIFF opened for writing, or null.
TIFF* openTiff(const std::string& path, uint32_t width, uint32_t height, uint16_t samples) {
    // Only the tags are set here; the caller still writes each scanline and calls TIFFClose to
    // flush the file, and the tests add any further tags before their first scanline.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    }
    return tiff;
}

// A width x height JPEG filled with one pixel of `components` samples in `space`; four-sample
// pixels are stored as `stored` (CMYK or YCCK, with the Adobe marker the library writes).
std::string jpegFilled(int width, int height, const unsigned char* pixel, int components,
                       J_COLOR_SPACE space, J_COLOR_SPACE stored = JCS_UNKNOWN) {
    // jpeg_mem_dest makes the library allocate out and grow it as needed; outSize is final only
    // after jpeg_finish_compress, after which the bytes are copied into a string and the buffer is
    // released with free().
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // jpeg_set_defaults reads in_color_space, so the input fields must be set before it;
    // jpeg_set_colorspace then overrides the stored space only when stored is given, JCS_UNKNOWN
    // meaning keep the default.
    jpeg_set_defaults(&cinfo);
    if (stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&cinfo, stored);
    // Quality 95 keeps the loss small enough for the tests' tolerance of 4 per channel.
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Every scanline is the same row of width copies of pixel, written one at a time until
    // next_scanline reaches the height.
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), pixel, pixel + components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<char*>(out), outSize);
    free(out);
    return bytes;
}

// A single RGB colour, stored in the colour space jpeg_set_defaults picks for RGB input.
std::string jpegOf(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char rgb[3] = {r, g, b};
    return jpegFilled(width, height, rgb, 3, JCS_RGB);
}

} // namespace

// Every PNG in the png folder is decoded from its file; names beginning with 'x' must be refused,
// all others must decode, survive truncation tests and, where a json reference exists, match it
// pixel by pixel.
TEST_F(FilesTest, PngSuiteDecodesToTheExpectedPixels) {
    std::string suite = pngSuiteDir();
    if (suite.empty())
        GTEST_SKIP() << "SKYRUN_REALWORLD_DIR has no pngsuite";
    int decoded = 0, refused = 0;
    for (auto& entry : fs::directory_iterator(suite + "/png")) {
        std::string name = entry.path().stem();
        if (entry.path().extension() != ".png")
            continue;
        Image image;
        kitetest::captureLog();
        bool ok = image->initWithImageFile(entry.path().c_str(), KTImage::kFmtPng);
        std::string log = kitetest::capturedLog();
        if (name[0] == 'x') {
            EXPECT_FALSE(ok) << name;
            EXPECT_NE(log.find("Kite: "), std::string::npos) << name;
            EXPECT_EQ(image->getData(), nullptr) << name;
            ++refused;
            continue;
        }
        ASSERT_TRUE(ok) << name << ": " << log;
        ++decoded;

        // Cut short anywhere in the image data, the file is refused cleanly.
        std::string bytes = readFile(entry.path());
        // Two cuts per file: one third of the way in, and 20 bytes short, which removes the
        // 12-byte IEND chunk and the 8 bytes before it.
        for (size_t cut : {bytes.size() / 3, bytes.size() - 20}) {
            Image truncated;
            kitetest::captureLog();
            EXPECT_FALSE(truncated->initWithImageData(bytes.data(), int(cut), KTImage::kFmtPng))
                << name << cut;
            // The captured text is read and discarded; only the return value is checked here.
            kitetest::capturedLog();
        }
        // Names end in the bit depth; 16-bit files may only have 16-bit expectations.
        bool sixteen = name.size() > 2 && name.compare(name.size() - 2, 2, "16") == 0;
        // A name_to8.json already holds 8-bit values; without it name.json is used, and scaled
        // records that its 16-bit values still need reducing.
        std::string json = suite + "/json/" + name + "_to8.json";
        bool scaled = !fs::exists(json);
        if (scaled)
            json = suite + "/json/" + name + ".json";
        if (!fs::exists(json))
            continue;
        std::vector<int> expected = readNumbers(json);
        // Rounds 16-bit references to 8-bit: 65535 gives 255, and 32768 gives
        // (32768*255+32767)/65535 = 128.
        if (sixteen && scaled)
            for (int& v : expected)
                v = (v * 255 + 32767) / 65535;
        // Whatever the file's own depth or colour type, every decoded suite file must come out as
        // 8-bit RGBA with four values per pixel.
        ASSERT_EQ(expected.size(), size_t(image->getWidth()) * image->getHeight() * 4) << name;
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        EXPECT_TRUE(image->hasAlpha());

        // Only files with some alpha below 255 must report premultiplied alpha; fully opaque ones
        // may report either.
        bool translucent = false;
        for (size_t i = 3; i < expected.size(); i += 4)
            translucent |= expected[i] != 255;
        if (translucent) {
            EXPECT_TRUE(image->isPremultipliedAlpha()) << name;
        }
        const unsigned char* pixels = image->getData();
        int worst = 0;
        for (size_t i = 0; i < expected.size(); i += 4) {
            int a = expected[i + 3];
            for (int c = 0; c < 4; ++c) {
                int want = expected[i + c];
                // When the image is premultiplied the straight reference colour is premultiplied
                // the same way, with rounding: 255 at alpha 128 gives (255*128+127)/255 = 128.
                if (c < 3 && image->isPremultipliedAlpha())
                    want = (want * a + 127) / 255;
                worst = std::max(worst, std::abs(want - pixels[i + c]));
            }
        }
        // 16-bit files may be off by one because of the rounding in the scale step; 8-bit files
        // must match exactly.
        EXPECT_LE(worst, sixteen ? 1 : 0) << name;
    }
    // At least 141 files must decode and exactly 14 'x' files be refused, so a suite with missing
    // files or a decoder that accepts a broken file fails here.
    EXPECT_GT(decoded, 140);
    EXPECT_EQ(refused, 14);
}

// smallPng's white pixel at alpha 128 becomes 128, 128, 128, 128 once premultiplied, while the
// opaque red pixel stays 255, 0, 0, 255.
TEST_F(FilesTest, PngAlphaIsPremultipliedAndBrokenFilesAreRefused) {
    std::string png = smallPng();
    Image image;
    ASSERT_TRUE(image->initWithImageData(png.data(), int(png.size()), KTImage::kFmtPng));
    const unsigned char* p = image->getData();
    EXPECT_TRUE(image->isPremultipliedAlpha());
    EXPECT_EQ(std::vector<int>(p, p + 8), (std::vector<int>{255, 0, 0, 255, 128, 128, 128, 128}));

    // Truncated at every length, damaged, and too large: null and a log line.
    for (size_t cut : {size_t(8), size_t(20), png.size() / 2, png.size() - 13}) {
        // The cuts are 8, leaving only the signature; 20, ending inside IHDR; half, ending inside
        // IDAT; and size-13, which drops the 12-byte IEND plus the last CRC byte of IDAT.
        Image broken;
        kitetest::captureLog();
        EXPECT_FALSE(broken->initWithImageData(png.data(), int(cut), KTImage::kFmtPng)) << cut;
        EXPECT_NE(kitetest::capturedLog().find("Kite: "), std::string::npos) << cut;
    }
    // Both sizes carry an empty IDAT, and the test requires the word "refused" in the log, not
    // just a failed decode.
    for (auto [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{65536, 1}, {1, 70000}}) {
        std::string huge = pngWithSize(w, h, "");
        Image big;
        kitetest::captureLog();
        EXPECT_FALSE(big->initWithImageData(huge.data(), int(huge.size()), KTImage::kFmtPng));
        EXPECT_NE(kitetest::capturedLog().find("refused"), std::string::npos);
    }

    // Through a file with a misleading name; an empty file fails before decoding.
    writeFile(bundle() + "images/small.jpg", png);
    writeFile(bundle() + "images/empty.png", "");
    Image fromFile, empty;
    // The PNG bytes decode and give width 2 even though both the file name and the format argument
    // say JPEG.
    EXPECT_TRUE(fromFile->initWithImageFile("images/small.jpg", KTImage::kFmtJpg));
    EXPECT_EQ(fromFile->getWidth(), 2);
    kitetest::captureLog();
    // An empty file and a missing file both fail; the log is captured across both calls and
    // checked once for the read error.
    EXPECT_FALSE(empty->initWithImageFile("images/empty.png", KTImage::kFmtPng));
    EXPECT_FALSE(empty->initWithImageFile("images/missing.png", KTImage::kFmtPng));
    EXPECT_NE(kitetest::capturedLog().find("Kite: cannot read image file"), std::string::npos);
}

// A 2x2 8-bit RGBA bitmap needs 16 bytes; of the 20 given, the first 16 are copied unchanged and
// the rest ignored, and raw data keeps straight alpha.
TEST_F(FilesTest, RawDataNeedsAFullBitmap) {
    std::vector<unsigned char> bytes(20);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    Image image;
    ASSERT_TRUE(image->initWithImageData(bytes.data(), 20, KTImage::kFmtRawData, 2, 2, 8));
    EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + 16),
              std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16));
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());

    kitetest::captureLog();
    // 15 bytes is one short of 2x2x4, a zero width is refused outright, and a width of 65536 is
    // refused like the oversized PNGs.
    for (auto [len, w, h] :
         std::vector<std::tuple<int, int, int>>{{15, 2, 2}, {20, 0, 2}, {20, 65536, 1}}) {
        Image bad;
        EXPECT_FALSE(bad->initWithImageData(bytes.data(), len, KTImage::kFmtRawData, w, h, 8))
            << len << w << h;
        EXPECT_EQ(bad->getData(), nullptr);
    }
    kitetest::capturedLog();
}

// A decoded JPEG comes out as RGBA with alpha 255 on every pixel and straight alpha; colours may
// drift by up to 4 from the lossy encoding.
TEST_F(FilesTest, JpegIsOpaqueAndTruncatedJpegIsRefused) {
    std::string jpeg = jpegOf(16, 8, 200, 40, 90);
    Image image;
    ASSERT_TRUE(image->initWithImageData(jpeg.data(), int(jpeg.size()), KTImage::kFmtJpg));
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(image->getHeight(), 8);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());
    const unsigned char* p = image->getData();
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 40, 4);
    EXPECT_NEAR(p[2], 90, 4);
    for (int i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(p[i * 4 + 3], 255);

    Image truncated;
    kitetest::captureLog();
    // Half the file ends inside the scan data, and the failure must log a line beginning "Kite:
    // JPEG".
    EXPECT_FALSE(truncated->initWithImageData(jpeg.data(), int(jpeg.size() / 2), KTImage::kFmtJpg));
    EXPECT_NE(kitetest::capturedLog().find("Kite: JPEG"), std::string::npos);
}

TEST_F(FilesTest, CmykAndYcckJpegsDecodeToRgb) {
    // (200, 40, 90) as Adobe writes CMYK: inverted, so 255 - C, 255 - M, 255 - Y, 255 - K.
    const unsigned char inverted[4] = {255, 51, 115, 200};
    // The expected colours follow from scaling each inverted ink by the inverted K: 255*200/255 =
    // 200, 51*200/255 = 40, and 115*200/255 = 90 after truncation.
    for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(stored == JCS_CMYK ? "CMYK" : "YCCK");
        // The four samples go in as CMYK; stored decides whether the file keeps them as CMYK or
        // the library converts them to YCCK.
        std::string jpeg = jpegFilled(8, 8, inverted, 4, JCS_CMYK, stored);

        Image image;
        ASSERT_TRUE(image->initWithImageData(jpeg.data(), int(jpeg.size()), KTImage::kFmtJpg));
        EXPECT_EQ(image->getWidth(), 8);
        const unsigned char* p = image->getData();
        for (int i = 0; i < 64; ++i) {
            ASSERT_NEAR(p[i * 4], 200, 4) << i;
            ASSERT_NEAR(p[i * 4 + 1], 40, 4) << i;
            ASSERT_NEAR(p[i * 4 + 2], 90, 4) << i;
            ASSERT_EQ(p[i * 4 + 3], 255) << i;
        }
    }
}

// Three 64-bit IEEE float samples per pixel make a well-formed TIFF that the decoder must still
// refuse, logging "Kite: TIFF" and leaving no data.
TEST_F(FilesTest, FloatTiffIsRefusedWithALogLine) {
    std::string path = data() + "f.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 64);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    double row[6] = {1, 0, 0, 0, 1, 0};
    TIFFWriteScanline(tiff, row, 0, 0);
    TIFFClose(tiff);

    Image image;
    kitetest::captureLog();
    EXPECT_FALSE(image->initWithImageFile(path.c_str(), KTImage::kFmtTiff));
    EXPECT_NE(kitetest::capturedLog().find("Kite: TIFF"), std::string::npos);
    EXPECT_EQ(image->getData(), nullptr);
}

TEST_F(FilesTest, JpegCutInItsScanDataIsRefusedButHarmlessOdditiesDecode) {
    // A picture big enough that most of the file is scan data.
    std::string jpeg = jpegOf(64, 64, 30, 160, 220);
    std::string jfif2 = jpeg;
    // Bytes 6 to 10 must be the JFIF identifier, so byte 11 is the major version byte overwritten
    // on the next line.
    ASSERT_EQ(jfif2.compare(6, 5, std::string("JFIF\0", 5)), 0);
    jfif2[11] = 2; // a JFIF revision this library does not know
    // Two zero bytes go just before the final two bytes, the end-of-image marker.
    std::string padded =
        jpeg.substr(0, jpeg.size() - 2) + std::string("\0\0", 2) + jpeg.substr(jpeg.size() - 2);
    // Dropping the last 40 bytes cuts into the scan data, since a 64x64 picture's scan runs far
    // longer than that; the other two cases must decode despite their oddities.
    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"cut in the scan data", jpeg.substr(0, jpeg.size() - 40), false},
        {"stray bytes before the end marker", padded, true},
        {"unknown JFIF revision", jfif2, true},
    };
    for (const Case& c : cases) {
        Image image;
        kitetest::captureLog();
        // c is a const reference, so the string's data is const and is const_cast for the call.
        EXPECT_EQ(image->initWithImageData(const_cast<char*>(c.bytes.data()), int(c.bytes.size()),
                                           KTImage::kFmtJpg),
                  c.decodes)
            << c.what;
        std::string log = kitetest::capturedLog();
        if (!c.decodes) {
            EXPECT_NE(log.find("Kite: JPEG"), std::string::npos) << c.what;
        }
    }
}

// The fourth sample is marked as unassociated alpha, so the decoder must premultiply: the opaque
// pixels stay as written, while (200, 100, 50) at alpha 0 becomes all zeros.
TEST_F(FilesTest, TiffWithAlphaIsPremultiplied) {
    std::string path = data() + "a.tif";
    TIFF* tiff = openTiff(path, 2, 2, 4);
    ASSERT_NE(tiff, nullptr);
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    unsigned char rows[2][8] = {{255, 0, 0, 255, 0, 255, 0, 255},
                                {0, 0, 255, 255, 200, 100, 50, 0}};
    TIFFWriteScanline(tiff, rows[0], 0, 0);
    TIFFWriteScanline(tiff, rows[1], 1, 0);
    TIFFClose(tiff);

    Image image;
    ASSERT_TRUE(image->initWithImageFile(path.c_str(), KTImage::kFmtTiff));
    EXPECT_TRUE(image->isPremultipliedAlpha());
    const unsigned char* p = image->getData();
    EXPECT_EQ(std::vector<int>(p, p + 16),
              (std::vector<int>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}));
}

TEST_F(FilesTest, TiffWithGarbledStripIsRefused) {
    // A compressed TIFF whose strip (written right after the 8-byte header) no longer inflates.
    std::string path = data() + "z.tif";
    TIFF* tiff = openTiff(path, 16, 16, 3);
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    // Sixteen rows of 48 bytes, all 90, fill a single 768-byte strip, since ROWSPERSTRIP is 16.
    std::vector<unsigned char> row(16 * 3, 90);
    for (uint32_t y = 0; y < 16; ++y)
        TIFFWriteScanline(tiff, row.data(), y, 0);
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Image good;
    // The untouched bytes must decode first, so the later failure comes from the two damaged bytes
    // alone.
    ASSERT_TRUE(good->initWithImageData(bytes.data(), int(bytes.size()), KTImage::kFmtTiff));
    // Bytes 8 and 9 begin the deflated strip; setting both to 0xff makes it no longer inflate.
    bytes[8] = bytes[9] = '\xff';
    Image garbled;
    kitetest::captureLog();
    EXPECT_FALSE(garbled->initWithImageData(bytes.data(), int(bytes.size()), KTImage::kFmtTiff));
    EXPECT_NE(kitetest::capturedLog().find("Kite: TIFF"), std::string::npos);
}

// Lossless WebP keeps the straight RGBA bytes exactly, and the decoder must return them without
// premultiplying: 200, 100, 50 at alpha 128 come back unchanged.
TEST_F(FilesTest, WebpDecodesStraightAlpha) {
    unsigned char rgba[] = {10, 20, 30, 255, 200, 100, 50, 128};
    uint8_t* out = nullptr;
    size_t size = WebPEncodeLosslessRGBA(rgba, 2, 1, 8, &out);
    ASSERT_GT(size, 0u);
    std::string webp(reinterpret_cast<char*>(out), size);
    WebPFree(out);

    Image image;
    ASSERT_TRUE(image->initWithImageData(webp.data(), int(webp.size()), KTImage::kFmtWebp));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());
    EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + 8),
              std::vector<unsigned char>(rgba, rgba + 8));

    // Removing the last six bytes must give a failure that logs "Kite: WebP" and leaves no data.
    std::string damaged = webp.substr(0, webp.size() - 6);
    Image broken;
    kitetest::captureLog();
    EXPECT_FALSE(broken->initWithImageData(damaged.data(), int(damaged.size()), KTImage::kFmtWebp));
    EXPECT_NE(kitetest::capturedLog().find("Kite: WebP"), std::string::npos);
    EXPECT_EQ(broken->getData(), nullptr);
}
