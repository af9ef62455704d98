/*
 * Lays out and rasterises UTF-8 text with FreeType and fontconfig. A font name resolves to a
 * primary face, either a font file found by the file utilities or a fontconfig match, plus one CJK
 * fallback face. Layout maps characters to glyphs, wraps paragraphs and gives line metrics, and
 * both ktMeasureText and ktRenderText go through layoutLines. Rendering draws per-glyph coverage
 * into fill and stroke maps, may build a blurred shadow from them, then composites the layers into
 * premultiplied RGBA. Faces, pixel sizes, glyph lookups and glyph bitmaps live in process-wide
 * caches, and a Layout must set the face size before any glyph is loaded or drawn.
 */
#include "kite/platform/linux/KTTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"

namespace kite {

namespace {

// Largest bitmap side ktRenderText accepts; anything larger is refused and logged.
const int kMaxSide = 65535;
// Family asked of fontconfig, together with the zh-cn language, for characters the primary face
// has no glyph for.
const char* kFallbackFamily = "WenQuanYi Micro Hei";

// FreeType is started on first use only; a failed start is logged once and the null library stays
// for the whole process, so openFace then opens nothing.
FT_Library library() {
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) {
            KTLog("FreeType cannot start");
            lib = nullptr;
        }
    }
    return lib;
}

// Faces stay open for the life of the process, one per file and index.
FT_Face openFace(const std::string& file, int index) {
    // Failed opens are stored as null as well, so a missing or unreadable file is tried only once.
    static std::map<std::pair<std::string, int>, FT_Face> faces;
    auto key = std::make_pair(file, index);
    auto it = faces.find(key);
    if (it != faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), file.c_str(), index, &face) != 0)
        face = nullptr;
    faces[key] = face;
    return face;
}

// On success sets file and index (0 when the match has no index) and, if asked, the matched
// family; false when fontconfig cannot start or the match has no file.
bool fontconfigMatch(const std::string& family, const char* lang, std::string& file, int& index,
                     std::string* matchedFamily) {
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (lang)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // Config and default substitution must come before FcFontMatch; since FcFontMatch returns the
    // closest font, an unknown family still yields a file, which is how unknown names reach the
    // system font.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool ok = false;
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            // The strings belong to match, so they are copied into std::string before
            // FcPatternDestroy frees it.
            file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            if (matchedFamily && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                name)
                *matchedFamily = reinterpret_cast<const char*>(name);
            ok = true;
        }
        FcPatternDestroy(match);
    }
    return ok;
}

// "fonts/Title.ttf" names the family "Title".
std::string familyOf(const std::string& fontName) {
    std::string name = fontName;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // Only the last extension is cut and a leading dot is kept: "Title.bold.ttf" gives
    // "Title.bold", ".hidden" stays whole.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

bool isFontFileName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // Case-insensitive suffix test; the name must be longer than the extension, so ".ttf" by
    // itself does not count.
    for (const char* ext : {".ttf", ".otf", ".ttc"})
        if (lower.size() > strlen(ext) &&
            lower.compare(lower.size() - strlen(ext), strlen(ext), ext) == 0)
            return true;
    return false;
}

// Each distinct name is resolved once and cached, a null result included, so a name with no font
// never asks fontconfig again.
FT_Face primaryFace(const std::string& fontName) {
    static std::map<std::string, FT_Face> byName;
    auto it = byName.find(fontName);
    if (it != byName.end())
        return it->second;
    FT_Face face = nullptr;
    if (isFontFileName(fontName)) {
        // Only file names go through the file utilities; a missing file falls through to a
        // fontconfig match on the name's family.
        std::string path = KTFileUtils::sharedFileUtils()->fullPathForFilename(fontName.c_str());
        if (KTFileUtils::sharedFileUtils()->isFileExist(path))
            face = openFace(path, 0);
    }
    if (!face) {
        // Unknown names get fontconfig's default face: the system font.
        std::string file;
        int index = 0;
        if (fontconfigMatch(familyOf(fontName), nullptr, file, index, nullptr))
            face = openFace(file, index);
    }
    byName[fontName] = face;
    return face;
}

// Looked up once per process; a null result is logged and kept, and glyphs the primary face lacks
// then stay as its missing glyph.
FT_Face fallbackFace() {
    static bool looked = false;
    static FT_Face face = nullptr;
    if (!looked) {
        looked = true;
        std::string file, family;
        int index = 0;
        if (fontconfigMatch(kFallbackFamily, "zh-cn", file, index, &family))
            face = openFace(file, index);
        if (!face)
            KTLog("no CJK fallback font found");
    }
    return face;
}

// UTF-8 to code points; false on malformed input.
bool decodeUTF8(const std::string& text, std::vector<char32_t>& out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = s[i];
        int extra;
        char32_t cp;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte of a sequence sits at i + extra, so i + extra >= n means the sequence is
        // cut off at the end.
        if (i + extra >= n && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, values past U+10FFFF and surrogate halves fail: C0 80 decodes to 0,
        // below the two-byte minimum 0x80, so the whole text is rejected.
        static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // out is only appended to; on failure it keeps the code points decoded so far, which
        // prepare then discards.
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// CJK blocks from U+2E80 to U+9FFF, Hangul syllables, compatibility ideographs, halfwidth and
// fullwidth forms and the supplementary ideographic plane; wrap may break before or after any of
// these.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// A character resolved to the face that has it, its glyph index in that face and its advance
// rounded to whole pixels.
struct Glyph {
    FT_Face face;
    FT_UInt index;
    int advance;
};

// Sets a face's pixel size only when it differs: FreeType recomputes the size's metrics on
// every call, and one render asks for it again and again.
void setPixelSize(FT_Face face, int size) {
    // Last size set on each face; it stays right only while every size change goes through this
    // function.
    static std::unordered_map<FT_Face, int> current;
    auto it = current.find(face);
    if (it != current.end() && it->second == size)
        return;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    current[face] = size;
}

// Text changes far more often than fonts: the glyph each character maps to (with its advance)
// and each glyph's rendered coverage are kept per face and size, so re-rendering a label only
// lays out and copies. Both caches start over once they grow past a bound.
struct CharKey {
    FT_Face face;
    int size;
    char32_t c;
    bool operator==(const CharKey& o) const { return face == o.face && size == o.size && c == o.c; }
};
struct CharKeyHash {
    size_t operator()(const CharKey& k) const {
        return std::hash<const void*>()(k.face) ^ (size_t(k.size) << 21) ^
               (size_t(k.c) * 2654435761u);
    }
};

struct BitmapKey {
    FT_Face face;
    int size;
    FT_UInt index;
    FT_Fixed stroke; // stroker radius, -1 for the fill
    bool operator==(const BitmapKey& o) const {
        return face == o.face && size == o.size && index == o.index && stroke == o.stroke;
    }
};
struct BitmapKeyHash {
    size_t operator()(const BitmapKey& k) const {
        return std::hash<const void*>()(k.face) ^ (size_t(k.size) << 21) ^
               (size_t(k.index) * 2654435761u) ^ (size_t(k.stroke) << 7);
    }
};

// One glyph's coverage, 8 bits a pixel, placed relative to the pen and the baseline.
struct GlyphBitmap {
    // Offset of the bitmap's top-left from the pen position (left) and from the baseline upwards
    // (top), as FreeType reports them.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> coverage;
};

// Entry cap for charCache; reaching it clears the whole cache.
const size_t kMaxCachedChars = 16384;
// Byte budget of the bitmap cache (8 MiB), counted as coverage plus the size of each key and
// entry.
const size_t kMaxCachedBitmapBytes = 8u << 20;

std::unordered_map<CharKey, Glyph, CharKeyHash>& charCache() {
    static std::unordered_map<CharKey, Glyph, CharKeyHash> cache;
    return cache;
}

// Running estimate of bitmapCache's size, reset to zero whenever the cache is cleared.
size_t g_bitmapBytes = 0;
std::unordered_map<BitmapKey, GlyphBitmap, BitmapKeyHash>& bitmapCache() {
    static std::unordered_map<BitmapKey, GlyphBitmap, BitmapKeyHash> cache;
    return cache;
}

struct Line {
    std::vector<Glyph> glyphs;
    int width = 0;
};

class Layout {
public:
    // Sizes are set here, so every glyph loaded or rendered through this layout uses its pixel
    // size.
    Layout(FT_Face primary, FT_Face fallback, int size)
        : m_primary(primary), m_fallback(fallback), m_size(size) {
        setPixelSize(primary, size);
        if (fallback && fallback != primary)
            setPixelSize(fallback, size);
        // Metrics are 26.6 fixed point; ascender 15.2 px rounds up to 16, descender -4.3 floors to
        // -5, so a reported height of 20 gives a line height of max(21, 20) = 21.
        m_ascender = int(std::ceil(primary->size->metrics.ascender / 64.0));
        int descender = int(std::floor(primary->size->metrics.descender / 64.0));
        m_lineHeight =
            std::max(m_ascender - descender, int(std::ceil(primary->size->metrics.height / 64.0)));
        // Faces with no usable metrics fall back to the font size as the line height.
        if (m_lineHeight <= 0)
            m_lineHeight = size;
    }

    int lineHeight() const { return m_lineHeight; }
    int ascender() const { return m_ascender; }

    int size() const { return m_size; }

    Glyph glyphFor(char32_t c) {
        auto& cache = charCache();
        // The key holds the primary face even when the fallback supplies the glyph, so the
        // fallback choice is cached per primary face, size and character.
        CharKey key{m_primary, m_size, c};
        auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
        if (cache.size() >= kMaxCachedChars)
            cache.clear();
        Glyph g = loadGlyph(c);
        cache.emplace(key, g);
        return g;
    }

private:
    Glyph loadGlyph(char32_t c) {
        FT_Face face = m_primary;
        FT_UInt index = FT_Get_Char_Index(m_primary, c);
        // Index 0 means the face has no glyph; the fallback is used only if it has one, otherwise
        // the primary's missing glyph (index 0) is kept.
        if (index == 0 && m_fallback) {
            FT_UInt other = FT_Get_Char_Index(m_fallback, c);
            if (other != 0) {
                face = m_fallback;
                index = other;
            }
        }
        int advance = 0;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
            advance = int((face->glyph->advance.x + 32) >> 6);
        return Glyph{face, index, advance};
    }

public:
    // Splits a paragraph into lines no wider than maxWidth (0 = no limit),
    // breaking after spaces and around wide (CJK) characters.
    void wrap(const std::vector<char32_t>& text, int maxWidth, std::vector<Line>& lines) {
        Line line;
        std::vector<char32_t> chars;
        int breakAt = -1; // index in line.glyphs where a new line may start
        for (char32_t c : text) {
            Glyph g = glyphFor(c);
            bool space = c == ' ' || c == '\t';
            // Spaces never trigger a break and may run past maxWidth; finish drops them from the
            // line's end.
            if (maxWidth > 0 && !space && !line.glyphs.empty() &&
                line.width + g.advance > maxWidth) {
                // A wide character starts the next line itself; otherwise the line is cut at the
                // last break point, and with none the whole line is closed and c starts a new one.
                if (isWide(c) || (breakAt > 0 && breakAt <= int(line.glyphs.size()))) {
                    // With maxWidth 50 and advances of 10, "ab cde" overflows at e; breakAt is 3,
                    // so "ab " is finished as "ab" (width 20) and "cd" moves on before e is
                    // appended.
                    int cut = isWide(c) ? int(line.glyphs.size()) : breakAt;
                    Line rest;
                    rest.glyphs.assign(line.glyphs.begin() + cut, line.glyphs.end());
                    std::vector<char32_t> restChars(chars.begin() + cut, chars.end());
                    line.glyphs.resize(cut);
                    chars.resize(cut);
                    finish(line, chars, lines);
                    line = rest;
                    chars = restChars;
                } else {
                    finish(line, chars, lines);
                    line = Line();
                    chars.clear();
                }
                // The carried-over glyphs' widths are summed again, since the cut line kept only
                // its own share.
                line.width = 0;
                for (const Glyph& kept : line.glyphs)
                    line.width += kept.advance;
                breakAt = -1;
            }
            // Marks the slot before a wide character as a break point, so Latin text just before
            // CJK can be left on the previous line.
            if (isWide(c) && !line.glyphs.empty())
                breakAt = int(line.glyphs.size());
            line.glyphs.push_back(g);
            chars.push_back(c);
            line.width += g.advance;
            if (space || isWide(c))
                breakAt = int(line.glyphs.size());
        }
        finish(line, chars, lines);
    }

private:
    // Trailing spaces do not count towards the width of a wrapped line.
    void finish(Line& line, std::vector<char32_t>& chars, std::vector<Line>& lines) {
        // At least one character always remains, so a line made only of a space keeps that space
        // and its width.
        while (!chars.empty() && (chars.back() == ' ' || chars.back() == '\t') &&
               chars.size() > 1) {
            line.width -= line.glyphs.back().advance;
            line.glyphs.pop_back();
            chars.pop_back();
        }
        lines.push_back(line);
    }

    FT_Face m_primary;
    FT_Face m_fallback;
    int m_size;
    int m_ascender = 0;
    int m_lineHeight = 0;
};

// Always at least one paragraph: empty text gives one empty paragraph and a trailing newline adds
// an empty last one, each of which counts one line of height.
std::vector<std::vector<char32_t>> paragraphs(const std::vector<char32_t>& text) {
    std::vector<std::vector<char32_t>> result(1);
    for (char32_t c : text) {
        if (c == '\n')
            result.emplace_back();
        else
            result.back().push_back(c);
    }
    return result;
}

// Lines of the whole text, each paragraph wrapped and, like the platform's
// constrained measuring, limited to the lines that fit the height.
void layoutLines(Layout& layout, const std::vector<char32_t>& text, float constraintWidth,
                 float constraintHeight, std::vector<Line>& lines, int& height) {
    // Non-positive widths and widths too large for an int mean no limit.
    int maxWidth =
        constraintWidth > 0 && constraintWidth < 2147483648.0f ? int(constraintWidth) : 0;
    height = 0;
    for (const auto& paragraph : paragraphs(text)) {
        std::vector<Line> wrapped;
        layout.wrap(paragraph, maxWidth, wrapped);
        if (constraintHeight > 0) {
            // Each paragraph is cut on its own, to at least one line: a height of 50 with line
            // height 20 keeps 2 lines per paragraph, so several paragraphs can exceed the height
            // together.
            size_t fit = std::max<size_t>(1, size_t(constraintHeight / layout.lineHeight()));
            if (wrapped.size() > fit)
                wrapped.resize(fit);
        }
        height += int(wrapped.size()) * layout.lineHeight();
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
}

// The fallback face stands in when the name gives no face; false only when neither exists.
bool prepare(const std::string& text, const std::string& fontName, int fontSize, FT_Face& face,
             std::vector<char32_t>& chars) {
    face = primaryFace(fontName);
    if (!face)
        face = fallbackFace();
    if (!face) {
        KTLog("no font available for \"%s\"", fontName.c_str());
        return false;
    }
    // Text that is not UTF-8 draws nothing, as with the platform strings.
    if (!decodeUTF8(text, chars))
        chars.clear();
    (void)fontSize;
    return true;
}

// Renders one glyph's fill, or its stroke outline, as FreeType draws it.
void renderGlyph(FT_Face face, FT_UInt index, FT_Fixed stroke, GlyphBitmap& out) {
    // Loads at the face's current pixel size, so the Layout that set it must come first; any
    // failure leaves out empty.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return;
    FT_Glyph glyph;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        return;
    if (stroke >= 0) {
        // Only outline glyphs can be stroked; bitmap-only glyphs give no stroke at all.
        if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            FT_Done_Glyph(glyph);
            return;
        }
        FT_Stroker stroker;
        if (FT_Stroker_New(library(), &stroker) == 0) {
            FT_Stroker_Set(stroker, stroke, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&glyph, stroker, 1);
            FT_Stroker_Done(stroker);
        }
    }
    // Both stroking and conversion replace glyph in place, so the single FT_Done_Glyph below frees
    // whatever glyph is left.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        out.left = bitmapGlyph->left;
        out.top = bitmapGlyph->top;
        out.width = int(bitmap.width);
        out.rows = int(bitmap.rows);
        out.coverage.assign(size_t(bitmap.width) * bitmap.rows, 0);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Rows are read with the bitmap's pitch, which can be wider than its width; monochrome
            // bitmaps hold one bit per pixel, high bit first, and are widened to 0 or 255.
            const unsigned char* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            unsigned char* dst = out.coverage.data() + size_t(row) * bitmap.width;
            for (unsigned col = 0; col < bitmap.width; ++col)
                dst[col] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                               ? ((src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0)
                               : src[col];
        }
    }
    FT_Done_Glyph(glyph);
}

const GlyphBitmap& glyphBitmap(const Glyph& g, int size, float strokeSize) {
    auto& cache = bitmapCache();
    // The radius is half the stroke size in 26.6 units: strokeSize 4 gives 128, that is 2 px; -1
    // marks the plain fill.
    BitmapKey key{g.face, size, g.index, strokeSize > 0 ? FT_Fixed(strokeSize * 32) : -1};
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // The bound is checked before inserting, and clearing drops every bitmap handed out earlier,
    // so each returned reference must be used before the next call; plain inserts leave earlier
    // entries in place.
    if (g_bitmapBytes > kMaxCachedBitmapBytes) {
        cache.clear();
        g_bitmapBytes = 0;
    }
    // The entry is made before rendering, so a glyph that fails to render is cached as an empty
    // bitmap.
    GlyphBitmap& bitmap = cache[key];
    renderGlyph(g.face, g.index, key.stroke, bitmap);
    g_bitmapBytes += bitmap.coverage.size() + sizeof(GlyphBitmap) + sizeof(BitmapKey);
    return bitmap;
}

// Draws one glyph's fill, or its stroke outline, into a coverage map.
void drawGlyph(const Glyph& g, int size, float strokeSize, int penX, int baseline,
               std::vector<unsigned char>& coverage, int width, int height) {
    const GlyphBitmap& bitmap = glyphBitmap(g, size, strokeSize);
    const int left = penX + bitmap.left;
    const int top = baseline - bitmap.top;
    // Columns and rows are clipped to the map, and overlapping glyphs keep the larger coverage
    // instead of adding up.
    const int colStart = std::max(0, -left);
    const int colEnd = std::min(bitmap.width, width - left);
    if (colStart >= colEnd)
        return;
    for (int row = std::max(0, -top); row < bitmap.rows && top + row < height; ++row) {
        const unsigned char* src = bitmap.coverage.data() + size_t(row) * bitmap.width;
        unsigned char* dst = coverage.data() + size_t(top + row) * width + left;
        for (int col = colStart; col < colEnd; ++col)
            dst[col] = std::max(dst[col], src[col]);
    }
}

// Separable box blur, one horizontal pass then one vertical pass, each averaging 2 × radius + 1
// pixels.
void boxBlur(std::vector<unsigned char>& map, int width, int height, int radius) {
    if (radius <= 0)
        return;
    std::vector<unsigned char> temp(map.size());
    for (int pass = 0; pass < 2; ++pass) {
        bool horizontal = pass == 0;
        int outer = horizontal ? height : width, inner = horizontal ? width : height;
        for (int o = 0; o < outer; ++o) {
            for (int i = 0; i < inner; ++i) {
                int sum = 0, count = 0;
                for (int k = std::max(0, i - radius); k <= std::min(inner - 1, i + radius);
                     ++k, ++count)
                    sum += horizontal ? map[size_t(o) * width + k] : map[size_t(k) * width + o];
                // The window is cut at the edges and count holds only the pixels inside, so with
                // radius 1 an edge pixel averages 2 values, not 3.
                unsigned char value = static_cast<unsigned char>(sum / count);
                (horizontal ? temp[size_t(o) * width + i] : temp[size_t(i) * width + o]) = value;
            }
        }
        // After the second swap map holds the result; temp is fully rewritten in each pass, so its
        // old contents do not matter.
        map.swap(temp);
    }
}

// Source-over of a solid colour with per-pixel coverage, premultiplied. Over a blank bitmap
// (not yet written) every pixel is just the colour at its coverage, looked up in a table of 256
// pixels; the results are those of the general blend over zeros.
void composite(unsigned char* pixels, const std::vector<unsigned char>& coverage,
               const float rgb[3], float alpha, bool blank) {
    unsigned r = unsigned(std::clamp(rgb[0], 0.0f, 1.0f) * 255 + 0.5f);
    unsigned g = unsigned(std::clamp(rgb[1], 0.0f, 1.0f) * 255 + 0.5f);
    unsigned b = unsigned(std::clamp(rgb[2], 0.0f, 1.0f) * 255 + 0.5f);
    unsigned char alphaOf[256];
    for (unsigned c = 0; c < 256; ++c)
        alphaOf[c] = static_cast<unsigned char>(unsigned(float(c) * alpha + 0.5f));
    if (blank) {
        unsigned char table[256][4];
        for (unsigned c = 0; c < 256; ++c) {
            unsigned a = alphaOf[c];
            // Premultiplied with rounded division: red 255 at alpha 85 gives (21675 + 127) / 255 =
            // 85.
            table[c][0] = static_cast<unsigned char>((r * a + 127) / 255);
            table[c][1] = static_cast<unsigned char>((g * a + 127) / 255);
            table[c][2] = static_cast<unsigned char>((b * a + 127) / 255);
            table[c][3] = static_cast<unsigned char>(a);
        }
        // Most of a text bitmap is empty: clear it all, then write the covered pixels, eight
        // coverage bytes at a time.
        const size_t n = coverage.size();
        memset(pixels, 0, n * 4);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t eight;
            memcpy(&eight, coverage.data() + i, 8);
            if (eight == 0)
                continue;
            for (size_t k = i; k < i + 8; ++k)
                memcpy(pixels + k * 4, table[coverage[k]], 4);
        }
        for (; i < n; ++i)
            memcpy(pixels + i * 4, table[coverage[i]], 4);
        return;
    }
    for (size_t i = 0; i < coverage.size(); ++i) {
        unsigned a = alphaOf[coverage[i]];
        if (a == 0)
            continue;
        unsigned char* p = pixels + i * 4;
        unsigned keep = 255 - a;
        // Premultiplied source-over: each channel is the source plus the existing value scaled by
        // 255 - a.
        p[0] = static_cast<unsigned char>((r * a + p[0] * keep + 127) / 255);
        p[1] = static_cast<unsigned char>((g * a + p[1] * keep + 127) / 255);
        p[2] = static_cast<unsigned char>((b * a + p[2] * keep + 127) / 255);
        p[3] = static_cast<unsigned char>(a + (p[3] * keep + 127) / 255);
    }
}

} // namespace

// The FreeType family name of the face the name resolves to; empty when there is no face or no
// family name, and the fallback face is never asked.
std::string ktFontFamilyForName(const std::string& fontName) {
    FT_Face face = primaryFace(fontName);
    return face && face->family_name ? std::string(face->family_name) : std::string();
}

// Width is the widest wrapped line and height is lines times line height; false with zero sizes
// when the font size is not positive or no face exists.
bool ktMeasureText(const std::string& text, const std::string& fontName, int fontSize,
                   float constraintWidth, float constraintHeight, float& width, float& height) {
    width = height = 0;
    FT_Face face;
    std::vector<char32_t> chars;
    if (fontSize <= 0 || !prepare(text, fontName, fontSize, face, chars))
        return false;
    Layout layout(face, fallbackFace(), fontSize);
    std::vector<Line> lines;
    int total = 0;
    layoutLines(layout, chars, constraintWidth, constraintHeight, lines, total);
    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    width = float(widest);
    height = float(total);
    return true;
}

bool ktRenderText(const KTTextDefinition& def, KTRenderedText& out) {
    FT_Face face;
    std::vector<char32_t> chars;
    if (def.fontSize <= 0 || !prepare(def.text, def.fontName, def.fontSize, face, chars))
        return false;
    Layout layout(face, fallbackFace(), def.fontSize);

    // Measure against the requested box.
    std::vector<Line> measured;
    int measuredHeight = 0;
    layoutLines(layout, chars, float(def.width), float(def.height), measured, measuredHeight);
    int measuredWidth = 0;
    for (const Line& line : measured)
        measuredWidth = std::max(measuredWidth, line.width);

    // The high nibble picks the vertical place and the low nibble the horizontal one.
    int vertical = def.align >> 4, horizontal = def.align & 0x0F;
    int startY = 0;
    // Only a box taller than the text moves it: vertical 1 keeps the top, 3 centres and any other
    // value aligns the bottom.
    if (def.height > measuredHeight) {
        if (vertical == 1)
            startY = 0;
        else if (vertical == 3)
            startY = (def.height - measuredHeight) / 2;
        else
            startY = def.height - measuredHeight;
    }
    // The box grows to fit the text, so a zero or too-small size uses the measured size.
    int boxWidth = def.width > 0 && def.width > measuredWidth ? def.width : measuredWidth;
    int boxHeight = def.height > 0 && def.height > measuredHeight ? def.height : measuredHeight;

    // Margins make room for the stroke width and for how far the shadow moves, in whichever is
    // larger per axis.
    int marginX = 0, marginY = 0;
    if (def.stroke)
        marginX = marginY = int(std::ceil(def.strokeSize));
    if (def.shadow) {
        marginX = std::max(marginX, std::abs(int(def.shadowOffsetX)));
        marginY = std::max(marginY, std::abs(int(def.shadowOffsetY)));
    }
    // Computed in long long so huge sizes plus margins cannot overflow before they are checked.
    long long width = (long long)boxWidth + marginX, height = (long long)boxHeight + marginY;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        if (width > kMaxSide || height > kMaxSide)
            KTLog("text bitmap of %lldx%lld refused", width, height);
        return false;
    }
    size_t count = size_t(width) * size_t(height);
    // Allocated with new[]; out.pixels takes the array when this returns true.
    unsigned char* pixels = new (std::nothrow) unsigned char[count * 4];
    if (!pixels)
        return false;
    // Every pixel is written by the first layer composited below.

    // The text box inside the bitmap; the margins sit where the shadow falls.
    int textLeft = def.shadowOffsetX < 0 ? marginX : 0;
    // Example: a 120×40 text with no box, stroke 2 and no shadow gives margins of 2 and a 122×42
    // bitmap, with the text at 0,0.
    int textTop = def.shadowOffsetY > 0 ? marginY + startY : startY;
    int textWidth = int(width) - marginX;
    int textHeight = int(height) - marginY;

    std::vector<Line> lines;
    int unused = 0;
    // Wrapped again against the full text width with no height cut; the loop below stops at the
    // text height.
    layoutLines(layout, chars, float(textWidth), 0, lines, unused);

    std::vector<unsigned char> fill(count, 0), stroke;
    if (def.stroke && def.strokeSize > 0)
        stroke.assign(count, 0);
    int y = textTop;
    for (const Line& line : lines) {
        if (y - textTop >= textHeight)
            break;
        int x = textLeft;
        // Horizontal 2 aligns right, 3 centres, and any other value keeps the left edge.
        if (horizontal == 2)
            x = textLeft + textWidth - line.width;
        else if (horizontal == 3)
            x = textLeft + (textWidth - line.width) / 2;
        // The baseline sits one ascender below the line's top, matching the metrics Layout
        // computed.
        int baseline = y + layout.ascender();
        for (const Glyph& g : line.glyphs) {
            drawGlyph(g, layout.size(), 0, x, baseline, fill, int(width), int(height));
            if (!stroke.empty())
                drawGlyph(g, layout.size(), def.strokeSize, x, baseline, stroke, int(width),
                          int(height));
            x += g.advance;
        }
        y += layout.lineHeight();
    }

    if (def.shadow) {
        // The platform's default shadow: black at one third, offset y pointing up.
        std::vector<unsigned char> shadow(count, 0);
        // Positive offsetY moves the shadow up: with offsetY 3, dy is -3 and row r copies row r +
        // 3.
        int dx = int(def.shadowOffsetX), dy = -int(def.shadowOffsetY);
        for (int row = 0; row < int(height); ++row) {
            int from = row - dy;
            if (from < 0 || from >= int(height))
                continue;
            for (int col = 0; col < int(width); ++col) {
                int src = col - dx;
                if (src < 0 || src >= int(width))
                    continue;
                size_t i = size_t(from) * width + src;
                // The shadow follows the fill and stroke together, taking the larger coverage at
                // each pixel.
                shadow[size_t(row) * width + col] =
                    std::max<unsigned char>(fill[i], stroke.empty() ? 0 : stroke[i]);
            }
        }
        boxBlur(shadow, int(width), int(height), int(def.shadowBlur));
        const float black[3] = {0, 0, 0};
        // The shadow is the first layer, so it goes through the blank path that writes every
        // pixel.
        composite(pixels, shadow, black, 1.0f / 3.0f, true);
    }
    // The fill writes every pixel only when there is no shadow; otherwise it blends over the
    // shadow.
    composite(pixels, fill, def.fill, 1.0f, !def.shadow);
    if (!stroke.empty())
        composite(pixels, stroke, def.strokeColor, 1.0f, false);

    out.pixels = pixels;
    out.width = unsigned(width);
    out.height = unsigned(height);
    out.textLeft = textLeft;
    out.textTop = textTop;
    return true;
}

} // namespace kite
