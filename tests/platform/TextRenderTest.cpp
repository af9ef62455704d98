/*
 * Checks the Linux text renderer: ktMeasureText sizes, ktRenderText bitmaps and KTImage's string
 * initialiser. Rendered renders its definition once, on construction, keeps the success flag and
 * owns the returned pixel buffer, which it frees with delete[]. Its ink scans read the alpha byte
 * of each four-byte pixel. text() fills a definition with Arial at size 20, an optional box and an
 * alignment byte. The tests find placement by comparing measured sizes with bitmap sizes and by
 * locating the first inked column and row.
 */
#include "FilesTestSupport.h"

#include <cstring>

#include "kite/platform/KTImage.h"
#include "kite/platform/linux/KTTextRenderer.h"

using namespace kite;
using filestest::FilesTest;

namespace {

struct Rendered {
    KTTextDefinition def;
    KTRenderedText out;
    bool ok = false;
    explicit Rendered(KTTextDefinition d) : def(std::move(d)) { ok = ktRenderText(def, out); }
    ~Rendered() { delete[] out.pixels; }
    // Pixels are row-major, four bytes each, with alpha last: at width 10, pixel (2, 1) has its
    // alpha at (1 * 10 + 2) * 4 + 3 = 51.
    int alphaAt(int x, int y) const { return out.pixels[(size_t(y) * out.width + x) * 4 + 3]; }
    // Leftmost and topmost columns and rows with any ink.
    int firstInkColumn() const {
        // Because columns form the outer loop, this returns the leftmost column holding any ink;
        // -1 means the bitmap is blank.
        for (unsigned x = 0; x < out.width; ++x)
            for (unsigned y = 0; y < out.height; ++y)
                if (alphaAt(x, y) > 0)
                    return int(x);
        return -1;
    }
    int firstInkRow() const {
        for (unsigned y = 0; y < out.height; ++y)
            for (unsigned x = 0; x < out.width; ++x)
                if (alphaAt(x, y) > 0)
                    return int(y);
        return -1;
    }
};

// A width or height of 0 leaves that side unboxed. The tests use the alignment byte this way: the
// low nibble picks left (1), right (2) or centre (3), and the high nibble picks top (1), bottom
// (2) or centre (3), so 0x11 is top-left.
KTTextDefinition text(const std::string& s, int width = 0, int height = 0,
                      unsigned char align = 0x11) {
    KTTextDefinition def;
    def.text = s;
    def.width = width;
    def.height = height;
    def.align = align;
    def.fontName = "Arial";
    def.fontSize = 20;
    return def;
}

} // namespace

TEST_F(FilesTest, TextBitmapFitsTheLinesAndIsPremultiplied) {
    float w1, h1, w2, h2, wBoth, hBoth;
    ASSERT_TRUE(ktMeasureText("short", "Arial", 20, 0, 0, w1, h1));
    ASSERT_TRUE(ktMeasureText("a longer line", "Arial", 20, 0, 0, w2, h2));
    ASSERT_TRUE(ktMeasureText("short\na longer line", "Arial", 20, 0, 0, wBoth, hBoth));
    EXPECT_GT(w2, w1);
    // Several lines measure as wide as the widest line and as high as all the lines together.
    EXPECT_EQ(wBoth, w2);
    EXPECT_EQ(hBoth, h1 + h2);

    KTImage* image = new KTImage();
    ASSERT_TRUE(image->initWithStringShadowStroke("short\na longer line", 0, 0,
                                                  KTImage::kAlignTopLeft, "Arial", 20, 1, 0.5f, 0));
    // The image is exactly the measured size, truncated to whole pixels.
    EXPECT_EQ(image->getWidth(), int(wBoth));
    EXPECT_EQ(image->getHeight(), int(hBoth));
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_TRUE(image->isPremultipliedAlpha());
    int ink = 0;
    const unsigned char* p = image->getData();
    for (int i = 0; i < image->getWidth() * image->getHeight(); ++i, p += 4) {
        // Premultiplied alpha means the first channel never exceeds alpha; the third channel is
        // expected to stay zero everywhere.
        ASSERT_LE(p[0], p[3]);
        ASSERT_EQ(p[2], 0);
        ink += p[3] > 0;
    }
    EXPECT_GT(ink, 50);
    image->release();

    KTImage* none = new KTImage();
    EXPECT_FALSE(none->initWithStringShadowStroke(nullptr, 10, 10));
    none->release();
}

TEST_F(FilesTest, TextBoxAlignmentStrokeAndShadowSizeTheBitmap) {
    float w, h;
    ASSERT_TRUE(ktMeasureText("Hi", "Arial", 20, 200, 50, w, h));
    Rendered centred(text("Hi", 200, 50, 0x33));
    ASSERT_TRUE(centred.ok);
    EXPECT_EQ(centred.out.width, 200u);
    EXPECT_EQ(centred.out.height, 50u);
    // Vertically centred text starts half the spare height down: with a line height of 24, (50 -
    // 24) / 2 = 13.
    EXPECT_EQ(centred.out.textTop, int(50 - h) / 2);

    KTTextDefinition stroked = text("Hi", 200, 50, 0x33);
    stroked.stroke = true;
    stroked.strokeSize = 1.5f;
    stroked.strokeColor[0] = 0;
    Rendered withStroke(stroked);
    ASSERT_TRUE(withStroke.ok);
    // A stroke of 1.5 grows the box by 2 pixels in each dimension here: 200 becomes 202 and 50
    // becomes 52.
    EXPECT_EQ(withStroke.out.width, 202u);
    EXPECT_EQ(withStroke.out.height, 52u);

    KTTextDefinition shadowed = text("Hi");
    shadowed.shadow = true;
    shadowed.shadowOffsetX = -3;
    shadowed.shadowOffsetY = 2;
    Rendered plain(text("Hi"));
    Rendered withShadow(shadowed);
    ASSERT_TRUE(withShadow.ok);
    // The shadow offsets widen and heighten the bitmap by their magnitudes, 3 and 2. The negative
    // x offset moves the text 3 pixels right to leave room for the shadow.
    EXPECT_EQ(withShadow.out.width, plain.out.width + 3);
    EXPECT_EQ(withShadow.out.height, plain.out.height + 2);
    EXPECT_EQ(withShadow.out.textLeft, 3);
    // The shadow falls left of and above the text.
    EXPECT_EQ(withShadow.firstInkColumn(), plain.firstInkColumn());
    EXPECT_EQ(withShadow.firstInkRow(), plain.firstInkRow());

    // Horizontal alignment inside a wide box; bottom placement.
    Rendered left(text("Hi", 200, 0, 0x11)), right(text("Hi", 200, 0, 0x12)),
        centre(text("Hi", 200, 0, 0x13));
    // In a 200-pixel box, left-aligned ink begins within 10 pixels and right-aligned ink beyond
    // 150; centred ink lies within 2 pixels of their midpoint.
    EXPECT_LT(left.firstInkColumn(), 10);
    EXPECT_GT(right.firstInkColumn(), 150);
    EXPECT_NEAR(centre.firstInkColumn(), (left.firstInkColumn() + right.firstInkColumn()) / 2, 2);
    Rendered bottom(text("Hi", 0, 60, 0x21));
    // Bottom placement leaves all the spare height above the line, so textTop is 60 minus the line
    // height.
    EXPECT_EQ(bottom.out.textTop, int(60 - h));
}

TEST_F(FilesTest, TextWrapsAndFallsBackForUnknownFontsAndChinese) {
    float w, h, lineW, lineH;
    ASSERT_TRUE(ktMeasureText("one two three four", "Arial", 20, 0, 0, lineW, lineH));
    ASSERT_TRUE(ktMeasureText("one two three four", "Arial", 20, 70, 0, w, h));
    EXPECT_LE(w, 70);
    // At a width of 70, the four words need at least three lines.
    EXPECT_GE(h, 3 * lineH);

    // An unknown font renders with the system font of the same size.
    float unknownW, unknownH, systemW, systemH;
    ASSERT_TRUE(ktMeasureText("Sky Run", "NoSuchFontAnywhere", 20, 0, 0, unknownW, unknownH));
    ASSERT_TRUE(
        ktMeasureText("Sky Run", "fonts/NoSuchFontAnywhere.ttf", 20, 0, 0, systemW, systemH));
    // A bare unknown name and an unknown font file path fall back to the same font, so their
    // widths match.
    EXPECT_EQ(unknownW, systemW);
    EXPECT_GT(unknownW, 0);

    // Chinese glyphs come from the CJK font: full-width advances, real ink.
    float cjkW, cjkH;
    ASSERT_TRUE(ktMeasureText("\xe4\xbd\xa0\xe5\xa5\xbd", "Arial", 20, 0, 0, cjkW, cjkH));
    // The expected 40 is two full-width advances at font size 20.
    EXPECT_NEAR(cjkW, 40, 2);
    Rendered chinese(text("\xe4\xbd\xa0\xe5\xa5\xbd"));
    ASSERT_TRUE(chinese.ok);
    int ink = 0;
    for (unsigned y = 0; y < chinese.out.height; ++y)
        for (unsigned x = 0; x < chinese.out.width; ++x)
            ink += chinese.alphaAt(x, y) > 128;
    EXPECT_GT(ink, 40);

    // Wide text wraps between characters.
    ASSERT_TRUE(ktMeasureText("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd", "Arial", 20, 45,
                              0, w, h));
    EXPECT_LE(w, 45);
    // Four full-width characters of about 20 each fit two to a 45-wide line, which gives exactly
    // two lines.
    EXPECT_EQ(h, 2 * cjkH);

    // Text that is not UTF-8 draws nothing.
    Rendered invalid(text("ab\xff", 30, 30));
    // Rendering still succeeds; the invalid byte only leaves the bitmap without ink.
    ASSERT_TRUE(invalid.ok);
    EXPECT_EQ(invalid.firstInkColumn(), -1);
}

// Glyphs are kept between renderings: other sizes, strokes and shadows in between change
// nothing of a text rendered again.
TEST_F(FilesTest, RenderingAgainGivesTheSameBitmap) {
    const char* words = "Sky Run 42, glide!";
    Rendered first(text(words));
    ASSERT_TRUE(first.ok);
    KTTextDefinition big = text(words);
    big.fontSize = 40;
    KTTextDefinition stroked = text(words);
    stroked.stroke = true;
    stroked.strokeSize = 2;
    KTTextDefinition shadowed = text(words);
    shadowed.shadow = true;
    shadowed.shadowOffsetX = 2;
    shadowed.shadowOffsetY = -2;
    shadowed.shadowBlur = 1;
    for (const KTTextDefinition& other : {big, stroked, shadowed}) {
        Rendered between(other);
        ASSERT_TRUE(between.ok);
        // The size check shows that the definition in between really produced a different bitmap
        // before the original is rendered again.
        EXPECT_NE(between.out.width * between.out.height, first.out.width * first.out.height);
        Rendered again(text(words));
        ASSERT_TRUE(again.ok);
        ASSERT_EQ(again.out.width, first.out.width);
        ASSERT_EQ(again.out.height, first.out.height);
        // The repeat must match the first rendering byte for byte, at four bytes per pixel.
        EXPECT_EQ(memcmp(again.out.pixels, first.out.pixels,
                         size_t(first.out.width) * first.out.height * 4),
                  0);
    }
}
