// Armature entries of the manifests: a rig-based export written with its sheet, and the
// manifests the generator refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "resources/BundleReaders.h"
#include "resources/ManifestRun.h"

namespace fs = std::filesystem;

namespace {

using ArmatureManifest = bundletest::ManifestRun;

// The rig r that the first armature borrows through rig=r: body hangs from no parent (-), arm is
// declared with body as its parent, and run is its one move; each block of the manifest closes
// with end.
const char* kRig = "rig r\n"
                   "bone body - 0 40 body.png prop 30x40 box contour=1\n"
                   "bone arm body 10 10 arm.png prop 8x20 limb hang=1 z=2\n"
                   "move run 20 loop run\n"
                   "end\n";

// The armature takes its bones and the run move from rig r and adds a hit move and an event of its
// own; the prefix x_ goes before each picture name, both in the sheet and in the export.
TEST_F(ArmatureManifest, RigArmatureWritesItsExportAndSheet) {
    // generate returns 0 when the manifest is accepted; the refused cases below expect a non-zero
    // result.
    ASSERT_EQ(generate(std::string(kRig) +
                       "armature A/x.ExportJson name=x rig=r prefix=x_ sheet=A/x0.plist "
                       "colour=#ff0000\n"
                       "move hit 10 once attack to=2\n"
                       "event hit arm 4 bang\n"
                       "end\n"),
              0);
    // The page is written beside its plist under the same name, .plist swapped for .png.
    EXPECT_TRUE(fs::exists(dir / "out/A/x0.plist"));
    EXPECT_TRUE(fs::exists(dir / "out/A/x0.png"));
    EXPECT_NE(text("A/x0.plist").find("<key>x_arm.png</key>"), std::string::npos);

    rapidjson::Document doc;
    doc.Parse(text("A/x.ExportJson").c_str());
    ASSERT_FALSE(doc.HasParseError());
    // The export holds a single armature; bone_data keeps the manifest's order, so index 1 is arm,
    // declared after body.
    const rapidjson::Value& armature = doc["armature_data"][0];
    EXPECT_STREQ(armature["name"].GetString(), "x");
    const rapidjson::Value& arm = armature["bone_data"][1];
    EXPECT_STREQ(arm["parent"].GetString(), "body");
    EXPECT_STREQ(arm["display_data"][0]["name"].GetString(), "x_arm.png");
    // The arm's skin offset comes from its rig line; the value pins down where the generator
    // places the picture against its joint.
    EXPECT_DOUBLE_EQ(arm["display_data"][0]["skin_data"][0]["y"].GetDouble(), -9);
    // The rig's run comes first and the armature's own hit second.
    const rapidjson::Value& moves = doc["animation_data"][0]["mov_data"];
    ASSERT_EQ(moves.Size(), 2u);
    EXPECT_STREQ(moves[1]["name"].GetString(), "hit");
    // A move marked once is written with lp false, and to=2 comes through as the move's to field.
    EXPECT_FALSE(moves[1]["lp"].GetBool());
    EXPECT_EQ(moves[1]["to"].GetInt(), 2);
    // The arm's track holds the event on a key frame of its own at frame 4, and it moves.
    const rapidjson::Value& frames = moves[1]["mov_bone_data"][1]["frame_data"];
    // Each flag is set by any frame of the arm's track, so the test holds whatever the number or
    // order of the key frames.
    bool event = false, moving = false;
    for (const rapidjson::Value& f : frames.GetArray()) {
        event = event || (f["fi"].GetInt() == 4 && f.HasMember("evt"));
        moving = moving || f["kY"].GetDouble() != 0;
    }
    EXPECT_TRUE(event);
    EXPECT_TRUE(moving);
    // Only the body bone has contour=1, so only the texture x_body may carry contour_data; texture
    // names keep the prefix but drop .png.
    for (const rapidjson::Value& t : doc["texture_data"].GetArray())
        EXPECT_EQ(t.HasMember("contour_data"), std::string(t["name"].GetString()) == "x_body")
            << t["name"].GetString();
    // The page is named by its file name alone, without the A/ folder.
    EXPECT_STREQ(doc["config_file_path"][0].GetString(), "x0.png");
}

// Each manifest differs from a good one in one way: the move kind wobble, a parent bone never
// declared, an event on an undeclared move, a sheet in a folder other than the export's, no
// closing end, a rig that is not defined, or the play mode sometimes in place of loop or once.
TEST_F(ArmatureManifest, RefusesBrokenEntries) {
    const char* bad[] = {
        "armature A/x.ExportJson name=x sheet=A/x0.plist\nbone b - 0 0 b.png prop 8x8\n"
        "move m 10 loop wobble\nend\n",
        "armature A/x.ExportJson name=x sheet=A/x0.plist\nbone b nobody 0 0 b.png prop 8x8\n"
        "move m 10 loop run\nend\n",
        "armature A/x.ExportJson name=x sheet=A/x0.plist\nbone b - 0 0 b.png prop 8x8\n"
        "move m 10 loop run\nevent other b 1 e\nend\n",
        "armature A/x.ExportJson name=x sheet=B/x0.plist\nbone b - 0 0 b.png prop 8x8\n"
        "move m 10 loop run\nend\n",
        "armature A/x.ExportJson name=x sheet=A/x0.plist\nbone b - 0 0 b.png prop 8x8\n",
        "armature A/x.ExportJson name=x sheet=A/x0.plist rig=missing\nend\n",
        "armature A/x.ExportJson name=x sheet=A/x0.plist\nbone b - 0 0 b.png prop 8x8\n"
        "move m 10 sometimes run\nend\n",
    };
    // Each case is generated on its own, and its text goes into the failure message, so the one
    // that was accepted is named.
    for (const char* manifest : bad)
        EXPECT_NE(generate(manifest), 0) << manifest;
}

TEST_F(ArmatureManifest, OutfitsShowTheHeroInTheFramesTheyName) {
    // The hero's hair is brown and the costume sheet's R_hair frame red; the hero has no bone
    // named tail, so R_tail has nothing to dress and is refused below.
    const std::string hero = "armature A/h.ExportJson name=h sheet=A/h0.plist\n"
                             "bone body - 0 40 body.png prop 30x40 #1e88e5 box\n"
                             "bone hair body 0 30 hair.png prop 30x20 #5d4037 ellipse\n"
                             "bone zuojian body -10 10 jian.png prop 8x8 #90a4ae shield\n"
                             "move run 20 loop run\nend\n"
                             "sheet S/c.plist\n"
                             "frame R_hair.png prop 30x20 #e53935 ellipse\n"
                             "frame R_tail.png prop 8x8 #e53935 ellipse\n"
                             "end\n";
    // dress=R_:hair draws the hair bone with the frame named by the prefix plus the bone's name,
    // R_hair.png; hide=zuojian leaves that bone out of the picture.
    ASSERT_EQ(generate(hero + "own.png outfit 72x72 hero=h\n"
                              "red.png outfit 72x72 hero=h dress=R_:hair\n"
                              "bare.png outfit 72x72 hero=h hide=zuojian\n"),
              0);
    // A pixel counts as red when its red byte is above 180, green and blue are below 100 and alpha
    // is above 200: the red frame's #e53935 (229, 57, 57) passes, the brown #5d4037 (93 red) does
    // not.
    auto redPixels = [&](const char* file) {
        bundletest::Image image;
        std::string err;
        EXPECT_TRUE(bundletest::readImage((dir / "out" / file).string(), image, err)) << err;
        int red = 0;
        // Steps four bytes at a time; i + 3 < size keeps the alpha read inside the buffer.
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            red += image.rgba[i] > 180 && image.rgba[i + 1] < 100 && image.rgba[i + 2] < 100 &&
                   image.rgba[i + 3] > 200;
        return red;
    };
    // The costume's hair frame is red; the hero's own hair is brown.
    EXPECT_EQ(redPixels("own.png"), 0);
    // The threshold only asks that the red hair shows, not how many pixels it covers.
    EXPECT_GT(redPixels("red.png"), 50);
    // Hiding a bone must change the picture; only the bytes are compared, not where they differ.
    EXPECT_NE(bytes("own.png"), bytes("bare.png"));
    // A hero, a costume frame or a bone that does not exist is refused.
    for (const char* bad :
         {"x.png outfit 72x72 hero=nobody\n", "x.png outfit 72x72 hero=h dress=R_:body\n",
          "x.png outfit 72x72 hero=h dress=R_:tail\n", "x.png outfit 72x72 hero=h hide=tail\n",
          "x.png outfit 72x72 hero=h dress=hair\n"})
        EXPECT_NE(generate(hero + bad), 0) << bad;
}

} // namespace
