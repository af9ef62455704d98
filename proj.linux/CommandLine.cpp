/*
 * Turns the skyrun argument list into a SkyrunOptions and builds the matching help text.
 * parseCommandLine walks argv once and splits a long option's inline "=value". Options with values
 * are checked with parseSize, parseUnsigned, the store's parseStoreAnswer or the named-screen
 * check. It stops at the first bad argument with a one-line reason. Options absent from argv keep
 * the struct's defaults, and a repeated option overwrites the earlier value.
 */
#include "proj.linux/CommandLine.h"

#include "Classes/data/Store.h"
#include "proj.linux/ScreenScenes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Largest accepted window side in pixels; --size rejects anything above it on either axis.
constexpr long kMaxSide = 16384;

// Accepts only a nonempty run of decimal digits whose value lies in 1..max, and writes out only on
// success. The digit scan comes first because strtol alone would also take leading spaces and a
// sign, so " 5", "+5" and "-5" fail here. "0012" passes as 12, and "0" fails the lower bound.
bool parseUnsigned(const char* text, long max, long& out) {
    if (!text || !*text)
        return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    // errno is cleared so that ERANGE from a digit string too long for a long is not confused with
    // a stale value.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > max)
        return false;
    out = value;
    return true;
}

// Splits at the first lowercase x, or at the first X when there is no lowercase one. "1136x640"
// gives 1136 and 640, while "10x20x30" fails because "20x30" is not all digits. width and height
// change only when both sides parse.
bool parseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x)
        x = std::strchr(text, 'X');
    if (!x)
        return false;
    const std::string w(text, static_cast<size_t>(x - text));
    long pw = 0, ph = 0;
    if (!parseUnsigned(w.c_str(), kMaxSide, pw) || !parseUnsigned(x + 1, kMaxSide, ph))
        return false;
    width = static_cast<int>(pw);
    height = static_cast<int>(ph);
    return true;
}

} // namespace

bool parseCommandLine(int argc, const char* const* argv, SkyrunOptions& options,
                      std::string& error) {
    // argv[0] is the program name and is skipped; i can also advance inside takeValue when the
    // value is the next argument.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options with a value take it from the next argument or after '='.
        std::string name = arg;
        const char* value = nullptr;
        std::string inlineValue;
        // Only arguments starting with "--" are split at the first '=', so "--size=800x600" gives
        // the name "--size" and the value "800x600"; a short "-h" is matched whole.
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                // value points into inlineValue, which lives only until this iteration ends; each
                // option that keeps it copies it into a std::string.
                value = inlineValue.c_str();
            }
        }
        // An inline value wins. Otherwise the next argument is consumed, so "--frames 60" reads 60
        // and the loop then moves past it. At the end of argv it yields null.
        auto takeValue = [&]() -> const char* {
            if (value)
                return value;
            if (i + 1 < argc)
                return argv[++i];
            return nullptr;
        };
        // Null (no next argument) and empty (as in "--size=") both fail, and the message names the
        // option without its "=value".
        auto needs = [&](const char* v) {
            if (!v || !*v) {
                error = name + " needs a value";
                return false;
            }
            return true;
        };

        // Flag options ignore any inline value: "--demo=no" still turns the demo on.
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--fullscreen") {
            options.fullscreen = true;
        } else if (name == "--demo") {
            options.demo = true;
        } else if (name == "--headless") {
            options.headless = true;
        } else if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--run") {
            options.run = true;
        } else if (name == "--size") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            if (!parseSize(v, options.width, options.height)) {
                error = std::string("--size wants WIDTHxHEIGHT in pixels (1 to 16384), not \"") +
                        v + "\"";
                return false;
            }
        } else if (name == "--frames") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            long frames = 0;
            // The bound keeps the count well within a 32-bit unsigned int for the cast below.
            if (!parseUnsigned(v, 100000000L, frames)) {
                error = std::string("--frames wants a positive whole number, not \"") + v + "\"";
                return false;
            }
            options.frames = static_cast<unsigned int>(frames);
        } else if (name == "--screenshot") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            options.screenshot = v;
        } else if (name == "--resources") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            options.resources = v;
        } else if (name == "--store-answer") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            // answer is parsed only to validate; the option keeps the original text.
            StoreAnswer answer;
            if (!parseStoreAnswer(v, answer)) {
                error =
                    std::string("--store-answer wants success, fail or cancel, not \"") + v + "\"";
                return false;
            }
            options.storeAnswer = v;
        } else if (name == "--screen") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            if (!isNamedScreen(v)) {
                error = std::string("--screen wants one of ") + namedScreenList() + ", not \"" + v +
                        "\"";
                return false;
            }
            options.screen = v;
        } else if (name == "--data-dir") {
            const char* v = takeValue();
            if (!needs(v))
                return false;
            options.dataDir = v;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

// A null argv0 falls back to the name skyrun; the named screen list is spliced into the --screen
// line.
std::string usageText(const char* argv0) {
    std::string text = "Usage: ";
    text += argv0 ? argv0 : "skyrun";
    text += " [options]\n"
            "  --size WxH         window size in pixels (default 1136x640)\n"
            "  --fullscreen       fullscreen window\n"
            "  --resources DIR    resource bundle folder (default: the build's generated bundle)\n"
            "  --data-dir DIR     writable folder (default $XDG_DATA_HOME/skyrun)\n"
            "  --headless         no window: offscreen driver, fixed step of 1/60 s\n"
            "                     (stops after 180 frames unless --frames says otherwise)\n"
            "  --frames N         stop after N frames\n"
            "  --screenshot FILE  write a PNG of the last frame\n"
            "  --store-answer A   what the simulated store answers a purchase:\n"
            "                     success (default), fail or cancel\n"
            "  --run              start straight into a run (touch or click to jump)\n"
            "  --demo             the engine demo scene instead of the game\n"
            "  --screen NAME      start on a screen the game reaches no other way:\n"
            "                     " +
            namedScreenList() +
            "\n"
            "  --verbose          log routine steps too (also KITE_LOG=debug); warnings and\n"
            "                     errors go to stderr either way\n"
            "  --help             this text\n";
    return text;
}
