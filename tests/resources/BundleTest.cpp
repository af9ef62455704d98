// The generated bundle: every listed file is there and opens through the
// readers; the generator is repeatable byte for byte.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

#include "resources/BundleReaders.h"

namespace fs = std::filesystem;
using namespace bundletest;

namespace {

// Returns an empty string for an unset variable, so callers test for emptiness rather than null.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string resgen() {
    return env("SKYRUN_RESGEN");
}

std::string bundleDir() {
    return env("SKYRUN_BUNDLE_DIR");
}

// The size test comes first, so the subtraction below cannot wrap around.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The generator's list is fetched once per suite and shared by every test through the static
// paths_.
class Bundle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(resgen().empty()) << "SKYRUN_RESGEN not set";
        ASSERT_FALSE(bundleDir().empty()) << "SKYRUN_BUNDLE_DIR not set";
        // generatorList records a failure and returns an empty list when the generator cannot be
        // run.
        paths_ = new std::vector<std::string>(generatorList());
    }
    static void TearDownTestSuite() {
        delete paths_;
        paths_ = nullptr;
    }
    static const std::vector<std::string>& paths() { return *paths_; }
    static std::string full(const std::string& rel) { return bundleDir() + "/" + rel; }
    // Exact string match against the listed paths, which are relative to the bundle.
    static bool listed(const std::string& rel) {
        for (const std::string& p : *paths_)
            if (p == rel)
                return true;
        return false;
    }

    static std::vector<std::string>* paths_;
};

std::vector<std::string>* Bundle::paths_ = nullptr;

TEST_F(Bundle, ListsTheFallbacksAndEveryKind) {
    ASSERT_FALSE(paths().empty());
    EXPECT_TRUE(listed("images/error.png"));
    EXPECT_TRUE(listed("music/error.caf"));
    EXPECT_TRUE(listed("doc/string_cn.xml"));
    std::set<std::string> folders;
    for (const std::string& p : paths())
        folders.insert(p.substr(0, p.find('/')));
    for (const char* f : {"images", "particles", "music", "doc"})
        EXPECT_TRUE(folders.count(f)) << f;
}

TEST_F(Bundle, EveryListedFileExists) {
    for (const std::string& p : paths())
        EXPECT_TRUE(fs::is_regular_file(full(p)))
            << p << " is listed but missing from " << bundleDir();
}

TEST_F(Bundle, EveryImageDecodes) {
    int count = 0;
    for (const std::string& p : paths()) {
        if (!endsWith(p, ".png"))
            continue;
        Image img;
        std::string err;
        ASSERT_TRUE(readImage(full(p), img, err)) << p << ": " << err;
        EXPECT_GT(img.width, 0) << p;
        EXPECT_GT(img.height, 0) << p;
        bool drawn = false;
        // The alpha byte is every fourth byte, starting at index 3. The scan stops at the first
        // non-zero one.
        for (size_t i = 3; i < img.rgba.size() && !drawn; i += 4)
            drawn = img.rgba[i] != 0;
        EXPECT_TRUE(drawn) << p << " is fully transparent";
        ++count;
    }
    EXPECT_GT(count, 0);
}

// Parses "{{x,y},{w,h}}" and "{w,h}" the way the frame reader does.
std::vector<double> numbers(const std::string& s) {
    std::vector<double> out;
    std::string cur;
    // The appended comma flushes the last number. Any character other than a digit, '-' or '.'
    // ends a number. For example, "{{2,4},{16,8}}" gives 2, 4, 16, 8 and "{w,h}" gives two values.
    for (char c : s + ",") {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            cur += c;
        else if (!cur.empty()) {
            out.push_back(std::atof(cur.c_str()));
            cur.clear();
        }
    }
    return out;
}

TEST_F(Bundle, SheetsAreFormatTwoWithTheirPageListed) {
    int sheets = 0;
    for (const std::string& p : paths()) {
        // rfind with a start of 0 works as a starts-with test.
        if (!endsWith(p, ".plist") || p.rfind("images/", 0) != 0)
            continue;
        PlistValue root;
        std::string err;
        ASSERT_TRUE(readPlist(full(p), root, err)) << p << ": " << err;
        const PlistValue* meta = root.find("metadata");
        const PlistValue* frames = root.find("frames");
        ASSERT_TRUE(meta && frames) << p;
        ASSERT_TRUE(meta->find("format")) << p;
        EXPECT_EQ(meta->find("format")->text, "2") << p;
        const PlistValue* texName = meta->find("textureFileName");
        ASSERT_TRUE(texName) << p;
        // Named from the plist's folder; a page shared with a sheet elsewhere lies outside it.
        const std::string pagePath =
            (fs::path(p).parent_path() / texName->text).lexically_normal().generic_string();
        EXPECT_TRUE(listed(pagePath)) << p << " names an unlisted page " << pagePath;
        Image page;
        ASSERT_TRUE(readImage(full(pagePath), page, err)) << pagePath << ": " << err;
        EXPECT_FALSE(frames->dict.empty()) << p;
        // Each frame must carry the four keys and lie inside its page. Its sourceSize must equal
        // the rectangle's size, so a frame with a sourceSize larger than its rectangle fails here.
        for (const auto& [name, f] : frames->dict) {
            for (const char* k : {"frame", "offset", "sourceSize", "rotated"})
                ASSERT_TRUE(f.find(k)) << p << " " << name << " lacks " << k;
            std::vector<double> r = numbers(f.find("frame")->text);
            ASSERT_EQ(r.size(), 4u) << p << " " << name;
            EXPECT_GE(r[0], 0);
            EXPECT_GE(r[1], 0);
            EXPECT_LE(r[0] + r[2], page.width) << p << " " << name;
            EXPECT_LE(r[1] + r[3], page.height) << p << " " << name;
            std::vector<double> src = numbers(f.find("sourceSize")->text);
            ASSERT_EQ(src.size(), 2u);
            EXPECT_EQ(src[0], r[2]);
            EXPECT_EQ(src[1], r[3]);
        }
        ++sheets;
    }
    EXPECT_GT(sheets, 0);
}

TEST_F(Bundle, ParticlesHaveTheReadersKeysAndEnd) {
    static const char* const keys[] = {"maxParticles",      "angle",
                                       "angleVariance",     "duration",
                                       "blendFuncSource",   "blendFuncDestination",
                                       "startColorRed",     "startColorGreen",
                                       "startColorBlue",    "startColorAlpha",
                                       "finishColorRed",    "finishColorGreen",
                                       "finishColorBlue",   "finishColorAlpha",
                                       "startParticleSize", "finishParticleSize",
                                       "emitterType",       "gravityx",
                                       "gravityy",          "speed",
                                       "particleLifespan",  "textureFileName"};
    int count = 0;
    for (const std::string& p : paths()) {
        if (!endsWith(p, ".plist") || p.rfind("particles/", 0) != 0)
            continue;
        PlistValue root;
        std::string err;
        ASSERT_TRUE(readPlist(full(p), root, err)) << p << ": " << err;
        for (const char* k : keys)
            EXPECT_TRUE(root.find(k)) << p << " lacks " << k;
        // A missing key has already been reported above; the checks that read these values are
        // skipped for that file.
        if (!root.find("duration") || !root.find("textureFileName") || !root.find("emitterType"))
            continue;
        double duration = std::atof(root.find("duration")->text.c_str());
        EXPECT_GT(duration, 0) << p << " never ends";
        EXPECT_GT(std::atoi(root.find("maxParticles")->text.c_str()), 0) << p;
        EXPECT_GT(std::atof(root.find("particleLifespan")->text.c_str()), 0) << p;
        std::string mode = root.find("emitterType")->text;
        EXPECT_TRUE(mode == "0" || mode == "1") << p;
        // Joined by plain concatenation without normalising, unlike the sheets' page path. The
        // texture must therefore be named from the particle file's own folder.
        std::string tex =
            fs::path(p).parent_path().string() + "/" + root.find("textureFileName")->text;
        EXPECT_TRUE(listed(tex)) << p << " names an unlisted texture " << tex;
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST_F(Bundle, EverySoundDecodes) {
    int count = 0;
    for (const std::string& p : paths()) {
        // readSound chooses mpg123 only for .mp3; .caf and .wav go to libsndfile.
        if (!endsWith(p, ".mp3") && !endsWith(p, ".caf") && !endsWith(p, ".wav"))
            continue;
        long frames = 0;
        std::string err;
        EXPECT_TRUE(readSound(full(p), frames, err)) << p << ": " << err;
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(BundleGenerator, TwoRunsWriteTheSameBytes) {
    ASSERT_FALSE(resgen().empty());
    // The process id keeps concurrent runs apart. Leftovers from an earlier run with the same id
    // are removed first.
    fs::path base = fs::temp_directory_path() / ("resgen_" + std::to_string(::getpid()));
    fs::remove_all(base);
    for (const char* run : {"a", "b"}) {
        // Output is discarded; only an exit status of 0 counts as success.
        std::string cmd = "'" + resgen() + "' --out '" + (base / run).string() + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::set<std::string> a, b;
    for (const auto& e : fs::recursive_directory_iterator(base / "a"))
        if (e.is_regular_file())
            a.insert(fs::relative(e.path(), base / "a").string());
    for (const auto& e : fs::recursive_directory_iterator(base / "b"))
        if (e.is_regular_file())
            b.insert(fs::relative(e.path(), base / "b").string());
    EXPECT_EQ(a, b);
    // The listed paths must equal exactly the set of files a run writes.
    std::vector<std::string> listedSorted = generatorList();
    EXPECT_EQ(std::set<std::string>(listedSorted.begin(), listedSorted.end()), a)
        << "--list and the files written differ";
    // Byte-for-byte comparison of every file written by the first run against its counterpart from
    // the second.
    for (const std::string& rel : a)
        EXPECT_TRUE(slurp(base / "a" / rel) == slurp(base / "b" / rel))
            << rel << " differs between runs";
    fs::remove_all(base);
}

TEST(BundleGenerator, RejectsABrokenManifest) {
    ASSERT_FALSE(resgen().empty());
    fs::path dir = fs::temp_directory_path() / ("resgen_bad_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // An image entry of size 0x0, which the writing run must refuse.
    std::ofstream(dir / "bad.txt") << "folder images/\nthing.png button 0x0 #ffffff\n";
    std::string cmd =
        "'" + resgen() + "' --manifests '" + dir.string() + "' --list > /dev/null 2>&1";
    // --list does not draw, so size errors show when writing.
    std::string write = "'" + resgen() + "' --manifests '" + dir.string() + "' --out '" +
                        (dir / "out").string() + "' > /dev/null 2>&1";
    EXPECT_NE(std::system(write.c_str()), 0);
    // Opening the stream truncates the file, so the sheet manifest replaces the first one. Even
    // --list must refuse a sheet that has no end.
    std::ofstream(dir / "bad.txt") << "sheet images/Plist/x.plist\nframe a.png prop 8x8 #ffffff\n";
    EXPECT_NE(std::system(cmd.c_str()), 0) << "a sheet without end must be refused";
    fs::remove_all(dir);
}

} // namespace
