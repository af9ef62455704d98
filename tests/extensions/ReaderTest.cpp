// The export readers and the data manager, on fixtures written here: JSON defaults and
// version rules, the XML conventions, the loaded-file list and forgetting a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "extensions/editor/JsonDictHelper.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"

using namespace kite::extension;

namespace {

// Angles are radians, so π is 180 degrees.
constexpr float kPi = 3.14159265358979f;

// Every test works on the one shared manager, which the fixture purges before and after each test.
KTArmatureDataManager* manager() {
    return KTArmatureDataManager::sharedArmatureDataManager();
}

// Parses export text held in memory, with no file on disk. The base path is everything up to and
// including the last '/'. "dir/r.ExportJson" gives "dir/". With no slash, npos + 1 wraps to 0 and
// the base path is empty.
void loadJson(const std::string& text, const char* fileName = "mem.ExportJson") {
    _DataInfo info;
    info.fileName = fileName;
    std::string name(fileName);
    info.baseFilePath = name.substr(0, name.find_last_of('/') + 1);
    KTDataReaderHelper::addDataFromJsonCache(text.data(), text.size(), &info);
}

// XML text is parsed with no base path, so no display name gets a directory prefix.
void loadXml(const std::string& text) {
    _DataInfo info;
    info.fileName = "mem.xml";
    KTDataReaderHelper::addDataFromXmlCache(text.data(), text.size(), &info);
}

// Returns null when the armature's animation or the movement is absent, so tests can assert on
// null before reading frames.
KTMovementBoneData* track(const char* armature, const char* movement, const char* bone) {
    KTAnimationData* animation = manager()->getAnimationData(armature);
    if (!animation || !animation->getMovement(movement))
        return nullptr;
    return animation->getMovement(movement)->getMovementBoneData(bone);
}

// One armature "r" of the version with one bone "b", and a movement "m" whose track for "b"
// holds the given frames.
std::string oneTrack(const char* version, const std::string& frames,
                     const std::string& movementKeys = "\"dr\": 9") {
    // For example, oneTrack("0.2", frames) gives armature "r" at version 0.2 with bone "b", plus
    // movement "m" with "dr": 9 unless other movement keys are passed.
    return std::string(R"({"armature_data": [{"name": "r", "version": )") + version +
           R"(, "bone_data": [{"name": "b"}]}], "animation_data": [{"name": "r", "mov_data": [{"name": "m", )" +
           movementKeys + R"(, "mov_bone_data": [{"name": "b", "frame_data": [)" + frames +
           "]}]}]}]}";
}

// Gives each test an empty manager, its own autorelease pool and a fresh temporary resource root
// for files read by path.
class ReaderTest : public ::testing::Test {
protected:
    // Purging first drops anything an earlier test left behind. The pool push makes objects
    // created here release at the matching pop in TearDown.
    void SetUp() override {
        KTArmatureDataManager::purge();
        kite::KTPoolManager::sharedPoolManager()->push();
        char pattern[] = "/tmp/skyrun-armature-XXXXXX";
        // mkdtemp fills in the XXXXXX in the buffer itself. A failed ASSERT ends SetUp before the
        // root is used.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = std::string(pattern) + "/";
        // File utilities are rebuilt and pointed at the temporary directory, so relative names
        // like "a.ExportJson" resolve inside it.
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot(m_root);
    }
    // The manager is purged while the test's pool is still pushed, then the pool is popped. Only
    // then is the resource root cleared and the directory deleted.
    void TearDown() override {
        KTArmatureDataManager::purge();
        kite::KTPoolManager::sharedPoolManager()->pop();
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot("");
        std::filesystem::remove_all(m_root);
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode writes the text byte for byte.
        std::ofstream(m_root + name, std::ios::binary) << text;
    }
    std::string m_root;
};

// A whole double such as 4.0 is read as the int 4, and an int is read as a float.
TEST(JsonDictHelper, DefaultsOnMissingNullWrongTypeAndOutOfRange) {
    rapidjson::Document doc;
    doc.Parse(R"({"i": 3, "f": 2.5, "b": true, "s": "x", "n": null, "a": [1, "two", null],
                  "o": {"k": 1}, "whole": 4.0})");
    JsonDictHelper* h = JsonDictHelper::getInstance();
    EXPECT_EQ(h->getIntValue(doc, "i", 7), 3);
    // Values read as an int include a whole double.
    EXPECT_EQ(h->getIntValue(doc, "whole", 7), 4);
    EXPECT_FLOAT_EQ(h->getFloatValue(doc, "f", 7), 2.5f);
    EXPECT_FLOAT_EQ(h->getFloatValue(doc, "i", 7), 3.0f);
    EXPECT_TRUE(h->getBoolValue(doc, "b", false));
    EXPECT_STREQ(h->getStringValue(doc, "s", "d"), "x");
    // The count covers every element, including the string and the null.
    EXPECT_EQ(h->getArrayCount(doc, "a", 9), 3);
    EXPECT_FLOAT_EQ(h->getFloatFromArray(doc, "a", 0, 7), 1.0f);
    EXPECT_STREQ(h->getStringFromArray(doc, "a", 1, "d"), "two");
    EXPECT_TRUE(h->hasMember(doc, "n"));
    EXPECT_TRUE(h->getSubValue(doc, "o").IsObject());

    // Missing, null, wrong type, out of range, or not an object at all: the default.
    const rapidjson::Value& notObject = doc["a"];
    EXPECT_EQ(h->getIntValue(doc, "missing", 7), 7);
    EXPECT_EQ(h->getIntValue(doc, "n", 7), 7);
    EXPECT_EQ(h->getIntValue(doc, "s", 7), 7);
    // A non-whole double truncates to 2 instead of falling back to the default.
    EXPECT_EQ(h->getIntValue(doc, "f", 7), 2);
    EXPECT_EQ(h->getIntValue(notObject, "i", 7), 7);
    EXPECT_FLOAT_EQ(h->getFloatValue(doc, "s", 7), 7);
    EXPECT_FALSE(h->getBoolValue(doc, "s", false));
    EXPECT_STREQ(h->getStringValue(doc, "i", "d"), "d");
    EXPECT_EQ(h->getArrayCount(doc, "o", 9), 9);
    // A string element, a null element, an index past the end and a negative index all give the
    // default.
    EXPECT_FLOAT_EQ(h->getFloatFromArray(doc, "a", 1, 7), 7);
    EXPECT_FLOAT_EQ(h->getFloatFromArray(doc, "a", 2, 7), 7);
    EXPECT_FLOAT_EQ(h->getFloatFromArray(doc, "a", 3, 7), 7);
    EXPECT_FLOAT_EQ(h->getFloatFromArray(doc, "a", -1, 7), 7);
    EXPECT_STREQ(h->getStringFromArray(doc, "s", 0, "d"), "d");
    // An index past an array's end and an index on an object root both give a null value.
    EXPECT_TRUE(h->getSubValue(doc, "a", 5).IsNull());
    EXPECT_TRUE(h->getSubValue(doc, 0).IsNull());
    EXPECT_TRUE(h->getSubValue(doc, "missing").IsNull());
    EXPECT_FALSE(h->hasMember(notObject, "i"));
}

// getSubDictionary returns a reference to a shared null value for every failure, so callers can
// chain lookups without checking in between.
TEST(JsonDictHelper, SubDictionaryNullTestAndArrayItems) {
    rapidjson::Document doc;
    doc.Parse(R"({"list": [{"k": 1}, null, 2], "n": null, "o": {"list": 1}})");
    JsonDictHelper* h = JsonDictHelper::getInstance();
    EXPECT_EQ(h->getIntValue(h->getSubDictionary(doc, "list", 0), "k", 7), 1);
    // Out of range, negative, a null element, a missing or null member, a non-array member and
    // a non-object root all give the shared null value.
    for (const rapidjson::Value* v :
         {&h->getSubDictionary(doc, "list", 3), &h->getSubDictionary(doc, "list", -1),
          &h->getSubDictionary(doc, "list", 1), &h->getSubDictionary(doc, "missing", 0),
          &h->getSubDictionary(doc, "n", 0), &h->getSubDictionary(doc["o"], "list", 0),
          &h->getSubDictionary(doc["list"], "k", 0)})
        EXPECT_TRUE(v->IsNull());

    // Both an object and a plain number count as not null.
    EXPECT_TRUE(h->isNotNull(doc["o"]));
    EXPECT_TRUE(h->isNotNull(doc["list"][2]));
    EXPECT_FALSE(h->isNotNull(doc["n"]));
    EXPECT_FALSE(h->isNotNull(h->getSubValue(doc, "missing")));

    const rapidjson::Value& list = doc["list"];
    // hasArrayItem is true only for an in-range index into an actual array. A null member, an
    // object and a number all give false.
    struct Case {
        const rapidjson::Value* value;
        int index;
        bool has;
    } cases[] = {{&list, 0, true},    {&list, 2, true},      {&list, 3, false},
                 {&list, -1, false},  {&doc["n"], 0, false}, {&doc["o"], 0, false},
                 {&list[2], 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(h->hasArrayItem(*c.value, c.index), c.has) << c.index;
    // An element holding null still counts as present.
    EXPECT_TRUE(h->hasArrayItem(list, 1));
}

// Below version 0.3, frames carry no "fi". Indices are running sums of durations: 0, 3 and then 3
// + 2 = 5. A closing frame is added at 5 + 4 = 9, copying the last frame's x of 3 and duration of
// 4, and the track's duration becomes 9.
TEST_F(ReaderTest, VersionBelowPointThreeCountsFramesAndClosesTheTrack) {
    loadJson(oneTrack("0.2", R"({"dr": 3, "x": 1}, {"dr": 2, "x": 2}, {"dr": 4, "x": 3})"));
    KTMovementBoneData* t = track("r", "m", "b");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->frameList->count(), 4u);
    int expected[] = {0, 3, 5, 9};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t->getFrameData(i)->frameIndex, expected[i]) << i;
    EXPECT_FLOAT_EQ(t->duration, 9);
    EXPECT_FLOAT_EQ(t->getFrameData(3)->x, 3);
    EXPECT_EQ(t->getFrameData(3)->duration, 4);
}

// From version 0.3 on, "fi" is taken as given and no closing frame is added. The first frame's
// duration reads 1 despite "dr" being 5, and the track duration stays 0.
TEST_F(ReaderTest, FromPointThreeFramesKeepTheirIndices) {
    loadJson(oneTrack("0.3", R"({"fi": 0, "dr": 5}, {"fi": 7})"));
    KTMovementBoneData* t = track("r", "m", "b");
    ASSERT_EQ(t->frameList->count(), 2u);
    EXPECT_EQ(t->getFrameData(1)->frameIndex, 7);
    EXPECT_EQ(t->getFrameData(0)->duration, 1);
    EXPECT_FLOAT_EQ(t->duration, 0);
}

// Below version 1.0, a skew that jumps from 3.0 to -3.0 is changed: the first frame is wound back
// by a full turn to 3.0 - 2π. At version 1.0 the value is left as it is.
TEST_F(ReaderTest, RotationFixBelowVersionOneOnly) {
    loadJson(oneTrack("0.5", R"({"fi": 0, "kX": 3.0}, {"fi": 4, "kX": -3.0})"));
    EXPECT_NEAR(track("r", "m", "b")->getFrameData(0)->skewX, 3.0f - 2 * kPi, 1e-5);
    KTArmatureDataManager::purge();
    loadJson(oneTrack("1.0", R"({"fi": 0, "kX": 3.0}, {"fi": 4, "kX": -3.0})"));
    EXPECT_FLOAT_EQ(track("r", "m", "b")->getFrameData(0)->skewX, 3.0f);
}

// Animations are read under the version of the last armature, which is 1.5 here. The frames
// therefore keep their "fi" values and get no closing frame, while armature "old" still records
// 0.2.
TEST_F(ReaderTest, AnimationsFollowTheLastArmaturesVersion) {
    loadJson(R"({"armature_data": [{"name": "old", "version": 0.2}, {"name": "r", "version": 1.5}],
        "animation_data": [{"name": "r", "mov_data": [{"name": "m", "dr": 4, "mov_bone_data": [
          {"name": "b", "frame_data": [{"fi": 0, "dr": 3}, {"fi": 2}]}]}]}]})");
    KTMovementBoneData* t = track("r", "m", "b");
    ASSERT_EQ(t->frameList->count(), 2u);
    EXPECT_EQ(t->getFrameData(1)->frameIndex, 2);
    EXPECT_FLOAT_EQ(manager()->getArmatureData("old")->dataVersion, 0.2f);
}

// content_scale 2 doubles the bone position (3, 4) to (6, 8) and the frame x from 5 to 10. A
// colour block holding only alpha sets the flag, and the other channels default to 255.
TEST_F(ReaderTest, DefaultsScaleAndRecordKinds) {
    loadJson(R"({"content_scale": 2,
      "armature_data": [{"name": "r", "version": 1.6, "bone_data": [
        {"name": "b", "x": 3, "y": 4, "color": {"a": 10},
         "display_data": [{"displayType": 7, "name": "s"},
                          {"name": "skin", "skin_data": [{"x": 1, "cX": 2}]},
                          {"displayType": 1, "name": "nested"},
                          {"displayType": 2, "plist": "p.plist"}]}]}],
      "animation_data": [{"name": "r", "mov_data": [{"name": "m", "sc": 2, "lp": false,
         "mov_bone_data": [{"name": "b", "frame_data": [{"x": 5, "twEP": [0.1, null, 3]}]}]}]}],
      "texture_data": [{"name": "t", "width": 8, "height": 6,
         "contour_data": [{"vertex": [{"x": 1, "y": 1}, {"x": 2}, {"x": 3, "y": 3}]}]}]})",
             "dir/r.ExportJson");
    KTBoneData* bone = manager()->getArmatureData("r")->getBoneData("b");
    ASSERT_NE(bone, nullptr);
    EXPECT_FLOAT_EQ(bone->x, 6);
    EXPECT_FLOAT_EQ(bone->y, 8);
    EXPECT_TRUE(bone->hasColorTransform);
    EXPECT_EQ(bone->a, 10);
    EXPECT_EQ(bone->r, 255);

    ASSERT_EQ(bone->displayDataList->count(), 4u);
    // An unknown displayType of 7 is still read as a sprite display and keeps the type 7.
    auto* odd = dynamic_cast<KTSpriteDisplayData*>(bone->getDisplayData(0));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->displayType, 7);
    auto* skin = dynamic_cast<KTSpriteDisplayData*>(bone->getDisplayData(1));
    // From the skin record "x": 1 and "cX": 2, the checks expect x 2, scaleX 2, and both skews 1.
    EXPECT_FLOAT_EQ(skin->skinData.x, 2);
    EXPECT_FLOAT_EQ(skin->skinData.scaleX, 2);
    EXPECT_FLOAT_EQ(skin->skinData.skewX, 1);
    EXPECT_FLOAT_EQ(skin->skinData.skewY, 1);
    EXPECT_NE(dynamic_cast<KTArmatureDisplayData*>(bone->getDisplayData(2)), nullptr);
    // The plist display name is prefixed with the base path "dir/" derived from the file name
    // passed to loadJson.
    EXPECT_EQ(bone->getDisplayData(3)->displayName, "dir/p.plist");

    KTMovementData* movement = manager()->getAnimationData("r")->getMovement("m");
    // The movement's "sc": 2 still yields a scale of 1. With no "dr" the duration is 0, and "lp":
    // false clears loop.
    EXPECT_FLOAT_EQ(movement->scale, 1);
    EXPECT_EQ(movement->duration, 0);
    EXPECT_FALSE(movement->loop);
    KTFrameData* frame = movement->getMovementBoneData("b")->getFrameData(0);
    EXPECT_FLOAT_EQ(frame->x, 10);
    // All three easing parameters are kept. The null in the middle reads as 0.
    ASSERT_EQ(frame->easingParamCount, 3);
    EXPECT_FLOAT_EQ(frame->easingParams[1], 0);
    EXPECT_FLOAT_EQ(frame->easingParams[2], 3);

    KTTextureData* texture = manager()->getTextureData("t");
    EXPECT_FLOAT_EQ(texture->width, 8);
    // Without pivot keys both pivots are 0.
    EXPECT_FLOAT_EQ(texture->pivotX, 0);
    EXPECT_FLOAT_EQ(texture->pivotY, 0);
    kite::KTArray* vertices = texture->getContourData(0)->vertexList;
    ASSERT_EQ(vertices->count(), 3u);
    // Contour vertices come out in reverse order, so index 0 holds the last vertex, x 3. The
    // vertex without "y" reads 0.
    EXPECT_FLOAT_EQ(static_cast<KTContourVertex2*>(vertices->objectAtIndex(0))->x, 3);
    EXPECT_FLOAT_EQ(static_cast<KTContourVertex2*>(vertices->objectAtIndex(1))->y, 0);
    EXPECT_FLOAT_EQ(static_cast<KTContourVertex2*>(vertices->objectAtIndex(2))->x, 1);
}

// Colour blocks are read only from version 1.1 on, so at 1.0 the bone has no colour transform.
TEST_F(ReaderTest, ColourOnlyFromVersionOnePointOne) {
    loadJson(R"({"armature_data": [{"name": "r", "version": 1.0,
        "bone_data": [{"name": "b", "color": {"a": 10}}]}]})");
    EXPECT_FALSE(manager()->getArmatureData("r")->getBoneData("b")->hasColorTransform);
}

// Unparseable text, a non-object root and null all add no armature.
TEST_F(ReaderTest, MalformedOrWronglyTypedExportsAddNothingAndDoNotCrash) {
    const char* texts[] = {
        "", "{", "[1, 2]", "{\"armature_data\": [", "null",
    };
    for (const char* text : texts)
        loadJson(text);
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
    // Wrong types inside a well-formed document take the defaults.
    loadJson(R"({"armature_data": [7, "x", {"name": 5, "version": "new", "bone_data": {"a": 1}}],
                 "animation_data": [{"name": "n", "mov_data": [{"name": "m", "dr": "ten",
                    "mov_bone_data": [{"name": "b", "frame_data": [1, {"fi": "z"}]}]}]}],
                 "config_file_path": [3]})");
    // An armature whose name is the number 5 is stored under the empty name. The version "new"
    // gives the default 0.1. The non-numeric frame entries still make two frames.
    ASSERT_NE(manager()->getArmatureData(""), nullptr);
    EXPECT_FLOAT_EQ(manager()->getArmatureData("")->dataVersion, 0.1f);
    EXPECT_EQ(track("n", "m", "b")->frameList->count(), 2u);
}

// addArmatureFileInfo remembers each path string it has read and skips it afterward, even after
// its data was removed. "./a.ExportJson" is a different string, so it is read again. Removing by
// path drops both the armature and its animation and forgets the path. An unknown path changes
// nothing.
TEST_F(ReaderTest, FilesAreReadOnceUntilForgotten) {
    write("a.ExportJson", oneTrack("1.6", "{\"fi\": 0}"));
    manager()->addArmatureFileInfo("a.ExportJson");
    ASSERT_NE(manager()->getArmatureData("r"), nullptr);
    manager()->removeArmatureData("r");
    manager()->addArmatureFileInfo("a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("r"), nullptr) << "the same path is not read again";
    manager()->addArmatureFileInfo("./a.ExportJson");
    EXPECT_NE(manager()->getArmatureData("r"), nullptr) << "another spelling reads it again";

    manager()->removeArmatureFileInfo("./a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("r"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("r"), nullptr);
    manager()->addArmatureFileInfo("./a.ExportJson");
    EXPECT_NE(manager()->getArmatureData("r"), nullptr) << "a forgotten file loads again";
    manager()->removeArmatureFileInfo("never.ExportJson");
    EXPECT_NE(manager()->getArmatureData("r"), nullptr);
}

// Data read later replaces the armature "r" of the same name. Removing the first file still drops
// "r", even though the current data came from the second file.
TEST_F(ReaderTest, LaterFileWinsAndForgettingEitherRemovesTheName) {
    write("one.json", R"({"armature_data": [{"name": "r", "version": 0.5}]})");
    write("two.json", R"({"armature_data": [{"name": "r", "version": 0.7}]})");
    manager()->addArmatureFileInfo("one.json");
    manager()->addArmatureFileInfo("two.json");
    EXPECT_FLOAT_EQ(manager()->getArmatureData("r")->dataVersion, 0.7f);
    manager()->removeArmatureFileInfo("one.json");
    EXPECT_EQ(manager()->getArmatureData("r"), nullptr);
}

// Names of 280 to 300 characters are stored, looked up and removed whole.
TEST_F(ReaderTest, LongNamesAreFoundAndForgotten) {
    const std::string name(300, 'n');
    const std::string bone(280, 'b');
    const std::string movement(290, 'm');
    write("long.json", "{\"armature_data\": [{\"name\": \"" + name +
                           "\", \"version\": 1.6, "
                           "\"bone_data\": [{\"name\": \"" +
                           bone +
                           "\"}]}], \"animation_data\": "
                           "[{\"name\": \"" +
                           name + "\", \"mov_data\": [{\"name\": \"" + movement +
                           "\", \"mov_bone_data\": [{\"name\": \"" + bone + "\"}]}]}]}");
    manager()->addArmatureFileInfo("long.json");
    ASSERT_NE(manager()->getArmatureData(name.c_str()), nullptr);
    EXPECT_NE(manager()->getArmatureData(name.c_str())->getBoneData(bone.c_str()), nullptr);
    EXPECT_NE(track(name.c_str(), movement.c_str(), bone.c_str()), nullptr);
    manager()->removeArmatureFileInfo("long.json");
    // Removing the file leaves no armature and no animation.
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
    EXPECT_EQ(manager()->getAnimationDatas()->count(), 0u);
}

// A file that does not exist, the extension ".txt" and a name without a dot each add nothing.
TEST_F(ReaderTest, UnreadableAndUnknownFilesAddNothing) {
    write("a.txt", oneTrack("1.6", "{}"));
    write("nodot", oneTrack("1.6", "{}"));
    manager()->addArmatureFileInfo("missing.ExportJson");
    manager()->addArmatureFileInfo("a.txt");
    manager()->addArmatureFileInfo("nodot");
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
}

// The armature records dataVersion 0.1 although the skeleton declares 1.9. "z" sets zOrder. A
// display with isArmature="1" gets type 1, and one without it gets type 0.
TEST_F(ReaderTest, XmlConventions) {
    loadXml(R"(<skeleton version="1.9">
  <armatures><armature name="x">
    <b name="root" z="2"><d name="r.png"/><d name="n" isArmature="1"/></b>
    <b name="kid" parent="root"/>
  </armature></armatures>
  <animations><animation name="x">
    <mov name="m" dr="6" to="2" drTW="6" lp="1" twE="2">
      <b name="root" sc="2" dl="3">
        <f x="4" y="10" kX="0" dr="2" dI="0" bd="8" twE="NaN" evt="e"/>
        <f dr="3" kY="90"><colorTransform aM="50" a="10"/></f>
        <f dr="1"><colorTransform/></f>
      </b>
      <b name="root" dl="0.5"/>
      <b name="kid" dl="0"><f x="14" y="-10" dr="6"/></b>
    </mov>
  </animation></animations>
  <TextureAtlas><SubTexture name="r" pX="10" pY="30" width="40" height="120">
    <con><con_vt x="1" y="2"/><con_vt x="3" y="4"/></con>
  </SubTexture></TextureAtlas>
</skeleton>)");
    KTArmatureData* armature = manager()->getArmatureData("x");
    ASSERT_NE(armature, nullptr);
    EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);
    KTBoneData* root = armature->getBoneData("root");
    EXPECT_EQ(root->zOrder, 2);
    EXPECT_EQ(root->getDisplayData(0)->displayType, 0);
    EXPECT_EQ(root->getDisplayData(1)->displayType, 1);
    EXPECT_EQ(armature->getBoneData("kid")->parentName, "root");

    // The movement's "to" becomes durationTo, "lp" becomes loop, and twE 2 is read as tweenEasing
    // 3.
    KTMovementData* movement = manager()->getAnimationData("x")->getMovement("m");
    EXPECT_EQ(movement->durationTo, 2);
    EXPECT_EQ(movement->tweenEasing, 3);
    EXPECT_TRUE(movement->loop);
    // Of the two "root" tracks, the first is kept. Its dl of 3 reads as delay 2, and its sc of 2
    // becomes scale 2.
    KTMovementBoneData* t = movement->getMovementBoneData("root");
    EXPECT_FLOAT_EQ(t->delay, 2) << "the first track of a name is kept";
    EXPECT_FLOAT_EQ(t->scale, 2);
    // Durations 2, 3 and 1 give indices 0, 2 and 5, plus a closing frame at 6, which also sets the
    // track duration.
    ASSERT_EQ(t->frameList->count(), 4u);
    int indices[] = {0, 2, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t->getFrameData(i)->frameIndex, indices[i]);
    EXPECT_FLOAT_EQ(t->duration, 6);
    KTFrameData* f0 = t->getFrameData(0);
    // y is negated, 10 becomes -10, and kY 90 in degrees becomes -π/2. A twE of NaN reads as
    // easing 0. The blend mode bd="8" gives the checked src and dst pair, and "evt" becomes the
    // event name.
    EXPECT_FLOAT_EQ(f0->y, -10);
    EXPECT_NEAR(t->getFrameData(1)->skewY, -kPi / 2, 1e-6);
    EXPECT_EQ(f0->tweenEasing, 0);
    EXPECT_EQ(f0->blendFunc.src, 0x302u);
    EXPECT_EQ(f0->blendFunc.dst, 1u);
    EXPECT_EQ(f0->eventName, "e");
    // Frame 1's aM 50 and a 10 give alpha 137. An empty colorTransform still sets the flag, and
    // red reads 100.
    EXPECT_EQ(t->getFrameData(1)->a, 137);
    EXPECT_EQ(t->getFrameData(2)->r, 100);
    EXPECT_TRUE(t->getFrameData(2)->hasColorTransform);

    // The child frame is re-expressed in the parent frame's space: (14, 10) less (4, -10).
    KTFrameData* kid = movement->getMovementBoneData("kid")->getFrameData(0);
    EXPECT_NEAR(kid->x, 10, 1e-4);
    EXPECT_NEAR(kid->y, 20, 1e-4);

    // Pivots are fractions of the size: 10 / 40 = 0.25 and 30 / 120 = 0.75. The width is not
    // stored and reads 0.
    KTTextureData* texture = manager()->getTextureData("r");
    EXPECT_FLOAT_EQ(texture->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(texture->pivotY, 0.75f);
    EXPECT_FLOAT_EQ(texture->width, 0);
    auto* v =
        static_cast<KTContourVertex2*>(texture->getContourData(0)->vertexList->objectAtIndex(1));
    // Contour y values are negated as well, so 4 becomes -4.
    EXPECT_FLOAT_EQ(v->x, 3);
    EXPECT_FLOAT_EQ(v->y, -4);
}

TEST_F(ReaderTest, XmlVersionTwoReadsItsOwnPositionKeys) {
    const char* body = R"(<armatures><armature name="x"><b name="b"/></armature></armatures>
      <animations><animation name="x"><mov name="m" dr="1"><b name="b">
        <f x="1" y="2" kite_x="3" kite_y="4" dr="1"/></b></mov></animation></animations>
      <TextureAtlas><SubTexture name="t" pX="4" pY="4" kite_pX="2" kite_pY="2" width="4" height="4"/></TextureAtlas>)";
    struct Case {
        const char* version;
        float x, y, pivotX;
    };
    // At version 2.0 the kite_ keys are read: x 3, y -4 after negation, and pivot 2 / 4 = 0.5. At
    // 1.9 the plain keys are read: x 1, y -2, and pivot 4 / 4 = 1.
    for (const Case& c : {Case{"2.0", 3, -4, 0.5f}, Case{"1.9", 1, -2, 1.0f}}) {
        // Purge between cases so each version is read into an empty manager.
        KTArmatureDataManager::purge();
        loadXml(std::string("<s version=\"") + c.version + "\">" + body + "</s>");
        KTFrameData* f = track("x", "m", "b")->getFrameData(0);
        EXPECT_FLOAT_EQ(f->x, c.x) << c.version;
        EXPECT_FLOAT_EQ(f->y, c.y) << c.version;
        EXPECT_FLOAT_EQ(manager()->getTextureData("t")->pivotX, c.pivotX) << c.version;
    }
}

// The inputs are empty text, an unclosed tag, an animation whose armature was never defined, and
// an armature with no name. Each must be read without crashing. The only thing checked afterward
// is that no "ghost" animation was added.
TEST_F(ReaderTest, BrokenXmlAddsNothing) {
    const char* texts[] = {"", "<a",
                           "<s><animations><animation name=\"ghost\"><mov name=\"m\"/>"
                           "</animation></animations></s>",
                           "<s><armatures><armature><b/></armature></armatures></s>"};
    for (const char* text : texts)
        loadXml(text);
    EXPECT_EQ(manager()->getAnimationData("ghost"), nullptr);
}

} // namespace
