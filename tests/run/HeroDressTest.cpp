/*
 * Checks how setDress and setDefaultDress change the pictures on the hero's armature bones.
 * Expected frames are built from tables: kParts names each bone and its file, kPrefixes gives the
 * frame prefix for each cloth type by index, and kDresses lists which parts a type replaces,
 * whether the cloth bone gets the plain shirt and how the side weapons end up. Helpers read the
 * frame a bone shows through its display manager, so a test compares the whole bone-to-frame map
 * against the undressed hero plus the expected changes. Further tests cover the armour display,
 * the first default dress, redressing mid-animation, textures for every cloth type and a missing
 * armour frame reported through the log.
 */
#include "HeroTestSupport.h"

#include <map>

#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/display/KTDecorativeDisplay.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "extensions/editor/Armature/display/KTSkin.h"
#include "kitetest/LogCapture.h"

using herotest::HeroFixture;
using namespace kite;
using namespace kite::extension;

namespace {

// The body parts: bone and the file after the clothes prefix (17-20 crossed left for right).
const std::pair<const char*, const char*> kParts[] = {
    {"hair", "hair.png"},
    {"hair1", "hair1.png"},
    {"zuojian", "zuojian.png"},
    {"youjian", "youjian.png"},
    {"zuosou", "zuosou.png"},
    {"yousou", "yousou.png"},
    {"zuojiao", "zuojiao.png"},
    {"youjiao", "youjiao.png"},
    {"cloth", "cloth.png"},
    {"body", "body.png"},
    {"kuzi0", "kuzi0.png"},
    {"kuzi1", "kuzi1.png"},
    {"kuzi2", "kuzi2.png"},
    {"zuobi", "zuobi.png"},
    {"youbi", "youbi.png"},
    {"zuosouwan", "zuosouwan.png"},
    {"yousouwan", "yousouwan.png"},
    {"zuojiaowan", "youjiaowan.png"},
    {"youjiaowan", "zuojiaowan.png"},
    {"zuodatui", "youdatui.png"},
    {"youdatui", "zuodatui.png"},
};

// Indexed by cloth type 0 to 18, so the 19 entries must keep this order; a part's expected frame
// is prefix plus its kParts file, so type 5 with part 6 gives "SBD_" + "zuojiao.png" =
// "SBD_zuojiao.png". Entries for types whose kDresses row replaces no part are not read.
const char* const kPrefixes[] = {"fei/", "2",    "XC_", "XJC_", "MW_", "SBD_", "LG_",
                                 "GLQ_", "8",    "9",   "XY_",  "YT_", "12",   "HD_",
                                 "WJ_",  "WCW_", "16",  "DZ_",  "WJ_"};

// parts holds indexes into kParts; an empty list expects every bone to show what the undressed
// hero shows.
struct Dress {
    int clothType;
    std::vector<int> parts;
    bool plainCloth; // the "cloth" bone then gets the plain shirt
    // With -1 the sideWeaponsHidden flag is not checked at all.
    int sideWeapons; // 1 hidden, 0 shown, -1 untouched
};

// Rows with sideWeapons 1 also expect zuojian and youjian to show no frame, applied after any part
// entry so it overrides it.
const Dress kDresses[] = {
    {2, {0, 1}, true, 1},
    {3, {0, 1}, true, 1},
    {4, {0, 1}, true, 1},
    {11, {0, 1}, true, 1},
    {5, {6, 7, 0, 1, 8, 3, 10, 11, 12}, false, 0},
    {6, {6, 7, 0, 1, 17, 18, 8, 2, 3, 13, 14, 19, 20, 10, 11}, false, 0},
    {7, {0, 1, 8, 2, 3}, false, 0},
    {17, {0, 1, 8, 2, 3}, false, 0},
    {10, {6, 7, 0, 1, 8}, false, 1},
    // 13 ends with the parts of 6.
    {13, {6, 7, 0, 1, 17, 18, 8, 2, 3, 13, 14, 19, 20, 10, 11}, false, 0},
    {14, {6, 7, 0, 1, 17, 18, 8, 2, 3}, false, 0},
    {15, {0, 1, 8, 2, 3, 9}, false, 0},
    {1, {}, false, -1},
    {8, {}, false, -1},
    {9, {}, false, -1},
    {12, {}, false, -1},
    {16, {}, false, -1},
    {18, {}, false, -1},
};

// Returns null when the armature has no bone by that name, which shownFrame and displayFrame turn
// into an empty name.
KTDisplayManager* displays(MajorRole* hero, const char* bone) {
    KTBone* b = hero->getBone(bone);
    return b ? b->getDisplayManager() : nullptr;
}

// The frame a bone shows now ("" for none or a display that is not a skin).
std::string shownFrame(MajorRole* hero, const char* bone) {
    KTDisplayManager* manager = displays(hero, bone);
    if (!manager || manager->getCurrentDisplayIndex() < 0)
        return "";
    auto* skin = dynamic_cast<KTSkin*>(manager->getDisplayRenderNode());
    return skin ? skin->getDisplayName() : "";
}

// Reads the display stored at an index of the bone rather than the one shown, so a display that is
// not on screen, such as the cloth bone's armour at index 1, can be checked.
std::string displayFrame(MajorRole* hero, const char* bone, int index) {
    KTDisplayManager* manager = displays(hero, bone);
    KTDecorativeDisplay* display = manager ? manager->getDecorativeDisplayByIndex(index) : nullptr;
    auto* skin = display ? dynamic_cast<KTSkin*>(display->getDisplay()) : nullptr;
    return skin ? skin->getDisplayName() : "";
}

// Keys come from kParts only, so two heroes compare equal when every listed bone shows the same
// frame; any other bone is ignored.
std::map<std::string, std::string> allShown(MajorRole* hero) {
    std::map<std::string, std::string> shown;
    for (const auto& part : kParts)
        shown[part.first] = shownFrame(hero, part.first);
    return shown;
}

// Lines of the log that tell of a missing picture.
std::string missingPictures(const std::string& log) {
    std::string lines;
    size_t start = 0;
    // Splits on newlines, keeping a last line that has none, and keeps each matching line with a
    // newline added.
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find("no sprite frame") != std::string::npos ||
            line.find("is not found!") != std::string::npos)
            lines += line + "\n";
        // Steps past the newline; after an unterminated last line this passes log.size() and ends
        // the loop.
        start = end + 1;
    }
    return lines;
}

class HeroDressTest : public HeroFixture {
protected:
    // A hero as the screens show it: the armature only, no run set-up.
    MajorRole* plainHero() {
        // Creates a new hero on every call, apart from the fixture's hero(), so each dress starts
        // from the armature's own pictures.
        MajorRole* h = MajorRole::create(1);
        EXPECT_NE(h, nullptr);
        return h;
    }
};

} // namespace

// The undressed map comes from one fresh hero and every dress is checked on its own fresh hero, so
// dresses never stack.
TEST_F(HeroDressTest, EachClothTypePutsItsPartsOnTheirBones) {
    const std::map<std::string, std::string> undressed = allShown(plainHero());
    for (const Dress& dress : kDresses) {
        SCOPED_TRACE(dress.clothType);
        MajorRole* h = plainHero();
        h->setDress(dress.clothType);
        EXPECT_EQ(h->getDress(), dress.clothType);
        std::map<std::string, std::string> expected = undressed;
        for (int part : dress.parts)
            expected[kParts[part].first] =
                std::string(kPrefixes[dress.clothType]) + kParts[part].second;
        // The plain shirt is applied after the parts, so it would win over a part 8 entry; no row
        // has both.
        if (dress.plainCloth)
            expected["cloth"] = "zhujiao/NZJ_Txu01A.png";
        if (dress.sideWeapons == 1) {
            expected["zuojian"] = "";
            expected["youjian"] = "";
        }
        EXPECT_EQ(allShown(h), expected);
        if (dress.sideWeapons >= 0) {
            EXPECT_EQ(h->sideWeaponsHidden, dress.sideWeapons == 1);
        }
    }
}

// Index 1 of the cloth bone holds the armour, and its prefix does not follow kPrefixes[clothType]
// (type 2 gives "fei/" where kPrefixes[2] is "XC_"), so it has its own cases.
TEST_F(HeroDressTest, TheChestArmourTakesThePrefixOfTheShownWeapons) {
    const std::pair<int, const char*> cases[] = {
        {2, "fei/xiongjiaA.png"}, {10, "XY_xiongjiaA.png"}, {5, "SBD_xiongjiaA.png"}};
    for (const auto& c : cases) {
        MajorRole* h = plainHero();
        h->setDress(c.first);
        EXPECT_EQ(displayFrame(h, "cloth", 1), c.second) << c.first;
    }
    // The full dress leaves the armour off.
    MajorRole* h = plainHero();
    // With the full dress set first, a later setDress(5) leaves index 1 without a skin.
    h->setDefaultDress(true);
    h->setDress(5);
    EXPECT_EQ(displayFrame(h, "cloth", 1), "");
}

// The first setDefaultDress(false) clears firstDress and keeps the hair's render node; only the
// second call replaces it with the default picture.
TEST_F(HeroDressTest, TheFirstDefaultDressKeepsTheArmaturesOwnPictures) {
    MajorRole* h = plainHero();
    KTNode* hair = displays(h, "hair")->getDisplayRenderNode();
    h->setDefaultDress(false);
    EXPECT_FALSE(h->firstDress);
    EXPECT_EQ(displays(h, "hair")->getDisplayRenderNode(), hair);
    h->setDefaultDress(false);
    EXPECT_NE(displays(h, "hair")->getDisplayRenderNode(), hair);
    EXPECT_EQ(shownFrame(h, "hair"), "zhujiao/NZJ_toufa01B.png");
    EXPECT_EQ(shownFrame(h, "hair1"), "fanguotoufa.png");
    // zuodatui shows a youdatui picture, the crossing kParts notes for parts 17 to 20.
    EXPECT_EQ(shownFrame(h, "zuodatui"), "zhujiao/NZJ_youdatui.png");
    // The full dress hides the side weapons and puts every default picture on.
    h->setDress(6);
    h->setDefaultDress(true);
    EXPECT_TRUE(h->fullDress);
    EXPECT_EQ(shownFrame(h, "zuojian"), "");
    EXPECT_EQ(shownFrame(h, "zuodatui"), "zhujiao/NZJ_youdatui.png");
    EXPECT_EQ(shownFrame(h, "zuojiaowan"), "zhujiao/NZJ_zuoxiaotui.png");
    EXPECT_EQ(shownFrame(h, "youjiao"), "zhujiao/NZJ_xiexi02.png");
    // A worn costume makes even the first default dress put the pictures on.
    MajorRole* dressed = plainHero();
    dressed->wornCloth = 5;
    dressed->setDress(5);
    dressed->setDefaultDress(false);
    EXPECT_EQ(shownFrame(dressed, "hair"), "zhujiao/NZJ_toufa01B.png");
}

// standHero(4) with jumpAnimationDone false makes setDress replay the current movement,
// "huaxiang", and reDressing is false once setDress returns. After the hero moves from 2 into 25,
// a redress must leave the previous state as it was.
TEST_F(HeroDressTest, ARedressReplaysTheStateButNotTheHurtOne) {
    MajorRole* h = hero();
    standHero(4);
    h->jumpAnimationDone = false;
    h->setDress(5);
    EXPECT_EQ(h->getAnimation()->getCurrentMovementID(), "huaxiang");
    EXPECT_FALSE(h->reDressing);
    h->setState(2);
    h->setState(25);
    const int previous = h->getPreviousState();
    h->setDress(7);
    EXPECT_EQ(h->getPreviousState(), previous);
}

// Each cloth type 0 to 18 is worn and drawn for a frame, and every bone showing a display must
// show a skin with a texture. The log is captured across all of them and the final full dress,
// then filtered by missingPictures so unrelated lines do not fail the test.
TEST_F(HeroDressTest, TheHeroInEveryCostumeDrawsWithoutAMissingFrame) {
    MajorRole* h = hero();
    standHero(2);
    kitetest::captureLog();
    for (int cloth = 0; cloth <= 18; ++cloth) {
        h->setDress(cloth);
        frame();
        for (const auto& part : kParts) {
            KTDisplayManager* manager = displays(h, part.first);
            ASSERT_NE(manager, nullptr) << part.first;
            if (manager->getCurrentDisplayIndex() < 0)
                continue;
            auto* skin = dynamic_cast<KTSkin*>(manager->getDisplayRenderNode());
            ASSERT_NE(skin, nullptr) << part.first;
            EXPECT_NE(skin->getTexture(), nullptr) << cloth << " " << part.first;
        }
    }
    h->setDefaultDress(true);
    frame();
    EXPECT_EQ(missingPictures(kitetest::capturedLog()), "");
}

TEST_F(HeroDressTest, AMissingArmourFrameIsLeftOffWithALogLine) {
    // Removing the armour frame from the shared cache before setDress(2) means it cannot be found:
    // the log must name it, the cloth bone gains no display, and it keeps the plain shirt.
    KTSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("fei/xiongjiaA.png");
    MajorRole* h = plainHero();
    const unsigned int before = displays(h, "cloth")->getDecorativeDisplayList()->count();
    kitetest::captureLog();
    h->setDress(2);
    const std::string log = kitetest::capturedLog();
    EXPECT_NE(log.find("fei/xiongjiaA.png"), std::string::npos) << log;
    EXPECT_EQ(displays(h, "cloth")->getDecorativeDisplayList()->count(), before);
    EXPECT_EQ(shownFrame(h, "cloth"), "zhujiao/NZJ_Txu01A.png");
    // Draws once more with the armour left off.
    frame();
}
