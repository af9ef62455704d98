#pragma once

// Armature tests: a two-bone export with its sheet, written into the test's resource folder,
// over the sprites' GL fixture; the data manager and reader start clean in every test.

#include "sprites/SpritesTestSupport.h"

#include <string>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"

namespace armaturetest {

using namespace kite::extension;
using spritestest::writeText;

// The sheet "two.png": a red 20x20 frame "red.png" and a green one "green.png" beside it.
inline void writeTwoSheet(const std::string& root) {
    spritestest::writePNG(root + "two.png", 40, 20, [](int x, int) {
        return x < 20 ? spritestest::RGBA{255, 0, 0, 255} : spritestest::RGBA{0, 255, 0, 255};
    });
    auto frame = [](const char* name, int x) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" +
               std::to_string(x) +
               ",0},{20,20}}</string><key>offset</key><string>{0,0}</string><key>rotated</key>"
               "<false/><key>sourceSize</key><string>{20,20}</string></dict>";
    };
    writeText(root + "two.plist",
              spritestest::plist("<key>frames</key><dict>" + frame("red.png", 0) +
                                 frame("green.png", 20) +
                                 "</dict><key>metadata</key><dict><key>format</key><integer>2"
                                 "</integer><key>textureFileName</key><string>two.png</string>"
                                 "</dict>"));
}

// Armature "two": bone "a" (red, at 100,100) with child "b" (green, 50 to its right).
// Movements: "move" (10 frames, looping: a slides 20 right; b raises "hit" at frame 5),
// "once" (6 frames, play once), "still" (one frame), "frozen" (no frames), "hide" (no track
// for b).
inline std::string twoBoneExport(const std::string& extra = "") {
    return R"({
  "content_scale": 1,
  "armature_data": [{
    "name": "two", "version": 1.6,
    "bone_data": [
      {"name": "b", "parent": "a", "x": 50, "y": 0, "z": 1,
       "display_data": [{"name": "green.png", "displayType": 0,
                         "skin_data": [{"x": 0, "y": 0, "cX": 1, "cY": 1, "kX": 0, "kY": 0}]}]},
      {"name": "a", "parent": "", "x": 100, "y": 100, "z": 0,
       "display_data": [{"name": "red.png", "displayType": 0,
                         "skin_data": [{"x": 0, "y": 0, "cX": 1, "cY": 1, "kX": 0, "kY": 0}]}]}
    ]}],
  "animation_data": [{
    "name": "two",
    "mov_data": [
      {"name": "move", "dr": 10, "to": 0, "drTW": 10, "lp": true, "twE": 0,
       "mov_bone_data": [
         {"name": "a", "dl": 0, "frame_data": [
            {"fi": 0, "x": 0, "dI": 0}, {"fi": 9, "x": 20, "dI": 0}]},
         {"name": "b", "dl": 0, "frame_data": [
            {"fi": 0, "dI": 0}, {"fi": 5, "dI": 0, "evt": "hit"}, {"fi": 9, "dI": 0}]}]},
      {"name": "once", "dr": 6, "to": 0, "drTW": 6, "lp": false,
       "mov_bone_data": [
         {"name": "a", "frame_data": [{"fi": 0, "dI": 0}, {"fi": 5, "y": 10, "dI": 0}]},
         {"name": "b", "frame_data": [{"fi": 0, "dI": 0}, {"fi": 5, "dI": 0}]}]},
      {"name": "still", "dr": 1, "to": 0, "lp": false,
       "mov_bone_data": [
         {"name": "a", "frame_data": [{"fi": 0, "dI": 0}]},
         {"name": "b", "frame_data": [{"fi": 0, "dI": 0}]}]},
      {"name": "frozen", "dr": 0, "to": 0, "lp": true,
       "mov_bone_data": [
         {"name": "a", "frame_data": [{"fi": 0, "dI": 0, "x": 5}]},
         {"name": "b", "frame_data": [{"fi": 0, "dI": 0}]}]},
      {"name": "hide", "dr": 4, "to": 0, "lp": true,
       "mov_bone_data": [
         {"name": "a", "frame_data": [{"fi": 0, "dI": 0}, {"fi": 3, "dI": 0}]}]}
    ]}],
  "texture_data": [
    {"name": "red", "width": 20, "height": 20, "pX": 0.5, "pY": 0.5},
    {"name": "green", "width": 20, "height": 20, "pX": 0.5, "pY": 0.5,
     "contour_data": [{"vertex": [{"x": -10, "y": -10}, {"x": 10, "y": -10},
                                  {"x": 10, "y": 10}, {"x": -10, "y": 10}]}]}
  ],
  "config_file_path": ["two.plist"])" +
           extra + "}";
}

inline void purgeArmatures() {
    KTArmatureDataManager::purge();
}

class ArmatureGLTest : public spritestest::SpritesGLTest {
protected:
    void SetUp() override {
        spritestest::SpritesGLTest::SetUp();
        purgeArmatures();
        writeTwoSheet(m_root);
        writeText(path("two.ExportJson"), twoBoneExport());
    }
    void TearDown() override {
        purgeArmatures();
        spritestest::SpritesGLTest::TearDown();
    }
    // Loads the two-bone export (and its sheet) and builds one armature of it.
    KTArmature* loadTwo() {
        KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("two.ExportJson");
        return KTArmature::create("two");
    }
};

} // namespace armaturetest
