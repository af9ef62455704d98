#include <gtest/gtest.h>

#include "labels/LabelsTestSupport.h"

#include <vector>

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/sprites/KTSprite.h"
#include "kite/support/ktUTF.h"
#include "kite/textures/KTTexture2D.h"

using namespace kite;
using kitetest::colorNear;
using kitetest::readPixel;
using labelstest::LabelsGLTest;

namespace {

struct Glyph {
    int tag;
    float x, y;
};

class LabelBMFontTest : public LabelsGLTest {
protected:
    KTLabelBMFont* make(const char* text, float width = -1, int alignment = 0) {
        return KTLabelBMFont::create(text, "font.fnt", width, alignment);
    }
    static std::vector<Glyph> visibleGlyphs(KTLabelBMFont* label) {
        std::vector<Glyph> out;
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(label->getChildren(), obj) {
            auto* sprite = static_cast<KTSprite*>(obj);
            if (sprite->isVisible())
                out.push_back({sprite->getTag(), sprite->getPositionX(), sprite->getPositionY()});
        }
        return out;
    }
    static std::u16string current(KTLabelBMFont* label) {
        const unsigned short* s = label->getCurrentText();
        return std::u16string(s, s + kt_wcslen(s));
    }
    static void expectGlyphs(KTLabelBMFont* label, const std::vector<Glyph>& expected) {
        std::vector<Glyph> got = visibleGlyphs(label);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].tag, expected[i].tag) << "glyph " << i;
            EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << "glyph " << i;
            EXPECT_FLOAT_EQ(got[i].y, expected[i].y) << "glyph " << i;
        }
    }
};

} // namespace

// x = pen x + x offset + width / 2 + kerning; y = pen y + line height - y offset - height / 2.
TEST_F(LabelBMFontTest, PlacesGlyphsByOffsetsAdvancesAndKerning) {
    struct Case {
        const char* text;
        std::vector<Glyph> glyphs;
        KTSize size;
    } cases[] = {
        {"AB", {{0, 6, 20}, {1, 13, 22}}, {19, 32}},
        // Kerning runs across the line break; B's tag keeps the break's place.
        {"A\nB", {{0, 6, 52}, {2, 1, 22}}, {12, 64}},
        {"A\n", {{0, 6, 20}}, {12, 32}},
        {"\n\n", {}, {0, 64}},
        // Characters the font lacks take no room and leave kerning alone.
        {"Az\xc3\xa9"
         "B",
         {{0, 6, 20}, {3, 13, 22}},
         {19, 32}},
        // The last glyph's image reaches past its advance.
        {"i", {{0, 3, 22}}, {6, 32}},
        {"", {}, {0, 0}},
    };
    KTLabelBMFont* label = make("");
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setString(c.text);
        EXPECT_STREQ(label->getString(), c.text);
        expectGlyphs(label, c.glyphs);
        EXPECT_TRUE(label->getContentSize().equals(c.size))
            << label->getContentSize().width << " x " << label->getContentSize().height;
    }
    // Glyph sprites are reused by position: a shorter text hides the rest.
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_TRUE(label->getAnchorPoint().equals(KTPoint(0.5f, 0.5f)));
}

TEST_F(LabelBMFontTest, WrapsAtWhiteSpaceOrAnywhere) {
    struct Case {
        const char* text;
        float width;
        bool anywhere;
        std::u16string shown;
    } cases[] = {
        {"AB AB", -1, false, u"AB AB"},
        {"AB AB", 0, false, u"AB AB"},
        // The second word moves whole; the space before the break is trimmed.
        {"AB AB", 30, false, u"AB\nAB"},
        // A word wider than the width is never split.
        {"ABAB", 10, false, u"ABAB"},
        {"ABAB", 24, true, u"AB\nAB"},
        // A glyph wider than the width alone stands on its own line instead of breaking forever.
        {"WW", 10, true, u"W\nW"},
        {"W", 10, true, u"W"},
        // Explicit breaks, blank lines and characters without glyphs survive wrapping.
        {"A\n\nB", 30, false, u"A\n\nB"},
        {"Az AB", 40, false, u"Az AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KTLabelBMFont* label = make(c.text, c.width);
        ASSERT_NE(label, nullptr);
        label->setLineBreakWithoutSpace(c.anywhere);
        EXPECT_EQ(current(label), c.shown);
        EXPECT_STREQ(label->getString(), c.text);
    }

    // The wrapped second line starts at the left again.
    KTLabelBMFont* label = make("AB AB", 30);
    expectGlyphs(label, {{0, 6, 52}, {1, 13, 54}, {3, 6, 20}, {4, 13, 22}});
    EXPECT_FLOAT_EQ(label->getContentSize().height, 64);
    // Scale takes part in the measure: at half size both words fit.
    label->setScale(0.5f);
    EXPECT_EQ(current(label), u"AB AB");
}

TEST_F(LabelBMFontTest, AlignsEachLine) {
    // Widest line "AB" is 19; "A" ends at 11, "AB" at 17.
    struct Case {
        int alignment;
        std::vector<Glyph> glyphs;
    } cases[] = {
        {0, {{0, 6, 52}, {2, 6, 20}, {3, 13, 22}}},
        {1, {{0, 10, 52}, {2, 7, 20}, {3, 14, 22}}},
        {2, {{0, 14, 52}, {2, 8, 20}, {3, 15, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        KTLabelBMFont* label = make("A\nAB", -1, c.alignment);
        ASSERT_NE(label, nullptr);
        expectGlyphs(label, c.glyphs);
    }
    // A line ending in a character the font lacks is measured to its last glyph.
    KTLabelBMFont* label = make("Az\nAB", -1, 2);
    expectGlyphs(label, {{0, 14, 52}, {3, 8, 20}, {4, 15, 22}});
}

// Children a caller adds are no glyphs: layout leaves them alone and never waits for them.
TEST_F(LabelBMFontTest, IgnoresChildrenThatAreNotGlyphs) {
    KTLabelBMFont* label = make("AB AB", 30, 1);
    ASSERT_NE(label, nullptr);
    KTSprite* extra = KTSprite::createWithTexture(label->getTexture(), KTRect(0, 0, 4, 4));
    label->addChild(extra, 0, 7);
    KTSprite* sameTag = KTSprite::createWithTexture(label->getTexture(), KTRect(0, 0, 4, 4));
    label->addChild(sameTag, 0, 1);
    extra->setPosition(KTPoint(100, 100));
    label->setString("A B A B A B");
    label->setLineBreakWithoutSpace(true);
    EXPECT_TRUE(extra->getPosition().equals(KTPoint(100, 100)));
    EXPECT_TRUE(extra->isVisible());
    // Breaking anywhere trims the pending word only: the space before each break stays.
    EXPECT_EQ(current(label), u"A B \nA B \nA B");
    label->removeChild(extra, true);
    label->removeChild(sameTag, true);

    // A glyph the caller removed is made again.
    label->removeChild(label->getChildByTag(0), true);
    label->setString("AB");
    expectGlyphs(label, {{1, 14, 22}, {0, 7, 20}});
}

TEST_F(LabelBMFontTest, TintsAndFadesItsGlyphs) {
    KTLabelBMFont* label = make("AB");
    ASSERT_NE(label, nullptr);
    label->setColor(ktColor3B{255, 0, 0});
    label->setOpacity(128);
    auto* glyph = static_cast<KTSprite*>(label->getChildByTag(0));
    EXPECT_EQ(glyph->getDisplayedColor().r, 255);
    EXPECT_EQ(glyph->getDisplayedColor().g, 0);
    EXPECT_EQ(glyph->getDisplayedOpacity(), 128);
    // New glyphs take the label's colour at once.
    label->setString("ABA");
    EXPECT_EQ(static_cast<KTSprite*>(label->getChildByTag(2))->getDisplayedColor().g, 0);

    // The cascade flag is reported as off, yet the label follows a cascading parent.
    KTLayerColor* parent = KTLayerColor::create(ktColor4B{0, 0, 255, 255});
    parent->setCascadeColorEnabled(true);
    parent->addChild(label);
    label->setCascadeColorEnabled(true);
    EXPECT_FALSE(label->isCascadeColorEnabled());
    label->setColor(ktColor3B{255, 255, 255});
    EXPECT_EQ(label->getDisplayedColor().r, 0);
    EXPECT_EQ(label->getDisplayedColor().b, 255);
    EXPECT_EQ(label->getColor().r, 255);
    parent->removeChild(label, true);
}

TEST_F(LabelBMFontTest, DrawsInOneCallAndSurvivesAPurge) {
    KTLabelBMFont* label = make("AB");
    ASSERT_NE(label, nullptr);
    KTLabelBMFont* twin = make("A");
    EXPECT_EQ(twin->getConfiguration(), label->getConfiguration());

    // Purging the cache while the label shows does not break it.
    KTBMFontConfiguration::create(path("font.fnt").c_str()); // parses without touching the cache
    KTLabelBMFont::purgeCachedData();
    label->setString("BA");
    label->setColor(ktColor3B{0, 255, 0});
    label->setAnchorPoint(KTPointZero);
    label->setPosition(KTPoint(100, 100));

    g_uNumberOfDraws = 0;
    label->visit();
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    // B covers x 100..108 and y 112..132, A x 111..121 and y 110..130.
    EXPECT_TRUE(colorNear(readPixel(103, 115), ktColor4B{0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(readPixel(114, 115), ktColor4B{0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(readPixel(140, 115), ktColor4B{0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(readPixel(103, 140), ktColor4B{0, 0, 0, 255}));

    // A new label of the same name reads the file again.
    KTLabelBMFont* fresh = make("A");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->getConfiguration(), label->getConfiguration());
}

TEST_F(LabelBMFontTest, MissingFontOrPageGivesNoLabel) {
    EXPECT_EQ(KTLabelBMFont::create("A", "missing.fnt"), nullptr);
    spritestest::writeText(path("nopage.fnt"), "common lineHeight=8\n"
                                               "page id=0 file=\"gone.png\"\n");
    EXPECT_EQ(KTLabelBMFont::create("A", "nopage.fnt"), nullptr);
    spritestest::writeText(path("nofile.fnt"), "common lineHeight=8\n");
    EXPECT_EQ(KTLabelBMFont::create("A", "nofile.fnt"), nullptr);

    // Without a font: no glyphs for any text.
    KTLabelBMFont* empty = KTLabelBMFont::create();
    ASSERT_NE(empty, nullptr);
    empty->setString("AB");
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_TRUE(empty->getContentSize().equals(KTSizeZero));
    EXPECT_STREQ(empty->getString(), "AB");
}
