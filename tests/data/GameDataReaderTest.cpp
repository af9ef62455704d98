/*
 * Checks GameDataReader against tables that GameDataWriter writes into the fixture's resource
 * folder and that are then opened by resource path. Reads move a cursor forward in order, so the
 * read calls in each test must follow the byte layout exactly. The second constructor argument
 * picks the byte order: true reads big-endian and false swaps the bytes. The parameterized suite
 * feeds tables that promise more bytes than they hold and expects one log line, a failed state and
 * zero or empty results. A missing file is expected to behave the same way without ever loading.
 */
#include <gtest/gtest.h>

#include "kitetest/LogCapture.h"
#include "Classes/data/GameDataReader.h"
#include "DataTestSupport.h"
#include "tools/dbwriter/GameDataWriter.h"

using datatest::DataFixture;

namespace {

class GameDataReaderTest : public DataFixture {
protected:
    // Writes the bytes as a table in the resource folder and returns its resource path.
    std::string table(const std::vector<uint8_t>& bytes,
                      const std::string& name = "data/db/t.dat") {
        GameDataWriter writer;
        writer.writeRaw(bytes);
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // that return void. A failed save still returns the path.
        EXPECT_TRUE(writer.saveTo(resources + name));
        return name;
    }
};

// Shorts and ints are big-endian. A float is stored as an int in hundredths, so 0x04E2 = 1250
// reads as 12.5 and -5 reads as -0.05. A string is a two-byte length followed by raw bytes, and
// zero bytes inside it are kept. All 35 bytes must be consumed.
TEST_F(GameDataReaderTest, ReadsBigEndianPrimitivesExactly) {
    std::string path = table({0x01, 0x02, 0xFF, 0xFE, 0x80, 0x00,             // shorts
                              0x7F, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, // ints
                              0x00, 0x00, 0x04, 0xE2, 0xFF, 0xFF, 0xFF, 0xFB, // floats 1250, -5
                              0xFF, 0x7F,                                     // bytes
                              0x00, 0x00,                                     // empty string
                              0x00, 0x03, 'a',  0x00, 'b',                    // zero byte inside
                              0x00, 0x02, 'x',  'y'});
    GameDataReader reader(path, true);
    EXPECT_EQ(reader.readShort(), 258);
    EXPECT_EQ(reader.readShort(), -2);
    EXPECT_EQ(reader.readShort(), -32768);
    // 0x7FFFFFFF is the value that isNone recognizes.
    int32_t none = reader.readInt();
    EXPECT_EQ(none, 2147483647);
    EXPECT_TRUE(GameDataReader::isNone(none));
    EXPECT_EQ(reader.readInt(), INT32_MIN);
    EXPECT_FLOAT_EQ(reader.readFloat(), 12.5f);
    EXPECT_FLOAT_EQ(reader.readFloat(), -0.05f);
    EXPECT_EQ(reader.readByte(), -1);
    EXPECT_EQ(reader.readByte(), 127);
    // An empty string still consumes its two-byte length.
    int cursor = reader.getCursor();
    EXPECT_EQ(reader.readString(), "");
    EXPECT_EQ(reader.getCursor(), cursor + 2);
    std::string first = reader.readString();
    std::string second = reader.readString();
    EXPECT_EQ(first, std::string("a\0b", 3));
    EXPECT_EQ(second, "xy");
    EXPECT_FALSE(reader.isFailed());
    EXPECT_EQ(static_cast<uint32_t>(reader.getCursor()), reader.getSize());
}

TEST_F(GameDataReaderTest, LittleEndianReaderSwapsBytes) {
    // The bytes are swapped here: 02 01 reads as 0x0102 when the flag is false.
    GameDataReader reader(table({0x02, 0x01, 0x04, 0x03, 0x02, 0x01}), false);
    EXPECT_EQ(reader.readShort(), 0x0102);
    EXPECT_EQ(reader.readInt(), 0x01020304);
}

TEST_F(GameDataReaderTest, WriterRoundTripsEveryPrimitive) {
    GameDataWriter writer;
    // writeNone produces the int that isNone accepts, so the test reads it back with readInt.
    writer.writeShort(-300)
        .writeInt(-123456789)
        .writeFloat(3.14f)
        .writeFloat(-0.05f)
        .writeByte(-7)
        .writeString("h\xC3\xA9llo")
        .writeNone();
    ASSERT_TRUE(writer.saveTo(resources + "data/db/rt.dat"));
    GameDataReader reader("data/db/rt.dat", true);
    EXPECT_EQ(reader.readShort(), -300);
    EXPECT_EQ(reader.readInt(), -123456789);
    EXPECT_FLOAT_EQ(reader.readFloat(), 3.14f);
    EXPECT_FLOAT_EQ(reader.readFloat(), -0.05f);
    EXPECT_EQ(reader.readByte(), -7);
    EXPECT_EQ(reader.readString(), "h\xC3\xA9llo");
    EXPECT_TRUE(GameDataReader::isNone(reader.readInt()));
    EXPECT_FALSE(reader.isFailed());
}

struct BadTable {
    const char* name;
    std::vector<uint8_t> bytes;
};

class GameDataReaderBadInput : public GameDataReaderTest,
                               public ::testing::WithParamInterface<BadTable> {};

// Each table promises more than it holds; the reader stops with a log line and reads nothing
// outside its buffer (the sanitizer build would catch that).
TEST_P(GameDataReaderBadInput, StopsWithLogLineAndZeroValues) {
    // The reader opens before the capture begins, so only lines from the reads below are counted.
    GameDataReader reader(table(GetParam().bytes), true);
    ::kitetest::captureLog();
    reader.readShort();
    reader.readInt();
    std::string s = reader.readString();
    int after = reader.readInt();
    std::string log = ::kitetest::capturedLog();
    EXPECT_TRUE(reader.isFailed());
    // Once the reader has failed, every later read returns a zero value.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(s, "");
    EXPECT_LE(static_cast<uint32_t>(reader.getCursor()), reader.getSize());
    EXPECT_NE(log.find("Kite: data table"), std::string::npos) << log;
    // One line: the reader stops at the first refusal.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// Empty and HalfShort fail on the first short. TruncatedInt holds 2 of the 4 int bytes.
// StringLongerThanFile claims 0x10 = 16 bytes with only 2 left. NegativeStringLength holds 0x8000,
// which reads as -32768. The lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Tables, GameDataReaderBadInput,
    ::testing::Values(BadTable{"Empty", {}}, BadTable{"HalfShort", {0x01}},
                      BadTable{"TruncatedInt", {0x00, 0x01, 0x00, 0x00}},
                      BadTable{"StringLongerThanFile",
                               {0x00, 0x01, 0, 0, 0, 1, 0x00, 0x10, 'a', 'b'}},
                      BadTable{"NegativeStringLength", {0x00, 0x01, 0, 0, 0, 1, 0x80, 0x00, 'a'}}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

TEST_F(GameDataReaderTest, MissingFileReadsNothing) {
    // A path that is not found leaves the reader unloaded and failed from the start, with size 0
    // and a zero value from every read.
    GameDataReader reader("data/db/absent.dat is not found!", true);
    EXPECT_FALSE(reader.isLoaded());
    EXPECT_TRUE(reader.isFailed());
    EXPECT_EQ(reader.readShort(), 0);
    EXPECT_EQ(reader.readString(), "");
    EXPECT_EQ(reader.getSize(), 0u);
}

} // namespace
