/*
 * A test fixture that runs the generator named by SKYRUN_RESGEN on one manifest and reads back
 * what it wrote. SetUp gives each test its own empty temporary folder. generate writes the
 * manifest into that folder and runs the generator with output into its out folder. bytes and text
 * read files from out, and TearDown deletes the whole folder.
 */
#pragma once

// Runs the generator on one manifest written into a fresh temporary folder, and reads back
// what it wrote.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace bundletest {

class ManifestRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* r = std::getenv("SKYRUN_RESGEN");
        ASSERT_TRUE(r) << "SKYRUN_RESGEN not set";
        resgen = r;
        // The process id and test name keep parallel runs and tests apart, and remove_all clears
        // anything left by an earlier run.
        dir = std::filesystem::temp_directory_path() /
              ("resgen_manifest_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "manifests");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the generator on one manifest; its exit code.
    int generate(const std::string& manifest) {
        // Each call overwrites the same t.txt, and out is not cleared between calls.
        std::ofstream(dir / "manifests" / "t.txt") << manifest;
        std::string cmd = "'" + resgen + "' --manifests '" + (dir / "manifests").string() +
                          "' --out '" + (dir / "out").string() + "' > /dev/null 2>&1";
        // Returns the raw status from std::system, which is zero only on success.
        return std::system(cmd.c_str());
    }
    std::vector<unsigned char> bytes(const std::string& rel) {
        // A missing file gives an empty vector.
        std::ifstream in(dir / "out" / rel, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    std::string text(const std::string& rel) {
        std::vector<unsigned char> b = bytes(rel);
        return std::string(b.begin(), b.end());
    }

    std::string resgen;
    std::filesystem::path dir;
};

} // namespace bundletest
