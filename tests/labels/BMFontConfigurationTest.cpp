/*
 * Checks how KTBMFontConfiguration reads .fnt text: padding from the info line, line height from
 * common, the atlas path from page lines, glyph rectangles, offsets and advances from char lines,
 * and kerning pairs. Broken lines are dropped one at a time while the rest of the file still
 * loads. ktLoadBMFontConfiguration keeps one configuration per name string, caches no failed load,
 * and reads the file again after ktPurgeBMFontConfigurations. Each test writes its font into the
 * fixture's directory with writeText and reads it back. Real-world and bundle fonts come from
 * environment directories, and a separate test covers the UTF-8 and UTF-16 helpers.
 */
#include <gtest/gtest.h>

#include "labels/LabelsTestSupport.h"

#include <filesystem>

#include "kite/support/ktUTF.h"

using namespace kite;
using labelstest::LabelsGLTest;
using spritestest::writeText;

namespace {

class BMFontConfigurationTest : public LabelsGLTest {};

} // namespace

TEST_F(BMFontConfigurationTest, ReadsGlyphsKerningPaddingAndPage) {
    // The file mixes CRLF endings, runs of blanks, a trailing blank and a last line with no
    // newline, and it defines two pages and char 65 twice, so each check below shows which
    // duplicate wins.
    writeText(path("crlf.fnt"),
              "info face=\"Two Words\" size=12 padding=1,2,3,4 spacing=1,1\r\n"
              "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=2\r\n"
              "page id=0 file=\"first.png\"\r\n"
              "page id=1 file=\"second.png\"\r\n"
              "chars count=2\r\n"
              "char id=65   x=1     y=2     width=3     height=4     xoffset=-5    yoffset=6    "
              "xadvance=7     page=0  chnl=15\r\n"
              "char id=65 x=10 y=20 width=30 height=40 xoffset=1 yoffset=2 xadvance=3\r\n"
              "kernings count=1\r\n"
              "kerning first=65  second=66  amount=-2  \r\n"
              "kerning first=66 second=65 amount=4");
    KTBMFontConfiguration* config = KTBMFontConfiguration::create(path("crlf.fnt").c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_commonHeight, 18);
    // The four padding values map in order to top, right, bottom and left.
    EXPECT_EQ(config->m_padding.top, 1);
    EXPECT_EQ(config->m_padding.right, 2);
    EXPECT_EQ(config->m_padding.bottom, 3);
    EXPECT_EQ(config->m_padding.left, 4);
    // The last page line wins, beside the .fnt file.
    EXPECT_EQ(config->m_atlasName, path("second.png"));
    // A code defined twice: the later definition.
    ASSERT_EQ(config->getGlyphDefinitions().size(), 1u);
    // 'A' is code 65, and every value checked below comes from the second char line that names it.
    const ktBMFontDef* a = config->glyphDefinition('A');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->rect.equals(KTRect(10, 20, 30, 40)));
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 3);
    // The character set holds 65 once even though two char lines name it.
    EXPECT_EQ(*config->m_characterSet, std::set<unsigned int>{'A'});
    EXPECT_EQ(config->kerningAmount('A', 'B'), -2);
    EXPECT_EQ(config->kerningAmount('B', 'A'), 4);
    // A pair without a kerning line yields 0, and order matters, so (A, B) and (B, A) give
    // different amounts.
    EXPECT_EQ(config->kerningAmount('A', 'A'), 0);
}

// Lines that lack a key or carry a value out of range are skipped; the rest of the file stands.
TEST_F(BMFontConfigurationTest, SkipsBrokenLines) {
    // This line is appended after every broken one, so a failure that spilled past its own line
    // would lose 'B' from the character set.
    const char* good = "char id=66 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n";
    struct Case {
        const char* line;
    } cases[] = {
        {"char id=67 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0\n"},               // no advance
        {"char id=70000 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n"}, // past 16 bits
        {"char id=67 x=0 y=0 width=-8 height=8 xoffset=0 yoffset=0 xadvance=8\n"},
        {"char id=67 x=0 y=0 width=8 height=8 xoffset=40000 yoffset=0 xadvance=8\n"},
        {"char id=67 x=nan y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n"},
        {"char id=6x7 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n"},
        {"char id=67 letter=\"x=\" y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n"},
        {"kerning first=66 second=99999 amount=1\n"},
        {"kerning first=66 amount=1\n"},
        {"page id=0\n"},
        {"page id=0 file=\"\"\n"},
        {"common lineHeight=-3\n"},
        {"common lineHeight=\n"},
        {"info face=\"x\" padding=1,2,3\n"},
    };
    // Each case rewrites bad.fnt with the same valid header, one broken line and the good char, so
    // the checks show that the broken line cancelled neither the header values nor the later
    // glyph.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeText(path("bad.fnt"), std::string("info face=\"f\" padding=0,0,0,0\n"
                                               "common lineHeight=10\n"
                                               "page id=0 file=\"page.png\"\n") +
                                       c.line + good);
        KTBMFontConfiguration* config = KTBMFontConfiguration::create(path("bad.fnt").c_str());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(*config->m_characterSet, std::set<unsigned int>{'B'});
        // Only the two kerning cases could add pairs, and both are broken, so every case expects
        // none.
        EXPECT_EQ(config->getKerningCount(), 0u);
        // Negative and empty line heights are rejected, which leaves the header's 10.
        EXPECT_EQ(config->m_commonHeight, 10);
        EXPECT_EQ(config->m_atlasName, path("page.png"));
    }
}

TEST_F(BMFontConfigurationTest, CacheKeepsOneConfigurationPerName) {
    KTBMFontConfiguration* first = ktLoadBMFontConfiguration(path("font.fnt").c_str());
    ASSERT_NE(first, nullptr);
    // A second load by the same path returns the cached pointer instead of parsing again.
    EXPECT_EQ(ktLoadBMFontConfiguration(path("font.fnt").c_str()), first);
    // The same file under another name is another entry.
    KTBMFontConfiguration* relative = ktLoadBMFontConfiguration("font.fnt");
    ASSERT_NE(relative, nullptr);
    EXPECT_NE(relative, first);

    // A missing file is not cached: a later load retries.
    EXPECT_EQ(ktLoadBMFontConfiguration("late.fnt"), nullptr);
    // Writing the file after a failed load shows that the failure left no entry behind.
    writeText(path("late.fnt"), labelstest::kFont);
    EXPECT_NE(ktLoadBMFontConfiguration("late.fnt"), nullptr);

    // After a purge the next load reads the file again.
    first->retain();
    ktPurgeBMFontConfigurations();
    // The rewritten file has only a line height of 7, so the reload's value proves the file was
    // read again, while first keeps its 32.
    writeText(path("font.fnt"), "common lineHeight=7\n");
    KTBMFontConfiguration* again = ktLoadBMFontConfiguration(path("font.fnt").c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->m_commonHeight, 7);
    EXPECT_EQ(first->m_commonHeight, 32);
    first->release();
}

// Files written by font tools other than ours: quoted face names with blanks, runs of blanks
// between fields, letter fields, padding and spacing lists.
TEST_F(BMFontConfigurationTest, ReadsRealWorldFonts) {
    // Skips instead of failing when the directory lacks the files.
    if (!std::filesystem::exists(realworld("test.fnt")))
        GTEST_SKIP() << "SKYRUN_REALWORLD_DIR has no bmfont";

    KTBMFontConfiguration* digits = ktLoadBMFontConfiguration(realworld("test.fnt").c_str());
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->m_commonHeight, 54);
    EXPECT_EQ(digits->m_characterSet->size(), 11u);
    EXPECT_EQ(digits->m_atlasName, realworld("test.png"));
    const ktBMFontDef* one = digits->glyphDefinition('1');
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->rect.equals(KTRect(60, 0, 19, 54)));
    EXPECT_EQ(one->xAdvance, 19);

    KTBMFontConfiguration* dino =
        ktLoadBMFontConfiguration(realworld("test-font-text.fnt").c_str());
    ASSERT_NE(dino, nullptr);
    EXPECT_EQ(dino->m_commonHeight, 16);
    EXPECT_EQ(dino->m_padding.top, 1);
    EXPECT_EQ(dino->m_padding.left, 4);
    EXPECT_EQ(dino->m_characterSet->size(), 2u);
    EXPECT_EQ(dino->kerningAmount(70, 74), -1);
    const ktBMFontDef* f = dino->glyphDefinition(70);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->xOffset, -5);
    EXPECT_EQ(f->yOffset, -3);
    EXPECT_EQ(dino->m_atlasName, realworld("test-font_0.png"));

    // Both pages load (one is an 8-bit grey image) and the labels lay out.
    KTLabelBMFont* score = KTLabelBMFont::create("-10", realworld("test.fnt").c_str());
    ASSERT_NE(score, nullptr);
    // The width is 30 + 19 + 30 for the three glyphs, with '1' supplying the 19 checked above, and
    // the height is the line height 54.
    EXPECT_TRUE(score->getContentSize().equals(KTSize(30 + 19 + 30, 54)));
    KTLabelBMFont* word = KTLabelBMFont::create("FJ", realworld("test-font-text.fnt").c_str());
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getChildrenCount(), 2u);
    // F's advance 17, less one for the pair, then J's 18, widened by its 28-pixel image.
    EXPECT_FLOAT_EQ(word->getContentSize().width, 16 + 18 + 28 - 18);
}

TEST(UTF16Test, ConvertsUTF8ByWholeSequences) {
    struct Case {
        const char* utf8;
        std::vector<unsigned short> units;
    } cases[] = {
        {"", {}},
        {"ab", {'a', 'b'}},
        {"\xc3\xa9", {0x00e9}},
        {"\xa9", {0xffff}},
        {"\xf0\x9f\x98\x80", {0xf600}},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", {0x4f60, 0x597d}},
        {"\xc3x", {0xffff}}, // the follow-up byte is no continuation: one bad character
        {"\xe4\xbd", {0xffff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        // Starting at -1 makes a call that never writes the count fail the size check.
        long count = -1;
        // Each case is NUL-terminated and passed with length -1. The table expects one unit for
        // each complete sequence and a single 0xffff for a stray or truncated one.
        unsigned short* units = kt_utf8_to_utf16(c.utf8, -1, &count);
        EXPECT_EQ(kt_utf16_vec_from_utf16_str(units), c.units);
        EXPECT_EQ(count, static_cast<long>(c.units.size()));
        // The test frees the returned buffer with delete[], so the caller owns it.
        delete[] units;
    }
    // With a limit of 2 bytes, 'a' counts and the sequence cut off by the limit does not, giving
    // 1.
    EXPECT_EQ(kt_utf8_char_count("a\xc3\xa9", 2), 1);
    // A null string counts as zero characters whatever limit is given.
    EXPECT_EQ(kt_utf8_char_count(nullptr, 4), 0);

    std::vector<unsigned short> text = {'a', ' ', 0x3000, '\n'};
    // Every trailing unit here counts as white space, including 0x3000 and the newline, so only
    // 'a' remains.
    kt_utf16_trim_trailing_ws(text);
    EXPECT_EQ(text, std::vector<unsigned short>{'a'});
    // Returns the index of the last unit that differs from the given one, here 1, or -1 when every
    // unit matches.
    EXPECT_EQ(kt_utf16_find_last_not_char({' ', 'x', ' '}, ' '), 1);
    EXPECT_EQ(kt_utf16_find_last_not_char({' ', ' '}, ' '), -1);
}

// The generator's fonts load and lay out.
TEST_F(BMFontConfigurationTest, BundleFontsLoad) {
    const char* bundle = getenv("SKYRUN_BUNDLE_DIR");
    // Unlike the real-world test, a missing bundle directory fails rather than skips.
    ASSERT_NE(bundle, nullptr);
    std::string font = std::string(bundle) + "/fonts/kite_demo.fnt";
    KTLabelBMFont* label = KTLabelBMFont::create("Sky Run 2026", font.c_str());
    ASSERT_NE(label, nullptr);
    // The text has twelve characters, spaces included, and gives twelve children.
    EXPECT_EQ(label->getChildrenCount(), 12u);
    // The text is a single line, so the height is one line height of 32.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 32);
    EXPECT_GT(label->getContentSize().width, 100);
}
