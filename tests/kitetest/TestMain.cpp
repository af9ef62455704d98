// Every test binary's main: the application's name and bundle as the game's entry gives them, a
// data folder of its own for every test, then gtest.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kite/platform/KTPlatform.h"

namespace {

// The game's default writable folder follows XDG_DATA_HOME: pointed at a fresh folder before each
// test (and before the first suite's set-up), no test, nor a process a test starts, reaches the
// player's save, whatever HOME and XDG_DATA_HOME hold. The folders stay until the process ends, as
// a singleton of one test may still hold a path into its folder in the next.
class DataFolders : public ::testing::EmptyTestEventListener {
public:
    bool open() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/skyrun-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return false;
        m_root = pattern;
        return next();
    }
    void close() {
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
        m_root.clear();
    }
    void OnTestStart(const ::testing::TestInfo&) override { next(); }

private:
    bool next() {
        const std::string folder = m_root + "/" + std::to_string(m_count++);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return !error && setenv("XDG_DATA_HOME", folder.c_str(), 1) == 0;
    }

    std::string m_root;
    int m_count = 0;
};

} // namespace

int main(int argc, char** argv) {
    // A death test's child started anew runs one statement in the folder of the test that
    // started it, and ends without tidying up.
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        deathTestChild |= std::string(argv[i]).rfind("--gtest_internal_run_death_test", 0) == 0;
    ::testing::InitGoogleTest(&argc, argv);
    kite::KTApplicationInfo app;
    app.name = "skyrun";
    if (const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR"))
        app.bundleFolder = bundle;
    kite::ktSetApplicationInfo(app);

    if (deathTestChild && std::getenv("XDG_DATA_HOME"))
        return RUN_ALL_TESTS();
    auto* folders = new DataFolders();
    if (!folders->open()) {
        std::fprintf(stderr, "cannot make the tests' data folders\n");
        return 1;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(folders);
    const int result = RUN_ALL_TESTS();
    folders->close();
    return result;
}
