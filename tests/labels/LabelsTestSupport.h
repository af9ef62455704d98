#pragma once

// Bitmap-font fixtures: a small font over a 64 x 64 page whose glyph cells are opaque white.

#include "sprites/SpritesTestSupport.h"

#include <string>

#include "kite/labels/KTBMFontConfiguration.h"
#include "kite/labels/KTLabelBMFont.h"

namespace labelstest {

// Line height 32. A: 10 x 20, offsets (1, 2), advance 12. B: 8 x 20, advance 10. Space: advance 6.
// W: 30 wide. i: 6 wide with advance 4. Kerning A then B: -3.
inline const char* kFont =
    "info face=\"Test Face\" size=32 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=5\n"
    "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12\n"
    "char id=66 x=10 y=0 width=8 height=20 xoffset=0 yoffset=0 xadvance=10\n"
    "char id=32 x=0 y=40 width=0 height=0 xoffset=0 yoffset=0 xadvance=6\n"
    "char id=87 x=20 y=0 width=30 height=20 xoffset=0 yoffset=0 xadvance=30\n"
    "char id=105 x=50 y=0 width=6 height=20 xoffset=0 yoffset=0 xadvance=4\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-3\n";

class LabelsGLTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        SpritesGLTest::SetUp();
        ASSERT_TRUE(spritestest::writePNG(path("page.png"), 64, 64, [](int x, int y) {
            bool glyph = y < 20 && x < 56;
            return spritestest::RGBA{255, 255, 255, static_cast<unsigned char>(glyph ? 255 : 0)};
        }));
        spritestest::writeText(path("font.fnt"), kFont);
    }
    void TearDown() override {
        kite::ktPurgeBMFontConfigurations();
        SpritesGLTest::TearDown();
    }
    static std::string realworld(const std::string& name) {
        const char* root = getenv("SKYRUN_REALWORLD_DIR");
        return std::string(root ? root : "") + "/bmfont/" + name;
    }
};

} // namespace labelstest
