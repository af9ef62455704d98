#include "kite/base/KTLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace kite {

namespace {
constexpr int kMaxLogLength = 16 * 1024;
KTLogSink s_sink = nullptr;
void* s_sinkContext = nullptr;
} // namespace

void ktSetLogSink(KTLogSink sink, void* context) {
    s_sink = sink;
    s_sinkContext = sink ? context : nullptr;
}

void KTLog(const char* format, ...) {
    char buffer[kMaxLogLength] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, kMaxLogLength, format, args);
    va_end(args);
    if (s_sink) {
        char line[kMaxLogLength + 8];
        snprintf(line, sizeof line, "Kite: %s\n", buffer);
        s_sink(line, s_sinkContext);
        return;
    }
    fputs("Kite: ", stdout);
    fputs(buffer, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void ktAssertFailed(const char* expression, const char* message, const char* file, int line,
                    const char* function) {
    fprintf(stderr, "Assertion failed: (%s), function %s, file %s, line %d: %s\n", expression,
            function ? function : "?", file ? file : "?", line, message ? message : "");
    fflush(stderr);
    abort();
}

} // namespace kite
