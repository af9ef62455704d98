// Every test binary's main: the application's name and bundle as the game's entry gives them,
// then gtest.
#include <cstdlib>

#include <gtest/gtest.h>

#include "kite/platform/KTPlatform.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kite::KTApplicationInfo app;
    app.name = "skyrun";
    if (const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR"))
        app.bundleFolder = bundle;
    kite::ktSetApplicationInfo(app);
    return RUN_ALL_TESTS();
}
