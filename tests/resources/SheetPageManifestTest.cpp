// Sheets that lay their frames on another sheet's page (page=): each plist keeps its frames and
// names the shared page from its own folder, and a frame there is drawn as on a page of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/BundleReaders.h"
#include "resources/ManifestRun.h"

namespace fs = std::filesystem;
using bundletest::Image;

namespace {

using SheetPageManifest = bundletest::ManifestRun;

const char* kHero = "armature A/h.ExportJson name=h sheet=A/h0.plist colour=#e53935\n"
                    "bone body - 0 0 body.png prop 20x24 box\n"
                    "move run 10 loop run\n"
                    "end\n";

// The pixels of a frame's rectangle on its page.
std::vector<unsigned char> framePixels(const fs::path& out, const std::string& plist,
                                       const std::string& frame) {
    Image image;
    std::string err;
    EXPECT_TRUE(bundletest::readFrame((out / plist).string(), frame, image, err)) << err;
    return image.rgba;
}

TEST_F(SheetPageManifest, SheetsShareTheirHostsPage) {
    const std::string sheets = "sheet S/own.plist\n"
                               "frame own.png prop 10x10 #43a047 rect\n"
                               "end\n"
                               "sheet S/deep/cloth.plist PAGE\n"
                               "frame cloth.png prop 16x12 #1e88e5 cloth\n"
                               "end\n"
                               "sheet S/burst.plist OTHER\n"
                               "frame burst_%03d.png 1-2 prop 12x12 #ffc107 burst\n"
                               "end\n";
    auto manifest = [&](const std::string& page, const std::string& other) {
        std::string m = kHero + sheets;
        m.replace(m.find("PAGE"), 4, page);
        m.replace(m.find("OTHER"), 5, other);
        return m;
    };
    // Each sheet on its own page first, for the pictures as drawn alone.
    ASSERT_EQ(generate(manifest("", "")), 0);
    const std::vector<unsigned char> cloth =
        framePixels(dir / "out", "S/deep/cloth.plist", "cloth.png");
    const std::vector<unsigned char> burst =
        framePixels(dir / "out", "S/burst.plist", "burst_002.png");
    ASSERT_FALSE(cloth.empty());
    ASSERT_FALSE(burst.empty());
    fs::remove_all(dir / "out");

    ASSERT_EQ(generate(manifest("page=A/h0.png", "page=S/own.png")), 0);
    EXPECT_FALSE(fs::exists(dir / "out/S/deep/cloth.png"));
    EXPECT_FALSE(fs::exists(dir / "out/S/burst.png"));
    EXPECT_NE(text("S/deep/cloth.plist").find("<string>../../A/h0.png</string>"),
              std::string::npos);
    EXPECT_NE(text("S/burst.plist").find("<string>own.png</string>"), std::string::npos);
    // Every plist keeps its own frames only.
    EXPECT_EQ(text("A/h0.plist").find("cloth.png"), std::string::npos);
    EXPECT_NE(text("A/h0.plist").find("<key>body.png</key>"), std::string::npos);
    EXPECT_EQ(text("S/own.plist").find("burst_"), std::string::npos);
    // The frames on the shared pages hold the pictures as drawn alone.
    EXPECT_EQ(framePixels(dir / "out", "S/deep/cloth.plist", "cloth.png"), cloth);
    EXPECT_EQ(framePixels(dir / "out", "S/burst.plist", "burst_002.png"), burst);

    // A page that no sheet owns is refused (a sheet on a shared page owns none).
    fs::remove_all(dir / "out");
    EXPECT_NE(generate(manifest("page=A/none.png", "")), 0);
    EXPECT_NE(generate(manifest("page=A/h0.png", "page=S/deep/cloth.png")), 0);
}

} // namespace
