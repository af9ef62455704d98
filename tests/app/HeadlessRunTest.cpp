// Runs the skyrun executable itself, headless, and checks the screenshot it writes.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The test runs in build/tests/app; the executable is built in build/proj.linux.
const char* kSkyrun = "../../proj.linux/skyrun";

struct Result {
    int status = -1;
    std::string output;
};

Result runSkyrun(const std::string& args, const std::string& env = "") {
    // stderr joins the output unless the arguments send it elsewhere.
    const bool ownStderr = args.find(" 2>") != std::string::npos;
    const std::string command = env + " " + kSkyrun + " " + args + (ownStderr ? "" : " 2>&1");
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A run whose stdout and stderr are kept apart.
struct Streams {
    int status = -1;
    std::string out, err;
};

Streams runSkyrunApart(const std::string& args, const std::string& env, const std::string& dir) {
    const std::string errFile = dir + "/stderr.txt";
    Streams streams;
    const Result run = runSkyrun(args + " 2>'" + errFile + "'", env);
    streams.status = run.status;
    streams.out = run.output;
    std::ifstream in(errFile);
    streams.err.assign(std::istreambuf_iterator<char>(in), {});
    return streams;
}

struct Image {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(unsigned x, unsigned y) const {
        return rgba.data() + (y * width + x) * 4;
    }
};

bool readPNG(const std::string& path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGBA;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr))
        return false;
    image.width = png.width;
    image.height = png.height;
    return true;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(kSkyrun, X_OK), 0) << "skyrun is not built next to the tests";
        dir = std::string(::testing::TempDir()) + "/skyrun-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(HeadlessRunTest, TheGameStartsOnItsOpeningScene) {
    const std::string png = dir + "/opening.png";
    const Result run =
        runSkyrun("--headless --frames 3 --screenshot '" + png + "' --data-dir '" + dir + "'",
                  "SDL_VIDEODRIVER=");
    ASSERT_EQ(run.status, 0) << run.output;
    Image image;
    ASSERT_TRUE(readPNG(png, image));
    // The logo on white: white in the corners, the logo's colours across the middle row.
    for (const unsigned char* corner : {image.at(3, 3), image.at(1132, 636)}) {
        EXPECT_EQ(corner[0], 255);
        EXPECT_EQ(corner[1], 255);
        EXPECT_EQ(corner[2], 255);
    }
    int coloured = 0;
    for (unsigned x = 300; x < 840; ++x) {
        const unsigned char* p = image.at(x, 320);
        coloured += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 0 : 1;
    }
    EXPECT_GT(coloured, 100);
}

TEST_F(HeadlessRunTest, RunOptionShowsTheHeadsUpDisplayOverTheRun) {
    const std::string png = dir + "/run.png";
    const Result run = runSkyrun("--run --headless --frames 120 --screenshot '" + png +
                                     "' --data-dir '" + dir + "'",
                                 "SDL_VIDEODRIVER=");
    ASSERT_EQ(run.status, 0) << run.output;
    Image image;
    ASSERT_TRUE(readPNG(png, image));
    // The blue pause badge in the top-right corner of its button, the yellow coin icon at the
    // top left (the 800 x 480 layout fitted into 1136 x 640).
    const unsigned char* pause = image.at(1112, 34);
    EXPECT_GT(pause[2], pause[0] + 60) << int(pause[0]) << " " << int(pause[2]);
    const unsigned char* coin = image.at(172, 33);
    EXPECT_GT(coin[0], 200);
    EXPECT_LT(coin[2], 100);
}

TEST_F(HeadlessRunTest, ThreeFramesGiveAScreenshotOfTheDemo) {
    const std::string png = dir + "/out.png";
    const Result run = runSkyrun("--demo --headless --frames 3 --screenshot '" + png +
                                     "' --data-dir '" + dir + "'",
                                 "SDL_VIDEODRIVER=");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(png), std::string::npos) << run.output;

    Image image;
    ASSERT_TRUE(readPNG(png, image));
    EXPECT_EQ(image.width, 1136u);
    EXPECT_EQ(image.height, 640u);
    // The sky: blue at the top, lighter towards the bottom.
    const unsigned char* top = image.at(5, 5);
    const unsigned char* bottom = image.at(5, 634);
    EXPECT_GT(top[2], top[0]);
    EXPECT_GT(bottom[1], top[1]);
    // The first square (red) sits left of centre, 40% up from the bottom.
    const unsigned char* square = image.at(189, 640 - 256);
    EXPECT_GT(square[0], 200);
    EXPECT_LT(square[1], 100);
    EXPECT_EQ(square[3], 255);
}

TEST_F(HeadlessRunTest, RunOptionStartsStraightIntoARun) {
    const std::string png = dir + "/run.png";
    const Result run = runSkyrun("--headless --run --size 800x480 --frames 400 --screenshot '" +
                                 png + "' --data-dir '" + dir + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    Image image;
    ASSERT_TRUE(readPNG(png, image));
    // The city: sky above (blue over red), the grey road below.
    const unsigned char* sky = image.at(400, 5);
    EXPECT_GT(sky[2], sky[0]);
    const unsigned char* road = image.at(20, 470);
    EXPECT_LT(std::abs(int(road[0]) - int(road[2])), 40);
    EXPECT_LT(road[0], 160);
}

TEST_F(HeadlessRunTest, SizeOptionSetsTheFrame) {
    const std::string png = dir + "/small.png";
    const Result run = runSkyrun("--headless --size 480x320 --frames 1 --screenshot '" + png +
                                 "' --data-dir '" + dir + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    Image image;
    ASSERT_TRUE(readPNG(png, image));
    EXPECT_EQ(image.width, 480u);
    EXPECT_EQ(image.height, 320u);
}

TEST_F(HeadlessRunTest, NoDisplayOrOneThatCannotBeOpenedFallsBackToAHeadlessRun) {
    // A stale DISPLAY must not let SDL settle on some other driver and run on unseen.
    const struct {
        const char* env;
        const char* says;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", "no display"},
        {"timeout 120 env -u WAYLAND_DISPLAY DISPLAY=:4711 SDL_VIDEODRIVER=",
         "cannot open display :4711"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const std::string png = dir + "/skyrun-screenshot.png";
        std::remove(png.c_str());
        const Result run = runSkyrun("--frames 2 --data-dir '" + dir + "'", c.env);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(png), std::string::npos) << run.output;
        Image image;
        EXPECT_TRUE(readPNG(png, image));
    }
}

// A start prints no routine lines (the save's writes among them) unless --verbose or KITE_LOG=debug
// asks for them; what goes wrong, like a display that cannot be opened, goes to stderr.
TEST_F(HeadlessRunTest, AStartIsQuietUnlessAskedToBeVerbose) {
    const struct {
        const char* args;
        const char* env;
        bool routine;
        const char* errSays;
    } cases[] = {
        {"--headless --frames 300", "SDL_VIDEODRIVER=", false, ""},
        {"--headless --frames 300 --verbose", "SDL_VIDEODRIVER=", true, ""},
        {"--headless --frames 300", "SDL_VIDEODRIVER= KITE_LOG=debug", true, ""},
        {"--frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", false, "no display"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        const std::string data = dir + "/" + std::to_string(n++);
        mkdir(data.c_str(), 0700);
        const Streams run =
            runSkyrunApart(std::string(c.args) + " --data-dir '" + data + "'", c.env, data);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("insert ok."), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.errSays), std::string::npos) << run.err;
        if (c.routine) {
            EXPECT_NE(run.out.find("Kite: insert ok. id:"), std::string::npos) << run.out;
        } else if (*c.errSays) {
            // Only the screenshot's path, as the answer to the fallback.
            EXPECT_EQ(run.out, data + "/skyrun-screenshot.png\n");
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

TEST_F(HeadlessRunTest, LongHeadlessRunKeepsMemoryFlatAndStopsAtOnceOnSignals) {
    // Unpaced frames used to queue in the software renderer (memory rising by the second, a
    // stop waiting for the queue). SIGINT comes ignored, as in a shell's background job.
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            signal(SIGINT, SIG_IGN);
            setenv("SDL_VIDEODRIVER", "", 1);
            // Memory here is the renderer's, not the sanitizer's quarantine; exit stays short.
            setenv("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=1", 1);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(kSkyrun, kSkyrun, "--headless", "--frames", "1000000", "--size", "1600x1000",
                  "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The demo loads its sheets, armatures and effects first (slowly on a loaded machine):
        // measure once a second has passed with little change, or after 15 s at the latest.
        long early = residentKb(pid);
        for (int waited = 0; waited < 15; ++waited) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long now = residentKb(pid);
            const bool settled = waited >= 2 && now - early < 2 * 1024;
            early = now;
            if (settled)
                break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long late = residentKb(pid);
        EXPECT_GT(early, 0);
        EXPECT_LT(late - early, 40 * 1024) << early << " kB then " << late << " kB";

        kill(pid, sig);
        const auto sent = std::chrono::steady_clock::now();
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - sent < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_EQ(done, pid) << "still running " << seconds << " s after the signal";
        // Generous for a sanitizer build on a shared machine; a release build stops in ~0.05 s.
        EXPECT_LT(seconds, 1.5);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST_F(HeadlessRunTest, HelpAndBadOptions) {
    const Result help = runSkyrun("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    const Result bad = runSkyrun("--size big");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--size"), std::string::npos);
    // A resource folder that is not there: one line naming it, before any window.
    const Result noResources =
        runSkyrun("--headless --frames 1 --resources '" + dir + "/gone' --data-dir '" + dir + "'");
    EXPECT_EQ(noResources.status, 2) << noResources.output;
    EXPECT_EQ(noResources.output, "skyrun: the resource folder " + dir + "/gone does not exist\n");
    const Result unwritable = runSkyrun(
        "--headless --frames 1 --screenshot /nonexistent-dir/x.png --data-dir '" + dir + "'");
    EXPECT_EQ(unwritable.status, 1) << unwritable.output;
}

} // namespace
