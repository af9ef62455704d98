#pragma once

// What the portable engine asks of the platform layer: the application's name and folders, the
// platform's file utilities and atomic write, image decoding and text rendering. Portable code
// includes this header only; each platform implements it in its own folder (kite/platform/linux/).

#include <cstddef>
#include <string>

namespace kite {

class KTFileUtils;

// ---- The application

// Given by the entry before the engine starts. The engine itself carries no application's names.
struct KTApplicationInfo {
    // Names the per-user folder ($XDG_DATA_HOME/<name>/ on Linux).
    std::string name = "kite";
    // The window title; the name when empty.
    std::string title;
    // Where relative resource names are looked up while no resource root is set; the current
    // directory when empty or not a folder.
    std::string bundleFolder;
};

void ktSetApplicationInfo(const KTApplicationInfo& info);
const KTApplicationInfo& ktApplicationInfo();

// Folder relative resource names are looked up in (made absolute once); an empty string goes back
// to the application's bundle folder.
void ktSetResourceRoot(const std::string& folder);
const std::string& ktResourceRoot();
// Overrides the per-user writable folder; an empty string goes back to the platform's default.
void ktSetWritableRoot(const std::string& folder);

// ---- Files

// The platform's file utilities (a new instance; KTFileUtils::sharedFileUtils keeps one).
KTFileUtils* ktNewPlatformFileUtils();

// Writes the bytes to a temporary file next to the path, then renames it over the path, so
// readers see the old or the new content, never a torn file.
bool ktWriteFileAtomically(const std::string& path, const std::string& content);

// ---- Images

// One decoded bitmap: width x height pixels of R, G, B, A bytes, rows top to bottom, in a new[]
// buffer the receiver owns. Opaque images get alpha 255.
struct KTDecodedImage {
    unsigned char* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    bool hasAlpha = false;      // the file carries transparency
    bool premultiplied = false; // colours are multiplied by alpha
};

// Each returns false (and logs why) on broken or unsupported data, on sizes above 65535 and when
// memory runs out; nothing is allocated then.
// Picks PNG, JPEG or TIFF from the leading bytes.
bool ktDecodeImageBySignature(const unsigned char* data, size_t length, KTDecodedImage& out);
bool ktDecodeWebP(const unsigned char* data, size_t length, KTDecodedImage& out);

// Encodes width x height RGBA pixels as a PNG file, written atomically (ktWriteFileAtomically):
// a failed write leaves any earlier file whole. Rows run bottom to top when bottomUp (as GL reads
// them back). False, with a log line, when anything fails.
bool ktWritePNGFile(const std::string& path, const unsigned char* rgba, int width, int height,
                    bool bottomUp);

// ---- Text

// What to render: UTF-8 text, the requested box (0 = fit the text), the alignment code (low
// nibble 1 left, 2 right, 3 centre; high nibble 1 top, 3 centre, else bottom), a font name or font
// file and its pixel size.
struct KTTextDefinition {
    std::string text;
    int width = 0;
    int height = 0;
    unsigned char align = 0x33;
    std::string fontName;
    int fontSize = 0;
    float fill[3] = {1, 1, 1};
    bool shadow = false;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    float shadowBlur = 0;
    bool stroke = false;
    float strokeColor[3] = {1, 1, 1};
    float strokeSize = 0;
};

// Premultiplied RGBA pixels, rows top to bottom, in a new[] buffer.
struct KTRenderedText {
    unsigned char* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    int textLeft = 0; // where the text box starts inside the bitmap
    int textTop = 0;
};

// Fonts are found by family name (or as a font file among the resources); glyphs the font lacks
// come from a CJK-capable fallback font.
bool ktRenderText(const KTTextDefinition& def, KTRenderedText& out);

// Size of the text: the widest line and the sum of the line heights, each "\n"-separated line
// word-wrapped to the constraint width when above 0.
bool ktMeasureText(const std::string& text, const std::string& fontName, int fontSize,
                   float constraintWidth, float constraintHeight, float& width, float& height);

// The family of the face a font name resolves to ("" when none).
std::string ktFontFamilyForName(const std::string& fontName);

} // namespace kite
