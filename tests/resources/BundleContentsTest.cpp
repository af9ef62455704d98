// What the game asks of particular files: digit strips and nine-slice frames
// of the right size, every numbered frame series and costume part it plays,
// and the UI texts with their number formats.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "resources/BundleReaders.h"

namespace fs = std::filesystem;
using namespace bundletest;

namespace {

// Paths are joined under SKYRUN_BUNDLE_DIR; when it is unset the path starts at the root, and each
// failed read names the path it tried.
std::string bundle(const std::string& rel) {
    const char* dir = std::getenv("SKYRUN_BUNDLE_DIR");
    return std::string(dir ? dir : "") + "/" + rel;
}

// Cell sizes are those the screens draw with: coinNum at 25x32 must be a strip of 250x32.
TEST(BundleContents, DigitStripsHoldTenCellsOfTheirSize) {
    struct Strip {
        const char* path;
        int cellW, cellH;
    };
    const Strip strips[] = {
        {"images/Scene/MainGame/top/coinNum.png", 25, 32},
        {"images/Scene/MainGame/top/metreNum.png", 25, 32},
        {"images/Scene/MainGame/top/zero_coin.png", 25, 32},
        {"images/Scene/MainGame/top/zero_metre.png", 25, 32},
        {"images/Number/num_getcoin.png", 32, 42},
        {"images/Number/num_dailylog.png", 14, 16},
        {"images/Scene/Tip/SeckillBuy/seckill_num_prop.png", 11, 20},
    };
    for (const Strip& s : strips) {
        Image img;
        std::string err;
        // ASSERT stops the test at the first strip that cannot be read, since the pixel checks
        // below index its buffer.
        ASSERT_TRUE(readImage(bundle(s.path), img, err)) << s.path << ": " << err;
        // One row from '0': the label reads the grid as width / cell by height / cell.
        EXPECT_EQ(img.width, 10 * s.cellW) << s.path;
        EXPECT_EQ(img.height, s.cellH) << s.path;
        // Every cell has ink.
        for (int c = 0; c < 10; ++c) {
            bool ink = false;
            for (int y = 0; y < img.height && !ink; ++y)
                for (int x = c * s.cellW; x < (c + 1) * s.cellW && !ink; ++x)
                    ink = img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 128;
            EXPECT_TRUE(ink) << s.path << " digit " << c << " is empty";
        }
    }
}

// The picture must be wider than x + w and taller than y + h, so some edge is left to the right of
// and below the stretched middle: leafBoard's insets 43, 38, 5, 1 need at least 49 by 40 pixels.
TEST(BundleContents, NineSliceFramesLeaveRoomForTheirCapInsets) {
    struct Nine {
        const char* path;
        int x, y, w, h; // cap insets as the screens give them
    };
    const Nine frames[] = {
        {"images/Common/leafBoard_nineSprite.png", 43, 38, 5, 1},
        {"images/Scene/Tip/tipLayer_nineSprite.png", 14, 15, 1, 1},
        {"images/Scene/TopNode/topNode_nineSprite_coinbg.png", 9, 2, 1, 14},
    };
    for (const Nine& n : frames) {
        Image img;
        std::string err;
        ASSERT_TRUE(readImage(bundle(n.path), img, err)) << n.path << ": " << err;
        EXPECT_GT(img.width, n.x + n.w) << n.path;
        EXPECT_GT(img.height, n.y + n.h) << n.path;
    }
}

// Pools the frame names of every .plist under images/Plist, however deep; a plist that fails to
// read is reported while the others are still collected, one without a frames dict adds nothing,
// and a name packed in two sheets counts once.
std::set<std::string> allFrameNames() {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(bundle("images/Plist"))) {
        if (e.path().extension() != ".plist")
            continue;
        PlistValue root;
        std::string err;
        EXPECT_TRUE(readPlist(e.path().string(), root, err)) << e.path() << ": " << err;
        if (const PlistValue* frames = root.find("frames"))
            for (const auto& [name, f] : frames->dict)
                names.insert(name);
    }
    return names;
}

// Pads to three digits: numbered("hit_", 5) gives hit_005.png.
std::string numbered(const std::string& prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return prefix + buf + ".png";
}

// Every frame from 001 up to last must be in some sheet; since all sheets' names are pooled, which
// sheet holds it does not matter.
TEST(BundleContents, SheetsHoldEveryFrameSeriesTheGamePlays) {
    const std::set<std::string> names = allFrameNames();
    struct Series {
        const char* prefix;
        int last;
    };
    const Series series[] = {
        {"kuca_boom_", 8},
        {"baozha_", 6},
        {"pingBreak_", 4},
        {"role_down_", 5},
        {"xiaoyan_", 21},
        {"sandian_", 4},
        {"xiaoshandian_", 5},
        {"sheyingshi_", 8},
        {"hit_", 5},
        {"xiaobaozhatongyong_", 12},
        {"JZE_left_", 3},
        {"JZE_right_", 3},
        {"lvjuren_yan_", 16},
        {"littleKZ_blink_", 3},
        {"littleKZ_speak_", 4},
        {"02_", 3},
        {"03_", 3},
        {"04_", 5},
        {"06_", 3},
        {"08_", 3},
        {"09_", 3},
        {"010_", 3},
        {"11_", 2},
        {"12_", 3},
        {"dama_", 4},
        {"daye_", 2},
        {"taiyang_", 5},
        {"xiaohai_", 2},
        {"monkey_", 11},
        {"mogu1_", 7},
        {"mogu2_", 7},
        {"girl_jnstyle_", 4},
        {"boy_jnstyle_", 10},
        {"appledance_", 4},
        {"plane_", 4},
        {"xitieshi_", 2},
        {"yifu_", 2},
        {"dunpai_", 2},
        {"pingzi_", 2},
        {"boompig_", 2},
    };
    for (const Series& s : series)
        for (int n = 1; n <= s.last; ++n)
            EXPECT_TRUE(names.count(numbered(s.prefix, n)))
                << numbered(s.prefix, n) << " is in no sheet";
    // These frames are numbered without padding, bossbglight1.png to bossbglight6.png, so they are
    // checked apart from the series.
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(names.count("bossbglight" + std::to_string(n) + ".png")) << n;
    // A single frame with no number, beside the numbered boompig_ series.
    EXPECT_TRUE(names.count("boompig_die.png"));
}

// A picture as the game draws it, by name: a bundle file, or a frame cut from its sheet's page.
struct Picture {
    // The frame or file name, used only in failure messages.
    std::string name;
    Image image;
};

// On a failed read the test is marked failed but an empty picture is returned, so the comparisons
// that follow still run.
Picture filePicture(const std::string& path) {
    Picture p{path, {}};
    std::string err;
    EXPECT_TRUE(readImage(bundle(path), p.image, err)) << path << ": " << err;
    return p;
}

// The frame is cut out of the sheet's page by readFrame; the picture is named by the frame alone.
Picture framePicture(const std::string& sheet, const std::string& frame) {
    Picture p{frame, {}};
    std::string err;
    EXPECT_TRUE(readFrame(bundle(sheet), frame, p.image, err)) << sheet << ": " << err;
    return p;
}

// Fails on every pair of the pictures that must tell apart (all pairs unless `apart` picks
// them) and that are the same picture.
void expectApart(const std::vector<Picture>& pictures,
                 const std::function<bool(size_t, size_t)>& apart = nullptr) {
    // Each unordered pair is checked once, j after i; two pictures count as the same only when the
    // width, the height and every RGBA byte all match, so a single differing pixel tells them
    // apart.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            if (apart && !apart(i, j))
                continue;
            const Image &a = pictures[i].image, &b = pictures[j].image;
            EXPECT_FALSE(a.width == b.width && a.height == b.height && a.rgba == b.rgba)
                << pictures[i].name << " and " << pictures[j].name << " are the same picture";
        }
}

TEST(BundleContents, PlaneFramesDifferSoTheFlightMoves) {
    // The sky map loops plane_001 to plane_004: each must differ from the one before it.
    std::vector<Picture> frames;
    for (int n = 1; n <= 4; ++n)
        frames.push_back(framePicture("images/Plist/people/plane.plist", numbered("plane_", n)));
    // Picks the neighbours (0, 1), (1, 2), (2, 3) and the wrap from plane_004 back to plane_001,
    // (0, 3); frames two apart, such as 001 and 003, may match.
    expectApart(frames, [](size_t i, size_t j) { return j == i + 1 || (i == 0 && j == 3); });
}

TEST(BundleContents, ChildFramesDifferSoTheChildWalks) {
    // The child on a deck plays xiaohai_001 and xiaohai_002 in a loop.
    expectApart({framePicture("images/Plist/people/xiaohai.plist", "xiaohai_001.png"),
                 framePicture("images/Plist/people/xiaohai.plist", "xiaohai_002.png")});
}

TEST(BundleContents, ShopPicturesTellTheGoodsApart) {
    // shop_cloth_N shows clothes type N as the run dresses the hero in it. The run has no dress
    // for 1, 8, 9, 12, 16 and 18 and leaves him as he stands: those share one picture; every
    // other pair stands for two different looks.
    const std::set<size_t> undressed = {1, 8, 9, 12, 16, 18};
    // The loop starts at 0, so a picture's index in clothes is its type number, as the undressed
    // set expects.
    std::vector<Picture> clothes;
    for (int n = 0; n <= 18; ++n)
        clothes.push_back(filePicture("images/Scene/Shop/" + numbered("shop_cloth_", n)));
    // A pair is skipped only when both of its types are undressed: 8 and 9 may match, 8 and 10
    // must differ.
    expectApart(clothes,
                [&](size_t i, size_t j) { return !undressed.count(i) || !undressed.count(j); });
    // Every coin pack shows its own amount.
    std::vector<Picture> coins;
    for (int n = 1; n <= 5; ++n)
        coins.push_back(filePicture("images/Scene/Shop/" + numbered("shop_coin_", n)));
    expectApart(coins);
}

// Each of the 18 prefixes with each of the 22 parts must name a frame somewhere, 396 names in all;
// prefix and part are joined with no separator, so "2" gives 2hair.png.
TEST(BundleContents, EveryCostumeHasEveryPart) {
    const std::set<std::string> names = allFrameNames();
    const char* const prefixes[] = {"fei/", "2",    "XC_", "XJC_", "MW_", "SBD_",
                                    "LG_",  "GLQ_", "8",   "9",    "XY_", "YT_",
                                    "12",   "HD_",  "WJ_", "WCW_", "16",  "DZ_"};
    const char* const parts[] = {
        "hair.png",      "hair1.png",     "zuojian.png",    "youjian.png",    "zuosou.png",
        "yousou.png",    "zuojiao.png",   "youjiao.png",    "cloth.png",      "body.png",
        "kuzi0.png",     "kuzi1.png",     "kuzi2.png",      "zuobi.png",      "youbi.png",
        "zuosouwan.png", "yousouwan.png", "zuojiaowan.png", "youjiaowan.png", "zuodatui.png",
        "youdatui.png",  "xiongjiaA.png"};
    for (const char* p : prefixes)
        for (const char* part : parts)
            EXPECT_TRUE(names.count(std::string(p) + part)) << p << part << " is in no sheet";
}

TEST(BundleContents, StringTableHasEveryKeyWithItsNumberFormats) {
    std::map<std::string, std::string> t;
    std::string err;
    ASSERT_TRUE(readStringTable(bundle("doc/string_cn.xml"), t, err)) << err;

    std::vector<std::string> keys = {
        "tip_string_buysucceed",   "tip_string_proptoplevel",   "tip_string_acqedclothes",
        "tip_string_noticket",     "tip_string_nocoin",         "promote_result_charge",
        "promote_result_morecoin", "promote_result_getclothes", "promote_result_getshield",
        "promote_result_getpower", "promote_result_getmagnet",  "promote_result_addlimit",
        "package_desc_000",        "package_desc_001",          "robotNameList"};
    char buf[64];
    // Numbered keys are built with three-digit padding: nonsense_KZ_001 to 004, nonsense_PX_001 to
    // 003 and promote_desc_000 to 003.
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(buf, sizeof buf, "nonsense_KZ_%03d", i);
        keys.push_back(buf);
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(buf, sizeof buf, "nonsense_PX_%03d", i);
        keys.push_back(buf);
    }
    for (int i = 0; i <= 3; ++i) {
        std::snprintf(buf, sizeof buf, "promote_desc_%03d", i);
        keys.push_back(buf);
    }
    // Shop goods 0-30 (props, costumes, coins, tickets).
    for (int i = 0; i <= 30; ++i) {
        std::snprintf(buf, sizeof buf, "goodsDesc_%03d", i);
        keys.push_back(buf);
        std::snprintf(buf, sizeof buf, "clothesRollTitles_%03d", i);
        keys.push_back(buf);
    }
    for (const std::string& k : keys) {
        // Presence is asserted first because t[k] on a missing key would insert an empty value
        // into the map.
        ASSERT_TRUE(t.count(k)) << k << " is missing";
        EXPECT_FALSE(t[k].empty()) << k;
    }
    // Each taskDesc_ key needs a taskSimpleDesc_ key with the same suffix; substr(9) drops the
    // nine characters of taskDesc_, so taskDesc_007 pairs with taskSimpleDesc_007.
    int tasks = 0;
    for (const auto& [k, v] : t)
        if (k.rfind("taskDesc_", 0) == 0) {
            ++tasks;
            EXPECT_TRUE(t.count("taskSimpleDesc_" + k.substr(9))) << k << " has no short form";
        }
    // A task draw takes the ids 0-25.
    EXPECT_EQ(tasks, 26);
    // A count of 26 with every id from 000 to 025 present leaves no gap and no extra task key.
    for (int i = 0; i <= 25; ++i) {
        std::snprintf(buf, sizeof buf, "taskDesc_%03d", i);
        EXPECT_TRUE(t.count(buf)) << buf;
    }

    // Exactly one %d where the game formats a number; no stray % anywhere else.
    for (const auto& [k, v] : t) {
        // Only these two values are formatted: their first % must start %d and no second % may
        // follow; every other value may hold no % at all, %% included.
        bool formatted = k == "promote_result_charge" || k == "promote_result_morecoin";
        size_t first = v.find('%');
        if (formatted) {
            ASSERT_NE(first, std::string::npos) << k;
            EXPECT_EQ(v.compare(first, 2, "%d"), 0) << k << ": " << v;
            EXPECT_EQ(v.find('%', first + 1), std::string::npos) << k << ": " << v;
        } else {
            EXPECT_EQ(first, std::string::npos) << k << " has a % but is shown as it stands: " << v;
        }
    }

    // Splits the list on commas: a leading, trailing or doubled comma, or an empty list, yields an
    // empty name and fails; duplicates collapse in the set, so the 50 counts distinct names.
    std::set<std::string> robots;
    std::string names = t["robotNameList"];
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        std::string one =
            names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        EXPECT_FALSE(one.empty()) << "empty robot name";
        robots.insert(one);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    EXPECT_GE(robots.size(), 50u);
}

TEST(BundleContents, TracksLoopWithoutSilenceAtTheirEnds) {
    // Encoder delay and padding are declared in the files, so the decoded
    // track is exactly the loop: sound right from its first and up to its
    // last few milliseconds.
    for (const char* track : {"music/bg_ready.mp3", "music/bg_gaming_city.mp3",
                              "music/bg_gaming_hill.mp3", "music/bg_gaming_sea.mp3"}) {
        std::vector<short> s;
        long frames = 0;
        std::string err;
        ASSERT_TRUE(readSound(bundle(track), frames, err, &s)) << track << ": " << err;
        // At least 88200 samples, so the two edges checked below lie far apart inside the track.
        ASSERT_GT(s.size(), 22050u * 4) << track << " is shorter than a few seconds";
        auto loud = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                if (std::abs(s[i]) > 300)
                    return true;
            return false;
        };
        // 441 samples; a sample whose absolute value is above 300 counts as sound.
        const size_t edge = 22050 / 50; // 20 ms
        EXPECT_TRUE(loud(0, edge)) << track << " starts with silence";
        EXPECT_TRUE(loud(s.size() - edge, s.size())) << track << " ends with silence";
    }
}

} // namespace

TEST(BundleContents, RunSheetsHoldEachPictureAsItsFileShowsIt) {
    // The run draws its theme pictures and items from these sheets when they are loaded: each
    // frame must be its file pixel for pixel, with the edge repeated around it for filtering.
    struct Packed {
        const char* sheet;
        const char* folder;
        const char* prefix;
        // An empty also matches no file name, so only the prefixed files are counted for those
        // sheets.
        const char* also; // one more file the sheet packs
    };
    const Packed sheets[] = {
        {"images/Plist/map/map0.plist", "images/Scene/MainGame/map/", "0_", "meteor.png"},
        {"images/Plist/map/map1.plist", "images/Scene/MainGame/map/", "1_", ""},
        {"images/Plist/map/map2.plist", "images/Scene/MainGame/map/", "2_", ""},
        {"images/Plist/map/map3.plist", "images/Scene/MainGame/map/", "3_", ""},
        {"images/Plist/item/items.plist", "images/Scene/MainGame/item/", "item_", ""},
    };
    for (const Packed& p : sheets) {
        PlistValue root;
        std::string err;
        ASSERT_TRUE(readPlist(bundle(p.sheet), root, err)) << p.sheet << ": " << err;
        std::string pagePath = p.sheet;
        // Replaces the last six characters, .plist, with .png: map0.plist's page is map0.png.
        pagePath.replace(pagePath.size() - 6, 6, ".png");
        Image page;
        ASSERT_TRUE(readImage(bundle(pagePath), page, err)) << pagePath << ": " << err;
        const PlistValue* frames = root.find("frames");
        ASSERT_TRUE(frames) << p.sheet;
        // The frame count must equal the number of prefixed files plus also; with each frame then
        // read back from the folder by its own name, a packed frame without a file fails as well.
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(bundle(p.folder)))
            if (e.path().filename().string().rfind(p.prefix, 0) == 0 ||
                e.path().filename() == p.also)
                ++files;
        EXPECT_EQ(frames->dict.size(), files) << p.sheet << " packs every " << p.prefix << " file";
        for (const auto& [name, f] : frames->dict) {
            const PlistValue* rect = f.find("frame");
            int x = 0, y = 0, w = 0, h = 0;
            // The frame entry is text of the form {{x,y},{w,h}}; all four numbers must parse.
            ASSERT_TRUE(rect &&
                        std::sscanf(rect->text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4)
                << name;
            Image file;
            ASSERT_TRUE(readImage(bundle(std::string(p.folder) + name), file, err)) << name;
            ASSERT_EQ(file.width, w) << name;
            ASSERT_EQ(file.height, h) << name;
            // x and y of at least 1 leave room for the border read at x - 1 below.
            ASSERT_GE(x, 1) << name;
            ASSERT_GE(y, 1) << name;
            auto at = [](const Image& img, int px, int py) {
                const unsigned char* c = &img.rgba[(size_t(py) * img.width + px) * 4];
                return std::array<unsigned char, 4>{c[0], c[1], c[2], c[3]};
            };
            // Differing pixels are counted rather than stopping at the first, so each frame
            // reports one total.
            size_t differing = 0;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    differing += at(page, x + i, y + j) != at(file, i, j);
            EXPECT_EQ(differing, 0u) << name << " differs from its file";
            // The column at x - 1 must repeat the file's first column and the column at x + w its
            // last; the rows above and below the frame are not checked.
            for (int j = 0; j < h; ++j) {
                EXPECT_EQ(at(page, x - 1, y + j), at(file, 0, j)) << name << " left edge " << j;
                EXPECT_EQ(at(page, x + w, y + j), at(file, w - 1, j)) << name << " right edge";
            }
        }
    }
}
