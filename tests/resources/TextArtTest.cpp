// Pictures that carry their words: the words read against the picture under them, they go where
// the manifest places them, and the list beside the bundle tells the layout check which
// pictures carry words (and where) and which are plates or figures.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "resources/BundleReaders.h"
#include "resources/ManifestRun.h"

namespace {

using TextArt = bundletest::ManifestRun;

double channel(unsigned char v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const unsigned char* p) {
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

double contrast(const unsigned char* a, const unsigned char* b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the words' inner pixels (where the picture with words differs from the same
// picture without, and so do all eight neighbours: the fill, not its halo or soft edge) that
// stand at 4.5:1 or more against the picture without words.
double readableShare(const bundletest::Image& words, const bundletest::Image& plain) {
    const int w = words.width, h = words.height;
    auto changed = [&](int x, int y) {
        const unsigned char* a = &words.rgba[(size_t(y) * w + x) * 4];
        const unsigned char* b = &plain.rgba[(size_t(y) * w + x) * 4];
        return b[3] >= 250 &&
               std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) >= 30;
    };
    long inner = 0, readable = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = changed(x + dx, y + dy);
            if (!all)
                continue;
            ++inner;
            const size_t i = (size_t(y) * w + x) * 4;
            readable += contrast(&words.rgba[i], &plain.rgba[i]) >= 4.5;
        }
    return inner ? double(readable) / inner : 0;
}

TEST_F(TextArt, WordsReadAgainstTheirOwnBackground) {
    struct Case {
        const char* what;
        const char* look; // kind, size, colour
    };
    const Case cases[] = {
        {"white asked on a pale button", "button 160x60 #fff59d"},
        {"white asked on a pale board", "board 200x120 #fff8e1 textbox=20,40,160,40"},
        {"on a dark button", "button 160x60 #283593"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string plainLook = c.look;
        plainLook = plainLook.substr(0, plainLook.find(" textbox="));
        ASSERT_EQ(generate(std::string("folder t/\nwords.png ") + c.look +
                           " \"购买金币\"\nplain.png " + plainLook + "\n"),
                  0);
        bundletest::Image words, plain;
        std::string error;
        ASSERT_TRUE(bundletest::readImage((dir / "out/t/words.png").string(), words, error))
            << error;
        ASSERT_TRUE(bundletest::readImage((dir / "out/t/plain.png").string(), plain, error))
            << error;
        EXPECT_GT(readableShare(words, plain), 0.6);
    }
}

TEST_F(TextArt, MarksTellWordsAndPlatesAndWhereTheWordsAre) {
    ASSERT_EQ(
        generate("folder t/\n"
                 "buy.png button 120x50 #43a047 \"购买\"\n"
                 "panel.png board 300x200 #ffe082 role=plate\n"
                 "star.png prop 40x40 #ffeb3b star\n"
                 "deco.png prop 40x40 #ffeb3b star \"x\" role=art\n"
                 "head.png icon 56x56 #1e88e5 \"我\" role=figure\n"
                 "card.png board 200x100 #ff8f00 \"最佳|金币\" textbox=10,10,80,30;10,60,80,30 "
                 "slot=100,60,90,30\n"
                 "sheet s.plist\n"
                 "frame f.png prop 60x30 #1e88e5 rect \"好\"\n"
                 "end\n"),
        0);
    std::istringstream lines(text(".art-marks.txt"));
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '#')
            got.push_back(line);
    auto find = [&got](const std::string& head) {
        std::vector<std::vector<double>> boxes;
        for (const std::string& l : got) {
            if (l.rfind(head + " ", 0) != 0)
                continue;
            std::istringstream rest(l.substr(head.size()));
            std::vector<double> v;
            double n = 0;
            while (rest >> n)
                v.push_back(n);
            boxes.push_back(v);
        }
        return boxes;
    };
    EXPECT_EQ(find("plate file t/panel.png").size(), 1u);
    EXPECT_TRUE(find("text file t/star.png").empty());
    EXPECT_TRUE(find("text file t/deco.png").empty());
    // A figure is whole, whatever it carries.
    const auto head = find("figure file t/head.png");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0], (std::vector<double>{56, 56}));
    EXPECT_TRUE(find("text file t/head.png").empty());
    ASSERT_EQ(find("text file t/buy.png").size(), 1u);
    ASSERT_EQ(find("text frame f.png").size(), 1u);
    // The card's two words, each inside its own box.
    const auto card = find("text file t/card.png");
    ASSERT_EQ(card.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(card[i].size(), 6u);
        EXPECT_EQ(card[i][0], 200);
        EXPECT_GE(card[i][2], 10);
        EXPECT_LE(card[i][2] + card[i][4], 91);
        EXPECT_GE(card[i][3], i == 0 ? 9 : 59);
        EXPECT_LE(card[i][3] + card[i][5], i == 0 ? 41 : 91);
    }
    // The slot is dark enough for white digits.
    bundletest::Image img;
    std::string error;
    ASSERT_TRUE(bundletest::readImage((dir / "out/t/card.png").string(), img, error)) << error;
    const unsigned char* slot = &img.rgba[(size_t(75) * 200 + 145) * 4];
    const unsigned char white[4] = {255, 255, 255, 255};
    EXPECT_GE(contrast(slot, white), 4.5);
}

TEST_F(TextArt, RefusesAnUnknownRoleAndWordsThatDoNotMatchTheirBoxes) {
    EXPECT_NE(generate("folder t/\na.png prop 40x40 #ffeb3b star role=banner\n"), 0);
    EXPECT_NE(generate("folder t/\na.png board 100x100 #ffeb3b \"a|b\" textbox=0,0,50,50\n"), 0);
}

} // namespace
