/*
 * Tests parseCommandLine. It checks the defaults, that every option is read into SkyrunOptions,
 * that usageText names the options, and that each malformed argument list is refused with a
 * non-empty error.
 */
#include "proj.linux/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The arguments are taken by value so the program name can be inserted as argv[0]; for example,
// parse({}) gives argc 1.
bool parse(std::vector<const char*> args, SkyrunOptions& options, std::string& error) {
    args.insert(args.begin(), "skyrun");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLineTest, DefaultsAndEveryOption) {
    SkyrunOptions o;
    std::string error;
    // With no options the frame is 1136x640, frames is 0 and the store answer is "success".
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.width, 1136);
    EXPECT_EQ(o.height, 640);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0u);
    EXPECT_EQ(o.storeAnswer, "success");
    EXPECT_FALSE(o.demo);
    // Each allowed store answer gets fresh options, so one answer cannot hide another.
    for (const char* answer : {"success", "fail", "cancel"}) {
        SkyrunOptions store;
        ASSERT_TRUE(parse({"--store-answer", answer}, store, error)) << error;
        EXPECT_EQ(store.storeAnswer, answer);
    }

    // Both the "--resources /r" form and the "--data-dir=/d" form are used, and the same options
    // object is parsed again, so every field checked below comes from this call.
    ASSERT_TRUE(parse({"--size", "800x480", "--fullscreen", "--resources", "/r", "--data-dir=/d",
                       "--headless", "--frames", "3", "--screenshot", "out.png", "--demo"},
                      o, error))
        << error;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 480);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 3u);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_TRUE(o.demo);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.run);

    SkyrunOptions run;
    ASSERT_TRUE(parse({"--run"}, run, error));
    EXPECT_TRUE(run.run);
    EXPECT_NE(usageText("skyrun").find("--run"), std::string::npos);

    SkyrunOptions help;
    ASSERT_TRUE(parse({"--help"}, help, error));
    EXPECT_TRUE(help.help);
    EXPECT_NE(usageText("skyrun").find("--screenshot FILE"), std::string::npos);
}

TEST(CommandLineTest, BadInputIsRefusedWithAReason) {
    // The bad cases cover missing values, zero, negative, oversized and non-numeric sizes, zero,
    // negative, fractional and overflowing frame counts, an empty "=" value, an unknown option, a
    // stray word and an unknown store answer.
    const std::vector<std::vector<const char*>> bad = {
        {"--size", "800"},    {"--size", "0x480"},
        {"--size", "800x-1"}, {"--size", "99999x480"},
        {"--size", "axb"},    {"--size"},
        {"--frames", "0"},    {"--frames", "-3"},
        {"--frames", "3.5"},  {"--frames", "99999999999"},
        {"--screenshot"},     {"--resources="},
        {"--bogus"},          {"extra"},
        {"--store-answer"},   {"--store-answer", "maybe"},
    };
    for (const auto& args : bad) {
        SkyrunOptions o;
        std::string error;
        // Printing args[0] on failure names which case was wrongly accepted.
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

} // namespace
