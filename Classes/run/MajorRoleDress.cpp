// The hero's clothes: each ClothType puts sprite frames on named bones of the armature.
#include "Classes/run/MajorRole.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/data/NameTables.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/display/KTSkin.h"
#include "kite/base/KTLog.h"

using namespace kite;
using namespace kite::extension;

namespace {

// A body part: the bone and its picture, the clothes prefix in place of %s. The files of
// parts 17-20 are crossed left for right, as the costume sheets are drawn.
struct DressPart {
    // Name of the armature bone that gets the picture.
    const char* bone;
    // printf pattern with one %s, filled with the clothes prefix by costumeFrame.
    const char* file;
};
// A part number is an index into this table; the part lists below use these numbers.
constexpr DressPart kParts[] = {
    {"hair", "%shair.png"},
    {"hair1", "%shair1.png"},
    {"zuojian", "%szuojian.png"},
    {"youjian", "%syoujian.png"},
    {"zuosou", "%szuosou.png"},
    {"yousou", "%syousou.png"},
    {"zuojiao", "%szuojiao.png"},
    {"youjiao", "%syoujiao.png"},
    {"cloth", "%scloth.png"},
    {"body", "%sbody.png"},
    {"kuzi0", "%skuzi0.png"},
    {"kuzi1", "%skuzi1.png"},
    {"kuzi2", "%skuzi2.png"},
    {"zuobi", "%szuobi.png"},
    {"youbi", "%syoubi.png"},
    {"zuosouwan", "%szuosouwan.png"},
    {"yousouwan", "%syousouwan.png"},
    {"zuojiaowan", "%syoujiaowan.png"},
    {"youjiaowan", "%szuojiaowan.png"},
    {"zuodatui", "%syoudatui.png"},
    {"youdatui", "%szuodatui.png"},
};
// 21 parts; dressPart ignores numbers outside 0 to 20.
constexpr int kPartCount = static_cast<int>(sizeof(kParts) / sizeof(kParts[0]));

// The parts of each costume, in the order they go on; -1 ends a list.
constexpr int kHairParts[] = {0, 1, -1};
// Each list feeds applyParts, which stops at the first negative number, so every list needs its
// closing -1.
constexpr int kSbdParts[] = {6, 7, 0, 1, 8, 3, 10, 11, 12, -1};
constexpr int kLgParts[] = {6, 7, 0, 1, 17, 18, 8, 2, 3, 13, 14, 19, 20, 10, 11, -1};
constexpr int kGlqParts[] = {0, 1, 8, 2, 3, -1};
constexpr int kXyParts[] = {6, 7, 0, 1, 8, -1};
constexpr int kWjParts[] = {6, 7, 0, 1, 17, 18, 8, 2, 3, -1};
constexpr int kWcwParts[] = {0, 1, 8, 2, 3, 9, -1};

// Bones hidden with display index -1 by hideSideWeapons and by the full default dress.
constexpr const char* kSideWeapons[] = {"zuojian", "youjian"};

// The default pictures: the first four always, the rest with the full dress.
constexpr DressPart kDefaultPictures[] = {
    {"hair", "zhujiao/NZJ_toufa01B.png"},
    {"hair1", "fanguotoufa.png"},
    {"cloth", "zhujiao/NZJ_Txu01A.png"},
    {"body", "zhujiao/NZJ_shenti01.png"},
};
constexpr DressPart kFullDressPictures[] = {
    {"zuosou", "zhengchangdeshou01.png"},         {"yousou", "zhujiao/NZJ_zuoshou03.png"},
    {"zuosouwan", "zhujiao/NZJ_youbi02.png"},     {"yousouwan", "zhujiao/NZJ_zuobi02.png"},
    {"zuobi", "zhujiao/NZJ_youbi01.png"},         {"youbi", "zhujiao/NZJ_zuobi01.png"},
    {"kuzi0", "zhujiao/NZJ_duanku01B.png"},       {"kuzi1", "zhujiao/NZJ_duanku01C.png"},
    {"kuzi2", "zhujiao/NZJ_duanku01A.png"},       {"zuodatui", "zhujiao/NZJ_youdatui.png"},
    {"youdatui", "zhujiao/NZJ_zuodatui.png"},     {"zuojiaowan", "zhujiao/NZJ_zuoxiaotui.png"},
    {"youjiaowan", "zhujiao/NZJ_youxiaotui.png"}, {"zuojiao", "zhujiao/NZJ_xiexi02.png"},
    {"youjiao", "zhujiao/NZJ_xiexi02.png"},
};

// The cloth picture for the hair-only costumes, the same file as the default cloth.
const char* const kPlainCloth = "zhujiao/NZJ_Txu01A.png";
// Pattern of the chest armour that setBoneSkin adds to the cloth bone while fullDress is false.
const char* const kChestArmour = "%sxiongjiaA.png";

// A costume frame name: the clothes prefix of a ClothType put into a pattern above.
void costumeFrame(char (&out)[64], const char* pattern, int clothType) {
    // snprintf keeps at most 63 characters plus the terminator, so a longer name is cut rather
    // than overrun. With a prefix "ab_" and "%shair.png", the frame is "ab_hair.png".
    snprintf(out, sizeof out, pattern, ClothPrefixTable(clothType).c_str());
}

// Parts go on in list order, so when two entries share a bone the later one wins.
void applyParts(MajorRole* hero, int clothType, const int* parts) {
    for (const int* part = parts; *part >= 0; ++part) {
        hero->dressPart(clothType, *part);
    }
}

} // namespace

// setBoneSkin finds pictures by sprite frame name, so these sheets must be loaded before any
// dressing; a missing frame is only logged.
void MajorRole::loadSheets() {
    ResourceUtil* resources = ResourceUtil::getInstance();
    for (const char* sheet :
         {"FX_Cloth.plist", "DZ_Cloth.plist", "WCW_Cloth.plist", "WJ_Cloth.plist",
          "SBD_Cloth.plist", "XY_Cloth.plist", "HD_Cloth.plist", "GLQ_Cloth.plist",
          "LG_Cloth.plist", "xiongjia.plist"}) {
        resources->addSpriteFrames(resources->getPlistPath("images/Plist/cloth/", sheet));
    }
    for (const char* sheet : {"hit.plist", "xiaobaoza.plist"}) {
        resources->addSpriteFrames(resources->getPlistPath("images/Plist/", sheet));
    }
    resources->addSpriteFrames(
        resources->getPlistPath("images/Plist/majorman/", "lvjuren_yan.plist"));
}

// m_dress is set before dressing because setBoneSkin reads it to pick the chest armour.
void MajorRole::setDress(int value) {
    m_dress = value;
    dressByClothType(value);
}

// sideWeaponsHidden is set before the parts go on, since the cloth bone's armour depends on it and
// hideSideWeapons only acts once it is true. Type 13 lays kLgParts over kWjParts. Types not listed
// leave the bones as they are, while m_dress still changes.
void MajorRole::dressByClothType(int clothType) {
    switch (clothType) {
        case 0:
            sideWeaponsHidden = true;
            setDefaultDress(false);
            break;
        case 2:
        case 3:
        case 4:
        case 11:
            sideWeaponsHidden = true;
            applyParts(this, clothType, kHairParts);
            setBoneSkin("cloth", kPlainCloth);
            hideSideWeapons();
            break;
        case 5:
            sideWeaponsHidden = false;
            applyParts(this, clothType, kSbdParts);
            break;
        case 6:
            sideWeaponsHidden = false;
            applyParts(this, clothType, kLgParts);
            break;
        case 7:
        case 17:
            sideWeaponsHidden = false;
            applyParts(this, clothType, kGlqParts);
            break;
        case 10:
            sideWeaponsHidden = true;
            applyParts(this, clothType, kXyParts);
            hideSideWeapons();
            break;
        case 13:
            sideWeaponsHidden = false;
            applyParts(this, clothType, kWjParts);
            applyParts(this, clothType, kLgParts);
            break;
        case 14:
            sideWeaponsHidden = false;
            applyParts(this, clothType, kWjParts);
            break;
        case 15:
            sideWeaponsHidden = false;
            applyParts(this, clothType, kWcwParts);
            break;
        default:
            break;
    }
}

// Builds the frame name from the part's pattern and the clothes prefix, then puts that picture on
// the part's bone.
void MajorRole::dressPart(int clothType, int part) {
    if (part < 0 || part >= kPartCount) {
        return;
    }
    char frame[64];
    costumeFrame(frame, kParts[part].file, clothType);
    setBoneSkin(kParts[part].bone, frame);
}

void MajorRole::setBoneSkin(const char* boneName, const char* frameName) {
    if (KTBone* bone = getBone(boneName)) {
        // Armour goes at display index 1 and the costume at index 0. The armour uses m_dress as
        // its clothes type when side weapons show or for type 10, and type 0 otherwise.
        if (!fullDress && std::strcmp(boneName, "cloth") == 0) {
            const int armourDress = (!sideWeaponsHidden || m_dress == 10) ? m_dress : 0;
            char armour[64];
            costumeFrame(armour, kChestArmour, armourDress);
            if (KTSkin* skin = KTSkin::createWithSpriteFrameName(armour)) {
                bone->addDisplay(skin, 1);
            } else {
                KTLog("MajorRole: no sprite frame \"%s\" for the chest armour, left off", armour);
            }
        }
        if (KTSkin* skin = KTSkin::createWithSpriteFrameName(frameName)) {
            bone->addDisplay(skin, 0);
            // Switches the bone to the new picture at index 0.
            bone->changeDisplayByIndex(0, false);
        } else {
            KTLog("MajorRole: no sprite frame \"%s\" for the bone \"%s\", picture unchanged",
                  frameName ? frameName : "", boneName);
        }
    }
    // Runs even when the bone is missing. Replaying the current state refreshes the armature, and
    // reDressing is true only for the length of that call.
    reDressing = true;
    setState(state);
    reDressing = false;
}

// Once set, fullDress is never cleared here. A call that is not full hides the side weapons when
// sideWeaponsHidden allows. The first call with the default clothes worn skips the pictures once,
// consuming firstDress.
void MajorRole::setDefaultDress(bool full) {
    if (full) {
        fullDress = true;
    } else {
        hideSideWeapons();
    }
    if (wornCloth == 0 && firstDress) {
        firstDress = false;
        return;
    }
    for (const DressPart& picture : kDefaultPictures) {
        setBoneSkin(picture.bone, picture.file);
    }
    if (!full) {
        return;
    }
    // The full dress hides the side weapons whatever sideWeaponsHidden says.
    for (const char* name : kSideWeapons) {
        if (KTBone* bone = getBone(name)) {
            bone->changeDisplayByIndex(-1, true);
        }
    }
    for (const DressPart& picture : kFullDressPictures) {
        setBoneSkin(picture.bone, picture.file);
    }
}

// Does nothing while sideWeaponsHidden is false; display index -1 hides a bone's picture.
void MajorRole::hideSideWeapons() {
    if (!sideWeaponsHidden) {
        return;
    }
    for (const char* name : kSideWeapons) {
        if (KTBone* bone = getBone(name)) {
            bone->changeDisplayByIndex(-1, true);
        }
    }
}
