#pragma once

// Captures the engine's log lines (KTLog) through its sink, in place of capturing stdout:
//   kitetest::captureLog();
//   ... code that logs ...
//   EXPECT_NE(kitetest::capturedLog().find("Kite: cannot read"), std::string::npos);

#include <string>

#include "kite/base/KTLog.h"

namespace kitetest {

inline std::string& logBuffer() {
    static std::string buffer;
    return buffer;
}

// Starts collecting log lines (dropping what an earlier capture left).
inline void captureLog() {
    logBuffer().clear();
    kite::ktSetLogSink([](const char* line, void*) { logBuffer() += line; }, nullptr);
}

// Stops collecting and returns the lines logged since captureLog, each ending in a newline.
inline std::string capturedLog() {
    kite::ktSetLogSink(nullptr, nullptr);
    std::string text;
    text.swap(logBuffer());
    return text;
}

} // namespace kitetest
