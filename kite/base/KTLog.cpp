/*
 * Formats engine log lines and sends each one either to an installed sink or to the console,
 * keeping the sink, its context and the threshold in file-level state. The threshold is read
 * lazily: the first ktGetLogLevel call, unless ktSetLogLevel came first, parses the KITE_LOG
 * environment variable. An installed sink skips the threshold entirely. Assertion failures always
 * go to stderr and then abort.
 */
#include "kite/base/KTLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kite {

namespace {
constexpr int kMaxLogLength = 16 * 1024;
KTLogSink s_sink = nullptr;
void* s_sinkContext = nullptr;
bool s_levelKnown = false;
KTLogLevel s_level = KTLogLevel::Warning;

void emit(KTLogLevel level, const char* format, va_list args) {
    // Only console output is filtered, because with a sink every level passes; e.g. Debug (0) is
    // below the default Warning (1) and returns here.
    if (!s_sink && level < ktGetLogLevel()) {
        return;
    }
    char buffer[kMaxLogLength] = {};
    // Messages longer than 16,383 characters are cut, and vsnprintf always null-terminates inside
    // the buffer.
    vsnprintf(buffer, kMaxLogLength, format, args);
    if (s_sink) {
        // The eight extra bytes hold the "Kite: " prefix, the newline and the terminator, so a
        // full-length message is not cut a second time.
        char line[kMaxLogLength + 8];
        snprintf(line, sizeof line, "Kite: %s\n", buffer);
        s_sink(line, s_sinkContext);
        return;
    }
    FILE* out = level == KTLogLevel::Debug ? stdout : stderr;
    fputs("Kite: ", out);
    fputs(buffer, out);
    fputc('\n', out);
    fflush(out);
}
} // namespace

bool ktParseLogLevel(const char* text, KTLogLevel& level) {
    if (!text) {
        return false;
    }
    if (std::strcmp(text, "debug") == 0) {
        level = KTLogLevel::Debug;
    } else if (std::strcmp(text, "warning") == 0) {
        level = KTLogLevel::Warning;
    } else if (std::strcmp(text, "error") == 0) {
        level = KTLogLevel::Error;
    } else {
        return false;
    }
    return true;
}

void ktSetLogLevel(KTLogLevel level) {
    s_level = level;
    s_levelKnown = true;
}

KTLogLevel ktGetLogLevel() {
    if (!s_levelKnown) {
        s_levelKnown = true;
        const char* text = std::getenv("KITE_LOG");
        // An empty variable keeps Warning without a message; an unknown word keeps Warning and is
        // reported. The flag is set first, so the environment is read at most once.
        if (text && *text && !ktParseLogLevel(text, s_level)) {
            fprintf(stderr, "Kite: KITE_LOG=%s is not debug, warning or error; using warning\n",
                    text);
        }
    }
    return s_level;
}

void ktSetLogSink(KTLogSink sink, void* context) {
    s_sink = sink;
    // The context is dropped when the sink is cleared, so no old context is passed to a later
    // sink.
    s_sinkContext = sink ? context : nullptr;
}

void KTLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(KTLogLevel::Warning, format, args);
    va_end(args);
}

void KTLogDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(KTLogLevel::Debug, format, args);
    va_end(args);
}

void KTLogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(KTLogLevel::Error, format, args);
    va_end(args);
}

void ktAssertFailed(const char* expression, const char* message, const char* file, int line,
                    const char* function) {
    fprintf(stderr, "Assertion failed: (%s), function %s, file %s, line %d: %s\n", expression,
            function ? function : "?", file ? file : "?", line, message ? message : "");
    fflush(stderr);
    abort();
}

} // namespace kite
