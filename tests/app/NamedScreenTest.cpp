// `--screen NAME`: the screens no control of the game opens, reached from the command line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "proj.linux/CommandLine.h"
#include "proj.linux/ScreenScenes.h"

namespace {

TEST(NamedScreenTest, TheOptionTakesTheKnownNamesOnly) {
    // Each known name must both parse as the option's value and be recognised by isNamedScreen.
    for (const char* name : {"shop", "packages"}) {
        SkyrunOptions options;
        std::string error;
        std::vector<const char*> args = {"skyrun", "--screen", name};
        ASSERT_TRUE(parseCommandLine(3, args.data(), options, error)) << error;
        EXPECT_EQ(options.screen, name);
        EXPECT_TRUE(isNamedScreen(name));
    }
    // An unknown name and a missing value must both fail, with an error that names the option.
    for (std::vector<const char*> args : {std::vector<const char*>{"skyrun", "--screen", "nowhere"},
                                          std::vector<const char*>{"skyrun", "--screen"}}) {
        SkyrunOptions options;
        std::string error;
        EXPECT_FALSE(parseCommandLine(static_cast<int>(args.size()), args.data(), options, error));
        EXPECT_NE(error.find("--screen"), std::string::npos) << error;
    }
    // The usage text has to contain the exact list that namedScreenList returns.
    EXPECT_NE(usageText("skyrun").find(namedScreenList()), std::string::npos);
    EXPECT_EQ(createNamedScreen("nowhere"), nullptr);
}

// The executable shows each screen headless, every picture found.
TEST(NamedScreenTest, SkyrunStartsOnEachScreen) {
    // The path is relative to the working directory, so the tests must run two levels below the
    // directory that holds proj.linux.
    const char* skyrun = "../../proj.linux/skyrun";
    ASSERT_EQ(access(skyrun, X_OK), 0) << "skyrun is not built next to the tests";
    // The process id in the name keeps concurrent runs from sharing one directory.
    const std::string dir =
        std::string(::testing::TempDir()) + "/skyrun-screen-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    for (const char* name : {"shop", "packages"}) {
        SCOPED_TRACE(name);
        const std::string out = dir + "/" + name + ".log";
        const std::string png = dir + "/" + name + ".png";
        // Forty headless frames on the named screen, with a data directory of its own for each
        // screen. Both output streams go into the log, and the quotes keep the shell from
        // splitting paths.
        const std::string command = std::string(skyrun) + " --headless --frames 40 --screen " +
                                    name + " --data-dir '" + dir + "/" + name + "' --screenshot '" +
                                    png + "' > '" + out + "' 2>&1";
        // std::system returns a wait status, so the exit code is read through WIFEXITED and
        // WEXITSTATUS.
        const int status = std::system(command.c_str());
        std::stringstream log;
        // The log is read before the asserts so that each failure message can show it.
        log << std::ifstream(out).rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
        // Any "is not found" line in the log fails that screen.
        EXPECT_EQ(log.str().find("is not found"), std::string::npos) << log.str();
        struct stat st {};
        EXPECT_EQ(stat(png.c_str(), &st), 0);
        // More than 1000 bytes, so an empty or truncated screenshot does not pass.
        EXPECT_GT(st.st_size, 1000);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
