// Data table entries of the manifests: the bytes the generator writes for
// each column type, and the manifests it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "resources/ManifestRun.h"

namespace fs = std::filesystem;

namespace {

using TableManifest = bundletest::ManifestRun;

TEST_F(TableManifest, WritesEachColumnTypeBigEndian) {
    ASSERT_EQ(generate("table data/db/t.dat   # two rows\n"
                       "fields id:short b:byte n:int f:float s:string\n"
                       "# a comment inside the block\n"
                       "row 258 -1 -2 12.5 \"a b\"\n"
                       "row -32768 127 none -0.05 x#y\n"
                       "end\n"
                       "table data/one.dat count=none\n"
                       "fields int float\n"
                       "row 2147483646 none\n"
                       "end\n"
                       "table data/nest.dat count=none\n" // a header, then records of its own
                       "fields int\n"
                       "row 1\n"
                       "fields short byte\n"
                       "row 2 3\n"
                       "end\n"
                       "table data/big.dat count=int\n"
                       "fields string\n"
                       "row \"\"\n"
                       "end\n"),
              0);
    const std::vector<unsigned char> t = {0x00, 0x02, // count
                                          0x01, 0x02, 0xff, 0xff, 0xff, 0xff, 0xfe, 0x00,
                                          0x00, 0x04, 0xe2, 0x00, 0x03, 'a',  ' ',  'b',
                                          0x80, 0x00, 0x7f, 0x7f, 0xff, 0xff, 0xff, 0xff,
                                          0xff, 0xff, 0xfb, 0x00, 0x03, 'x',  '#',  'y'};
    EXPECT_EQ(bytes("data/db/t.dat"), t);
    EXPECT_EQ(bytes("data/one.dat"),
              (std::vector<unsigned char>{0x7f, 0xff, 0xff, 0xfe, 0x7f, 0xff, 0xff, 0xff}));
    EXPECT_EQ(bytes("data/nest.dat"), (std::vector<unsigned char>{0, 0, 0, 1, 0, 2, 3}));
    EXPECT_EQ(bytes("data/big.dat"), (std::vector<unsigned char>{0, 0, 0, 1, 0, 0}));
}

TEST_F(TableManifest, RefusesValuesThatDoNotFitTheirColumn) {
    const char* head = "table data/t.dat\nfields byte int float\n";
    const char* bad[] = {
        "row 1 2\nend\n",                 // too few values
        "row 1 2 3 4\nend\n",             // too many
        "row 128 0 0\nend\n",             // byte out of range
        "row 0 2147483648 0\nend\n",      // int out of range
        "row 0 2147483647 0\nend\n",      // the no-value marker spelled as a number
        "row none 0 0\nend\n",            // no marker in a byte
        "row 0 0 1.234\nend\n",           // finer than hundredths
        "row 0 0 -21474836.49\nend\n",    // hundredths beyond an int
        "row 0 0x10 0\nend\n",            // not decimal
        "row 0 \"5\" 0\nend\n",           // quoted number
        "row 0 0 0\n",                    // no end
        "fields short\nrow 0 0 0\nend\n", // fields twice
        "row 0 0 0\nlater 1\nend\n",      // unknown line
    };
    for (const char* rows : bad)
        EXPECT_NE(generate(std::string(head) + rows), 0) << rows;
    EXPECT_NE(generate("table data/t.dat\nrow 1\nend\n"), 0) << "row before fields";
    EXPECT_NE(generate("table data/t.dat\nfields word\nrow 1\nend\n"), 0) << "unknown type";
    EXPECT_NE(generate("table data/t.dat count=long\nfields int\nrow 1\nend\n"), 0)
        << "unknown count";
    EXPECT_EQ(generate(std::string(head) + "row -128 -2147483648 -21474836.47\nend\n"), 0)
        << "the smallest values";
}

} // namespace

// A label or a string that names a table cell says what the table holds, and the art marks tell
// the words drawn; a reference to no table, row or column stops the generator.
TEST_F(TableManifest, LabelsAndStringsTakeTheirNumbersFromATable) {
    const std::string tables = "table data/db/goods.dat\n"
                               "fields id:short price:string amount:int rate:float\n"
                               "row 24 \"¥6.00\" 6000 1.5\n"
                               "row 25 \"¥12.00\" 13000 -0.05\n"
                               "end\n";
    ASSERT_EQ(generate("folder t/\n"
                       "sale.png title 300x40 #bf360c \"仅需{goods:25:price}\"\n" +
                       tables +
                       "strings doc/s.xml\n"
                       "pack = {goods:24:amount}金币 x{goods:24:rate} {goods:25:rate}\n"
                       "end\n"),
              0);
    EXPECT_NE(text("doc/s.xml").find(">6000金币 x1.50 -0.05<"), std::string::npos)
        << text("doc/s.xml");
    EXPECT_NE(text(".art-marks.txt").find("t/sale.png 300 40 "), std::string::npos);
    EXPECT_NE(text(".art-marks.txt").find(" | 仅需¥12.00\n"), std::string::npos)
        << text(".art-marks.txt");
    for (const char* ref : {"{shop:24:price}", "{goods:26:price}", "{goods:24:cost}", "{goods:24}",
                            "{goods:24:price"}) {
        EXPECT_NE(generate("strings doc/s.xml\nk = " + std::string(ref) + "\nend\n" + tables), 0)
            << ref;
    }
}
