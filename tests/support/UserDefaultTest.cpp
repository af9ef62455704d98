/*
 * Tests the persistent key-value settings store in the FilesTest data folder. The cases cover
 * defaults for missing keys, values that outlive a simulated restart, recovery from a damaged
 * settings file, and the move of values out of an older XML file. Each test works through the
 * shared instance. restart() throws away both the shared settings object and the file utilities,
 * so the next call rebuilds them from disk and shows what was really written.
 */
#include "kitetest/LogCapture.h"
#include "platform/FilesTestSupport.h"

using namespace kite;
using filestest::FilesTest;
namespace fs = std::filesystem;

namespace {

// Looked up on every call, so each step uses the instance created after the latest restart().
KTUserDefault* settings() {
    return KTUserDefault::sharedUserDefault();
}

// What a fresh process sees.
void restart() {
    // Both are purged so the settings object and the file utilities are rebuilt, as a fresh
    // process would build them.
    KTUserDefault::purgeSharedUserDefault();
    KTFileUtils::purgeFileUtils();
}

} // namespace

TEST_F(FilesTest, SettingsDefaultStoreAndSurviveARestart) {
    // With no default a missing key reads 0; with one it reads the default, until the write below
    // makes the stored value win.
    EXPECT_EQ(settings()->getIntegerForKey("playCount"), 0);
    EXPECT_EQ(settings()->getIntegerForKey("playCount", 7), 7);
    settings()->setIntegerForKey("playCount", 5);
    settings()->setIntegerForKey("isStart", -99);
    // The value holds a space, an ampersand, angle brackets and quotes, so the read after restart
    // checks that the file escapes and unescapes them.
    settings()->setStringForKey("installId", "a b&<c>\"d\"");
    EXPECT_EQ(settings()->getIntegerForKey("playCount", 7), 5);

    restart();
    EXPECT_EQ(settings()->getIntegerForKey("playCount"), 5);
    EXPECT_EQ(settings()->getIntegerForKey("isStart"), -99);
    EXPECT_EQ(settings()->getStringForKey("installId"), "a b&<c>\"d\"");
    EXPECT_EQ(settings()->getStringForKey("other", "none"), "none");

    // Only the settings file is there: written by rename, no temporary left.
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(data()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"UserSettings.xml"});
}

TEST_F(FilesTest, DamagedSettingsFileFallsBackToDefaults) {
    // The file stops in the middle of an attribute, so loading fails; the read must log the
    // checked message and answer the default.
    writeFile(data() + "UserSettings.xml", "<settings><entry key=\"a\" value=");
    kitetest::captureLog();
    EXPECT_EQ(settings()->getIntegerForKey("a", 3), 3);
    EXPECT_NE(kitetest::capturedLog().find("Kite: settings file"), std::string::npos);
    // Writing after a failed load replaces the damaged file, since 4 is read back after the
    // restart.
    settings()->setIntegerForKey("a", 4);
    restart();
    EXPECT_EQ(settings()->getIntegerForKey("a", 3), 4);
}

TEST_F(FilesTest, LegacyValuesMoveOverOnceAndTheFileGoes) {
    std::string legacy = data() + "UserDefault.xml";
    writeFile(legacy,
              "<?xml version=\"1.0\"?><userDefaultRoot><isStart>99</isStart></userDefaultRoot>");
    // While the legacy file exists, getXMLFilePath returns its path.
    EXPECT_EQ(KTUserDefault::getXMLFilePath(), legacy);

    // The first read moves isStart into the new store and removes its element from the legacy
    // file, but the file itself stays.
    EXPECT_EQ(settings()->getIntegerForKey("isStart"), 99);
    EXPECT_TRUE(fs::exists(legacy));
    EXPECT_EQ(readFile(legacy).find("isStart"), std::string::npos);
    // The root has no child left: the next look-up deletes the file.
    EXPECT_EQ(settings()->getIntegerForKey("isStart"), 99);
    EXPECT_FALSE(fs::exists(legacy));
    // After restart the value can only come from the new settings file, because the legacy file is
    // gone.
    restart();
    EXPECT_EQ(settings()->getIntegerForKey("isStart"), 99);
}

TEST_F(FilesTest, LegacyEmptyElementsAndWritesDropTheOldValue) {
    std::string legacy = data() + "UserDefault.xml";
    // The legacy file has an empty isStart element, a numeric playCount and a non-numeric x.
    writeFile(legacy, "<r><isStart/><playCount>4</playCount><x>abc</x></r>");
    settings()->setIntegerForKey("isStart", 1);
    EXPECT_EQ(settings()->getIntegerForKey("isStart", 6), 1);

    // Writing a key still in the old file removes it there first.
    settings()->setIntegerForKey("playCount", 10);
    EXPECT_EQ(readFile(legacy).find("playCount"), std::string::npos);
    EXPECT_EQ(settings()->getIntegerForKey("playCount"), 10);

    // An empty element is dropped and the store answers; text that is not a number reads 0.
    writeFile(legacy, "<r><isStart/><x>abc</x></r>");
    // Rewriting the legacy file brings the empty isStart back; the look-up drops it and answers 1
    // from the store, not the default 6.
    EXPECT_EQ(settings()->getIntegerForKey("isStart", 6), 1);
    EXPECT_EQ(readFile(legacy).find("isStart"), std::string::npos);
    // x moves over as 0 because "abc" is not a number, so the default 6 is not used.
    EXPECT_EQ(settings()->getIntegerForKey("x", 6), 0);
}

TEST_F(FilesTest, UnreadableLegacyFileIsLoggedAndLeftAlone) {
    std::string legacy = data() + "UserDefault.xml";
    // Not XML: reads must log the root node error, keep answering from the new store and leave the
    // legacy file in place.
    writeFile(legacy, "not xml at all");
    settings()->setIntegerForKey("k", 2);
    kitetest::captureLog();
    EXPECT_EQ(settings()->getIntegerForKey("k"), 2);
    EXPECT_NE(kitetest::capturedLog().find("Kite: read root node error"), std::string::npos);
    EXPECT_TRUE(fs::exists(legacy));
}
