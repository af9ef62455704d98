// Entry of the skyrun executable. Until the application shell exists it only
// answers its command line.
#include <cstdio>
#include <cstring>

static void printUsage(const char* argv0)
{
    std::printf(
        "Usage: %s [options]\n"
        "  --size WxH         window size in pixels (default 1136x640)\n"
        "  --fullscreen       fullscreen window\n"
        "  --resources DIR    resource bundle folder\n"
        "  --data-dir DIR     writable folder (default $XDG_DATA_HOME/skyrun)\n"
        "  --headless         no window: offscreen driver, fixed step of 1/60 s\n"
        "  --frames N         stop after N frames\n"
        "  --screenshot FILE  write a PNG of the last frame\n"
        "  --help             this text\n",
        argv0);
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(argv[0]);
            return 0;
        }
    }
    printUsage(argv[0]);
    return 0;
}
