/*
 * Tests the data center's string table, which is read from doc/string_cn.xml when the DataCenter
 * singleton is first fetched. Only named string elements that sit directly under the root are
 * kept, and when two share a name the first one wins. A lookup miss returns empty text and writes
 * a log line. A malformed file leaves the table empty and is logged; a missing file is also
 * toasted through the fixture's hooks. Each load is wrapped in captureLog and capturedLog so its
 * messages can be checked.
 */
#include <gtest/gtest.h>

#include "kitetest/LogCapture.h"
#include "DataTestSupport.h"

using datatest::DataFixture;

namespace {

class StringTableTest : public DataFixture {
protected:
    // The resource must be written before getInstance, because the table is read while the
    // instance is built; the log captured around that call is kept in log.
    DataCenter* load(const std::string& xml) {
        writeResource("doc/string_cn.xml", xml);
        ::kitetest::captureLog();
        DataCenter* dc = DataCenter::getInstance();
        log = ::kitetest::capturedLog();
        return dc;
    }
    std::string log;
};

TEST_F(StringTableTest, ReadsTextsOfDirectStringChildren) {
    DataCenter* dc = load(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
        "  <string "
        "name=\"tip_string_nocoin\">\xE9\x87\x91\xE5\xB8\x81\xE4\xB8\x8D\xE8\xB6\xB3</string>\n"
        "  <string name=\"dup\">first</string>\n  <string name=\"dup\">second</string>\n"
        "  <string name=\"amp\">A &amp; B</string>\n  <string name=\"spaced\">  two  spaces "
        "</string>\n"
        "  <group><string name=\"nested\">no</string></group>\n"
        "  <string>no name</string>\n  <string name=\"empty\"/>\n"
        "  <other name=\"other\">no</other>\n</resources>\n");
    EXPECT_EQ(dc->getText("tip_string_nocoin"), "\xE9\x87\x91\xE5\xB8\x81\xE4\xB8\x8D\xE8\xB6\xB3");
    // Two entries share the name dup; the first one read is kept.
    EXPECT_EQ(dc->getText("dup"), "first");
    EXPECT_EQ(dc->getText("amp"), "A & B");
    // Leading and trailing spaces in the text are kept, not trimmed.
    EXPECT_EQ(dc->getText("spaced"), "  two  spaces ");
    EXPECT_EQ(dc->getText("empty"), "");
    // A string inside group is not a direct child of resources, so it is skipped; a string with no
    // name and a non-string element are skipped too.
    EXPECT_EQ(dc->getUiTexts().count("nested"), 0u);
    EXPECT_EQ(dc->getUiTexts().count("other"), 0u);

    ::kitetest::captureLog();
    // An unknown key returns empty text and logs the key it missed.
    EXPECT_EQ(dc->getText("goodsDesc_999"), "");
    std::string missing = ::kitetest::capturedLog();
    EXPECT_NE(missing.find("Kite: no UI text for key goodsDesc_999"), std::string::npos) << missing;
}

TEST_F(StringTableTest, MalformedFileGivesEmptyTableAndLogLine) {
    // The three cases are an unclosed root, an empty file and text that is not XML.
    for (const char* broken :
         {"<resources><string name=\"a\">x</string>", "", "not xml at all <<<"}) {
        // Each round needs a new singleton, or getInstance would return the table built in the
        // previous round.
        resetSingletons();
        DataCenter* dc = load(broken);
        EXPECT_TRUE(dc->getUiTexts().empty()) << broken;
        EXPECT_NE(log.find("string table doc/string_cn.xml"), std::string::npos) << log;
    }
}

// No resource is written here, so the file is absent when the singleton loads.
TEST_F(StringTableTest, MissingFileIsToastedAndLogged) {
    ::kitetest::captureLog();
    DataCenter* dc = DataCenter::getInstance();
    std::string out = ::kitetest::capturedLog();
    EXPECT_TRUE(dc->getUiTexts().empty());
    EXPECT_NE(std::find(hooks.calls.begin(), hooks.calls.end(),
                        "Show_Toast:doc/string_cn.xml is not found!"),
              hooks.calls.end());
    EXPECT_NE(out.find("could not be read"), std::string::npos) << out;
}

} // namespace
