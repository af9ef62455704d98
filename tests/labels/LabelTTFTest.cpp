/*
 * Checks KTLabelTTF, which renders its string into a texture. The first tests cover the creators'
 * defaults, show that the texture is rendered again only when the text or a setting actually
 * changes, and check that fillFontDefinition scales sizes by the content scale. Other tests draw
 * labels on a cleared window and read every pixel back, using lit to find the bounding box and
 * count of pixels that pass a colour test. This checks alignment inside the dimensions, wrapping,
 * tinting, stroke and shadow. StyledLabel sets the protected stroke and shadow fields directly.
 * The last test checks that a new string reuses a texture only the label holds and matches a
 * freshly made label pixel for pixel.
 */
#include <gtest/gtest.h>

#include "sprites/SpritesTestSupport.h"

#include <cstring>
#include <vector>

#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/textures/KTTexture2D.h"

using namespace kite;
using kitetest::readPixels;

namespace {

// Turns on the looks no public operation turns on.
class StyledLabel : public KTLabelTTF {
public:
    // Sets the fields only, so the tests call it before setString or fillFontDefinition, which
    // read them.
    void stroke(ktColor3B color, float size) {
        m_strokeEnabled = true;
        m_strokeColor = color;
        m_strokeSize = size;
    }
    void shadow(KTSize offset, float opacity, float blur) {
        m_shadowEnabled = true;
        m_shadowOffset = offset;
        m_shadowOpacity = opacity;
        m_shadowBlur = blur;
    }
};

// Minimums start huge and maximums start at -1, so the first passing pixel sets both; with a count
// of 0 the bounds mean nothing.
struct Box {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
};

class LabelTTFTest : public spritestest::SpritesGLTest {
protected:
    // Draws the label with its lower left corner at (x, y) on black.
    static void drawAt(KTNode* label, float x, float y) {
        // Clearing to black first means the only lit pixels are the label's.
        kitetest::clearColor(0, 0, 0, 1);
        label->setAnchorPoint(KTPointZero);
        label->setPosition(KTPoint(x, y));
        label->visit();
    }
    // The pixels of the whole window that pass the test.
    template <typename Test>
    static Box lit(Test test) {
        // Pixels come back row by row from y 0, so pixel (x, y) sits at y × width + x.
        std::vector<ktColor4B> px =
            readPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
        Box box;
        for (int y = 0; y < kitetest::kGLTestHeight; ++y)
            for (int x = 0; x < kitetest::kGLTestWidth; ++x)
                if (test(px[static_cast<size_t>(y) * kitetest::kGLTestWidth + x])) {
                    box.minX = std::min(box.minX, x);
                    box.maxX = std::max(box.maxX, x);
                    box.minY = std::min(box.minY, y);
                    box.maxY = std::max(box.maxY, y);
                    ++box.count;
                }
        return box;
    }
    // Any channel over 100 counts as drawn.
    static bool bright(const ktColor4B& c) { return c.r > 100 || c.g > 100 || c.b > 100; }
};

} // namespace

TEST_F(LabelTTFTest, CreatorsAndDefaults) {
    KTLabelTTF* plain = KTLabelTTF::create();
    ASSERT_NE(plain, nullptr);
    // The defaults are font Helvetica, size 12, both alignments 0, and an empty string with zero
    // size.
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(plain->getFontSize(), 12);
    EXPECT_EQ(plain->getHorizontalAlignment(), 0);
    EXPECT_EQ(plain->getVerticalAlignment(), 0);
    EXPECT_STREQ(plain->getString(), "");
    EXPECT_TRUE(plain->getContentSize().equals(KTSizeZero));

    // The three-argument creator centres; the three-argument init aligns left.
    KTLabelTTF* created = KTLabelTTF::create("Sky", "Helvetica", 20);
    // Horizontal alignment 1 is centred.
    EXPECT_EQ(created->getHorizontalAlignment(), 1);
    KTLabelTTF* initialised = new KTLabelTTF();
    ASSERT_TRUE(initialised->initWithString("Sky", "Helvetica", 20));
    EXPECT_EQ(initialised->getHorizontalAlignment(), 0);
    initialised->release();
    // The fifth argument is the horizontal alignment 2, and the vertical alignment stays 0.
    EXPECT_EQ(KTLabelTTF::create("Sky", "Helvetica", 20, KTSize(50, 20), 2)->getVerticalAlignment(),
              0);
}

TEST_F(LabelTTFTest, RendersOnlyWhenSomethingChanges) {
    KTLabelTTF* label = KTLabelTTF::create();
    // This is the texture made for the empty string.
    KTTexture2D* before = label->getTexture();
    // Settings change nothing while the text is empty...
    label->setFontSize(30);
    label->setDimensions(KTSize(200, 0));
    // Changes made while the text is empty leave the texture in place.
    EXPECT_EQ(label->getTexture(), before);
    // ...and take effect with the next text.
    label->setString("Run");
    KTTexture2D* rendered = label->getTexture();
    ASSERT_NE(rendered, before);
    // The width is the dimension 200, and a height of 0 lets the text set the height, which is
    // over 25 at size 30.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 200);
    float height = label->getContentSize().height;
    EXPECT_GT(height, 25);

    label->setString("Run");
    label->setDimensions(KTSize(200, 0));
    label->setFontSize(30);
    label->setFontName("Helvetica");
    label->setHorizontalAlignment(0);
    // Setting the same values again renders nothing, so the pointer stays the same.
    EXPECT_EQ(label->getTexture(), rendered);
    label->setFontSize(15);
    // A smaller size renders a new texture with a lower height.
    EXPECT_NE(label->getTexture(), rendered);
    EXPECT_LT(label->getContentSize().height, height);
}

TEST_F(LabelTTFTest, FontDefinitionIsInPixels) {
    StyledLabel label;
    // Size 12.7 in a 100 x 40 box, with horizontal alignment 2 and vertical alignment 1.
    ASSERT_TRUE(label.initWithString("", "Helvetica", 12.7f, KTSize(100, 40), 2, 1));
    label.stroke(ktColor3B{0, 0, 255}, 1.5f);
    label.shadow(KTSize(3, -2), 0.5f, 1);
    director->setContentScaleFactor(2);
    _ktFontDefinition def = label.fillFontDefinition(true);
    // 12.7 × 2 = 25.4 comes out as 25, so the size is cut to an integer; without scaling, 12.7
    // gives 12.
    EXPECT_EQ(def.m_fontSize, 25);
    // Box, stroke and shadow offset all double: 100 x 40 becomes 200 x 80, 1.5 becomes 3, and (3,
    // -2) becomes (6, -4). Opacity does not scale.
    EXPECT_TRUE(def.m_dimensions.equals(KTSize(200, 80)));
    EXPECT_EQ(def.m_alignment, 2);
    EXPECT_EQ(def.m_vertAlignment, 1);
    EXPECT_EQ(def.m_fontName, "Helvetica");
    EXPECT_TRUE(def.m_strokeEnabled);
    EXPECT_FLOAT_EQ(def.m_strokeSize, 3);
    EXPECT_EQ(def.m_strokeColor.b, 255);
    EXPECT_TRUE(def.m_shadowEnabled);
    EXPECT_TRUE(def.m_shadowOffset.equals(KTSize(6, -4)));
    EXPECT_FLOAT_EQ(def.m_shadowOpacity, 0.5f);
    _ktFontDefinition points = label.fillFontDefinition(false);
    EXPECT_EQ(points.m_fontSize, 12);
    EXPECT_TRUE(points.m_dimensions.equals(KTSize(100, 40)));
    director->setContentScaleFactor(1);

    KTLabelTTF* plain = KTLabelTTF::create();
    _ktFontDefinition none = plain->fillFontDefinition(true);
    // A label with no styling leaves stroke and shadow off and fills white.
    EXPECT_FALSE(none.m_strokeEnabled);
    EXPECT_FALSE(none.m_shadowEnabled);
    EXPECT_EQ(none.m_fontFillColor.r, 255);
}

// The text sits at the left, middle or right of its box and never outside it.
TEST_F(LabelTTFTest, AlignsInsideItsDimensions) {
    // Drawn at x 100 in a 300-wide box, the text's middle lies in 100..180 when left aligned, in
    // 220..280 when centred and in 320..400 when right aligned.
    struct Case {
        int alignment;
        int low, high; // where the text's middle may lie, in window x
    } cases[] = {{0, 100, 180}, {1, 220, 280}, {2, 320, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        KTLabelTTF* label =
            KTLabelTTF::create("Sky", "Helvetica", 24, KTSize(300, 60), c.alignment);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->getContentSize().equals(KTSize(300, 60)));
        drawAt(label, 100, 100);
        Box box = lit(bright);
        ASSERT_GT(box.count, 50);
        int middle = (box.minX + box.maxX) / 2;
        EXPECT_GE(middle, c.low);
        EXPECT_LE(middle, c.high);
        EXPECT_GE(box.minX, 100);
        EXPECT_LT(box.maxX, 400);
        EXPECT_GE(box.minY, 100);
        // The box covers y 100 to 160, and a maxY above 130, its midpoint, means the text sits at
        // the top.
        EXPECT_LT(box.maxY, 160);
        // Top alignment: the text is in the upper half of the box.
        EXPECT_GT(box.maxY, 130);
    }
}

TEST_F(LabelTTFTest, DrawsChineseWrapsAndTints) {
    KTLabelTTF* chinese = KTLabelTTF::create("\xe4\xbd\xa0\xe5\xa5\xbd", "Helvetica", 32);
    ASSERT_NE(chinese, nullptr);
    EXPECT_GT(chinese->getContentSize().width, 50);
    chinese->setColor(ktColor3B{255, 0, 0});
    drawAt(chinese, 50, 50);
    // The tint makes the glyphs red, and no pixel anywhere has green above 60.
    Box red = lit([](const ktColor4B& c) { return c.r > 150 && c.g < 40 && c.b < 40; });
    EXPECT_GT(red.count, 100);
    EXPECT_EQ(lit([](const ktColor4B& c) { return c.g > 60; }).count, 0);

    // Wrapped to a width: several lines, none wider than the box.
    KTLabelTTF* one = KTLabelTTF::create("one", "Helvetica", 20);
    KTLabelTTF* wrapped =
        KTLabelTTF::create("one two three four five six", "Helvetica", 20, KTSize(120, 0), 0);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 120);
    // Six words in 120 pixels take at least three lines, with 2 pixels of slack against three
    // single lines.
    EXPECT_GE(wrapped->getContentSize().height, 3 * one->getContentSize().height - 2);
    drawAt(wrapped, 10, 10);
    Box box = lit(bright);
    // Drawn from x 10, the 120-wide box ends at 130.
    EXPECT_LT(box.maxX, 130);
    EXPECT_GT(box.maxY - box.minY, 2 * one->getContentSize().height);
}

TEST_F(LabelTTFTest, StrokeAndShadowDraw) {
    StyledLabel* stroked = new StyledLabel();
    ASSERT_TRUE(stroked->initWithString("", "Helvetica", 80));
    stroked->stroke(ktColor3B{0, 0, 255}, 3);
    stroked->setString("Hi");
    drawAt(stroked, 50, 50);
    // Blue stroke pixels appear, and with the default white fill, so do pixels high in both red
    // and blue.
    EXPECT_GT(lit([](const ktColor4B& c) { return c.b > 150 && c.r < 80; }).count, 20);
    EXPECT_GT(lit([](const ktColor4B& c) { return c.r > 200 && c.b > 200; }).count, 20);
    stroked->release();

    // A shadow (black at a third) darkens a white background.
    StyledLabel* shadowed = new StyledLabel();
    ASSERT_TRUE(shadowed->initWithString("", "Helvetica", 40));
    // A shadow at opacity 1 with no blur, offset by (4, -4). With white text on white, only the
    // shadow can darken anything.
    shadowed->shadow(KTSize(4, -4), 1, 0);
    shadowed->setString("Hi");
    shadowed->setColor(ktColor3B{255, 255, 255});
    kitetest::clearColor(1, 1, 1, 1);
    shadowed->setAnchorPoint(KTPointZero);
    shadowed->setPosition(KTPoint(50, 50));
    shadowed->visit();
    // Any pixel with red below 230 must come from the shadow, since text and background are both
    // white.
    EXPECT_GT(lit([](const ktColor4B& c) { return c.r < 230; }).count, 20);
    shadowed->release();
}

// A new text is drawn into the texture the label alone holds, and looks exactly as a label
// made with that text; a texture someone else holds is left as it is.
TEST_F(LabelTTFTest, NewTextReusesTheTextureItAloneHolds) {
    const char* texts[] = {"Sky Run: 1234 metres, 567 coins, best 89", "Kite demo - jump",
                           "Kite demo - jump, glide and land safely.",
                           "A much longer text than any before it, so it needs more room"};
    auto pixelsOf = [](KTLabelTTF* label) {
        drawAt(label, 10, 100);
        return readPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
    };
    KTLabelTTF* label = KTLabelTTF::create(texts[0], "Helvetica", 24);
    ASSERT_NE(label, nullptr);
    KTTexture2D* texture = label->getTexture();
    // The first text is the label's own, so the loop also checks that setting an unchanged string
    // keeps the same pixels.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        label->setString(text);
        EXPECT_EQ(label->getTexture(), texture);
        // A label made from scratch with the same text is the reference for size and pixels.
        KTLabelTTF* fresh = KTLabelTTF::create(text, "Helvetica", 24);
        EXPECT_TRUE(label->getContentSize().equals(fresh->getContentSize()));
        std::vector<ktColor4B> expected = pixelsOf(fresh);
        // Both labels are drawn at the same place on a freshly cleared window, so any differing
        // pixel is a real difference.
        std::vector<ktColor4B> actual = pixelsOf(label);
        int differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            differing += memcmp(&expected[i], &actual[i], sizeof(ktColor4B)) != 0;
        EXPECT_EQ(differing, 0);
        // Guards against both images being empty.
        EXPECT_GT(lit(bright).count, 100);
    }

    // Held elsewhere: the next text gets a texture of its own and the held one keeps its text.
    texture->retain();
    KTSize held = texture->getContentSize();
    label->setString(texts[1]);
    EXPECT_NE(label->getTexture(), texture);
    // The held texture keeps its size, which shows it was not drawn into.
    EXPECT_TRUE(texture->getContentSize().equals(held));
    texture->release();
}
