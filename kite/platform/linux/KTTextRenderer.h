#pragma once

#include <string>

namespace kite {

// What to render: UTF-8 text, the requested box (0 = fit the text), the
// alignment code (low nibble 1 left, 2 right, 3 centre; high nibble 1 top,
// 3 centre, else bottom), a font name or font file and its pixel size.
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

// Renders with FreeType. Fonts are found by family name through fontconfig
// (or as a font file among the resources); glyphs the font lacks come from a
// CJK-capable fallback font.
bool ktRenderText(const KTTextDefinition& def, KTRenderedText& out);

// Size of the text: the widest line and the sum of the line heights, each
// "\n"-separated line word-wrapped to the constraint width when above 0.
bool ktMeasureText(const std::string& text, const std::string& fontName, int fontSize,
                   float constraintWidth, float constraintHeight, float& width, float& height);

// The family of the face a font name resolves to ("" when none).
std::string ktFontFamilyForName(const std::string& fontName);

} // namespace kite
